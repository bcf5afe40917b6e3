// Card-wide settings and signals: sample time, outputs, inputs, auxiliary encoders, analogue
// inputs and the handwheel.
#include "qv720/coord_commands.h"
#include "sim/firmware.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kTimerTicksPerMicro = 32.768;

CardIo& Io(Firmware& fw) { return fw.io; }

// The value's low half counts timer ticks of one servo period.
Outcome SampleTime(Firmware& fw, const Command& c) {
    const uint32_t word = static_cast<uint32_t>(c.Long(0));
    // 8192 ticks give 250 microseconds. 16 ticks or fewer round to zero and are rejected, since a
    // period of zero would keep AdvanceTo's loop from ever ending.
    const auto micros = static_cast<uint32_t>(std::lround((word & 0xFFFF) / kTimerTicksPerMicro));
    if (micros == 0) return Outcome::Rejected;
    Io(fw).sampleTimeWord = word;
    fw.servoPeriodMicros = micros;
    return Outcome::Accepted;
}

Outcome ReadSampleTime(Firmware& fw, const Command& c) {
    // The stored ticks are answered as they were set, because the period has been rounded: 8200
    // ticks also run as 250 microseconds and would read back as 8192. With no ticks stored, the
    // answer is worked out from the period in use.
    uint32_t ticks = Io(fw).sampleTimeWord & 0xFFFF;
    if (ticks == 0) ticks = static_cast<uint32_t>(fw.servoPeriodMicros * kTimerTicksPerMicro);
    c.SetWord(0, static_cast<uint16_t>(ticks));
    c.SetWord(1, 0);
    return Outcome::Answered;
}

// The comma operator does the assignment first and then yields the outcome; the other one-line
// routines work the same way.
Outcome Outputs(Firmware& fw, const Command& c) { return Io(fw).outputs = c.Word(0), Outcome::Accepted; }
Outcome Inputs(Firmware& fw, const Command& c) { return c.SetWord(0, Io(fw).inputs), Outcome::Answered; }

Outcome AdcChannel(Firmware& fw, const Command& c) { return Io(fw).adcChannel = c.Word(0), Outcome::Accepted; }
Outcome Adc(Firmware& fw, const Command& c) {
    // A channel beyond the array still counts as answered, with the result words left untouched.
    if (c.Word(0) >= Io(fw).adc.size()) return Outcome::Answered;
    c.SetWord(0, static_cast<uint16_t>(Io(fw).adc[c.Word(0)]));
    return Outcome::Answered;
}

Outcome ArmEncoderCapture(Firmware& fw, const Command&) { return Io(fw).encoderCaptureArmed = true, Outcome::Accepted; }
Outcome ClearEncoder(Firmware& fw, const Command& c) {
    // Long is signed, so both ends are checked before it serves as an index. The reads below take
    // an unsigned word and need the upper bound alone.
    if (c.Long(0) < 0 || c.Long(0) > 1) return Outcome::Rejected;
    Io(fw).encoders[c.Long(0)].position = 0;
    return Outcome::Accepted;
}
Outcome EncoderPosition(Firmware& fw, const Command& c) {
    if (c.Word(0) < 2) c.SetLong(0, Io(fw).encoders[c.Word(0)].position);
    return Outcome::Answered;
}
Outcome EncoderVelocity(Firmware& fw, const Command& c) {
    if (c.Word(0) >= 2) return Outcome::Answered;
    // 16.16 fixed point: a velocity of 1.5 becomes 98304. The clamp has to come before the cast,
    // because converting a double outside the range of int32_t is undefined.
    const double fixed = std::clamp(Io(fw).encoders[c.Word(0)].velocity * 65536.0, -2147483648.0, 2147483647.0);
    c.SetLong(0, static_cast<int32_t>(fixed));
    return Outcome::Answered;
}
Outcome EncoderCapture(Firmware& fw, const Command& c) {
    return c.SetLong(0, Io(fw).encoderCapture), Outcome::Answered;
}
Outcome EncoderStatus(Firmware& fw, const Command& c) { return c.SetWord(0, Io(fw).encoderStatus), Outcome::Answered; }

Outcome HandwheelFrequency(Firmware& fw, const Command& c) {
    return Io(fw).handwheelFrequency = c.Word(0), Outcome::Accepted;
}
Outcome Handwheel(Firmware& fw, const Command& c) {
    return c.SetWord(0, static_cast<uint16_t>(Io(fw).handwheelCommand)), Outcome::Answered;
}

void RegisterIoCommands(CommandTable& t) {
    t.Set(qv720::kCmdSampleTime, &SampleTime);
    t.Set(qv720::kReadSampleTime, &ReadSampleTime);
    t.Set(qv720::kCmdOutputs, &Outputs);
    t.Set(qv720::kReadInputs, &Inputs);
    t.Set(qv720::kCmdAdcChannel, &AdcChannel);
    t.Set(qv720::kReadAdc, &Adc);
    t.Set(qv720::kCmdArmEncoderCapture, &ArmEncoderCapture);
    t.Set(qv720::kCmdClearEncoder, &ClearEncoder);
    t.Set(qv720::kReadEncoderPosition, &EncoderPosition);
    t.Set(qv720::kReadEncoderVelocity, &EncoderVelocity);
    t.Set(qv720::kReadEncoderCapture, &EncoderCapture);
    t.Set(qv720::kReadEncoderStatus, &EncoderStatus);
    t.Set(qv720::kCmdHandwheelFrequency, &HandwheelFrequency);
    t.Set(qv720::kReadHandwheel, &Handwheel);
}

// Defined at namespace scope so that the routines are registered during static initialization,
// before a Firmware builds the table from them.
const CommandRegistration kIo(&RegisterIoCommands);

}  // namespace
}  // namespace sim
