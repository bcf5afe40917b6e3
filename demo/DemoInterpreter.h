#pragma once
// ExecCommandLine: one line of a command file run against the trajectory edition, in the
// grammar of the command-line library with the demo's own command table.
#include "qvdll/types.h"

#include <string_view>

struct DemoState;
struct TrajApi;

class DemoInterpreter {
public:
    DemoInterpreter(const TrajApi& api, DemoState& state) : api_(api), state_(state) {}

    // The call's result; 0 for an empty or comment line, which calls nothing. A line the table
    // does not take throws cmdline::CommandError, an argument that does not convert
    // cmdline::ConversionError; nothing is sent then.
    CmdResult ExecCommandLine(std::string_view line);

private:
    const TrajApi& api_;
    DemoState& state_;
};
