#pragma once
// The workbench comes in an English and a Chinese edition that differ in their texts.
#include <string_view>

namespace qvcmd {

enum class Edition { English, Chinese };

// One text in both editions.
struct EditionText {
    std::string_view english;
    std::string_view chinese;

    constexpr std::string_view In(Edition edition) const { return edition == Edition::Chinese ? chinese : english; }
};

}  // namespace qvcmd
