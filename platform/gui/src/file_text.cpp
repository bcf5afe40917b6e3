#include "gui/file_text.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace gui {
namespace {

constexpr char16_t kFirstByteChar = 0xF780;  // stands for byte 0x80
constexpr unsigned char kFirstHighByte = 0x80;
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf8[] = "UTF-8";
constexpr char kAscii[] = "ANSI_X3.4-1968";  // the C locale's character set

std::optional<std::string>& Override() {
    static std::optional<std::string> name;
    return name;
}

bool IsByteChar(char16_t c) { return c >= kFirstByteChar && c < kFirstByteChar + 0x80; }

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of [in, in + size) into out; stops at the first byte that has no character
    // (EILSEQ, or a sequence cut by the end) and returns how many bytes were converted.
    size_t Convert(const char* in, size_t size, std::string& out) {
        char* from = const_cast<char*>(in);
        size_t left = size;
        char buffer[4096];
        for (;;) {
            char* to = buffer;
            size_t room = sizeof buffer;
            const size_t result = iconv(cd_, &from, &left, &to, &room);
            const int error = errno;
            out.append(buffer, size_t(to - buffer));
            if (result != size_t(-1) || left == 0) break;
            if (error != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
                break;
            }
        }
        return size - left;
    }

private:
    iconv_t cd_;
};

void AppendByteChar(std::string& utf8, unsigned char byte) {
    if (byte < kFirstHighByte) {
        utf8 += char(byte);
        return;
    }
    const char32_t c = kFirstByteChar + (byte - kFirstHighByte);  // three bytes in UTF-8
    utf8 += char(0xE0 | (c >> 12));
    utf8 += char(0x80 | ((c >> 6) & 0x3F));
    utf8 += char(0x80 | (c & 0x3F));
}

QString FromUtf8Keeping(const std::string& utf8) {
    // An initial U+FEFF is text here, not a mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

// Every byte that the encoding has no character for becomes its private-use character.
QString DecodeLocal(QByteArrayView bytes, const std::string& name) {
    std::string utf8;
    utf8.reserve(size_t(bytes.size()) * 2);
    Converter converter(kUtf8, name.c_str());
    for (qsizetype at = 0; at < bytes.size();) {
        if (converter.Valid()) at += qsizetype(converter.Convert(bytes.data() + at, size_t(bytes.size() - at), utf8));
        if (at < bytes.size()) AppendByteChar(utf8, static_cast<unsigned char>(bytes[at++]));
    }
    return FromUtf8Keeping(utf8);
}

// Runs of ordinary characters through the encoding, private-use byte characters as their bytes;
// false at a character the encoding has none for.
bool EncodeLocal(QStringView text, Converter& converter, std::string& out) {
    for (qsizetype at = 0; at < text.size();) {
        if (IsByteChar(text[at].unicode())) {
            out += char(kFirstHighByte + (text[at++].unicode() - kFirstByteChar));
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && !IsByteChar(text[end].unicode())) ++end;
        const QByteArray run = text.mid(at, end - at).toUtf8();
        if (converter.Convert(run.data(), size_t(run.size()), out) != size_t(run.size())) return false;
        at = end;
    }
    return true;
}

bool RoundTrips(QStringView text, const std::string& name, QByteArrayView bytes) {
    Converter converter(name.c_str(), kUtf8);
    std::string back;
    return converter.Valid() && EncodeLocal(text, converter, back) &&
           QByteArrayView(back.data(), qsizetype(back.size())) == bytes;
}

}  // namespace

std::string LocalEncodingName() {
    if (Override()) return *Override();
    const char* name = nl_langinfo(CODESET);
    return name && *name ? name : kAscii;
}

void OverrideLocalEncoding(std::optional<std::string> name) { Override() = std::move(name); }

FileText DecodeFileText(QByteArrayView bytes) {
    FileText file;
    QByteArrayView rest = bytes;
    if (rest.startsWith(QByteArrayView(kUtf8Bom, 3))) {
        file.encoding.byteOrderMark = true;
        rest = rest.sliced(3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    file.text = utf8(rest);
    if (!utf8.hasError()) return file;
    // Not UTF-8: the local encoding, whose bytes must come back as they were.
    file.encoding = {true, LocalEncodingName(), false};
    file.text = DecodeLocal(bytes, file.encoding.localName);
    if (!RoundTrips(file.text, file.encoding.localName, bytes))
        file.text = DecodeLocal(bytes, kAscii);  // every high byte kept as a byte
    return file;
}

std::optional<QByteArray> EncodeFileLines(const QStringList& lines, QByteArrayView lineEnd,
                                          const TextEncoding& encoding) {
    std::optional<Converter> local;
    if (encoding.local && !local.emplace(encoding.localName.c_str(), kUtf8).Valid()) return std::nullopt;
    std::string out = encoding.byteOrderMark ? kUtf8Bom : "";
    for (const QString& line : lines) {
        if (!QStringView(line).isValidUtf16()) return std::nullopt;  // a lone surrogate has no bytes anywhere
        if (local) {
            if (!EncodeLocal(line, *local, out)) return std::nullopt;
        } else {
            const QByteArray utf8 = line.toUtf8();
            out.append(utf8.data(), size_t(utf8.size()));
        }
        out.append(lineEnd.data(), size_t(lineEnd.size()));
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

}  // namespace gui
