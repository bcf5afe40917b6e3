#pragma once
// One command transaction as the simulated firmware sees it, and the table that maps a
// command code to the firmware routine that carries it out.
#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class Firmware;

struct Command {
    uint16_t code = 0;
    uint16_t argCount = 0;
    uint16_t resultCount = 0;
    const uint16_t* args = nullptr;
    uint16_t* results = nullptr;  // resultCount words, zeroed before the routine runs

    uint16_t Word(unsigned i) const { return i < argCount ? args[i] : 0; }
    int16_t Short(unsigned i) const { return static_cast<int16_t>(Word(i)); }
    // Two words, low half first.
    int32_t Long(unsigned i) const { return static_cast<int32_t>(uint32_t(Word(i)) | (uint32_t(Word(i + 1)) << 16)); }
    // A card float: mantissa low, mantissa high, exponent.
    double CardFloat(unsigned i) const;

    void SetWord(unsigned i, uint16_t v) const {
        if (i < resultCount) results[i] = v;
    }
    void SetLong(unsigned i, int32_t v) const {
        SetWord(i, static_cast<uint16_t>(uint32_t(v) & 0xFFFF));
        SetWord(i + 1, static_cast<uint16_t>(uint32_t(v) >> 16));
    }
    void SetCardFloat(unsigned i, double v) const;
};

enum class Outcome {
    Accepted,  // a setting the firmware took: it answers the echo
    Rejected,  // a setting the firmware refused: it answers 0 and notes the command error
    Answered,  // a read: the routine filled the result words
};

using CommandRoutine = Outcome (*)(Firmware&, const Command&);

class CommandTable {
public:
    void Set(uint16_t code, CommandRoutine routine) { routines_[code] = routine; }
    CommandRoutine Find(uint16_t code) const { return routines_[code]; }

private:
    std::array<CommandRoutine, 0x10000> routines_{};
};

// Each area of the firmware (axes, coordinate system, I/O, memories) adds its routines
// through one of these, defined beside its code:
//     static const sim::CommandRegistration kAxis(&RegisterAxisCommands);
using CommandRegistrar = void (*)(CommandTable&);
struct CommandRegistration {
    explicit CommandRegistration(CommandRegistrar registrar);
};
const std::vector<CommandRegistrar>& CommandRegistrars();

// The 16-bit echo a setting command expects: code plus argument words, 0 taken as 1.
uint16_t EchoOf(uint16_t code, const uint16_t* args, unsigned count);

}  // namespace sim
