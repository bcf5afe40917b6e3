#include "gui/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QTabBar>

namespace gui {
namespace {

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        // Taken from the control, but not accepted: the application hands it on to the parents.
        event->ignore();
        return true;
    }
};

template <typename Control>
void RefuseWheelOnAll(QWidget& window) {
    for (Control* control : window.findChildren<Control*>()) RefuseWheel(*control);
}

}  // namespace

void RefuseWheel(QWidget& control) { control.installEventFilter(new WheelGuard(&control)); }

void RefuseWheelOnChoices(QWidget& window) {
    RefuseWheelOnAll<QComboBox>(window);
    RefuseWheelOnAll<QTabBar>(window);
    RefuseWheelOnAll<QAbstractSpinBox>(window);
}

}  // namespace gui
