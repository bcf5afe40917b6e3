#pragma once
// A fixture for watching the simulated card's axes on the manual clock: PCI card 0 open, time
// stepped in servo periods, the selected axis's status and positions at hand, and the card's
// inputs driven as a wired machine would drive them.
#include "card_fixture.h"

#include <mutex>

namespace qvtest {

class AxisCardTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        card_ = &OpenPci();
    }

    void Periods(int n) { plat::ManualClock::Advance(int64_t(n) * card_->firmware().servoPeriodMicros); }

    uint16_t Status() {
        uint16_t status = 0;
        EXPECT_EQ(QV_GetSts(&status), 0);
        return status;
    }
    bool Done() { return Status() & MtnDone; }
    int32_t Position() {
        int32_t position = 0;
        EXPECT_EQ(QV_GetAtlPos(&position), 0);
        return position;
    }
    double ProfileVelocity() {
        double velocity = 0.0;
        EXPECT_EQ(QV_GetPrflVel(&velocity), 0);
        return velocity;
    }

    // Periods until the selected axis shows motion done; -1 if not within `limit`.
    int PeriodsUntilDone(int limit) {
        for (int n = 1; n <= limit; ++n) {
            Periods(1);
            if (Done()) return n;
        }
        return -1;
    }

    void StartV(double velocity, double acceleration) {
        ASSERT_EQ(QV_PrflV(), 0);
        ASSERT_EQ(QV_SetVel(velocity), 0);
        ASSERT_EQ(QV_SetAcc(acceleration), 0);
        ASSERT_EQ(QV_Update(), 0);
    }

    // Bit n of a word stands for axis n+1; limit switches take two bits an axis (positive,
    // then negative).
    void SetInputs(uint16_t limitSwitches, uint16_t home, uint16_t index, uint16_t alarms = 0) {
        OnFirmware([&](sim::Firmware& fw) {
            fw.axes.limitSwitches = limitSwitches;
            fw.axes.homeInputs = home;
            fw.axes.indexInputs = index;
            fw.axes.alarmInputs = alarms;
        });
    }

    template <class Poke>
    void OnFirmware(Poke poke) {
        std::lock_guard lock(card_->mutex());
        poke(card_->firmware());
    }

    sim::Card* card_ = nullptr;
};

}  // namespace qvtest
