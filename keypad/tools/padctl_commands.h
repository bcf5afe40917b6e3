#pragma once
// padctl's commands, apart from main so that tests run them in-process.
#include <ostream>
#include <string>
#include <vector>

// args without the program name; returns the exit status: 0 done, 1 no board or a failed
// operation, 2 bad usage.
int RunPadctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
