/*
 * Works out the caption and the place of each box, then hands over to the virtual ...At methods
 * that show it. The public calls go through PlaceFor first, so an implementation receives a
 * finished placement and need not look for an owner itself.
 */
#include "WorkbenchDialogs.h"

#include <QApplication>
#include <QWidget>

using qvcmd::MessageAnswer;
using qvcmd::MessageIcon;

QString WorkbenchDialogs::CaptionFor(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QStringLiteral("Information");
    case MessageIcon::Warning: return QStringLiteral("Warning");
    case MessageIcon::Error: return QStringLiteral("Error");
    case MessageIcon::Question: return QStringLiteral("Confirm");
    case MessageIcon::None: break;
    }
    // An icon of None ends here and takes the program's name as its caption.
    return QStringLiteral("QVCmd");
}

QString WorkbenchDialogs::CaptionOf(const qvcmd::Message& message) {
    return message.caption.empty() ? CaptionFor(message.icon) : QString::fromStdString(message.caption);
}

namespace {

// A child widget stands for its top-level window. Null or a hidden window gives nullptr, which
// lets the caller try its next candidate.
QWidget* ShownWindow(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

bool StaysOnTop(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace

DialogPlacement WorkbenchDialogs::PlaceFor(QWidget* asker) const {
    DialogPlacement place;
    // The order is the priority, and the first candidate with a visible window wins. The main
    // window's pointer turns null when that window is destroyed, and if no candidate is visible
    // the owner stays null.
    for (QWidget* candidate :
         {asker, QApplication::activeModalWidget(), QApplication::activeWindow(), static_cast<QWidget*>(mainWindow_)}) {
        place.owner = ShownWindow(candidate);
        if (place.owner) break;
    }
    // A window parented to one below a stay-on-top panel would open under that panel.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && StaysOnTop(*window)) place.stayOnTop = true;
    return place;
}

MessageAnswer WorkbenchDialogs::Show(QWidget* asker, MessageIcon icon, const QString& text,
                                     qvcmd::MessageButtons buttons) {
    // The caption is left empty here, so CaptionOf falls back to the icon's.
    return ShowMessageAt(PlaceFor(asker), {icon, buttons, text.toStdString()});
}

MessageAnswer WorkbenchDialogs::ShowMessage(const qvcmd::Message& message) {
    return ShowMessageAt(PlaceFor(nullptr), message);
}

std::optional<QString> WorkbenchDialogs::AskFileName(QWidget* asker, FileDialogKind kind, int filterIndex) {
    return AskFileNameAt(PlaceFor(asker), kind, filterIndex);
}

void WorkbenchDialogs::ShowModal(QDialog& window, QWidget* asker) { ShowModalAt(PlaceFor(asker), window); }
