// What must hold for the profile-file reader and writer on any text; shared by the fuzzer and
// the regression test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace profile_fuzz {

// The bytes as the text of a profile file. Returns an empty string, or what went wrong.
std::string CheckProfileText(const uint8_t* data, std::size_t size);

}  // namespace profile_fuzz
