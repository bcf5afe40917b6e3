// The profile calls and the ini-file class over ProfileText and the file system.
#include "plat/regular_file.h"
#include "plat/replace_file.h"
#include "plat/unique_fd.h"
#include "w32/files.h"
#include "w32/number_text.h"
#include "w32/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace w32 {
namespace {

// Several errno values share one code, so a caller that needs a finer distinction must make it
// first, as WritePrivateProfileStringA does for EINVAL and ENOENT.
DWORD ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case plat::kNotARegularFile: return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case EOVERFLOW: return ERROR_NOT_ENOUGH_MEMORY;  // too large to be a profile file
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ERROR_DISK_FULL;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;  // no blocks can be reserved for a write in place
    default: return ERROR_GEN_FAILURE;
    }
}

// The whole file, or the errno that kept it from being read (ENOENT for a missing file).
struct FileRead {
    std::string text;
    int error = 0;
};

FileRead ReadWholeFile(const char* fileName) {
    FileRead r;
    plat::UniqueFd fd(plat::OpenRegularFile(fileName));
    // errno is copied into the result before the locals are destroyed, so cleaning up the
    // descriptor cannot overwrite it.
    if (fd.get() < 0) return {{}, errno};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return {{}, errno};
    // Refuses an oversized file before reading it. The check in the loop is still needed, because
    // the file can grow after fstat.
    if (size_t(st.st_size) > kMaxProfileFileBytes) return {{}, EOVERFLOW};
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {{}, errno};
        if (n == 0) break;
        if (r.text.size() + size_t(n) > kMaxProfileFileBytes) return {{}, EOVERFLOW};
        r.text.append(buffer, size_t(n));
    }
    return r;
}

// Needs size of at least 1, since size - 1 would wrap at 0; the caller checks that. Truncates to
// fit the NUL: "hello" with size 4 stores "hel" and returns 3.
DWORD CopyOut(std::string_view s, char* out, DWORD size) {
    DWORD n = DWORD(std::min<size_t>(s.size(), size - 1));
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return n;
}

// A list of NUL-terminated names ending in a second NUL, truncated as the call does it.
DWORD CopyOutList(const std::vector<std::string>& names, char* out, DWORD size) {
    std::string list;
    for (const auto& n : names) list.append(n).push_back('\0');
    // The names "a" and "bc" make 5 bytes with their NULs, so they need a size of 6 and the result
    // is 5, the final NUL not counted.
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return DWORD(list.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    // Cuts in the middle of a name if need be and still ends in two NULs: the same 5 bytes with
    // size 5 store "a", NUL, "b", NUL, NUL and return 3.
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = out[size - 1] = '\0';
    return size - 2;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int32_t> ParseHexInt(std::string_view digits) {
    // Eight digits fill 32 bits exactly, so the shift below cannot lose any. The bits are then
    // taken as signed: "FFFFFFFF" gives -1.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value << 4 | uint32_t(d);
    }
    return int32_t(value);
}

}  // namespace

// An empty file gives an empty string, while one that cannot be read gives nullopt. The callers
// here treat both as a text without sections.
std::optional<std::string> ReadProfileFile(const char* fileName) {
    FileRead r = ReadWholeFile(fileName);
    if (r.error) return std::nullopt;
    return std::move(r.text);
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* returned,
                               DWORD size, const char* fileName) {
    if (!returned || size == 0) return 0;
    ProfileText text(ReadProfileFile(fileName ? fileName : "").value_or(std::string()));
    if (!section) return CopyOutList(text.SectionNames(), returned, size);
    if (!key) return CopyOutList(text.KeyNames(section), returned, size);
    // The view points into text, which must therefore live until CopyOut has finished. A key that
    // is present with an empty value yields an empty string, not the default.
    std::optional<std::string_view> value = text.Find(section, key);
    return CopyOut(value ? *value : std::string_view(defaultValue ? defaultValue : ""), returned, size);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue, const char* fileName) {
    if (!section || !key) return UINT(defaultValue);
    ProfileText text(ReadProfileFile(fileName ? fileName : "").value_or(std::string()));
    std::optional<std::string_view> value = text.Find(section, key);
    // The default covers a missing key alone. A value that does not start with a number gives 0.
    if (!value) return UINT(defaultValue);
    std::string_view v = *value;
    bool negative = !v.empty() && v.front() == '-';
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
    // Reads digits up to the first other character, so "12abc" gives 12 and "0x1F" gives 31.
    // Unsigned arithmetic makes a too large number wrap instead of being undefined.
    uint32_t result = 0;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        for (char c : v.substr(2)) {
            int d = HexDigit(c);
            if (d < 0) break;
            result = result * 16 + uint32_t(d);
        }
    } else {
        for (char c : v) {
            if (c < '0' || c > '9') break;
            result = result * 10 + uint32_t(c - '0');
        }
    }
    // The sign is applied modulo 2^32: "-12" gives 4294967284, which is -12 once cast back to
    // int32_t.
    return negative ? 0u - result : result;
}

