#pragma once
// The workbench's interpreter: one command line through the grammar, the workbench's command
// table, the call into the motion library and the host pause after it.
#include "cmdline/command_spec.h"

#include <cstdint>
#include <span>

namespace qvcmd {

// The result code of the line's call (0 for a no-op line and for QV_Delay). Throws
// cmdline::ConversionError or cmdline::CommandError; shows nothing.
int16_t ExecCommandLine(std::string_view line);

// The workbench's command table.
std::span<const cmdline::CommandSpec> WorkbenchCommands();

}  // namespace qvcmd
