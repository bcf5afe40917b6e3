#include "qvcmd/interpreter.h"

namespace qvcmd {

int16_t ExecCommandLine(std::string_view line) {
    static const cmdline::CommandIndex index(WorkbenchCommands());
    if (int16_t result; cmdline::TryRunUsualLine(index, line, result)) return result;
    cmdline::ParsedLine parsed;
    if (!cmdline::ParseCommandLine(line, parsed)) return 0;
    const cmdline::CommandSpec* spec = index.Find(parsed.name);
    if (!spec) throw cmdline::CommandError(cmdline::FormatMessage(cmdline::kUnknownCommandText, parsed.MessageSubject()));
    cmdline::CheckArgumentCount(*spec, parsed);
    return cmdline::Run(*spec, parsed);
}

} // namespace qvcmd
