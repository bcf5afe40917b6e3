#pragma once
// The process's resident size from /proc, for the memory an open takes.
#include <fstream>
#include <string>

// The process's resident size in MB: "VmHWM" at its peak since the last ResetPeak, "VmRSS" now.
inline long StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1)) / 1024;
    return -1;
}
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
