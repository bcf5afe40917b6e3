/*
 * Opens the path first and checks the type on the descriptor, so the file checked is the file read
 * even if the path is replaced meanwhile. Blocking reads are restored only after that check.
 */
#include "plat/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

int Refuse(int fd, int error) {
    ::close(fd);
    // Set after the close, which may change errno itself.
    errno = error;
    return -1;
}

}  // namespace

int OpenRegularFile(const char* path) {
    if (!path) {
        errno = EFAULT;
        return -1;
    }
    // Not blocking: the open of a FIFO must return so that its type can be looked at.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Refuse(fd, errno);
    if (S_ISDIR(info.st_mode)) return Refuse(fd, EISDIR);
    if (!S_ISREG(info.st_mode)) return Refuse(fd, EINVAL);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Refuse(fd, errno);
    return fd;
}

std::FILE* OpenRegularFileStream(const char* path, const char* mode) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
    // here.
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace plat
