#pragma once
// Card-wide settings and signals of the simulated firmware: sample time, outputs, inputs, the
// auxiliary encoders, the analogue inputs and the handwheel. Tests set the signals directly.
#include <array>
#include <cstdint>

namespace sim {

struct AuxEncoder {
    int32_t position = 0;
    double velocity = 0.0;  // pulses per servo period
};

struct CardIo {
    uint16_t outputs = 0xFFFF;    // the output word last written
    uint16_t inputs = 0xFFFF;     // the input word the card reads
    uint32_t sampleTimeWord = 0;  // the sample-time value as the host sent it; 0 until then
    uint16_t adcChannel = 0;      // as set by the host, not interpreted
    std::array<int16_t, 8> adc{};
    std::array<AuxEncoder, 2> encoders{};
    int32_t encoderCapture = 0;
    uint16_t encoderStatus = 0;
    bool encoderCaptureArmed = false;
    uint16_t handwheelFrequency = 0;
    int16_t handwheelCommand = 0;
};

}  // namespace sim
