/*
 * Compares GUIDs byte by byte and prints them in lower-case hexadecimal within braces; the 38
 * characters and the terminator fit the 40-byte buffer.
 */
#include "kern/guid.h"

#include <cstdio>
#include <cstring>

namespace kern {

bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string GuidToString(const GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

}  // namespace kern
