// The profile calls and the ini-file class over ProfileText and the file system.
#include "plat/regular_file.h"
#include "w32/files.h"
#include "w32/number_text.h"
#include "w32/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace w32 {
namespace {

DWORD ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EINVAL: return ERROR_ACCESS_DENIED;  // not a regular file
    case ENOMEM:
    case EOVERFLOW: return ERROR_NOT_ENOUGH_MEMORY;  // too large to be a profile file
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
    }
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file, or the errno that kept it from being read (ENOENT for a missing file).
struct FileRead {
    std::string text;
    int error = 0;
};

FileRead ReadWholeFile(const char* fileName) {
    FileRead r;
    Fd fd(plat::OpenRegularFile(fileName));
    if (fd.get() < 0) return {{}, errno};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return {{}, errno};
    if (size_t(st.st_size) > kMaxProfileFileBytes) return {{}, EOVERFLOW};
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {{}, errno};
        if (n == 0) break;
        if (r.text.size() + size_t(n) > kMaxProfileFileBytes) return {{}, EOVERFLOW};
        r.text.append(buffer, size_t(n));
    }
    return r;
}

// The file a name stands for: symbolic links are followed to their target (which need not
// exist yet), so that a write replaces the target and leaves the link a link.
std::string FollowLinks(const char* fileName) {
    std::string path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size()) break;
        target.resize(size_t(n));
        const size_t slash = path.rfind('/');
        path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return path;
}

// For a file whose directory takes no new file: the text over the file itself.
int WriteInPlace(const std::string& fileName, const std::string& text) {
    Fd fd(::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return errno;
    for (size_t pos = 0; pos < text.size();) {
        ssize_t n = ::pwrite(fd.get(), text.data() + pos, text.size() - pos, off_t(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        pos += size_t(n);
    }
    if (::ftruncate(fd.get(), off_t(text.size())) != 0) return errno;
    return 0;
}

// Writes `text` as the whole new content of the file, so that a failure at any step (a full
// disk, a size limit, a crash) leaves the previous file whole: the text goes to a new file
// beside it, is flushed to the disk and is renamed over it. The file keeps its permissions
// and, where the caller may give them, its owner and group; a file the caller may not write
// refuses, as it refused a write in place.
int WriteReplacing(const char* fileName, const std::string& text) {
    const std::string target = FollowLinks(fileName);
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) return ELOOP;  // a loop of links
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // Private until it is complete; a new file takes the usual mode for a new file (0666
    // less the umask), which open applies.
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = dir + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".new";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        // A directory that takes no new file still lets a writable file be written in place.
        if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, text);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    Fd file(fd);
    int error = 0;
    for (size_t pos = 0; pos < text.size() && !error;) {
        ssize_t n = ::write(fd, text.data() + pos, text.size() - pos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else pos += size_t(n);
    }
    if (!error && exists) {
        [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);  // only where allowed
        if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.c_str());
    return error;
}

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
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return DWORD(list.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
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
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value << 4 | uint32_t(d);
    }
    return int32_t(value);
}

} // namespace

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
    std::optional<std::string_view> value = text.Find(section, key);
    return CopyOut(value ? *value : std::string_view(defaultValue ? defaultValue : ""), returned, size);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue, const char* fileName) {
    if (!section || !key) return UINT(defaultValue);
    ProfileText text(ReadProfileFile(fileName ? fileName : "").value_or(std::string()));
    std::optional<std::string_view> value = text.Find(section, key);
    if (!value) return UINT(defaultValue);
    std::string_view v = *value;
    bool negative = !v.empty() && v.front() == '-';
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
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
    return negative ? 0u - result : result;
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (key && value && !ProfileText::IsWritable(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FileRead old = ReadWholeFile(fileName);
    if (old.error && old.error != ENOENT) {
        SetLastError(ErrorFromErrno(old.error));
        return FALSE;
    }
    ProfileText text(old.text);
    if (!key)
        text.DeleteSection(section);
    else if (!value)
        text.DeleteKey(section, key);
    else
        text.Set(section, key, value);
    if (int error = WriteReplacing(fileName, text.Text())) {
        // The file is created when missing, so a missing name can only be its directory.
        SetLastError(error == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error));
        return FALSE;
    }
    return TRUE;
}

std::optional<std::string> IniFile::Lookup(std::string_view section, std::string_view ident) const {
    ProfileText text(ReadProfileFile(fileName_.c_str()).value_or(std::string()));
    std::optional<std::string_view> value = text.Find(section, ident);
    if (!value) return std::nullopt;
    return std::string(*value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const {
    return Lookup(section, ident).value_or(std::string(defaultValue));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t defaultValue) const {
    std::optional<std::string> text = Lookup(section, ident);
    if (!text) return defaultValue;
    std::string_view t = *text;
    std::optional<int32_t> value = (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) ? ParseHexInt(t.substr(2))
                                                                                                  : ParseDecimalInt(t);
    return value.value_or(defaultValue);
}

double IniFile::ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const {
    std::optional<std::string> text = Lookup(section, ident);
    if (!text) return defaultValue;
    return ParseDecimalReal(*text).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    if (!WritePrivateProfileStringA(std::string(section).c_str(), std::string(ident).c_str(), std::string(value).c_str(),
                                    fileName_.c_str()))
        throw IniFileError("Unable to write to " + fileName_);
}

void IniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    WriteString(section, ident, FormatGeneral(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const {
    ProfileText text(ReadProfileFile(fileName_.c_str()).value_or(std::string()));
    return !text.KeyNames(section).empty();
}

bool IniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return Lookup(section, ident).has_value();
}

} // namespace w32
