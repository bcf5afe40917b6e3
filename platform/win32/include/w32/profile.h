#pragma once
// Windows profile files (ini files): the three profile calls and the ini-file class the
// programs used on top of them.
//
// Section and key names match without case; values are trimmed of blanks and of one pair of
// enclosing quotes. A write changes the one line of its key in place, or adds the key at the
// end of its section, or adds the section at the end of the file; every other byte of the
// file stays as it was. The new text replaces the file only once it is wholly written, so a
// failed write leaves the previous file whole (plat/replace_file.h: a link is followed to the
// file it names, the file keeps its permissions, and a file the caller may not write refuses).
#include "w32/types.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace w32 {

// Files larger than this are not read as profile files (they read as missing).
inline constexpr size_t kMaxProfileFileBytes = 16u << 20;

// The text of one profile file in memory: lookups and single-line edits.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }

    // The value of the first matching key in the first matching section.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    // Names as written in the file, each once (first spelling), in file order.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Sets key=value: the key's line is replaced, or the key is added after the last
    // non-blank line of the section, or the section is added at the end. Names and value
    // must not break the line structure (see IsWritable).
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

    // False for names or values that would not read back as written: line breaks anywhere,
    // "]" in a section name, "=" in a key, a key starting with ";" or "[", empty names.
    static bool IsWritable(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string text_;
};

// Reads a whole profile file; nullopt when it cannot be read or is too large.
std::optional<std::string> ReadProfileFile(const char* fileName);

// section null: the section names; key null: the key names of the section; each name ends
// with a NUL and the list with a second NUL. Otherwise the value or the default. Returns the
// characters copied without the final NUL (size - 2 for a truncated list, size - 1 for a
// truncated value).
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* returned,
                               DWORD size, const char* fileName);
// The value read as an integer: leading decimal digits with an optional sign, or hexadecimal
// after "0x"; 0 when the value has none; the default when the key is missing.
UINT GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue, const char* fileName);
// key null deletes the section, value null deletes the key. FALSE with the last-error code
// set when the file cannot be written or the text would not read back.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName);

// A failed write of an IniFile.
class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ini-file class of the programs: every call reads or writes the file anew.
class IniFile {
public:
    explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    // Decimal, or hexadecimal with a "0x"/"0X" prefix (as a 32-bit pattern); otherwise the default.
    int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t defaultValue) const;
    // Decimal real text with "."; otherwise the default.
    double ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;

    // Throw IniFileError when the file cannot be written; its message names the file and why
    // ("Unable to write to <file>: No space left on device").
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
    void WriteFloat(std::string_view section, std::string_view ident, double value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    // As the class library had it: a section exists when it holds at least one key.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

private:
    std::optional<std::string> Lookup(std::string_view section, std::string_view ident) const;

    std::string fileName_;
};

}  // namespace w32