namespace {

// 0, or why the file was not written: an errno value (EINVAL for text that would not read
// back) or plat::kNotARegularFile.
int WriteProfileString(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section || !fileName) return EINVAL;
    // Deletions skip this check, as they put no new text into the file.
    if (key && value && !ProfileText::IsWritable(section, key, value)) return EINVAL;
    FileRead old = ReadWholeFile(fileName);
    // EINVAL is this function's own code for bad arguments, so the same value from the reader has
    // to be renamed or the caller would report the wrong cause.
    if (old.error == EINVAL) return plat::kNotARegularFile;  // as the reader refuses one
    // A missing file counts as empty text and is created by the write. Any other read error must
    // stop here, or the replacement would discard contents that could not be read.
    if (old.error && old.error != ENOENT) return old.error;
    ProfileText text(old.text);
    // A null key removes the whole section whatever value holds, so it has to be tested before the
    // null value, which removes one key.
    if (!key)
        text.DeleteSection(section);
    else if (!value)
        text.DeleteKey(section, key);
    else
        text.Set(section, key, value);
    return plat::ReplaceFile(fileName, text.Text());
}

}  // namespace

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName) {
    const int error = WriteProfileString(section, key, value, fileName);
    if (error == 0) return TRUE;
    // The file is created when missing, so a missing name can only be its directory.
    SetLastError(error == EINVAL   ? ERROR_INVALID_PARAMETER
                 : error == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : ErrorFromErrno(error));
    return FALSE;
}

std::optional<std::string> IniFile::Lookup(std::string_view section, std::string_view ident) const {
    // Each lookup reads and parses the file again, so changes made by others are seen and nothing
    // is cached between calls.
    ProfileText text(ReadProfileFile(fileName_.c_str()).value_or(std::string()));
    std::optional<std::string_view> value = text.Find(section, ident);
    if (!value) return std::nullopt;
    // Copied because the view points into the local text, which ends with this call.
    return std::string(*value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const {
    return Lookup(section, ident).value_or(std::string(defaultValue));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t defaultValue) const {
    std::optional<std::string> text = Lookup(section, ident);
    if (!text) return defaultValue;
    std::string_view t = *text;
    // Unlike GetPrivateProfileIntA, the whole value must be a number: "12abc" gives the default.
    // Hexadecimal takes no sign, so "0x10" is 16 while "-0x10" gives the default.
    std::optional<int32_t> value =
        (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) ? ParseHexInt(t.substr(2)) : ParseDecimalInt(t);
    return value.value_or(defaultValue);
}

double IniFile::ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const {
    std::optional<std::string> text = Lookup(section, ident);
    if (!text) return defaultValue;
    return ParseDecimalReal(*text).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    // Any nonzero number is true. Words are not understood: "true" is no integer and so gives the
    // default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    // The pointers passed are never null, so an empty ident is refused as not writable instead of
    // deleting the section as a null key would. The temporary strings live until the call returns.
    const int error = WriteProfileString(std::string(section).c_str(), std::string(ident).c_str(),
                                         std::string(value).c_str(), fileName_.c_str());
    if (error) throw IniFileError("Unable to write to " + fileName_ + ": " + plat::FileErrorText(error));
}

void IniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    // FormatGeneral keeps 15 significant digits, so one third is stored as 0.333333333333333 and
    // reads back slightly changed.
    WriteString(section, ident, FormatGeneral(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const {
    ProfileText text(ReadProfileFile(fileName_.c_str()).value_or(std::string()));
    // A section header with no keys under it counts as absent.
    return !text.KeyNames(section).empty();
}

bool IniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return Lookup(section, ident).has_value();
}

}  // namespace w32
