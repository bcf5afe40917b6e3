#include "pathxlat/block_record.hpp"

#include <bit>
#include <cstring>

namespace pathxlat {

CBlockRecord::~CBlockRecord() = default;

bool operator==(const CBlockRecord& a, const CBlockRecord& b) {
    return a.line == b.line && a.code == b.code && a.value == b.value;
}

namespace {

template <typename U>
void storeLittle(unsigned char* out, U v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

template <typename U>
U loadLittle(const unsigned char* in) {
    U v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, in, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i) v = static_cast<U>(v | (U(in[i]) << (8 * i)));
    }
    return v;
}

using detail::kCodeOffset;
using detail::kLineOffset;
using detail::kPadOffset;
using detail::kValueOffset;

}  // namespace

void detail::encodeRecordByteWise(const CBlockRecord& record, unsigned char* out) {
    storeLittle<uint64_t>(out, 0);
    storeLittle(out + kLineOffset, static_cast<uint32_t>(record.line));
    storeLittle(out + kCodeOffset, static_cast<uint16_t>(record.code));
    storeLittle<uint16_t>(out + kPadOffset, 0);
    for (std::size_t i = 0; i < record.value.size(); ++i)
        storeLittle(out + kValueOffset + 8 * i, std::bit_cast<uint64_t>(record.value[i]));
}

RecordBytes encodeRecord(const CBlockRecord& record) {
    RecordBytes bytes;
    encodeRecord(record, bytes.data());
    return bytes;
}

CBlockRecord decodeRecord(const unsigned char* in) {
    CBlockRecord record;
    record.line = static_cast<int32_t>(loadLittle<uint32_t>(in + kLineOffset));
    record.code = static_cast<int16_t>(loadLittle<uint16_t>(in + kCodeOffset));
    for (std::size_t i = 0; i < record.value.size(); ++i)
        record.value[i] = std::bit_cast<double>(loadLittle<uint64_t>(in + kValueOffset + 8 * i));
    return record;
}

}  // namespace pathxlat
