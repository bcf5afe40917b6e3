// Numbers as text: what converts, what does not, and the general real format.
#include "comma_locale.h"
#include "w32/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <limits>

namespace {

TEST(NumberText, DecimalIntegers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } const cases[] = {
        // clang-format off
        {"0", 0},           {"+5", 5},          {"-0", 0},          {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},             {"2147483648", {}}, {"-2147483649", {}},
        {"", {}},           {"+", {}},          {"-", {}},          {"+-1", {}},
        {" 1", {}},         {"1 ", {}},         {"0x10", {}},       {"12a", {}},
        {"1.0", {}},        {"\t1", {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w32::ParseDecimalInt(c.text), c.value);
    }
}

TEST(NumberText, DecimalReals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } const cases[] = {
        // clang-format off
        {"1", 1.0},      {"-1.5", -1.5},   {"+2.5", 2.5},  {".5", 0.5},     {"5.", 5.0},    {"1e3", 1000.0},
        {"1E-3", 0.001}, {"2.5e+2", 250.0}, {"1E20", 1e20}, {"-0", -0.0},
        {"", {}},        {".", {}},        {"-", {}},      {"1e", {}},      {"e5", {}},     {"1e+", {}},
        {"1,5", {}},     {"1..2", {}},     {"inf", {}},    {"nan", {}},     {"0x1p3", {}},  {"1e400", {}},
        {" 1", {}},      {"1 ", {}},       {"++1", {}},    {"1.5.", {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w32::ParseDecimalReal(c.text), c.value);
    }
}

// The plain shapes, and their neighbours, against the full conversion bit for
// bit: a sign, up to nine digits, a point, up to eighteen digits; then each with one character
// turned into one that is no digit.
TEST(NumberText, PlainShapesReadAsTheFullConversionDoes) {
    const auto fullReal = [](std::string_view text) -> std::optional<double> {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    };
    const auto fullInt = [](std::string_view text) -> std::optional<int32_t> {
        int32_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    };
    const auto check = [&](const std::string& text) {
        SCOPED_TRACE(text);
        const std::optional<double> real = w32::ParseDecimalReal(text), expected = fullReal(text);
        ASSERT_EQ(real.has_value(), expected.has_value());
        if (real) {
            EXPECT_EQ(std::bit_cast<uint64_t>(*real), std::bit_cast<uint64_t>(*expected));
        }
        EXPECT_EQ(w32::ParseDecimalInt(text), fullInt(text));
    };
    std::mt19937 random(20);
    const auto digits = [&](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += char('0' + std::uniform_int_distribution<int>(0, random() % 4 == 0 ? 0 : 9)(random));
        return out;
    };
    const std::string notDigits = "./:x ,-";
    for (int round = 0; round < 3; ++round)
        for (int before = 0; before <= 9; ++before)
            for (int after = -1; after <= 18; ++after)  // -1: no point
                for (const char* sign : {"", "-"}) {
                    const std::string text = sign + digits(before) + (after < 0 ? "" : "." + digits(after));
                    check(text);
                    for (size_t at = 0; at < text.size(); ++at) {
                        std::string changed = text;
                        changed[at] = notDigits[random() % notDigits.size()];
                        check(changed);
                    }
                }
}

TEST(NumberText, GeneralFormat) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {2.5, "2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {162.0, "162"},
        {-3.0, "-3"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e20, "1E20"},
        {1.5e20, "1.5E20"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-1.5e-7, "-1.5E-7"},
        {1.23456789012345e-5, "0.0000123456789012345"},
        {10.4, "10.4"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w32::FormatGeneral(c.value), c.text);
    }
}

TEST(NumberText, FormattedRealsReadBackToFifteenDigits) {
    for (double v : {2.5, 0.1, 1e20, -1.5e-7, 1.0 / 3.0, 123456.789, 1966.08, 0.08, 16384.0}) {
        std::optional<double> back = w32::ParseDecimalReal(w32::FormatGeneral(v));
        ASSERT_TRUE(back) << v;
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-14) << v;
    }
}

TEST(NumberText, CommaLocaleChangesNothing) {
    qvtest::CommaLocale comma;
    EXPECT_EQ(w32::FormatGeneral(2.5), "2.5");
    EXPECT_EQ(w32::FormatGeneral(1.5e20), "1.5E20");
    EXPECT_EQ(w32::ParseDecimalReal("2.5"), 2.5);
    EXPECT_EQ(w32::ParseDecimalReal("2,5"), std::nullopt);
}

}  // namespace
