#include "download_sections.h"

#include "dsp_access.h"
#include "qv720/protocol.h"

namespace qv {
namespace {

using HeldWord = std::optional<uint32_t>;

// The words of one section up to its '#' token (or the end of the file). Words that would
// fall past the end of their memory, or a section without a usable address, write nothing.
void LoadSection(ProgramFile& file, bool program, std::optional<uint32_t> start, HeldWord& held) {
    uint32_t next = start.value_or(qv720::kDspMemoryWords);
    bool reselect = false;
    if (next < qv720::kDspMemoryWords) {
        uint16_t first = static_cast<uint16_t>(next);
        if (program)
            SelectProgram(ProgramAddress(first));
        else
            SelectData(first);
    }
    for (const char* token = file.Next(); token && !IsSectionEnd(token); token = file.Next()) {
        uint32_t word = HexWord(token);
        if (program && next == 0) {
            held = word;
            next = 1;
            reselect = true;
            continue;
        }
        if (next >= qv720::kDspMemoryWords) continue;
        if (reselect) SelectProgram(1);
        reselect = false;
        if (program)
            PutProgramTransfers(word);
        else
            PutTransfer(static_cast<uint16_t>(word));
        ++next;
    }
}

}  // namespace

std::optional<uint32_t> LoadProgram(ProgramFile& file) {
    HeldWord held;
    if (!IsStartMarker(file.Next())) return held;
    for (const char* token = file.Next(); token && !IsEndMarker(token); token = file.Next()) {
        bool program = IsProgramSection(token);
        if (!program && !IsDataSection(token)) continue;  // anything before a section is skipped
        const char* address = file.Next();
        if (!address) break;
        LoadSection(file, program, SectionAddress(address), held);
    }
    return held;
}

}  // namespace qv
