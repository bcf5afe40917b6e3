#pragma once
// The assistant's captions and messages are Chinese in both editions; the sources hold them
// as UTF-8.
#include <QString>

inline QString Chinese(const char* text) { return QString::fromUtf8(text); }
