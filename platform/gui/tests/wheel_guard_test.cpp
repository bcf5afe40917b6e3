// The wheel over a choice that takes no wheel changes nothing, and goes on to what lies under
// it: the scrolling area around the choices scrolls.
#include "gui/wheel_guard.h"

#include "X11Input.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Choices {
    Choices() {
        auto* inner = new QWidget;
        auto* layout = new QVBoxLayout(inner);
        combo->addItems({"a", "b", "c"});
        editable->addItems({"1", "2", "3"});
        editable->setEditable(true);
        tabs->addTab(new QWidget, "one");
        tabs->addTab(new QWidget, "two");
        spin->setRange(0, 10);
        spin->setValue(5);
        for (QWidget* w : std::initializer_list<QWidget*>{combo, editable, tabs, spin}) layout->addWidget(w);
        layout->addSpacing(2000);  // room to scroll
        area.setWidget(inner);
        area.resize(300, 300);
        area.show();
    }
    // The choices in turn: what the wheel is over.
    QWidget* Control(size_t i) const {
        QWidget* controls[] = {combo, editable, tabs->tabBar(), spin};
        return controls[i];
    }
    // What the choices show.
    std::vector<int> Shown() const {
        return {combo->currentIndex(), editable->currentIndex(), tabs->currentIndex(), spin->value()};
    }

    QScrollArea area;
    QComboBox* combo = new QComboBox;
    QComboBox* editable = new QComboBox;
    QTabWidget* tabs = new QTabWidget;
    QSpinBox* spin = new QSpinBox;
};

TEST(WheelGuard, TheWheelOverAChoiceGoesOnToTheAreaUnderIt) {
    Choices plain, guarded;
    gui::RefuseWheelOnChoices(*guarded.area.widget());
    const std::vector<int> before = plain.Shown();
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        for (Choices* choices : {&plain, &guarded}) choices->area.verticalScrollBar()->setValue(0);
        x11::WheelOver(*plain.Control(i));
        EXPECT_NE(plain.Shown()[i], before[i]) << "without the guard the wheel chooses";
        x11::WheelOver(*guarded.Control(i));
        EXPECT_EQ(guarded.Shown(), before);
        EXPECT_GT(guarded.area.verticalScrollBar()->value(), 0) << "the area scrolls";
    }
}

}  // namespace
