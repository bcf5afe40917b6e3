// The 64-byte block record: what the translator emits, in memory and in the record file.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pathxlat {

// Record codes. Coordinates in records are absolute.
namespace code {
inline constexpr int16_t kRapid = 0;         // X Y Z, then I J K of a G00 line
inline constexpr int16_t kFeed = 1;          // X Y Z, then I J K of a G01 line
inline constexpr int16_t kArcCw = 2;         // end X Y Z, absolute centre X Y Z
inline constexpr int16_t kArcCcw = 3;        // end X Y Z, absolute centre X Y Z
inline constexpr int16_t kDwell = 4;         // the X or P value after G04
inline constexpr int16_t kProgramEnd = 8;    // M02, M30
inline constexpr int16_t kProgramStart = 9;  // first % of the file
inline constexpr int16_t kPlaneXY = 17;
inline constexpr int16_t kPlaneZX = 18;
inline constexpr int16_t kPlaneYZ = 19;
inline constexpr int16_t kReferenceReturn = 28;  // X Y Z, axis mask, 1.0 when G90
inline constexpr int16_t kLengthPlus = 43;       // D/H number
inline constexpr int16_t kLengthMinus = 44;      // D/H number
inline constexpr int16_t kLengthCancel = 49;     // D/H number
inline constexpr int16_t kWorkOffsetFirst = 54;  // 54..59: X Y Z
inline constexpr int16_t kWorkOffsetLast = 59;
inline constexpr int16_t kMFunction = 100;  // M number, then S for M03 or T for M06
inline constexpr int16_t kFeedRate = 101;   // F
}  // namespace code

// In memory a record is this class; only line, code and the six values are data. A field that
// a code gives no meaning keeps whatever the record held before.
class CBlockRecord {
public:
    CBlockRecord() = default;
    CBlockRecord(int32_t lineNumber, int16_t recordCode, const std::array<double, 6>& values)
        : line(lineNumber), code(recordCode), value(values) {}
    CBlockRecord(const CBlockRecord&) = default;
    CBlockRecord& operator=(const CBlockRecord&) = default;
    virtual ~CBlockRecord();

    int32_t line = 0;  // source line, counting from 1; blank and comment lines count
    int16_t code = 0;
    std::array<double, 6> value{};  // Value1 .. Value6
};

// Field-wise equality by value (so -0.0 equals 0.0).
bool operator==(const CBlockRecord& a, const CBlockRecord& b);

// File form: little-endian, doubles as IEEE 754 binary64.
//   0..7 reserved (0)   8..11 line   12..13 code   14..15 zero   16..63 Value1..Value6
inline constexpr std::size_t kRecordSize = 64;
using RecordBytes = std::array<unsigned char, kRecordSize>;
namespace detail {
inline constexpr std::size_t kLineOffset = 8;
inline constexpr std::size_t kCodeOffset = 12;
inline constexpr std::size_t kValueOffset = 16;

// The file form of a record, field by field: a run of records made in place (a drilling
// cycle's steps) costs a store per field.
// Bytes 8 to 15 of a record (line, code, zero pad) on a little-endian host.
inline uint64_t recordLineAndCode(int32_t line, int16_t code) {
    return uint64_t{static_cast<uint32_t>(line)} | uint64_t{static_cast<uint16_t>(code)} << 32;
}
inline void storeRecordHead(unsigned char* out, int32_t line, int16_t code) {
    const uint64_t reserved = 0;
    uint64_t lineAndCode = recordLineAndCode(line, code);
    if constexpr (std::endian::native == std::endian::big) lineAndCode = __builtin_bswap64(lineAndCode);
    std::memcpy(out, &reserved, 8);
    std::memcpy(out + kLineOffset, &lineAndCode, 8);
}
inline void storeRecordValue(unsigned char* out, std::size_t index, double value) {
    static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);
    auto bits = std::bit_cast<uint64_t>(value);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
    std::memcpy(out + kValueOffset + 8 * index, &bits, 8);
}
}  // namespace detail

// Writes kRecordSize bytes. Every record of a file passes here or through the stores above.
inline void encodeRecord(const CBlockRecord& record, unsigned char* out) {
    detail::storeRecordHead(out, record.line, record.code);
    // Value by value: the record was mostly just written field by field, and a wider load over
    // two such stores would wait for them to reach the cache.
#pragma GCC unroll 6
    for (std::size_t i = 0; i < record.value.size(); ++i) detail::storeRecordValue(out, i, record.value[i]);
}
RecordBytes encodeRecord(const CBlockRecord& record);
CBlockRecord decodeRecord(const unsigned char* in);  // reads kRecordSize bytes

}  // namespace pathxlat
