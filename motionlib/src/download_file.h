#pragma once
// Reading DSP program files: text read as tokens separated by white space.
#include <cstdint>
#include <cstdio>
#include <optional>

namespace qv {

class ProgramFile {
public:
    explicit ProgramFile(const char* name);
    ~ProgramFile();
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    bool open() const { return file_ != nullptr; }
    // The next token, nullptr at the end of the file. A token keeps at most its first 15
    // characters; the rest of a longer one is dropped, so it never becomes a word of its own.
    const char* Next();
    void Close();

private:
    static constexpr int kTokenLength = 15;
    std::FILE* file_ = nullptr;
    char token_[kTokenLength + 1] = {};
};

bool IsStartMarker(const char* token);     // ESC ESC 'i'
bool IsEndMarker(const char* token);       // ESC ESC 'o'
bool IsProgramSection(const char* token);  // "@PA"
bool IsDataSection(const char* token);     // "@DA"
bool IsSectionEnd(const char* token);      // a token beginning with '#'

// A section's start address in hexadecimal; nothing when the token holds no hexadecimal digit.
std::optional<uint32_t> SectionAddress(const char* token);
// A word in hexadecimal: its leading hexadecimal digits, 0 when there are none.
uint32_t HexWord(const char* token);

}  // namespace qv
