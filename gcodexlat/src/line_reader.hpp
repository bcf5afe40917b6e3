// Splits a byte stream into lines without copying them. Internal to the translator.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <string_view>

#include "pathxlat.h"
#include "vector_paths.hpp"

namespace pathxlat::detail {

class ByteSource {
public:
    virtual ~ByteSource();
    // Bytes read (> 0), 0 at the end, < 0 on a read error.
    virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
};

class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override;

private:
    int fd_;
};

class IstreamSource final : public ByteSource {
public:
    explicit IstreamSource(std::istream& in) : in_(in) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override;

private:
    void markState(std::ios_base::iostate state);

    std::istream& in_;
};

// Bit k: character k of the `count` (at most 64) from p is a line feed.
inline uint64_t lineFeeds(const char* p, std::size_t count) {
    uint64_t feeds = 0;
    for (std::size_t k = 0; k < count; ++k) feeds |= uint64_t{p[k] == '\n'} << k;
    return feeds;
}

// lineFeeds(p, 64), sixteen characters at a time where the machine can.
inline uint64_t lineFeeds64(const char* p) {
#if PATHXLAT_VECTOR_PATHS
    const __m128i feed = _mm_set1_epi8('\n');
    uint64_t feeds = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        feeds |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feed)))} << (16 * k);
    }
    return feeds;
#else
    return lineFeeds(p, 64);
#endif
}

// Lines end at LF, and a CR right before it belongs to the line end. The last line may lack
// its line end. A line stays valid until the next call. A line read from a ByteSource keeps
// at most kMaxLineBytes characters and the rest of it is passed over, so that a file without
// line feeds (or a device that never ends) cannot grow the buffer until memory runs out. Lines
// read from a ByteSource are padded: kLinePadding characters after each can be read and the
// first is a line feed or a blank (the reader owns that buffer and writes them where needed).
//
// The buffer costs what the source fills of it: it starts small (a short program needs no
// more) and doubles while reads fill it, up to the largest read; only a line longer than that
// grows it further, to kMaxLineBytes. Nothing of it is cleared beyond what is read into it.
class LineReader {
public:
    enum class Status { kLine, kEnd, kError };
    static constexpr std::size_t kMaxLineBytes = PATHXLAT_MAX_LINE_BYTES;
    static constexpr std::size_t kFirstRead = std::size_t{4} << 10;
    static constexpr std::size_t kLargestRead = std::size_t{64} << 10;

    explicit LineReader(ByteSource& source) : LineReader(source, kFirstRead, kLargestRead) {}
    // Reads of `readSize` bytes each (a longer line still grows the buffer).
    LineReader(ByteSource& source, std::size_t readSize) : LineReader(source, readSize, readSize) {}
    explicit LineReader(std::string_view text);  // lines of text in memory, not copied

    Status next(std::string_view& line) {
        if (feeds_ == 0 && source_ != nullptr && block_ + span_ < end_) classifyPadded(block_ + span_);
        if (feeds_ != 0 && !skipping_) [[likely]] {  // the next line feed is known
            const std::size_t at = block_ + static_cast<std::size_t>(std::countr_zero(feeds_));
            feeds_ &= feeds_ - 1;
            line = lineBefore(at);
            return Status::kLine;
        }
        return nextElsewhere(line);
    }
    bool padded() const { return source_ != nullptr; }

private:
    LineReader(ByteSource& source, std::size_t firstRead, std::size_t largestRead);
    // Moves the unread bytes into a buffer of `capacity` (plus the padding).
    void resize(std::size_t capacity);

    Status nextElsewhere(std::string_view& line);
    // The line from begin_ to the line feed at `at`, without a CR before it.
    std::string_view lineBefore(std::size_t at) {
        std::size_t stop = at;
        if (stop > begin_ && data_[stop - 1] == '\r') {
            --stop;
            if (source_) storage_[stop] = '\n';  // what follows the line must end a word
        }
        const std::string_view line(data_ + begin_, stop - begin_);
        begin_ = at + 1;
        return line;
    }
    // The line feeds of the characters from block_ to block_ + span_, 64 at most, one bit each;
    // the bits of line feeds already passed are cleared. Before block_ (and from begin_ on)
    // there is no line feed left.
    void classify(std::size_t from);
    // classify() where 64 characters from `from` can be read.
    void classifyPadded(std::size_t from) {
        block_ = from;
        span_ = std::min<std::size_t>(64, end_ - from);
        feeds_ = lineFeeds64(data_ + from) & (~uint64_t{0} >> (64 - span_));
    }
    // Nothing classified: what follows begin_ is looked at again.
    void forgetFeeds() {
        block_ = begin_;
        span_ = 0;
        feeds_ = 0;
    }

    ByteSource* source_ = nullptr;
    std::unique_ptr<char[]> storage_;
    std::size_t capacity_ = 0;  // of storage_, without the padding
    std::size_t largestRead_ = 0;
    bool lastReadFilled_ = false;
    const char* data_ = nullptr;
    std::size_t begin_ = 0;  // start of the next line
    std::size_t end_ = 0;
    std::size_t block_ = 0;
    std::size_t span_ = 0;
    uint64_t feeds_ = 0;
    bool atEnd_ = false;
    bool skipping_ = false;  // passing over the rest of an over-long line
};

}  // namespace pathxlat::detail
