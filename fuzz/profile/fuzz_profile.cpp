// libFuzzer entry: any bytes as the text of a profile file.
#include <cstdio>
#include <cstdlib>

#include "profile_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = profile_fuzz::CheckProfileText(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "profile: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
