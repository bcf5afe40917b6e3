#pragma once
// The card set-up: the settings of a card record sent to the card after it was opened or
// reset. The start-up and the base panel's resets send it; they differ in a few steps, each
// named by a flag of the way.
#include "qvcmd/settings.h"

#include <array>
#include <cstdint>

// The pause after the card takes a limit or an encoder sense.
inline constexpr uint32_t kSensePauseMs = 20;
// The pause after each axis of a set-up.
inline constexpr uint32_t kAxisPauseMs = 2;
// The multi-update mask of all four axes.
inline constexpr uint16_t kAllAxes = 0x0F;

// Step/direction types 2 and 4 have no encoder inputs; types 1 and 3 have.
constexpr bool HasEncoder(uint8_t cardType) { return cardType != 2 && cardType != 4; }

struct CardSetupWay {
    bool intrTimeFirst = false;          // the interrupt time before everything else
    bool sampleTimeOnServoCard = false;  // the sample time first, for a servo card only
    bool updateAfterSenses = false;      // QV_Update after the two senses
};

// When the main window is first shown.
inline constexpr CardSetupWay kStartupSetup{.sampleTimeOnServoCard = true};
// After the base panel's reset or hardware reset.
inline constexpr CardSetupWay kResetSetup{.intrTimeFirst = true, .updateAfterSenses = true};

// Sends the settings; the results are not tested. The pauses (20 ms after each sense, 2 ms
// after each axis) go through the platform's Sleep.
void SetUpCard(const qvcmd::CardSettings& card, const std::array<qvcmd::AxisSettings, qvcmd::kAxisCount>& axes,
               const CardSetupWay& way);

// What the start-up warns about: a servo alarm or a tripped limit on an axis in use.
struct AxisAlarms {
    bool servoAlarm = false;
    bool limitTripped = false;
};

// Reads the status word of axes 2, 3, 4 and then 1 (which stays selected); an axis not in
// use counts as clear, and so does one whose read fails.
AxisAlarms ReadAxisAlarms(const qvcmd::MachineParams& machine);
