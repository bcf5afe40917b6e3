#include "unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pathxlat::detail {

bool UniqueFd::reset() {
    if (fd_ < 0) return true;
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0;
}

UniqueFd openForReading(const std::filesystem::path& path) {
    // Only a regular file is a program or a record file. A directory opens on Linux, a FIFO
    // without a writer would block the open for ever (hence O_NONBLOCK, cleared once the type
    // is known) and a device such as /dev/zero never ends: each is a file that cannot be opened.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (fd && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))) fd.reset();
    const int flags = fd ? ::fcntl(fd.get(), F_GETFL) : -1;
    if (fd && (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)) fd.reset();
    return fd;
}

UniqueFd openForWriting(const std::filesystem::path& path) {
    // Emptied only once it is known to be a regular file.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
    struct stat info {};
    if (fd && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))) fd.reset();
    const int flags = fd ? ::fcntl(fd.get(), F_GETFL) : -1;
    if (fd && (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd.get(), 0) != 0))
        fd.reset();
    return fd;
}

bool isOpenFile(const std::filesystem::path& path, int fd) {
    struct stat named {
    }, opened{};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

}  // namespace pathxlat::detail
