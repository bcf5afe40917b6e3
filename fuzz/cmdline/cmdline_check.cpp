/*
 * Checks what must hold when arbitrary bytes run as one command line. CheckCommandLine first
 * parses the line itself, tests that a parsed command splits again and that its numbers survive
 * being written out, then runs the same line through the interpreter and compares the outcome with
 * that first parse. PrepareDryRunCard comes once before, so that the interpreter finds an open
 * card in dry-run mode.
 */
#include "cmdline_check.h"

#include "QVDll.h"
#include "cmdline/command_spec.h"
#include "plat/clock.h"
#include "qvcmd/interpreter.h"
#include "sim/machine.h"

#include <cmath>
#include <exception>

namespace cmdline_fuzz {
namespace {

// A blank-free, comment-free line splits the same way again.
std::string CheckSplitIsStable(const cmdline::ParsedLine& first) {
    cmdline::ParsedLine again;
    try {
        if (!cmdline::ParseCommandLine(first.text, again)) return "the stripped text is a no-op";
    } catch (const cmdline::CommandError&) {
        return "the stripped text does not split";
    }
    if (again.name != first.name || again.argCount != first.argCount) return "the stripped text splits otherwise";
    for (int i = 0; i < first.argCount; ++i)
        if (again.args[size_t(i)] != first.args[size_t(i)]) return "an argument changed when split again";
    return {};
}

// A real that converts reads back from its recorded form.
std::string CheckRealsReadBack(const cmdline::ParsedLine& line) {
    for (int i = 0; i < line.argCount; ++i) {
        double value = 0;
        try {
            value = cmdline::ConvertReal(line.args[size_t(i)]);
        } catch (const cmdline::ConversionError&) {
            // An argument that is not a number is no failure here; there is simply nothing to read
            // back.
            continue;
        }
        const std::string text = cmdline::FormatReal(value);
        double back = 0;
        try {
            back = cmdline::ConvertReal(text);
        } catch (const cmdline::ConversionError&) {
            return "the recorded form " + text + " does not convert";
        }
        // The tolerance is relative: 1e-11 for a value of 1000, and nothing for 0, which must read
        // back exactly. The equality test comes first and also accepts equal infinities, whose
        // difference would not be a number.
        if (back != value && std::abs(back - value) > std::abs(value) * 1e-14)
            return "the recorded form " + text + " reads back as another value";
    }
    return {};
}

}  // namespace

void PrepareDryRunCard() {
    plat::ManualClock::Enable();
    sim::Machine::Instance().Reconfigure("pci:0");
    QV_Open(0xFFFF, 0);
    ChangeFlag(1);
}

std::string CheckCommandLine(const uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    plat::ManualClock::Enable();  // forgets the pauses of the last line

    cmdline::ParsedLine parsed;
    bool command = false;
    std::string splitError;
    try {
        command = cmdline::ParseCommandLine(line, parsed);
    } catch (const cmdline::CommandError& e) {
        // Kept for the run below, where the interpreter must refuse the line with this same text.
        splitError = e.what();
    }
    if (command) {
        if (std::string failure = CheckSplitIsStable(parsed); !failure.empty()) return failure;
        if (std::string failure = CheckRealsReadBack(parsed); !failure.empty()) return failure;
    }

    // The first parse decides what may happen. A line that does not split must raise that same
    // command error; a line without a command must return 0 and raise nothing; a real command may
    // give any result, a command error or a conversion error. Any other standard exception is a
    // failure in all three cases.
    try {
        int16_t result = qvcmd::ExecCommandLine(line);
        if (!splitError.empty()) return "a line that does not split ran";
        if (!command && result != 0) return "a no-op line gave a result";
    } catch (const cmdline::CommandError& e) {
        if (!splitError.empty() && splitError != e.what()) return "the split's error changed on the way";
        if (!command && splitError.empty()) return "a no-op line raised a command error";
    } catch (const cmdline::ConversionError&) {
        if (!command) return "a line without a command raised a conversion error";
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

}  // namespace cmdline_fuzz
