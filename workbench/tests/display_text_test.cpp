// Lines as the error boxes and the text areas show them: whole when short, else cut at a whole
// character with a mark.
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
        {"CharactersNotBytes",
         [&] {
             std::string line;
             for (size_t i = 0; i < kShownLineChars; ++i) line += chinese;
             return line;
         }(),
         [&] {
             std::string line;
             for (size_t i = 0; i < kShownLineChars; ++i) line += chinese;
             return line;
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(LineForDisplay(c.line), c.shown) << c.name;
}

// A text area's part of a long line: its beginning in whole characters, one block whatever it
// holds, then the mark; longer than any line the area shows whole.
TEST(AreaPartOfLine, IsTheBeginningAsOneBlockWithAMark) {
    using cmdline::kAreaLineUnits;
    const std::u16string mark(cmdline::kCutMark16);
    const std::u16string emoji = u"\U0001F600";  // two code units
    struct Case {
        const char* name;
        std::u16string line;
        std::u16string shown;
    } const cases[] = {
        {"OneTooMany", std::u16string(kAreaLineUnits + 1, u'a'), std::u16string(kAreaLineUnits, u'a') + mark},
        {"WholeCharacters", std::u16string(kAreaLineUnits - 1, u'a') + emoji + u"b",
         std::u16string(kAreaLineUnits - 1, u'a') + emoji + mark},
        {"BreaksReplaced", u"a\r\n\u2029\uFDD0\uFDD1b" + std::u16string(kAreaLineUnits, u'c'),
         u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb" + std::u16string(kAreaLineUnits - 7, u'c') + mark},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(cmdline::AreaShowsInPart(c.line.size())) << c.name;
        const std::u16string shown = cmdline::AreaPartOfLine(c.line);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_TRUE(cmdline::AreaShowsInPart(shown.size())) << c.name;
        for (char16_t unit : shown) EXPECT_FALSE(cmdline::BreaksAreaBlock(unit)) << c.name;
    }
    EXPECT_FALSE(cmdline::AreaShowsInPart(kAreaLineUnits));
}

}  // namespace
