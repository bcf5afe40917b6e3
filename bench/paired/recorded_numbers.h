#pragma once
// Numbers as the workbench's panels write them into command lines, drawn at random from a fixed
// seed, for the benchmarks' command files (the includer links the command-line library).
#include "cmdline/command_spec.h"

#include <random>
#include <string>

namespace bench {

class RecordedNumbers {
public:
    explicit RecordedNumbers(unsigned seed) : random_(seed) {}
    std::string Real(double low, double high) {
        return cmdline::FormatReal(std::uniform_real_distribution<double>(low, high)(random_));
    }
    std::string Integer(int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(random_));
    }

private:
    std::mt19937 random_;
};

}  // namespace bench
