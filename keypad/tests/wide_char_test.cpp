// UTF-16 to the ANSI code page, which is UTF-8 here.
#include "w32/files.h"
#include "w32/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::u16string wide;
    std::string multi;
};

// GoogleTest uses this to print a parameter; the size keeps raw multibyte text out of the test
// output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.multi.size() << " bytes"; }

class WideCharToMultiByte : public ::testing::TestWithParam<Case> {};

TEST_P(WideCharToMultiByte, ConvertsWholeCharacters) {
    const Case& c = GetParam();
    int length = static_cast<int>(c.wide.size());
    // With no buffer and size 0 the call only reports the bytes needed. The explicit length leaves
    // out the terminating zero, so the result equals the text's own size.
    EXPECT_EQ(int(c.multi.size()),
              w32::WideCharToMultiByte(w32::CP_ACP, 0, c.wide.data(), length, nullptr, 0, nullptr, nullptr));
    std::string out(c.multi.size(), '\0');
    EXPECT_EQ(int(c.multi.size()), w32::WideCharToMultiByte(w32::CP_ACP, 0, c.wide.data(), length, out.data(),
                                                            int(out.size()), nullptr, nullptr));
    EXPECT_EQ(c.multi, out);
}

// U+00E9 takes two bytes and U+4E2D three; U+1F600, a surrogate pair in UTF-16, becomes four. A
// lone surrogate turns into U+FFFD, three bytes, and the x after it survives.
INSTANTIATE_TEST_SUITE_P(Texts, WideCharToMultiByte,
                         ::testing::Values(Case{u"Keypad", "Keypad"}, Case{u"\u00E9\u4E2D", "\xC3\xA9\xE4\xB8\xAD"},
                                           Case{u"\U0001F600", "\xF0\x9F\x98\x80"},
                                           Case{std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"}));

TEST(WideCharToMultiByteLimits, OutputThatDoesNotFitFailsWithInsufficientBuffer) {
    char out[4] = {'?', '?', '?', '?'};
    // Length -1 includes the terminating zero, so 1 + 3 + 3 + 1 = 8 bytes are needed and 4 are
    // offered. The call returns 0, yet the first two characters, exactly 4 bytes, are in the
    // buffer.
    EXPECT_EQ(0, w32::WideCharToMultiByte(w32::CP_ACP, 0, u"a\u4E2D\u4E2D", -1, out, 4, nullptr, nullptr));
    EXPECT_EQ(w32::ERROR_INSUFFICIENT_BUFFER, w32::GetLastError());
    EXPECT_EQ(std::string("a\xE4\xB8\xAD", 4), std::string(out, 4)) << "whole characters that fit";
    EXPECT_EQ(3, w32::WideCharToMultiByte(w32::CP_UTF8, 0, u"ab", -1, nullptr, 0, nullptr, nullptr)) << "with the NUL";
    // Code page 1252 is refused as an invalid parameter.
    EXPECT_EQ(0, w32::WideCharToMultiByte(1252, 0, u"ab", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(w32::ERROR_INVALID_PARAMETER, w32::GetLastError());
}

}  // namespace
