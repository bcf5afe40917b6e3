// Numbers as text: what converts, what does not, and the general real format.
#include "comma_locale.h"
#include "w32/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberText, DecimalIntegers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } const cases[] = {
        {"0", 0},           {"+5", 5},          {"-0", 0},          {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},             {"2147483648", {}}, {"-2147483649", {}},
        {"", {}},           {"+", {}},          {"-", {}},          {"+-1", {}},
        {" 1", {}},         {"1 ", {}},         {"0x10", {}},       {"12a", {}},
        {"1.0", {}},        {"\t1", {}},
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
        {"1", 1.0},      {"-1.5", -1.5},   {"+2.5", 2.5},  {".5", 0.5},     {"5.", 5.0},    {"1e3", 1000.0},
        {"1E-3", 0.001}, {"2.5e+2", 250.0}, {"1E20", 1e20}, {"-0", -0.0},
        {"", {}},        {".", {}},        {"-", {}},      {"1e", {}},      {"e5", {}},     {"1e+", {}},
        {"1,5", {}},     {"1..2", {}},     {"inf", {}},    {"nan", {}},     {"0x1p3", {}},  {"1e400", {}},
        {" 1", {}},      {"1 ", {}},       {"++1", {}},    {"1.5.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w32::ParseDecimalReal(c.text), c.value);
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

} // namespace
