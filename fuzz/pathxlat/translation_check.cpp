#include "translation_check.hpp"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "line_reader.hpp"
#include "pathxlat.h"
#include "pathxlat/translator.hpp"

namespace pathxlat::fuzz {

namespace {

// Enough for any input the fuzzer makes; a sink that stops here keeps each run short.
constexpr std::size_t kRecordBudget = 20000;
// A line writes at most one record per character (F, G17-19, G04, M words), the pending
// records, and one drilling cycle.
constexpr std::size_t kCycleRecords = 3 * PATHXLAT_MAX_PECKS + 8;

class CheckingSink final : public RecordSink {
public:
    explicit CheckingSink(std::string_view text) : text_(text) {}

    bool put(const CBlockRecord& r) override {
        if (!failure.empty()) return false;
        if (r.line < 1 || r.line < lastLine_) return fail("line numbers must start at 1 and never fall");
        if (r.line != lastLine_) {
            lastLine_ = r.line;
            inLine_ = 0;
        }
        if (++inLine_ > kCycleRecords + text_.size()) return fail("too many records for one line");
        const RecordBytes bytes = encodeRecord(r);
        if (std::any_of(bytes.begin(), bytes.begin() + 8, [](unsigned char b) { return b != 0; }) || bytes[14] != 0 ||
            bytes[15] != 0)
            return fail("reserved bytes not zero");
        if (encodeRecord(decodeRecord(bytes.data())) != bytes) return fail("record does not read back");
        records.push_back(bytes);
        return records.size() < kRecordBudget;
    }

    std::string failure;
    std::vector<RecordBytes> records;

private:
    bool fail(const char* what) {
        failure = what;
        return false;
    }

    std::string_view text_;
    int32_t lastLine_ = 0;
    std::size_t inLine_ = 0;
};

}  // namespace

std::string checkTranslation(const uint8_t* data, std::size_t size) {
    Options options;
    std::size_t chunk = 1 << 20;
    if (size > 0) {
        options.blockDelete = (data[0] & 1) != 0;
        chunk = 1 + (data[0] >> 1);  // read sizes that split lines anywhere
        ++data;
        --size;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckingSink sink(text);
    const Result result = translate(text, sink, options);
    if (!sink.failure.empty()) return sink.failure;
    if (result == Result::kStopped && sink.records.size() < kRecordBudget) return "stopped without cause";
    if (result != Result::kOk && result != Result::kStopped) return "unexpected result";

    // Read from a stream, lines sit in the reader's own padded buffer and words are read by
    // the shortcuts that rely on it: the records must be the same.
    std::vector<RecordBytes> fromStream;
    CallbackSink streamSink([&fromStream](const CBlockRecord& r) {
        fromStream.push_back(encodeRecord(r));
        return fromStream.size() < kRecordBudget;
    });
    std::istringstream in{std::string(text)};
    detail::IstreamSource bytes(in);
    detail::LineReader lines(bytes, chunk);
    detail::runLines(lines, streamSink, options);
    if (sink.records != fromStream) return "stream and text translations differ";
    return {};
}

}  // namespace pathxlat::fuzz
