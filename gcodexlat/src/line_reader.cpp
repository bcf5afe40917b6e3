#include "line_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <unistd.h>

#include "word_reader.hpp"

namespace pathxlat::detail {

ByteSource::~ByteSource() = default;

std::ptrdiff_t FdSource::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

std::ptrdiff_t IstreamSource::read(char* buffer, std::size_t size) {
    std::streambuf* bytes = in_.rdbuf();
    if (in_.eof()) return 0;
    if (!bytes || in_.fail()) return -1;  // e.g. a file stream that never opened
    try {
        // What the buffer already holds first, so that a failing refill loses none of it.
        auto want = static_cast<std::streamsize>(size);
        if (const std::streamsize held = bytes->in_avail(); held > 0 && held < want) want = held;
        const std::streamsize got = bytes->sgetn(buffer, want);
        if (got == 0) markState(std::ios_base::eofbit);
        return static_cast<std::ptrdiff_t>(got);
    } catch (...) {
        markState(std::ios_base::badbit);
        return -1;
    }
}

void IstreamSource::markState(std::ios_base::iostate state) {
    try {
        in_.setstate(state);
    } catch (...) {  // a stream set to throw on this state; the caller hears of it by our result
    }
}

LineReader::LineReader(ByteSource& source, std::size_t firstRead, std::size_t largestRead)
    : source_(&source), largestRead_(std::max<std::size_t>(largestRead, 1)) {
    resize(std::min(std::max<std::size_t>(firstRead, 1), largestRead_));
}

LineReader::LineReader(std::string_view text) : data_(text.data()), end_(text.size()), atEnd_(true) {}

void LineReader::classify(std::size_t from) {
    if (end_ - from >= 64 || source_ != nullptr) {  // lines read from a source have the padding
        classifyPadded(from);
    } else {
        block_ = from;
        span_ = end_ - from;
        feeds_ = lineFeeds(data_ + from, span_);
    }
}

void LineReader::resize(std::size_t capacity) {
    auto larger = std::make_unique_for_overwrite<char[]>(capacity + kLinePadding);
    if (end_ > begin_) std::memcpy(larger.get(), storage_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    forgetFeeds();
    storage_ = std::move(larger);
    capacity_ = capacity;
    data_ = storage_.get();
    std::memset(storage_.get() + end_, ' ', kLinePadding);  // see the padding in the header
}

LineReader::Status LineReader::nextElsewhere(std::string_view& line) {
    for (;;) {
        if (feeds_ != 0) {
            const std::size_t at = block_ + static_cast<std::size_t>(std::countr_zero(feeds_));
            feeds_ &= feeds_ - 1;
            if (!skipping_) {
                line = lineBefore(at);
                return Status::kLine;
            }
            begin_ = at + 1;  // the end of an over-long line
            skipping_ = false;
            continue;
        }
        if (block_ + span_ < end_) {
            classify(block_ + span_);
            continue;
        }
        if (skipping_) begin_ = end_;  // all of it belongs to the over-long line
        if (atEnd_) {
            if (begin_ == end_ || skipping_) return Status::kEnd;
            if (source_) storage_[end_] = ' ';  // the padding is there: see the constructor
            line = std::string_view(data_ + begin_, end_ - begin_);
            begin_ = end_;
            return Status::kLine;
        }
        if (end_ == capacity_ && begin_ == 0 && capacity_ >= kMaxLineBytes) {
            // An over-long line: its first part is the line, the rest is passed over.
            storage_[end_] = '\n';
            line = std::string_view(data_, kMaxLineBytes);
            begin_ = end_ = 0;
            forgetFeeds();
            skipping_ = true;
            return Status::kLine;
        }
        if (end_ == capacity_ && begin_ == 0) {
            resize(std::min(capacity_ * 2, kMaxLineBytes));  // a line longer than the buffer
        } else if (lastReadFilled_ && capacity_ < largestRead_) {
            resize(std::min(capacity_ * 2, largestRead_));  // a source with more to give
        } else if (begin_ > 0) {
            std::memmove(storage_.get(), storage_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        // Everything up to end_ has been looked at.
        block_ = end_;
        span_ = 0;
        const std::size_t wanted = capacity_ - end_;
        const std::ptrdiff_t got = source_->read(storage_.get() + end_, wanted);
        if (got < 0) return Status::kError;
        if (got == 0) atEnd_ = true;
        lastReadFilled_ = static_cast<std::size_t>(got) == wanted;
        end_ += static_cast<std::size_t>(got);
        std::memset(storage_.get() + end_, ' ', kLinePadding);
    }
}

}  // namespace pathxlat::detail
