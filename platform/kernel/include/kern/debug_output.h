#pragma once
// The kernel debugger's output: drivers write text to it and tests read it back line by line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kern {

// printf-like, as drivers print to the debugger.
void DbgPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

class DebugOutput {
public:
    // Like a debugger's buffer, the output keeps only the newest lines: a program that runs
    // for days would otherwise hold every line its drivers ever wrote.
    static constexpr std::size_t kKeptLines = 10000;

    // Appends text from source (a trace channel's name, or empty); each "\n" ends a line.
    static void Write(std::string_view source, std::string_view text);
    // The whole lines written since the last call (without their "\n"), of one source or all.
    static std::vector<std::string> TakeLines(std::string_view source = {});
    static void Clear();
};

}  // namespace kern
