// Lines as the error boxes show them: whole when short, else cut at a whole character with
// a mark.
#include "cmdline/display_text.h"

#include <gtest/gtest.h>

namespace {

using cmdline::kCutMark;
using cmdline::kShownLineChars;
using cmdline::LineForDisplay;

TEST(LineForDisplay, ShortLinesAreWholeAndLongOnesCutWithAMark) {
    const std::string fits(kShownLineChars, 'a');
    const std::string chinese = "\u7b2c";  // three bytes in UTF-8
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    } const cases[] = {
        {"Empty", "", ""},
        {"Short", "QV_SetVel(abc)", "QV_SetVel(abc)"},
        {"JustFits", fits, fits},
        {"OneTooMany", fits + "b", fits + std::string(kCutMark)},
        {"Huge", "QV_SetVel(" + std::string(1 << 20, '9') + ")",
         "QV_SetVel(" + std::string(kShownLineChars - 10, '9') + std::string(kCutMark)},
        {"WholeCharacters", std::string(kShownLineChars - 1, 'a') + chinese + chinese,
         std::string(kShownLineChars - 1, 'a') + chinese + std::string(kCutMark)},
        {"CharactersNotBytes", [&] {
             std::string line;
             for (size_t i = 0; i < kShownLineChars; ++i) line += chinese;
             return line;
         }(), [&] {
             std::string line;
             for (size_t i = 0; i < kShownLineChars; ++i) line += chinese;
             return line;
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(LineForDisplay(c.line), c.shown) << c.name;
}

} // namespace
