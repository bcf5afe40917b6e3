#pragma once
// Loading the sections of a DSP program file into the card's memories.
#include "download_file.h"

#include <cstdint>
#include <optional>

namespace qv {

// Reads the file from its start marker to its end marker (or its end) and writes every
// section's words. A file without the start marker loads nothing. Program address 0 holds the
// DSP's start: its word is not written but handed back, to be written last, once everything
// it may jump to is in place.
std::optional<uint32_t> LoadProgram(ProgramFile& file);

}  // namespace qv
