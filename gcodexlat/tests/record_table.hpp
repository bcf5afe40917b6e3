// Records as golden tables: (line, code, six values), compared by value.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pathxlat/block_record.hpp"
#include "pathxlat/translator.hpp"

namespace pathxlat {

// gtest prints mismatching records with this.
inline void PrintTo(const CBlockRecord& r, std::ostream* os) {
    *os << "{" << r.line << ", " << r.code << ", {";
    for (std::size_t i = 0; i < r.value.size(); ++i) *os << (i ? ", " : "") << r.value[i];
    *os << "}}";
}

}  // namespace pathxlat

namespace pathxlat::test {

using Table = std::vector<CBlockRecord>;

struct GoldenCase {
    std::string name;
    std::string_view program;
    Table expected;
    bool blockDelete = false;
};

inline std::string caseName(const GoldenCase& c) { return c.name; }
inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

}  // namespace pathxlat::test
