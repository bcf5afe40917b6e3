/*
 * Checks the conversions between host numbers and the card's 16-bit words, in both directions and
 * without opening a card. A card float is three words, the low and high halves of a signed 32-bit
 * mantissa and then a signed exponent, and stands for mantissa * 2^exponent. The fixed-point forms
 * also put the low word first. The encoding tests cover exact words, normalisation, sign symmetry
 * and refused input, while the decoding tests compare with literal values or with ldexp. The tests
 * share no state and can run in any order.
 */
#include "encodings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Words3 = std::array<uint16_t, 3>;

// Returns an array by value so that a single comparison covers all three words, which a plain
// array would not allow.
Words3 CardFloatWords(double x) {
    uint16_t w[3];
    qv::IN_PutCardFloat(w, 0, x);
    return {w[0], w[1], w[2]};
}

struct CardFloatCase {
    double value;
    Words3 words;
};

class CardFloatEncoding : public ::testing::TestWithParam<CardFloatCase> {};

TEST_P(CardFloatEncoding, EncodesToTheCardsWords) {
    EXPECT_EQ(CardFloatWords(GetParam().value), GetParam().words) << GetParam().value;
}

// 1.0 is 0x40000000 * 2^-30, and 0xFFE2 is -30. Scaled by 2^31, 0.9999999999 is about
// 2147483647.8, which would round up past the largest mantissa, so it takes the words of 1.0.
// Magnitudes of 1e-12 and below give zero words, while 2e-12 is still encoded.
INSTANTIATE_TEST_SUITE_P(
    Examples, CardFloatEncoding,
    ::testing::Values(CardFloatCase{1.0, {0x0000, 0x4000, 0xFFE2}}, CardFloatCase{-1.5, {0x0000, 0xA000, 0xFFE2}},
                      CardFloatCase{0.1, {0x6666, 0x6666, 0xFFDE}}, CardFloatCase{1000.0, {0x0000, 0x7D00, 0xFFEB}},
                      CardFloatCase{0.9999999999, {0x0000, 0x4000, 0xFFE2}}, CardFloatCase{1e-12, {0, 0, 0}},
                      CardFloatCase{0.0, {0, 0, 0}}, CardFloatCase{-1e-13, {0, 0, 0}},
                      CardFloatCase{2e-12, {0x6605, 0x465E, 0xFFBB}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CardFloat, MantissaStaysNormalisedAcrossPowersOfTwo) {
    for (int e = -30; e <= 40; ++e) {
        // The value just below a power of two is the critical one, because rounding its mantissa
        // can carry into the next power.
        for (double x : {std::ldexp(1.0, e), std::nextafter(std::ldexp(1.0, e), 0.0), std::ldexp(1.0, e) * 1.5}) {
            for (double signedX : {x, -x}) {
                int32_t m;
                int16_t exp;
                qv::IN_ToCardFloat(signedX, &m, &exp);
                int64_t magnitude = std::llabs(int64_t(m));
                // A nonzero mantissa lies between 2^30 and 2^31 - 1 in magnitude, so its top bit
                // below the sign is in use and no precision is lost.
                EXPECT_GE(magnitude, int64_t(1) << 30) << signedX;
                EXPECT_LE(magnitude, (int64_t(1) << 31) - 1) << signedX;
                EXPECT_EQ(m < 0, signedX < 0);
                EXPECT_NEAR(std::ldexp(double(m), exp), signedX, std::fabs(signedX) * 1e-9);
            }
        }
    }
}

TEST(CardFloat, NegativeValueKeepsTheExponentOfItsMagnitude) {
    int32_t mPos, mNeg;
    int16_t ePos, eNeg;
    qv::IN_ToCardFloat(123.456, &mPos, &ePos);
    qv::IN_ToCardFloat(-123.456, &mNeg, &eNeg);
    EXPECT_EQ(ePos, eNeg);
    EXPECT_EQ(mPos, -mNeg);
}

// Scaling never brings an infinity into the mantissa range, and comparisons with NaN are false, so
// these values need a path of their own.
TEST(CardFloat, NonFiniteValuesEncodeAsZeroInsteadOfLoopingForever) {
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(CardFloatWords(x), (Words3{0, 0, 0}));
}

TEST(CardFloat, DecodesWordsBack) {
    uint16_t zero[3] = {0, 0, 0};
    EXPECT_EQ(qv::CardFloatOf(zero), 0.0);
    uint16_t one[3] = {0x0000, 0x4000, 0xFFE2};
    EXPECT_EQ(qv::CardFloatOf(one), 1.0);
    // 2^30 * 2^-32768 is far below the smallest double, about 2^-1074, so the result is zero.
    uint16_t hugeNegativeExponent[3] = {0x0000, 0x4000, 0x8000};  // exponent -32768
    EXPECT_EQ(qv::CardFloatOf(hugeNegativeExponent), 0.0);
    uint16_t tiny[3] = {0x0001, 0x0000, 0x8000};
    EXPECT_EQ(qv::CardFloatOf(tiny), std::ldexp(1.0, -32768));
    // Around the exponents where a product stops being a normal double, bit for bit as ldexp.
    for (int32_t mantissa : {1, -1, 0x40000000, -0x7FFFFFFF - 1, 0x7FFFFFFF, 12345})
        for (int exponent : {-1100, -1076, -1053, -1023, -1022, -1021, -31, 0, 30, 991, 992, 993, 1000, 32767}) {
            const auto m = static_cast<uint32_t>(mantissa);
            const uint16_t words[3] = {uint16_t(m & 0xFFFF), uint16_t(m >> 16), uint16_t(exponent)};
            const double expected = std::ldexp(double(mantissa), exponent);
            // Comparing bits tells -0.0 from 0.0, which the double comparison would accept as
            // equal: mantissa -1 with exponent -1100 underflows to -0.0.
            EXPECT_EQ(std::bit_cast<uint64_t>(qv::CardFloatOf(words)), std::bit_cast<uint64_t>(expected))
                << mantissa << " * 2^" << exponent;
        }
}

// The value is multiplied by 65536 and truncated: 16383.99998 gives 1073741822.69 and so
// 0x3FFFFFFE, where rounding would end in F. Magnitudes from 16384 up, NaN and infinity give an
// empty result.
TEST(Fix16, RangeOfTheSingleValueSender) {
    EXPECT_EQ(qv::ToFix16(16383.99998), 0x3FFFFFFE);
    EXPECT_EQ(qv::ToFix16(1.0), 0x10000);
    EXPECT_EQ(qv::ToFix16(-1.5), -0x18000);
    EXPECT_EQ(qv::ToFix16(0.0), 0);
    for (double refused :
         {16384.0, -16384.0, 65536.0, 70000.0, 1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(qv::ToFix16(refused).has_value()) << refused;
}

// The scale is 2^32, so 0.125 becomes 2^29. Zero is accepted, but negative values and anything
// from 0.25 up are refused.
TEST(Frac32, JerkRange) {
    EXPECT_TRUE(qv::ToFrac32(0.2499999).has_value());
    EXPECT_EQ(qv::ToFrac32(0.0), 0);
    EXPECT_EQ(qv::ToFrac32(0.125), 0x20000000);
    for (double refused : {0.25, 0.5, -0.1, std::nan("")}) EXPECT_FALSE(qv::ToFrac32(refused).has_value()) << refused;
}

TEST(Decoders, FixedPointForms) {
    uint16_t fix16[2] = {0x8000, 0xFFFF};  // -0.5
    EXPECT_EQ(qv::Fix16Of(fix16), -0.5);
    uint16_t frac[2] = {0x0000, 0x8000};  // 0x80000000 read as 0.5
    EXPECT_EQ(qv::Frac32Of(frac), 0.5);
    uint16_t fix48[3] = {0x8000, 0xFFFE, 0xFFFF};  // -2 + 0.5
    EXPECT_EQ(qv::Fix48Of(fix48), -1.5);
    uint16_t longWords[2] = {0xFFFF, 0x7FFF};
    EXPECT_EQ(qv::LongOf(longWords), 0x7FFFFFFF);
}

// The inverse of a value this close to zero is capped at mantissa 0x7FFFFFFF with exponent 0
// instead of being divided out. An ordinary value such as 0.5 is sent as the card float of its
// inverse, 2.0.
TEST(Inverse, NearZeroValueSendsTheLargestMantissa) {
    uint16_t w[3];
    qv::PutInverse(w, 0, 1e-13);
    EXPECT_EQ((Words3{w[0], w[1], w[2]}), (Words3{0xFFFF, 0x7FFF, 0x0000}));
    qv::PutInverse(w, 0, 0.5);
    EXPECT_EQ((Words3{w[0], w[1], w[2]}), CardFloatWords(2.0));
}

}  // namespace
