/*
 * Cuts a DSP program file into blank-separated tokens and tells which kind each one is. A caller
 * pulls tokens with Next until it returns null, tests them against the markers, and reads the
 * hexadecimal ones as addresses or words.
 */
#include "download_file.h"

#include "plat/regular_file.h"

#include <cstdlib>
#include <cstring>

namespace qv {
namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool Is(const char* token, const char* text) { return token && std::strcmp(token, text) == 0; }

}  // namespace

// A directory or a device in the file's place (/dev/zero never ends) is a file that cannot be opened.
ProgramFile::ProgramFile(const char* name) : file_(name ? plat::OpenRegularFileStream(name) : nullptr) {}

ProgramFile::~ProgramFile() { Close(); }

void ProgramFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// The result points into token_, so the next call overwrites it; null means the end of the file or
// no open file.
const char* ProgramFile::Next() {
    if (!file_) return nullptr;
    int c = std::fgetc(file_);
    while (c != EOF && IsBlank(c)) c = std::fgetc(file_);
    if (c == EOF) return nullptr;
    int length = 0;
    // Characters beyond kTokenLength are read but dropped, so an overlong token is shortened, not
    // split in two.
    for (; c != EOF && !IsBlank(c); c = std::fgetc(file_))
        if (length < kTokenLength) token_[length++] = static_cast<char>(c);
    token_[length] = '\0';
    return token_;
}

bool IsStartMarker(const char* token) { return Is(token, "\x1b\x1bi"); }
bool IsEndMarker(const char* token) { return Is(token, "\x1b\x1bo"); }
bool IsProgramSection(const char* token) { return Is(token, "@PA"); }
bool IsDataSection(const char* token) { return Is(token, "@DA"); }
bool IsSectionEnd(const char* token) { return token && token[0] == '#'; }

std::optional<uint32_t> SectionAddress(const char* token) {
    char* end = nullptr;
    unsigned long value = std::strtoul(token, &end, 16);
    // Without a leading hexadecimal number, end stays at token: "1F" gives 31, "xyz" gives
    // nothing.
    if (end == token) return std::nullopt;
    return static_cast<uint32_t>(value > UINT32_MAX ? UINT32_MAX : value);
}

uint32_t HexWord(const char* token) { return static_cast<uint32_t>(std::strtoul(token, nullptr, 16)); }

}  // namespace qv
