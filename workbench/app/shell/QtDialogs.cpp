#include "QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

using qvcmd::MessageAnswer;
using qvcmd::MessageButtons;
using qvcmd::MessageIcon;

QString WorkbenchDialogs::CaptionFor(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QStringLiteral("Information");
    case MessageIcon::Warning: return QStringLiteral("Warning");
    case MessageIcon::Error: return QStringLiteral("Error");
    case MessageIcon::Question: return QStringLiteral("Confirm");
    case MessageIcon::None: break;
    }
    return QStringLiteral("QVCmd");
}

QString WorkbenchDialogs::CaptionOf(const qvcmd::Message& message) {
    return message.caption.empty() ? CaptionFor(message.icon) : QString::fromStdString(message.caption);
}

MessageAnswer QtDialogs::ShowMessage(const qvcmd::Message& message) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                   QMessageBox::Warning, QMessageBox::Critical,
                                                   QMessageBox::Question};
    QMessageBox box(kIcons[int(message.icon)], CaptionOf(message), QString::fromStdString(message.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (message.buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (message.buttons == MessageButtons::Yes) {
        box.setStandardButtons(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default:
        if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        return message.buttons == MessageButtons::Yes ? MessageAnswer::Yes : MessageAnswer::Cancel;
    }
}

QStringList QtDialogs::DocumentFilters() {
    return {QStringLiteral("QV Command Files *.cmd (*.cmd)"), QStringLiteral("G Code Files *.nc (*.nc)"),
            QStringLiteral("Text Files *.txt (*.txt)"), QStringLiteral("Ini Files *.ini  (*.ini)"),
            QStringLiteral("All Files *.* (*)")};
}

std::optional<QString> QtDialogs::AskFileName(FileDialogKind kind, int filterIndex) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == FileDialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDirectory(QStringLiteral("."));
    dialog.setDefaultSuffix(QStringLiteral("cmd"));
    const QStringList filters = DocumentFilters();
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void QtDialogs::ShowModal(QDialog& window) { window.exec(); }
