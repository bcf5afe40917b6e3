// The library's entry points. Its state belongs to the one process that loads it; the
// workbench calls it from one thread only.
#include "QVCNCLib.h"

#include "QVDll.h"
#include "feeder.h"
#include "homing.h"
#include "machine.h"
#include "messages.h"
#include "plat/export_boundary.h"
#include "program.h"

#include <new>
#include <optional>
#include <string>

namespace {

struct Library {
    std::optional<qvcnc::Feeder> feeder;
    std::string message;
    uint32_t line = 0;
    qvcnc::Point3 programZero{};
    double feed = qvcnc::kDefaultFeed;  // mm/min: an F stays in force from one program to the next
};

Library& State() {
    static Library library;
    return library;
}

void Report(const std::string& message, uint32_t line) {
    State().message = message;
    State().line = line;
}

void Free() {
    if (State().feeder) State().feeder->Release();
    State().feeder.reset();
}

// Nothing leaves an export as an exception.
template <typename Call>
int16_t Guarded(Call call, int16_t onFailure) noexcept {
    return plat::AtExportBoundary(call, [onFailure] { return onFailure; });
}

// The same for the program's exports, whose failure is reported as an error of the line at hand.
// The texts are short enough to be stored without memory of their own.
template <typename Call, typename Line>
int16_t GuardedProgram(Call call, Line line, int16_t onFailure) noexcept {
    return plat::AtExportBoundary(call, [&line, onFailure] {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            Report(qvcnc::text::kOutOfMemory, line());
        } catch (...) {
            Report(qvcnc::text::kInternalError, line());
        }
        return onFailure;
    });
}

uint32_t FeedingLine() { return State().feeder ? static_cast<uint32_t>(State().feeder->Line()) : 0; }

}  // namespace

QVCNC_API int16_t QVInit(void) {
    Free();
    State().message.clear();
    State().line = 0;
    State().programZero = {};
    State().feed = qvcnc::kDefaultFeed;
    return 0;
}

QVCNC_API int16_t PreCompile(const char* path, uint8_t mode) {
    return GuardedProgram(
        [&]() -> int16_t {
            Free();
            if (mode < QVCNC_LOAD_RUN || mode > QVCNC_DRY_RUN) return Report(qvcnc::text::kBadMode, 0), 0;
            if (!path) return Report(qvcnc::text::kCannotOpen, 0), 0;
            qvcnc::Program program;
            qvcnc::CompileError error;
            double feed = State().feed;
            if (!qvcnc::CompileFile(path, mode == QVCNC_DRY_RUN, feed, program, error))
                return Report(error.message, error.line), 0;
            // A simulation leaves the feed rate and the program zero as it found them.
            const bool simulation = mode == QVCNC_SIMULATION_RUN;
            if (!simulation) State().feed = feed;
            State().feeder.emplace(std::move(program), State().programZero, simulation);
            return 1;
        },
        [] { return 0u; }, 0);
}

QVCNC_API int16_t ReadCurrent(int16_t) {
    return GuardedProgram(
        []() -> int16_t {
            if (!State().feeder) return QVCNC_FED;
            qvcnc::FeedError error;
            const int16_t result = State().feeder->Next(error);
            if (result == QVCNC_FEED_ERROR) Report(error.message, error.line);
            return result;
        },
        FeedingLine, QVCNC_FEED_ERROR);
}

QVCNC_API void GetErrorInfo(QVCNCErrorInfo* info) {
    if (!info) return;
    info->message = State().message.c_str();
    info->line = State().line;
}

QVCNC_API void FreeNodes(void) { Free(); }

QVCNC_API int16_t Retract(int32_t code) {
    return Guarded([code] { return qvcnc::Home(code); }, ResultCommError);
}
