#include "plat/replace_file.h"
#include "plat/unique_fd.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace plat {
namespace {

constexpr char kNewSuffix[] = ".new";
constexpr unsigned kNewNameAttempts = 100;

int TypeError(mode_t mode) { return S_ISDIR(mode) ? EISDIR : kNotARegularFile; }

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

int WriteAll(int fd, std::string_view bytes, bool positioned) {
    for (size_t pos = 0; pos < bytes.size();) {
        const ssize_t n = positioned ? ::pwrite(fd, bytes.data() + pos, bytes.size() - pos, off_t(pos))
                                     : ::write(fd, bytes.data() + pos, bytes.size() - pos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        pos += size_t(n);
    }
    return 0;
}

// For a file whose directory takes no new file. Every block the new text needs is had, and the
// file made as long as the text, before its first byte changes; then a failure can only be an
// I/O error of the disk itself.
int WriteInPlace(const std::string& fileName, std::string_view text) {
    UniqueFd fd(::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0) return errno;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return TypeError(st.st_mode);
    const off_t newSize = off_t(text.size());
    if (newSize > st.st_size) {
        // Reserved beyond the end, so the file reads as before if this fails half-way.
        if (::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, newSize) != 0) return errno;
        // A size limit refuses here.
        if (::ftruncate(fd.get(), newSize) != 0) return errno;
    }
    if (int error = WriteAll(fd.get(), text, true)) return error;
    if (newSize < st.st_size && ::ftruncate(fd.get(), newSize) != 0) return errno;
    return ::fsync(fd.get()) == 0 ? 0 : errno;
}

// The name a write of `base` (a file name without its directory) gives its new text.
std::string NewTextName(std::string_view base, long pid, unsigned attempt) {
    return "." + std::string(base) + "." + std::to_string(pid) + "." + std::to_string(attempt) + kNewSuffix;
}

// The process number in a name NewTextName gave for `base`, or -1.
long WriterOf(std::string_view name, std::string_view base) {
    const std::string_view suffix(kNewSuffix);
    if (name.size() < base.size() + 2 + suffix.size() || name[0] != '.' || name.substr(1, base.size()) != base ||
        name[1 + base.size()] != '.' || name.substr(name.size() - suffix.size()) != suffix)
        return -1;
    std::string_view numbers = name.substr(2 + base.size(), name.size() - 2 - base.size() - suffix.size());
    long pid = 0;
    unsigned attempt = 0;
    const char* end = numbers.data() + numbers.size();
    auto [afterPid, pidError] = std::from_chars(numbers.data(), end, pid);
    if (pidError != std::errc() || pid <= 0 || afterPid == end || *afterPid != '.') return -1;
    auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, end, attempt);
    return attemptError == std::errc() && afterAttempt == end && afterPid + 1 != end ? pid : -1;
}

// The new text of a write that was killed before it could rename it stays beside the file for
// good; whatever is found of a process that no longer exists goes now.
void RemoveLeftovers(const std::string& dir, const std::string& base) {
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const long pid = WriterOf(entry->d_name, base);
        if (pid <= 0 || pid == long(::getpid())) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

}  // namespace

int ReplaceFile(const char* fileName, std::string_view text) {
    if (!fileName || !*fileName) return ENOENT;
    const std::string target = FollowLinks(fileName);
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) return ELOOP;  // a loop of links
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return TypeError(old.st_mode);
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    RemoveLeftovers(dir, base);
    // Private until it is complete; a new file takes the usual mode for a new file (0666
    // less the umask), which open applies.
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < kNewNameAttempts; ++attempt) {
        temp = dir + NewTextName(base, long(::getpid()), attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        // A directory that takes no new file still lets a writable file be written in place.
        if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, text);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    UniqueFd file(fd);
    int error = WriteAll(fd, text, false);
    if (!error && exists) {
        [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);  // only where allowed
        if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.c_str());
    return error;
}

std::string FileErrorText(int error) {
    if (error == kNotARegularFile) return "not a regular file";
    return std::generic_category().message(error);
}

}  // namespace plat
