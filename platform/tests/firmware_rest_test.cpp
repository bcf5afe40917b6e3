// The simulated card's clock: however far the host's clock jumps between two requests, the
// card ends where a card driven period by period ends, bit for bit, at rest or not.
#include "sim/firmware.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qv720::kStsInMotion;
using qv720::kStsLimitsOn;
using qv720::kStsMotionDone;

struct RestCase {
    std::string name;
    std::function<void(sim::Firmware&)> setUp;
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

void ServoCard(sim::Firmware& fw, int kp, int ki, int kd) {
    fw.cardType = 1;
    for (sim::AxisState& a : fw.axes.axis) {
        a.filter.kp = kp << 16;
        a.filter.ki = ki << 16;
        a.filter.kd = kd << 16;
        a.filter.integralLimit = 32767;
        a.filter.motorLimit = 32767;
    }
}

// What the card reports and keeps of its axes, bit for bit.
std::vector<uint64_t> Axes(const sim::Firmware& fw) {
    std::vector<uint64_t> bits{uint64_t(fw.Now())};
    for (std::size_t i = 0; i < fw.axes.axis.size(); ++i) {
        const sim::AxisState& a = fw.axes.axis[i];
        const sim::MotorState& m = fw.servo.axis[i];
        for (double v : {a.profilePosition, a.profileVelocity, a.profileAcceleration, a.actualPosition, a.lastStep,
                         m.velocity, m.integral, m.lastError})
            bits.push_back(std::bit_cast<uint64_t>(v));
        bits.push_back(a.status);
        bits.push_back(a.breakMode == qv720::BreakMode::Off);
    }
    return bits;
}

class FirmwareClock : public testing::TestWithParam<RestCase> {};

TEST_P(FirmwareClock, OneJumpEndsWhereSinglePeriodsEnd) {
    constexpr int64_t kPeriods = 3000;
    sim::Firmware jumping, stepping;
    for (sim::Firmware* fw : {&jumping, &stepping}) {
        GetParam().setUp(*fw);
        fw->AdvanceTo(0);
    }
    const int64_t period = jumping.servoPeriodMicros;
    for (int64_t round = 1; round <= 2; ++round) {
        // The host moves the axis between the two rounds: the card leaves its rest.
        if (round == 2)
            for (sim::Firmware* fw : {&jumping, &stepping}) fw->axes.axis[1].profilePosition += 37.0;
        const int64_t end = round * kPeriods * period + period / 2;
        for (int64_t t = (round - 1) * kPeriods * period + period; t <= end; t += period) stepping.AdvanceTo(t);
        jumping.AdvanceTo(end);
        stepping.AdvanceTo(end);
        ASSERT_EQ(Axes(jumping), Axes(stepping)) << "round " << round;
    }
}

const RestCase kCases[] = {
    {"IdealCardTakesAProfilePosition", [](sim::Firmware& fw) { fw.axes.axis[0].profilePosition = 500; }},
    {"ServoCardSettlesAStep",
     [](sim::Firmware& fw) {
         ServoCard(fw, 20, 10, 20);
         fw.axes.axis[0].profilePosition = 100;
     }},
    {"ServoCardWithoutIntegralStaysOff",
     [](sim::Firmware& fw) {
         ServoCard(fw, 2, 0, 0);
         fw.axes.axis[2].profilePosition = -250;
         fw.axes.axis[3].filter.motorBias = 40;
     }},
    {"ClosedLimitSwitchIsSeen",
     [](sim::Firmware& fw) {
         fw.axes.axis[1].status |= kStsLimitsOn;
         fw.axes.limitSwitches = 0b1100;
     }},
    {"BreakPointWaitsForAPosition",
     [](sim::Firmware& fw) {
         ServoCard(fw, 20, 10, 20);
         fw.axes.axis[1].breakMode = qv720::BreakMode::Positive;
         fw.axes.axis[1].breakPosition = 30;
         fw.axes.axis[1].profilePosition = 50;
     }},
    {"MovingAxisRuns",
     [](sim::Firmware& fw) {
         sim::AxisState& a = fw.axes.axis[0];
         a.active.mode = uint16_t(qv720::ProfileMode::V);
         a.active.velocity = 3 << 16;
         a.active.acceleration = 1 << 14;
         a.status = uint16_t((a.status | kStsInMotion) & ~kStsMotionDone);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rest, FirmwareClock, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
