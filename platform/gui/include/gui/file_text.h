#pragma once
// The text of a text file as the original's text controls read and wrote it: UTF-8 when the
// bytes are UTF-8, else the system's local 8-bit encoding (the ANSI code page there; here the
// character set of the C library's locale, LC_CTYPE: GBK under zh_CN.GBK, ASCII under the C
// locale of a fresh machine).
//
// Nothing is lost either way: a byte the encoding has no character for is shown as one of the
// private-use characters U+F780..U+F7FF (byte 0x80..0xFF) and written back as that byte, so a
// line the user did not edit is written with exactly the bytes it was read with. A text that
// holds a character the file's encoding cannot write is refused, never written with a
// replacement character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace gui {

// The form a file's text is written back in.
struct TextEncoding {
    bool local = false;          // the local 8-bit encoding; else UTF-8
    std::string localName;       // the local encoding's name, when local
    bool byteOrderMark = false;  // UTF-8 that began with EF BB BF (not part of the text)
};

struct FileText {
    QString text;
    TextEncoding encoding;
};

// The local 8-bit encoding's name: the locale's character set, unless a test has set another.
std::string LocalEncodingName();
// For tests on machines without the locale they need: the local encoding is `name` until reset
// (nullopt).
void OverrideLocalEncoding(std::optional<std::string> name);

// A file's bytes as text, and the form to write it back in.
FileText DecodeFileText(QByteArrayView bytes);
// The lines, each followed by `lineEnd`, in that form; nullopt when a character of them has no
// bytes there.
std::optional<QByteArray> EncodeFileLines(const QStringList& lines, QByteArrayView lineEnd,
                                          const TextEncoding& encoding);

}  // namespace gui
