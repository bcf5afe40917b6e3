#pragma once
// Gives this process a shared block of its own, so that processes run side by side (tests,
// benchmarks, fuzzers) do not see each other's current card, axis map or dry-run flag: the
// variable that names the block is set before the library's first call, and the block is
// removed when the process ends.
#include <string>

namespace qvtesting {

void UsePrivateSharedBlock(const char* variable, const std::string& prefix);

// Puts every block this process made private back to the library's initial values, as a fresh
// process finds it: no current card but card 0, no axis map, no open list, no dry run. A block
// that no library has attached yet is left to be created then.
void ResetPrivateSharedBlocks();

}  // namespace qvtesting
