#pragma once
// Names in the kernel (devices, registry keys, instance ids) match without case.
#include <cctype>
#include <string>
#include <string_view>

namespace kern {

inline std::string FoldCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace kern
