/*
 * Converts between doubles and the card's three-word floats, collects the registrars of the
 * command files at start-up, and computes a command's echo word.
 */
#include "sim/command.h"

#include <cmath>

namespace sim {

double Command::CardFloat(unsigned i) const {
    int32_t mantissa = Long(i);
    int16_t exponent = Short(i + 2);
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

void Command::SetCardFloat(unsigned i, double v) const {
    // The firmware answers in the same form the library sends: mantissa normalised to
    // 2^30..2^31 in magnitude.
    if (!(std::fabs(v) > 1e-12) || !std::isfinite(v)) {
        SetWord(i, 0), SetWord(i + 1, 0), SetWord(i + 2, 0);
        return;
    }
    int e = 0;
    double f = std::frexp(std::fabs(v), &e);  // f in [0.5, 1)
    double m = std::floor(f * 2147483648.0 + 0.5);
    // Rounding can reach 2^31, which no int32_t holds. For 1.0 no halving is needed: mantissa
    // 2^30, exponent -30.
    if (m >= 2147483648.0) m *= 0.5, ++e;
    int32_t mantissa = static_cast<int32_t>(v < 0 ? -m : m);
    SetLong(i, mantissa);
    SetWord(i + 2, static_cast<uint16_t>(static_cast<int16_t>(e - 31)));
}

namespace {
std::vector<CommandRegistrar>& Registrars() {
    // Created on first use, so registration objects in other files can run in any order.
    static std::vector<CommandRegistrar> registrars;
    return registrars;
}
}  // namespace

CommandRegistration::CommandRegistration(CommandRegistrar registrar) { Registrars().push_back(registrar); }

const std::vector<CommandRegistrar>& CommandRegistrars() { return Registrars(); }

uint16_t EchoOf(uint16_t code, const uint16_t* args, unsigned count) {
    uint16_t sum = code;
    for (unsigned i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + args[i]);
    // Zero is never returned: a sum that wraps to 0 gives 1.
    return sum == 0 ? 1 : sum;
}

}  // namespace sim
