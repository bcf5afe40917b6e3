#pragma once
// The process's resident size from /proc, for the memory a piece of work takes.
#include <fstream>
#include <string>

namespace bench {

// The process's resident size in kB: "VmHWM" at its peak since the last ResetPeak, "VmRSS"
// now; -1 if unknown.
inline long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}
inline long StatusMb(const std::string& field) { return StatusKb(field) / 1024; }
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
