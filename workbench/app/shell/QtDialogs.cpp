/*
 * Turns the workbench's dialog requests into Qt message boxes, file dialogs and modal windows.
 * Each of the three entry points passes its dialog through Place, which sets owner, stacking and
 * modality, and then blocks in exec() until the user answers. Boxes and file dialogs live on the
 * stack for one call, while ShowModalAt borrows a window that exists before and after it and so
 * must restore what Place changed.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

using qvcmd::MessageAnswer;
using qvcmd::MessageButtons;
using qvcmd::MessageIcon;

namespace {

// Parented to the owner (whose window it centres on and stays above) and modal to the program.
void Place(QDialog& dialog, const DialogPlacement& place) {
    // setParent without flags would make the dialog a plain child widget inside the owner;
    // Qt::Dialog keeps it a window, and the flags it had are passed on.
    dialog.setParent(place.owner, dialog.windowFlags() | Qt::Dialog);
    if (place.stayOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowModality(Qt::ApplicationModal);
}

}  // namespace

MessageAnswer QtDialogs::ShowMessageAt(const DialogPlacement& place, const qvcmd::Message& message) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                                   QMessageBox::Critical, QMessageBox::Question};
    // The icon's numeric value is the index, so kIcons must keep the order of MessageIcon.
    QMessageBox box(kIcons[int(message.icon)], CaptionOf(message), QString::fromStdString(message.text),
                    QMessageBox::NoButton);
    Place(box, place);
    if (message.buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Escape and the close box count as Cancel, so leaving the question never answers it with
        // Yes or No.
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (message.buttons == MessageButtons::Yes) {
        box.setStandardButtons(QMessageBox::Yes);
        // The only button is also the escape button: however this box is left, the answer is Yes.
        box.setEscapeButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // The Ok button lands here, as does any result without a case of its own; the buttons offered
    // then decide the answer.
    default:
        if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        return message.buttons == MessageButtons::Yes ? MessageAnswer::Yes : MessageAnswer::Cancel;
    }
}

QStringList QtDialogs::DocumentFilters() {
    // The order is part of the interface: callers pass a position in this list, counted from 1.
    return {QStringLiteral("QV Command Files *.cmd (*.cmd)"), QStringLiteral("G Code Files *.nc (*.nc)"),
            QStringLiteral("Text Files *.txt (*.txt)"), QStringLiteral("Ini Files *.ini  (*.ini)"),
            QStringLiteral("All Files *.* (*)")};
}

std::optional<QString> QtDialogs::AskFileNameAt(const DialogPlacement& place, FileDialogKind kind, int filterIndex) {
    QFileDialog dialog;
    Place(dialog, place);
    dialog.setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == FileDialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDirectory(QStringLiteral("."));
    dialog.setDefaultSuffix(QStringLiteral("cmd"));
    const QStringList filters = DocumentFilters();
    dialog.setNameFilters(filters);
    // Index 1 selects filters[0] and 5 selects filters[4]; a value such as 0 or 6 selects nothing
    // and leaves the dialog's default filter.
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void QtDialogs::ShowModalAt(const DialogPlacement& place, QDialog& window) {
    // The window belongs to the program, not to its owner: it goes back to its own place when it
    // closes, so the owner (a panel a reset destroys) never takes it along.
    QWidget* const parent = window.parentWidget();
    // Read before Place, which overwrites parent, flags and modality.
    const Qt::WindowFlags flags = window.windowFlags();
    const Qt::WindowModality modality = window.windowModality();
    Place(window, place);
    QPointer<QDialog> guard(&window);
    window.exec();
    // The window may have been destroyed while exec() ran; it must not be touched then.
    if (!guard) return;
    window.setParent(parent, flags);
    window.setWindowModality(modality);
}
