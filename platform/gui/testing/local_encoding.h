#pragma once
// The system's local 8-bit encoding as a test needs it, for as long as the object lives.
#include "gui/file_text.h"

#include <clocale>
#include <string>

namespace guitest {

class LocalEncoding {
public:
    // GBK: the machine's Chinese locale where it has one (zh_CN.GBK), else GBK set as the
    // program's local encoding, as such a locale would give it.
    static LocalEncoding Gbk() { return LocalEncoding({"zh_CN.GBK", "zh_CN.gbk"}, "GBK"); }
    // The C locale of a fresh machine: ASCII, no byte above 0x7F has a character.
    static LocalEncoding C() { return LocalEncoding({"C"}, "ANSI_X3.4-1968"); }

    ~LocalEncoding() {
        std::setlocale(LC_CTYPE, saved_.c_str());
        gui::OverrideLocalEncoding(std::nullopt);
    }
    LocalEncoding(const LocalEncoding&) = delete;
    LocalEncoding& operator=(const LocalEncoding&) = delete;

private:
    LocalEncoding(std::initializer_list<const char*> locales, const char* encoding)
        : saved_(std::setlocale(LC_CTYPE, nullptr)) {
        for (const char* locale : locales)
            if (std::setlocale(LC_CTYPE, locale)) return;
        gui::OverrideLocalEncoding(encoding);
    }

    std::string saved_;
};

}  // namespace guitest
