// Linked into a program, gives it a motion-library shared block of its own before main runs.
#include "private_block.h"

namespace {

const bool kPrivateBlock = [] {
    qvtesting::UsePrivateSharedBlock("QVDLL_SHM_NAME", "qvdll-private");
    return true;
}();

}  // namespace
