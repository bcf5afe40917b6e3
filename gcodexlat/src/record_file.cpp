/*
 * Buffers encoded records and writes them out with POSIX calls, then reads such files back in
 * large blocks. On the writing side create() opens the file, makeRoom() empties the buffer and may
 * enlarge it, and close() writes what is left. A write error sets failed_, which stays set until
 * the next create(), so the result of close() covers the whole file.
 */
#include "pathxlat/record_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "unique_fd.hpp"

namespace pathxlat {

namespace {

constexpr std::size_t kFirstBufferedRecords = 64;
constexpr std::size_t kMostBufferedRecords = 4096;
// Reading a record file back.
constexpr std::size_t kReadRecords = 16384;

}  // namespace

RecordFileWriter::~RecordFileWriter() {
    if (fd_ >= 0) close();
}

bool RecordFileWriter::create(const std::filesystem::path& path) {
    if (fd_ >= 0) close();
    fd_ = detail::openForWriting(path).release();
    failed_ = fd_ < 0;
    used_ = 0;
    if (fd_ >= 0) {
        capacity_ = kFirstBufferedRecords * kRecordSize;
        buffer_ = std::make_unique_for_overwrite<unsigned char[]>(capacity_);
    }
    return fd_ >= 0;
}

bool RecordFileWriter::makeRoom() {
    if (failed_ || fd_ < 0 || !flush()) {
        capacity_ = 0;
        return false;
    }
    // The flush has emptied the buffer, so a larger one can replace it without copying: 64 records
    // become 128, then 256, up to 4096.
    if (capacity_ < kMostBufferedRecords * kRecordSize) {
        capacity_ *= 2;
        buffer_ = std::make_unique_for_overwrite<unsigned char[]>(capacity_);
    }
    return true;
}

bool RecordFileWriter::flush() {
    std::size_t done = 0;
    while (done < used_) {
        // write() may take only part of the bytes, so the loop goes on from done.
        const ssize_t wrote = ::write(fd_, buffer_.get() + done, used_ - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            failed_ = true;
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // Reset after a failure too: the unwritten bytes are dropped, not tried again.
    used_ = 0;
    return !failed_;
}

bool RecordFileWriter::close() {
    if (fd_ < 0) return !failed_;
    if (!failed_) flush();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    capacity_ = 0;
    return !failed_;
}

Result forEachRecord(const std::filesystem::path& path, const std::function<void(const CBlockRecord&)>& each,
                     std::size_t* trailingBytes) {
    if (trailingBytes) *trailingBytes = 0;
    const detail::UniqueFd fd = detail::openForReading(path);
    if (!fd) return Result::kCannotOpen;
    std::vector<unsigned char> buffer(kReadRecords * kRecordSize);
    std::size_t held = 0;
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data() + held, buffer.size() - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Result::kReadError;
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
        const std::size_t whole = held - held % kRecordSize;
        for (std::size_t at = 0; at < whole; at += kRecordSize) each(decodeRecord(buffer.data() + at));
        // A read may end inside a record. Its first bytes move to the front, where the next read
        // continues it; what is still held at the end of the file is reported as trailing.
        std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(whole),
                  buffer.begin() + static_cast<std::ptrdiff_t>(held), buffer.begin());
        held -= whole;
    }
    if (trailingBytes) *trailingBytes = held;
    return Result::kOk;
}

Result readRecordFile(const std::filesystem::path& path, std::vector<CBlockRecord>& records,
                      std::size_t* trailingBytes) {
    records.clear();
    return forEachRecord(
        path, [&records](const CBlockRecord& record) { records.push_back(record); }, trailingBytes);
}

}  // namespace pathxlat
