/*
 * Puts the program's questions on screen as Qt dialogs and turns Qt's answers back into the
 * service's own types. Each request blocks in a nested event loop until the user answers. The two
 * file requests share NameFilters, and a cancelled one gives no value.
 */
#include "QtDemoDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

BoxAnswer QtDemoDialogs::DoShowBox(const Box& box) {
    // Indexed by the numeric value of box.icon, so the order here has to follow that enum.
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                                   QMessageBox::Critical};
    QMessageBox message(kIcons[int(box.icon)], box.caption, box.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
    switch (box.buttons) {
    case BoxButtons::Ok: message.setStandardButtons(QMessageBox::Ok); break;
    case BoxButtons::OkCancel: message.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case BoxButtons::YesNoCancel:
        message.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Makes Escape and the window's close button answer Cancel; a box with OK alone has no Cancel
    // button to name.
    if (box.buttons != BoxButtons::Ok) message.setEscapeButton(QMessageBox::Cancel);
    switch (message.exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Ok: return BoxAnswer::Ok;
    // Reached for Cancel. A box that offers only OK has one possible answer, however it was
    // closed.
    default: return box.buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
}

bool QtDemoDialogs::DoShowModal(QDialog& window) { return window.exec() == QDialog::Accepted; }

namespace {

// "Description|pattern;pattern|..." as Qt's "Description (pattern pattern)" entries.
QStringList NameFilters(const QString& filters) {
    const QStringList parts = filters.split(QLatin1Char('|'));
    QStringList nameFilters;
    // Takes the parts in pairs: "Text|*.txt;*.log|All|*" gives "Text (*.txt *.log)" and "All (*)".
    // A last description without a pattern is dropped, and an empty string gives no entries.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        nameFilters << parts[i].trimmed() + QStringLiteral(" (") +
                           QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return nameFilters;
}

}  // namespace

std::optional<QString> QtDemoDialogs::DoAskOpenFile(const QString& filters) {
    const QStringList nameFilters = NameFilters(filters);
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is the caller's to report
    dialog.setNameFilters(nameFilters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<ChosenFile> QtDemoDialogs::DoAskSaveFile(const QString& filters) {
    const QStringList nameFilters = NameFilters(filters);
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) dialog.selectNameFilter(nameFilters.front());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The filter number counts from 1. A selected filter that is not in the list makes indexOf
    // return -1, so the number becomes 0.
    return ChosenFile{dialog.selectedFiles().front(), int(nameFilters.indexOf(dialog.selectedNameFilter())) + 1};
}
