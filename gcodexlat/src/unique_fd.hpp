// A file descriptor closed on scope exit. Internal to the translator.
#pragma once

#include <filesystem>
#include <utility>

namespace pathxlat::detail {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes; false when the close reported an error.
    bool reset();

private:
    int fd_ = -1;
};

// Opens an existing regular file for reading; anything else is refused at once.
UniqueFd openForReading(const std::filesystem::path& path);

// Creates a regular file for writing, or empties an existing one; anything else in its place
// (a FIFO, which would block the open until a reader came, a device, a directory) is refused
// at once and left as it was.
UniqueFd openForWriting(const std::filesystem::path& path);

// True when path names the file open as fd (by the same name or through a link).
bool isOpenFile(const std::filesystem::path& path, int fd);

}  // namespace pathxlat::detail
