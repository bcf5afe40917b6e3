#pragma once
// The words of one program line, read before the translator sees the line. The translator
// passes over what it does not know; the library refuses it, so that no word of a program is
// dropped without a word said.
#include <string>
#include <string_view>

namespace qvcnc {

struct LineWords {
    bool setsZero = false;       // G92: the table's point becomes the given program point
    bool dwellInMillis = false;  // the dwell's time is a P word (milliseconds), not an X (seconds)
    std::string unknown;         // the first word the library does not know, as written; empty if none
};

// A line without its line end. Comments "(...)", the rest of a line after "%" or a program
// number "O", blanks, commas, semicolons and "/" are no words.
LineWords ReadWords(std::string_view line);

}  // namespace qvcnc
