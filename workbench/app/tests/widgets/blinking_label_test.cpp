// The blinking label: its text shown for one period and hidden for another.
#include "widgets/BlinkingLabel.h"

#include <gtest/gtest.h>

namespace {

// Steps the label by hand through Toggle instead of letting time pass, and checks that the period
// in force follows the state just entered.
TEST(BlinkingLabel, AlternatesItsShownAndHiddenPeriodsAndStopsShown) {
    BlinkingLabel label(QStringLiteral("?"));
    label.setBlinkPeriods(1000, 200);
    // Starting from hidden tells a start that keeps the current state from one that first shows
    // the label.
    label.setTextShown(false);
    label.setBlinking(true);
    EXPECT_TRUE(label.blinking());
    EXPECT_FALSE(label.textShown());
    EXPECT_EQ(label.blinkPeriod(), 200) << "hidden first, for the hidden period";
    label.Toggle();
    EXPECT_TRUE(label.textShown());
    EXPECT_EQ(label.blinkPeriod(), 1000);
    label.Toggle();
    EXPECT_EQ(label.blinkPeriod(), 200);
    label.setBlinking(false);
    EXPECT_FALSE(label.blinking());
    EXPECT_TRUE(label.textShown()) << "a label that stops blinking stays shown";
    label.setBlinkInterval(800);
    EXPECT_EQ(label.blinkPeriod(), 800) << "one interval for both states";
}

}  // namespace
