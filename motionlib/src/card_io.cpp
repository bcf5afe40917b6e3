// Card-wide settings and signals: sample time, general outputs and inputs, auxiliary encoders,
// analogue inputs and the handwheel.
#include "qvdll/io.h"

#include "encodings.h"
#include "library.h"
#include "qv720/coord_commands.h"
#include "shared_state.h"
#include "export_guard.h"

#include <cmath>

namespace qv {

namespace {

// The card takes the period in two forms at once: ticks of its 32.768 MHz timer in the low
// half, and the number of periods in about 32 ms in the high half.
constexpr double kTimerTicksPerMicro = 32.767999994631296;
constexpr double kRateNumerator = 31999.0234375;
constexpr double kMicrosPerTimerTick = 0.03051757813;
constexpr double kShortestPeriod = 48.0;
constexpr double kLongestPeriod = 1976.0;

bool EncoderChannel(int channel) { return channel == 1 || channel == 2; }
bool AdcChannel(int channel) { return 1 <= channel && channel <= 8; }

// A read that carries the 0-based channel as its one argument word; `decode` takes the
// result words on success.
template <class Decode>
CmdResult ReadChannel(uint16_t code, int channel, uint16_t resultCount, Decode decode) {
    return Guarded([&] {
        const uint16_t word = static_cast<uint16_t>(channel - 1);
        if (IN_Read(code, resultCount, &word, 1) != ResultOk) return ResultCommError;
        decode(ResultWords());
        return ResultOk;
    });
}

CmdResult SendOutputs(uint16_t outputs) { return Send(qv720::kCmdOutputs, outputs); }

}  // namespace

CmdResult QV_SetSmplTm(double micros) {
    if (!(kShortestPeriod <= micros && micros <= kLongestPeriod)) return ResultParamError;
    auto ticks = static_cast<uint32_t>(micros * kTimerTicksPerMicro);
    auto rate = static_cast<uint32_t>(kRateNumerator / micros + 0.5);
    return Send(qv720::kCmdSampleTime, ((rate & 0xFFFF) << 16) | (ticks & 0xFFFF));
}

CmdResult QV_GetSmplTm(double* micros) {
    if (!micros) return ResultParamError;
    return Guarded([&] {
        if (IN_Read(qv720::kReadSampleTime, 2) != ResultOk) return ResultCommError;
        *micros = static_cast<uint32_t>(LongOf(ResultWords())) * kMicrosPerTimerTick;
        return ResultOk;
    });
}

CmdResult QV_ExOpt(uint16_t outputs) { return SendOutputs(outputs); }

CmdResult QV_ExInpt(uint16_t* inputs) { return ReadWord(qv720::kReadInputs, inputs); }

// The shadow changes before the command is sent and keeps the change if it fails.
CmdResult QV_OutPut(int16_t bit) {
    if (!(0 <= bit && bit <= 15)) return ResultZeroLength;
    auto& shadow = Shared().outputShadow;
    shadow = static_cast<uint16_t>(shadow & ~(1u << bit));
    return SendOutputs(shadow);
}

CmdResult QV_CloseOutPut(int16_t bit) {
    if (!(0 <= bit && bit <= 15)) return ResultZeroLength;
    auto& shadow = Shared().outputShadow;
    shadow = static_cast<uint16_t>(shadow | (1u << bit));
    return SendOutputs(shadow);
}

CmdResult QV_SetEncCapt(void) { return Send(qv720::kCmdArmEncoderCapture, 0); }

CmdResult QV_GetEncCapt(int32_t* position) { return ReadLong(qv720::kReadEncoderCapture, position); }

CmdResult QV_GetEncSts(uint16_t* status) { return ReadWord(qv720::kReadEncoderStatus, status); }

CmdResult QV_ClrEncPos(uint16_t channel) {
    if (!EncoderChannel(channel)) return ResultParamError;
    return Send(qv720::kCmdClearEncoder, channel - 1);
}

CmdResult QV_EncPos(int16_t channel, int32_t* position) {
    if (!position || !EncoderChannel(channel)) return ResultParamError;
    return ReadChannel(qv720::kReadEncoderPosition, channel, 2, [&](const uint16_t* w) { *position = LongOf(w); });
}

CmdResult QV_EncVel(int16_t channel, double* velocity) {
    if (!velocity || !EncoderChannel(channel)) return ResultParamError;
    return ReadChannel(qv720::kReadEncoderVelocity, channel, 2, [&](const uint16_t* w) { *velocity = Fix16Of(w); });
}

CmdResult QV_SetAdcChn(uint16_t channel) { return Send(qv720::kCmdAdcChannel, channel); }

CmdResult QV_GetAdc(int16_t channel, int16_t* value) {
    if (!value) return ResultParamError;
    if (!AdcChannel(channel)) return ResultCardRejected;
    return ReadChannel(qv720::kReadAdc, channel, 1, [&](const uint16_t* w) { *value = static_cast<int16_t>(w[0]); });
}

CmdResult QV_SetHBFrq(uint16_t frequency) { return Send(qv720::kCmdHandwheelFrequency, frequency); }

CmdResult QV_GetHBCmd(int16_t* command) { return ReadShort(qv720::kReadHandwheel, command); }

}  // namespace qv
