/*
 * Converts records to their 64-byte file form and back, the decoder mirroring the offsets and byte
 * order of the header's inline stores.
 */
#include "pathxlat/block_record.hpp"

#include <bit>
#include <cstring>

namespace pathxlat {

CBlockRecord::~CBlockRecord() = default;

bool operator==(const CBlockRecord& a, const CBlockRecord& b) {
    // A NaN among the values makes a record unequal even to itself.
    return a.line == b.line && a.code == b.code && a.value == b.value;
}

namespace {

template <typename U>
U loadLittle(const unsigned char* in) {
    U v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, in, sizeof v);
    } else {
        // Byte i lands at bit 8 * i, so 2C 01 gives 0x012C, or 300.
        for (std::size_t i = 0; i < sizeof v; ++i) v = static_cast<U>(v | (U(in[i]) << (8 * i)));
    }
    return v;
}

using detail::kCodeOffset;
using detail::kLineOffset;
using detail::kValueOffset;

}  // namespace

RecordBytes encodeRecord(const CBlockRecord& record) {
    RecordBytes bytes;
    encodeRecord(record, bytes.data());
    return bytes;
}

// Ignores bytes 0 to 7 and 14 to 15; re-encoding writes them as zero.
CBlockRecord decodeRecord(const unsigned char* in) {
    CBlockRecord record;
    record.line = static_cast<int32_t>(loadLittle<uint32_t>(in + kLineOffset));
    record.code = static_cast<int16_t>(loadLittle<uint16_t>(in + kCodeOffset));
    for (std::size_t i = 0; i < record.value.size(); ++i)
        record.value[i] = std::bit_cast<double>(loadLittle<uint64_t>(in + kValueOffset + 8 * i));
    return record;
}

}  // namespace pathxlat
