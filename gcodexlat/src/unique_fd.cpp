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
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // A directory opens on Linux but is no program; treat it as a source that cannot be opened.
    if (fd && (::fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode))) fd.reset();
    return fd;
}

bool isOpenFile(const std::filesystem::path& path, int fd) {
    struct stat named {}, opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace pathxlat::detail
