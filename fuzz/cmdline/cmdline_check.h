// What must hold when the workbench's interpreter runs any line; shared by the fuzzer and the
// regression test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cmdline_fuzz {

// The simulated card opened, the manual clock on, and the dry-run flag set: the interpreter
// runs every call, the card is not consulted and no pause takes time.
void PrepareDryRunCard();

// Runs the bytes as one command line. Returns an empty string, or what went wrong.
std::string CheckCommandLine(const uint8_t* data, std::size_t size);

}  // namespace cmdline_fuzz
