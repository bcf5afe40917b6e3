// libFuzzer entry: any bytes as one command line of the workbench, run against a dry-run card.
#include <cstdio>
#include <cstdlib>

#include "cmdline_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cmdline_fuzz::PrepareDryRunCard();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = cmdline_fuzz::CheckCommandLine(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "cmdline: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
