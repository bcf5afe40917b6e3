/*
 * Converts UTF-16 to UTF-8, for CP_ACP as well as CP_UTF8. The whole result is built in a string
 * first, then either measured or copied to the caller's buffer. Failures return 0 and leave the
 * reason in the last error.
 */
#include "w32/strings.h"

#include "w32/files.h"

#include <string>

namespace w32 {
namespace {

// Expects a code point up to 0x10FFFF that is not a surrogate. For example 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int wideLength, char* multi, int multiLength,
                        const char* defaultChar, BOOL* usedDefaultChar) {
    if ((codePage != CP_ACP && codePage != CP_UTF8) || !wide || wideLength == 0 || wideLength < -1 || multiLength < 0 ||
        (multiLength > 0 && !multi) || flags != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    // UTF-8 takes no default character. CP_ACP accepts the arguments, but usedDefaultChar then
    // just receives FALSE.
    if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER);
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    std::size_t length = 0;
    if (wideLength == -1) {
        while (wide[length]) ++length;
        ++length;  // the NUL is converted too
    } else {
        // An explicit length converts exactly that many units and adds no NUL.
        length = static_cast<std::size_t>(wideLength);
    }
    std::string out;
    std::size_t fits = 0;  // bytes of whole characters that fit the output
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = wide[i];
        // A high and a low surrogate form one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200
        // = 0x1F600. The length check comes first, so a high surrogate at the end does not read
        // past the input.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner becomes the replacement character, three bytes in
            // UTF-8.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
        // Stops growing at the first character that does not fit: for 'a' and a three-byte
        // character with room for 3, it stays 1.
        if (out.size() <= static_cast<std::size_t>(multiLength)) fits = out.size();
    }
    if (multiLength == 0) return static_cast<int>(out.size());
    // The whole characters that fit are delivered even when the call then fails for lack of room.
    out.copy(multi, fits);
    if (out.size() > static_cast<std::size_t>(multiLength)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<int>(out.size());
}

}  // namespace w32
