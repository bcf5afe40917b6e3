// What must hold for the translation of any input; shared by the fuzzer and the regression test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pathxlat::fuzz {

// The first byte chooses the options (bit 0: block delete); the rest is the program.
// Returns an empty string, or what went wrong.
std::string checkTranslation(const uint8_t* data, std::size_t size);

}  // namespace pathxlat::fuzz
