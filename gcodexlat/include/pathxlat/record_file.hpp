// Block-record files: writing them through a buffer, reading them back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "pathxlat/block_record.hpp"
#include "pathxlat/translator.hpp"

namespace pathxlat {

// Writes records to a file descriptor it owns. put() returns false once a write has failed.
// Its buffer starts small and doubles with every write up to its largest size, so that a short
// program costs one small buffer and a long one few writes.
class RecordFileWriter final : public RecordSink {
public:
    RecordFileWriter() = default;
    RecordFileWriter(const RecordFileWriter&) = delete;
    RecordFileWriter& operator=(const RecordFileWriter&) = delete;
    ~RecordFileWriter() override;

    // Creates the file, or empties it. False when it cannot be created or what has the name is
    // not a regular file (a FIFO, a device, a directory), which is left as it was.
    bool create(const std::filesystem::path& path);
    bool put(const CBlockRecord& record) override {
        if (used_ == capacity_ && !makeRoom()) return false;
        encodeRecord(record, buffer_.get() + used_);
        used_ += kRecordSize;
        return true;
    }
    // Records made in place, for a run of many: the free part of the buffer (whole records) is
    // filled from `next` on, and handed back with commit() or, when it is full, refill(), which
    // writes the buffer out and gives the new free part (an empty one once writing is over).
    struct Space {
        unsigned char* next;
        unsigned char* end;
    };
    Space space() const { return {buffer_.get() + used_, buffer_.get() + capacity_}; }
    void commit(const unsigned char* next) { used_ = static_cast<std::size_t>(next - buffer_.get()); }
    Space refill(const unsigned char* next) {
        commit(next);
        if (!makeRoom()) return {nullptr, nullptr};
        return space();
    }
    // Writes what is buffered and closes; false when any write or the close failed.
    bool close();
    bool failed() const { return failed_; }

private:
    bool flush();
    // Writes the full buffer and grows it; false once writing is over (failed or closed).
    bool makeRoom();

    int fd_ = -1;
    bool failed_ = false;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;  // 0 while nothing can be written: put() asks makeRoom() first
    std::unique_ptr<unsigned char[]> buffer_;
};

// Hands every whole record of a file to `each` as it is read, in memory that does not grow
// with the file. trailingBytes (if given) receives the length of an incomplete last record,
// which is not handed on.
Result forEachRecord(const std::filesystem::path& path, const std::function<void(const CBlockRecord&)>& each,
                     std::size_t* trailingBytes = nullptr);

// Reads every whole record of a file, as forEachRecord.
Result readRecordFile(const std::filesystem::path& path, std::vector<CBlockRecord>& records,
                      std::size_t* trailingBytes = nullptr);

}  // namespace pathxlat
