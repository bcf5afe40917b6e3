/*
 * Runs the simulated card's firmware: it executes host commands and advances the motion in servo
 * periods. Execute looks up a routine in a table shared by all instances and turns its outcome
 * into an answer; settings without a routine are stored by code. AdvanceTo converts elapsed time
 * into ticks, and each tick passes the state from profiles to servo loops to capture. Commands and
 * ticks work on the same axes, coord, io, servo and dsp state.
 */
#include "sim/firmware.h"

#include "qv720/protocol.h"
#include "sim/servo_model.h"

#include <bit>

namespace sim {
namespace {

const CommandTable& BuildTable() {
    // Built when first needed rather than during static initialization, because C++ leaves the
    // order of registrations in different source files open.
    static const CommandTable table = [] {
        CommandTable t;
        for (auto registrar : CommandRegistrars()) registrar(t);
        return t;
    }();
    return table;
}

Outcome ResetCommand(Firmware& fw, const Command& c) {
    fw.Reset();
    c.SetLong(0, static_cast<int32_t>(qv720::kResetAnswer));
    return Outcome::Answered;
}

void RegisterCoreCommands(CommandTable& table) { table.Set(qv720::kCmdReset, &ResetCommand); }

const CommandRegistration kCore(&RegisterCoreCommands);

// Reads live at 0xB0..0xFF; everything else without a routine is taken as a setting.
bool IsReadCode(uint16_t code) { return code >= 0xB0 && code <= 0xFF; }

}  // namespace

Firmware::Firmware() : table_(BuildTable()) {}

void Firmware::Reset() {
    // The switch places come from the machine's setting, not from the host, so they outlive a
    // reset.
    const auto switchPlaces = axes.switchPlaces;
    axes = {};
    axes.switchPlaces = switchPlaces;
    coord = {};
    io = {};
    servo = {};
    stored_.clear();
}

const std::vector<uint16_t>* Firmware::Stored(uint16_t code) const {
    auto it = stored_.find(code);
    return it == stored_.end() ? nullptr : &it->second;
}

void Firmware::Execute(const Command& command) {
    if (CommandRoutine routine = table_.Find(command.code)) {
        Answer(command, routine(*this, command));
        return;
    }
    if (IsReadCode(command.code)) return;  // zeros
    stored_[command.code].assign(command.args, command.args + command.argCount);
    Answer(command, Outcome::Accepted);
}

void Firmware::Answer(const Command& command, Outcome outcome) {
    switch (outcome) {
    case Outcome::Accepted: command.SetWord(0, EchoOf(command.code, command.args, command.argCount)); break;
    case Outcome::Rejected:
        command.SetWord(0, 0);
        NoteRejectedCommand(*this, command);
        break;
    case Outcome::Answered: break;
    }
}

bool Firmware::Resting() const {
    if (coord.running() || dsp.sampling()) return false;
    for (const AxisState& a : axes.axis)
        if (a.InMotion() || a.stopping || a.captureArmed) return false;
    return true;
}

Firmware::MotionBits Firmware::Motion() const {
    MotionBits bits;
    auto next = bits.begin();
    // Kept as bits so that a NaN equals itself; compared as doubles, a state holding one would
    // never count as unchanged.
    const auto put = [&next](double value) { *next++ = std::bit_cast<uint64_t>(value); };
    for (std::size_t i = 0; i < axes.axis.size(); ++i) {
        const AxisState& a = axes.axis[i];
        const MotorState& m = servo.axis[i];
        for (double value : {a.profilePosition, a.profileVelocity, a.profileAcceleration, a.actualPosition, a.lastStep,
                             m.velocity, m.integral, m.lastError})
            put(value);
        *next++ = a.status;
    }
    return bits;
}

void Firmware::AdvanceTo(int64_t nowMicros) {
    // The first call, or a clock that went back, just sets the starting time and runs no period.
    if (lastTick_ < 0 || nowMicros < lastTick_) {
        lastTick_ = nowMicros;
        return;
    }
    while (nowMicros - lastTick_ >= servoPeriodMicros) {
        lastTick_ += servoPeriodMicros;
        if (!Resting()) {
            Tick();
            continue;
        }
        // At rest, a period that changes nothing is followed by periods that change nothing:
        // each depends only on what the one before left, and the host changes nothing meanwhile.
        const MotionBits before = Motion();
        Tick();
        if (Resting() && Motion() == before) {
            // Skips whole periods and keeps the remainder: with a period of 250 and 1100 left,
            // 1000 are skipped and 100 wait for the next call.
            lastTick_ += (nowMicros - lastTick_) / servoPeriodMicros * servoPeriodMicros;
            return;
        }
    }
}

void Firmware::Tick() {
    // Profiles first (single axes, then the coordinate system), then the servo loops, then
    // capture, which samples what this period produced.
    axes.Tick(*this);
    coord.Tick(*this);
    FollowProfiles(*this);
    dsp.Tick(*this);
}

}  // namespace sim
