/*
 * Runs one command line: parses it, finds its name in the command table, checks the argument count
 * and calls the entry, failing by exception.
 */
#include "qvcmd/interpreter.h"

namespace qvcmd {
namespace {

const cmdline::CommandIndex& Index() {
    static const cmdline::CommandIndex index(WorkbenchCommands());
    return index;
}

}  // namespace

int16_t ExecCommandLine(std::string_view line) {
    cmdline::ParsedLine parsed;
    // A blank or comment line gives 0, like success.
    if (!cmdline::ParseCommandLine(line, parsed)) return 0;
    const cmdline::CommandSpec* spec = Index().Find(parsed.name);
    if (!spec)
        throw cmdline::CommandError(cmdline::FormatMessage(cmdline::kUnknownCommandText, parsed.MessageSubject()));
    cmdline::CheckArgumentCount(*spec, parsed);
    return cmdline::Run(*spec, parsed);
}

}  // namespace qvcmd
