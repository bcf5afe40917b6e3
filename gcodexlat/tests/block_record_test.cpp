/*
 * Pins the 64-byte file form of CBlockRecord with one sample record. The sample is encoded and
 * compared with hand-written bytes, then decoded and encoded again to show that nothing is lost.
 * Default construction and assignment are checked as well.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "pathxlat/block_record.hpp"

namespace pathxlat {
namespace {

// The line number has four different bytes, so a wrong byte order shows; -2 becomes FE FF in two's
// complement.
const CBlockRecord kSample{0x01020304, -2, {1.0, -2.5, 0.0, -0.0, 0.1, 3.0}};

TEST(BlockRecord, FileFormIsLittleEndianWithZeroReservedBytes) {
    const RecordBytes expected = {
        0,    0,    0,    0,    0,    0,    0,    0,     // reserved
        0x04, 0x03, 0x02, 0x01,                          // line
        0xFE, 0xFF,                                      // code
        0,    0,                                         // zero
        0,    0,    0,    0,    0,    0,    0xF0, 0x3F,  // 1.0
        0,    0,    0,    0,    0,    0,    0x04, 0xC0,  // -2.5
        0,    0,    0,    0,    0,    0,    0,    0,     // 0.0
        0,    0,    0,    0,    0,    0,    0,    0x80,  // -0.0
        0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,  // 0.1
        0,    0,    0,    0,    0,    0,    0x08, 0x40,  // 3.0
    };
    EXPECT_EQ(encodeRecord(kSample), expected);
}

TEST(BlockRecord, ReadsBackWhatWasWrittenBitForBit) {
    const CBlockRecord back = decodeRecord(encodeRecord(kSample).data());
    EXPECT_EQ(back, kSample);
    // 0.0 and -0.0 compare equal as doubles, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(back.value[3]));
    EXPECT_EQ(encodeRecord(back), encodeRecord(kSample));
}

TEST(BlockRecord, StartsAtZeroAndCopiesAllFields) {
    CBlockRecord record;
    EXPECT_EQ(record, (CBlockRecord{0, 0, {0, 0, 0, 0, 0, 0}}));
    record = kSample;
    EXPECT_EQ(record, kSample);
}

}  // namespace
}  // namespace pathxlat
