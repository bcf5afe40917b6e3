// Keys held through the window system's repeats: one beginning and one end per hold, whatever
// the repeats' flags, with the release counted only when its grace has passed.
#include "gui/held_keys.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Step = gui::HeldKeys::Step;

class HeldKeysTest : public ::testing::Test {
protected:
    Step Press(Qt::Key key, bool flagged = false) { return Take(QEvent::KeyPress, key, flagged); }
    Step Release(Qt::Key key, bool flagged = false) { return Take(QEvent::KeyRelease, key, flagged); }
    // The flag becomes the event's auto-repeat mark, which Take does not consult.
    Step Take(QEvent::Type type, Qt::Key key, bool flagged) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), flagged);
        return keys.Take(event);
    }

    // Declared before keys, whose callback writes to it, so it is built first and destroyed last.
    std::vector<int> ended;
    gui::HeldKeys keys{[this](int key) { ended.push_back(key); }};
};

TEST_F(HeldKeysTest, AHoldBeginsOnceAndEndsOnceWhateverTheRepeatsFlagsSay) {
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged ? "repeats flagged" : "repeats unflagged");
        ended.clear();
        EXPECT_EQ(Press(Qt::Key_Right), Step::Begins);
        // No event loop runs between these calls, so the timer a release starts cannot fire before
        // the next press stops it.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(Release(Qt::Key_Right, flagged), Step::Releasing);
            EXPECT_EQ(Press(Qt::Key_Right, flagged), Step::Repeats);
        }
        EXPECT_TRUE(keys.Held(Qt::Key_Right));
        EXPECT_EQ(Release(Qt::Key_Right), Step::Releasing);
        EXPECT_TRUE(ended.empty()) << "not before the grace has passed";
        // Ends the waiting release at once, without sleeping through the grace.
        keys.EndGrace();
        EXPECT_EQ(ended, std::vector<int>{Qt::Key_Right});
        EXPECT_FALSE(keys.Held(Qt::Key_Right));
        // The key has already left the held ones, so a second call reports nothing.
        keys.EndGrace();
        EXPECT_EQ(ended.size(), 1u);
    }
}

TEST_F(HeldKeysTest, TheGraceRunsOutOnItsOwnTimer) {
    Press(Qt::Key_Up);
    Release(Qt::Key_Up);
    Press(Qt::Key_Up);  // a repeat
    // Twice the grace with the event loop running: had the repeat's press not stopped the timer,
    // the hold would have ended here.
    QTest::qWait(gui::HeldKeys::kReleaseGraceMs * 2);
    EXPECT_TRUE(ended.empty()) << "the pressed key is still held";
    Release(Qt::Key_Up);
    // The 1000 ms is only an upper limit; the wait returns as soon as the callback has run.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ended.empty(); }, 1000));
    EXPECT_EQ(ended, std::vector<int>{Qt::Key_Up});
}

TEST_F(HeldKeysTest, APressOfAnotherKeyShowsThatAReleaseWasReal) {
    Press(Qt::Key_Right);
    Release(Qt::Key_Right);
    // Take ends the waiting keys before it records the new one, so Right is reported by the time
    // this returns.
    EXPECT_EQ(Press(Qt::Key_Left), Step::Begins);
    EXPECT_EQ(ended, std::vector<int>{Qt::Key_Right}) << "ended before the other key's hold begins";
    // A key held while another is pressed and let go stays held.
    EXPECT_EQ(Press(Qt::Key_Up), Step::Begins);
    Release(Qt::Key_Up);
    // Left has had no release, so its timer is not running and only Up ends.
    keys.EndGrace();
    EXPECT_EQ(ended, (std::vector<int>{Qt::Key_Right, Qt::Key_Up}));
    EXPECT_TRUE(keys.Held(Qt::Key_Left));
}

TEST_F(HeldKeysTest, AReleaseOfAKeyNotHeldOrForgottenIsStray) {
    EXPECT_EQ(Release(Qt::Key_Down), Step::Stray);
    Press(Qt::Key_Down);
    Release(Qt::Key_Down);
    // Drops the hold together with its running timer and does not call the callback, so EndGrace
    // finds nothing to end.
    keys.Forget();
    keys.EndGrace();
    EXPECT_TRUE(ended.empty()) << "a forgotten hold ends nothing";
    EXPECT_EQ(Release(Qt::Key_Down), Step::Stray);
    // Forgetting leaves no trace of the key: its next press is a new hold, not a repeat.
    EXPECT_EQ(Press(Qt::Key_Down), Step::Begins);
}

}  // namespace
