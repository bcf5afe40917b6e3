#include "qvcmd/interpreter.h"

namespace qvcmd {
namespace {

[[gnu::always_inline]] inline const cmdline::CommandIndex& Index() {
    static const cmdline::CommandIndex index(WorkbenchCommands());
    return index;
}

// Every line but the usual one: no-op lines, blanks, comments and every line refused.
[[gnu::noinline]] int16_t ExecOtherLine(std::string_view line) {
    cmdline::ParsedLine parsed;
    if (!cmdline::ParseCommandLine(line, parsed)) return 0;
    const cmdline::CommandSpec* spec = Index().Find(parsed.name);
    if (!spec) throw cmdline::CommandError(cmdline::FormatMessage(cmdline::kUnknownCommandText, parsed.MessageSubject()));
    cmdline::CheckArgumentCount(*spec, parsed);
    return cmdline::Run(*spec, parsed);
}

} // namespace

int16_t ExecCommandLine(std::string_view line) {
    if (int16_t result; cmdline::TryRunUsualLine(Index(), line, result)) return result;
    return ExecOtherLine(line);
}

} // namespace qvcmd
