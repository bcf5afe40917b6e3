#pragma once
// The card's DSP firmware, simulated: it answers command transactions from its state and
// moves the axes on the platform clock, one servo period at a time, catching up lazily
// whenever the host talks to it.
#include "sim/axes.h"
#include "sim/command.h"
#include "sim/coord.h"
#include "sim/dsp.h"
#include "sim/io.h"
#include "sim/servo_model.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sim {

class Firmware {
public:
    Firmware();

    // Runs one command: the routine of its code, or, for a code without one, the generic
    // behaviour (a setting is kept raw and echoed, a read answers zeros).
    void Execute(const Command& command);

    // Power-on state of everything the commands set; the memories survive.
    void Reset();

    // Runs every servo period that has ended by now.
    void AdvanceTo(int64_t nowMicros);
    void Tick();

    int64_t Now() const { return lastTick_; }
    uint32_t servoPeriodMicros = 200;
    // 0: ideal servo; 1..4: the card type QV720-R1..R4 named in the machine setting.
    int cardType = 0;

    // The last values of codes without a routine of their own, as sent.
    const std::vector<uint16_t>* Stored(uint16_t code) const;

    AxisBank axes;
    CoordSystem coord;
    CardIo io;
    DspMemory dsp;
    ServoModel servo;

private:
    void Answer(const Command& command, Outcome outcome);
    // Nothing moves, stops, waits to capture or samples: a period can leave everything as it was.
    bool Resting() const;
    // What a period at rest could still change (the servo loops settling), bit for bit.
    using MotionBits = std::array<uint64_t, 4 * 9>;
    MotionBits Motion() const;

    const CommandTable& table_;
    std::unordered_map<uint16_t, std::vector<uint16_t>> stored_;
    int64_t lastTick_ = -1;
};

// Called when a setting is refused; the axis area notes it in the command status.
void NoteRejectedCommand(Firmware& firmware, const Command& command);

}  // namespace sim
