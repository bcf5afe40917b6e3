#pragma once
// Text conversion. The ANSI code page here is UTF-8: CP_ACP converts as CP_UTF8 does, so a
// Windows program's ANSI strings carry any Unicode text.
#include "w32/types.h"

namespace w32 {

using WCHAR = char16_t;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// UTF-16 to the code page. wideLength -1: up to and including the NUL. multiLength 0: returns
// the bytes needed. Output that does not fit: the whole characters that fit are written,
// the result is 0 and the last error ERROR_INSUFFICIENT_BUFFER. An unpaired surrogate
// becomes U+FFFD.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int wideLength, char* multi, int multiLength,
                        const char* defaultChar, BOOL* usedDefaultChar);

}  // namespace w32
