// Block-record files: writing them through a buffer, reading them back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "pathxlat/block_record.hpp"
#include "pathxlat/translator.hpp"

namespace pathxlat {

// Writes records to a file descriptor it owns. put() returns false once a write has failed.
class RecordFileWriter final : public RecordSink {
public:
    RecordFileWriter() = default;
    RecordFileWriter(const RecordFileWriter&) = delete;
    RecordFileWriter& operator=(const RecordFileWriter&) = delete;
    ~RecordFileWriter() override;

    // Creates the file, or empties it. False when it cannot be created.
    bool create(const std::filesystem::path& path);
    bool put(const CBlockRecord& record) override;
    // Writes what is buffered and closes; false when any write or the close failed.
    bool close();
    bool failed() const { return failed_; }

private:
    bool flush();

    int fd_ = -1;
    bool failed_ = false;
    std::size_t used_ = 0;
    std::vector<unsigned char> buffer_;
};

// Reads every whole record of a file. trailingBytes (if given) receives the length of an
// incomplete last record, which is not returned.
Result readRecordFile(const std::filesystem::path& path, std::vector<CBlockRecord>& records,
                      std::size_t* trailingBytes = nullptr);

}  // namespace pathxlat
