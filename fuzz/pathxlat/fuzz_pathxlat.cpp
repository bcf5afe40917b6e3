// libFuzzer entry: any bytes as a G-code program.
#include <cstdio>
#include <cstdlib>

#include "translation_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = pathxlat::fuzz::checkTranslation(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "pathxlat: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
