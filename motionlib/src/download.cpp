// The full loader: hardware reset, memory clear, a DSP program file section by section, and
// the reset command that proves the freshly loaded program answers.
#include "qvdll/card.h"
#include "qvdll/dsp.h"
#include "qvdll/transport.h"

#include "download_file.h"
#include "download_sections.h"
#include "dsp_access.h"
#include "export_guard.h"
#include "library.h"
#include "qv720/protocol.h"
#include "w32/files.h"

#include <optional>

namespace qv {

namespace {

constexpr uint32_t kClearPauseMs = 1;
constexpr uint32_t kResetSettleMs = 1000;
constexpr uint32_t kHeldWordPauseMs = 1;
constexpr uint16_t kClearedWords = qv720::kDspMemoryWords - 1;

// Program words 1..16383, then data words 0..16382.
void ClearMemories(bool pauseAfter) {
    // Program word 0 is skipped here; WriteHeldWord selects that address and fills it at the end
    // of a load.
    SelectProgram(1);
    w32::Sleep(kClearPauseMs);
    for (unsigned i = 0; i < kClearedWords; ++i) PutProgramTransfers(0);
    w32::Sleep(kClearPauseMs);
    SelectData(0);
    w32::Sleep(kClearPauseMs);
    for (unsigned i = 0; i < kClearedWords; ++i) PutTransfer(0);
    if (pauseAfter) w32::Sleep(kClearPauseMs);
}

void PulseDspReset() {
    IN_outport(qv720::kRegReset, 0);
    w32::Sleep(kResetSettleMs);
    IN_inport(qv720::kRegReset);
    w32::Sleep(kResetSettleMs);
}

// Address 0 is selected once and the word follows as two transfers, upper before lower, with a
// pause after each step.
void WriteHeldWord(uint32_t value) {
    SelectProgram(0);
    w32::Sleep(kHeldWordPauseMs);
    PutTransfer(UpperTransfer(value));
    w32::Sleep(kHeldWordPauseMs);
    PutTransfer(LowerTransfer(value));
    w32::Sleep(kHeldWordPauseMs);
}

}  // namespace

// The waits alone add up to at least eight seconds: two hard resets of three seconds each and two
// one-second pauses in PulseDspReset.
CmdResult download(const char* name) {
    if (!name) return ResultParamError;
    return Guarded([&] {
        QV_HardRst();
        ClearMemories(false);
        QV_HardRst();
        ProgramFile file(name);
        // The memories are already cleared by now, so a name that cannot be opened leaves the card
        // without a program.
        if (!file.open()) return ResultNoFile;
        PulseDspReset();
        std::optional<uint32_t> held = LoadProgram(file);
        file.Close();
        // The word LoadProgram hands back goes in last, after the file is closed; without one,
        // program word 0 is not written here.
        if (held) WriteHeldWord(*held);
        return QV_Reset();
    });
}

CmdResult initial(void) {
    return Guarded([] {
        ClearMemories(true);
        return ResultOk;
    });
}

CmdResult downbnm(int32_t, int32_t) { return ResultCardRejected; }

CmdResult download_(const char*, int32_t) {
    return Guarded([] {
        ClearMemories(true);
        return downbnm(0, 0);
    });
}

}  // namespace qv
