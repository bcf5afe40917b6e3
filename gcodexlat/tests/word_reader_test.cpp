// The eight-at-a-time shortcuts of the word reader against its character loop.
#include <algorithm>
#include <bit>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "word_reader.hpp"

namespace pathxlat::detail {
namespace {

// Words from the characters that matter to the reader, then what may follow a word.
std::string randomWord(std::mt19937& random) {
    static const char kInside[] = "0123456789000000000....--+x(";
    static const char* const kEnds[] = {"", " ", ",", ";", "X", "a", " Y1"};
    std::string word;
    const int length = std::uniform_int_distribution<int>(0, 24)(random);
    for (int k = 0; k < length; ++k)
        word += kInside[std::uniform_int_distribution<std::size_t>(0, sizeof kInside - 2)(random)];
    return word + kEnds[std::uniform_int_distribution<std::size_t>(0, 6)(random)];
}

TEST(WordReader, ShortcutsAgreeWithTheCharacterLoop) {
    std::mt19937 random(6101);
    for (int round = 0; round < 200000; ++round) {
        std::string line = randomWord(random);
        const std::size_t n = line.size();
        line.append(kLinePadding, ' ');
        const char* p = line.data();
        const std::size_t first = std::min(line.find_first_not_of(' '), n);  // where the loop starts

        double fast = -7.5, slow = -7.5;
        EXPECT_EQ(readWord<false>(p, 0, n, fast), readWordSlowly<false>(p, first, n, slow)) << line;
        EXPECT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(slow)) << line;

        uint8_t fastInt = 77, slowInt = 77;
        EXPECT_EQ(readWord<true>(p, 0, n, fastInt), readWordSlowly<true>(p, first, n, slowInt)) << line;
        EXPECT_EQ(fastInt, slowInt) << line;

        // With the blank after the word: the same value, and one character further when the
        // word ends at a blank (the line end's blank too).
        const std::size_t end = readWord<false>(p, 0, n, fast);
        double withBlank = -7.5;
        EXPECT_EQ((readWord<false, true>(p, 0, n, withBlank)), end + (p[end] == ' ')) << line;
        EXPECT_EQ(std::bit_cast<uint64_t>(withBlank), std::bit_cast<uint64_t>(fast)) << line;
        const std::size_t endInt = readWord<true>(p, 0, n, fastInt);
        uint8_t withBlankInt = 77;
        EXPECT_EQ((readWord<true, true>(p, 0, n, withBlankInt)), endInt + (p[endInt] == ' ')) << line;
        EXPECT_EQ(withBlankInt, fastInt) << line;
        if (HasFailure()) break;
    }
}

// [-]digits[.digits] with up to nine digits either side, the shapes a CAM system writes
// (three digits and four decimals take more than eight characters), then what may follow.
TEST(WordReader, NumbersOfEveryLengthAgreeWithTheCharacterLoop) {
    static const char* const kEnds[] = {"", " ", ",", ";", "X", " Y1", "-", ".", "+"};
    std::mt19937 random(6102);
    auto digits = [&random](int count) {
        std::string text;
        for (int k = 0; k < count; ++k)
            text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
        return text;
    };
    for (int round = 0; round < 100000; ++round) {
        std::string line = std::uniform_int_distribution<int>(0, 1)(random) ? "-" : "";
        line += digits(std::uniform_int_distribution<int>(0, 9)(random));
        if (std::uniform_int_distribution<int>(0, 3)(random))
            line += "." + digits(std::uniform_int_distribution<int>(0, 9)(random));
        line += kEnds[std::uniform_int_distribution<std::size_t>(0, std::size(kEnds) - 1)(random)];
        const std::size_t n = line.size();
        line.append(kLinePadding, ' ');
        const std::size_t first = std::min(line.find_first_not_of(' '), n);  // where the loop starts

        double fast = -7.5, slow = -7.5;
        EXPECT_EQ(readWord<false>(line.data(), 0, n, fast), readWordSlowly<false>(line.data(), first, n, slow)) << line;
        EXPECT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(slow)) << line;
        double withBlank = -7.5;
        const std::size_t end = readWord<false>(line.data(), 0, n, fast);
        EXPECT_EQ((readWord<false, true>(line.data(), 0, n, withBlank)), end + (line[end] == ' ')) << line;
        EXPECT_EQ(std::bit_cast<uint64_t>(withBlank), std::bit_cast<uint64_t>(fast)) << line;
        if (HasFailure()) break;
    }
}

TEST(WordReader, ReadsAsTheCLibraryDoes) {
    struct Case {
        const char* word;
        double value;
    } const cases[] = {
        {"123.456", 123.456},
        {"-0.001", -0.001},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.2.3", 1.2},
        {"..5", 0.0},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},
        {"12345678.12345678", 12345678.12345678},
        {"00000000000000000001", 0.0},
    };
    for (const Case& c : cases) {
        std::string line = c.word;
        const std::size_t n = line.size();
        line.append(kLinePadding, ' ');
        double value = -1;
        readWord<false>(line.data(), 0, n, value);
        EXPECT_EQ(value, c.value) << c.word;
    }
}

}  // namespace
}  // namespace pathxlat::detail
