// G-code translation for in-process callers: records are handed to a sink as they are made.
// The dialect, the record codes and the starting values are those of CNC_GY2_A (<pathxlat.h>).
// These functions report file errors by their Result; running out of memory, and whatever a
// sink throws, leave them as exceptions.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "pathxlat/block_record.hpp"

namespace pathxlat {

struct Options;
class RecordSink;
class RecordFileWriter;
enum class Result : int32_t;
namespace detail {
class LineReader;
Result runLines(LineReader& lines, RecordSink& sink, const Options& options);
}  // namespace detail

// The values CNC_GY2_A returns (see <pathxlat.h>), plus kStopped for a sink that asked to stop.
enum class Result : int32_t {
    kOk = 0,
    kCannotOpen = 10,
    kReadError = 11,
    kWriteError = 12,
    kInternalError = 13,
    kStopped = 14,
};

struct Options {
    bool blockDelete = false;  // cut lines at "/"
};

// Receives the records in the order they are made. Returning false stops the translation:
// nothing more is handed over.
class RecordSink {
public:
    virtual ~RecordSink();
    virtual bool put(const CBlockRecord& record) = 0;
};

class VectorSink final : public RecordSink {
public:
    bool put(const CBlockRecord& record) override;
    std::vector<CBlockRecord> records;
};

class CallbackSink final : public RecordSink {
public:
    explicit CallbackSink(std::function<bool(const CBlockRecord&)> callback);
    bool put(const CBlockRecord& record) override;

private:
    std::function<bool(const CBlockRecord&)> callback_;
};

// Modal state visible between lines.
struct ModalState {
    int32_t line = 0;  // number of the last line translated
    double x = 0.0, y = 0.0, z = 0.0;
    int motionMode = 0;  // 0..3
    int plane = 17;      // 17, 18, 19
    bool absolute = true;
    int lengthCompensation = 49;
    int drillingCycle = 0;  // 0 (off), 73, 81, 83
    int returnMode = 98;    // 98, 99
    double s = 1000.0;
    uint8_t t = 0;
    uint8_t dh = 0;
    double f = 0.0, q = 0.0, r = 0.0, holeBottom = 0.0;
};

// One program's translation, line by line. Keeps the modal state between calls; a new
// program needs a new Translator (or reset()).
class Translator {
public:
    explicit Translator(Options options = {});

    // Translates one line, given without its line end (text after a line feed is ignored).
    // Returns false when the sink asked to stop.
    bool translateLine(std::string_view text, RecordSink& sink);

    ModalState state() const;
    void reset();

private:
    friend Result detail::runLines(detail::LineReader&, RecordSink&, const Options&);
    enum class ArcForm : uint8_t { kNone, kRadius, kCentre };
    // Real words by index; a Z word goes to the hole bottom while a drilling cycle is on.
    // The words that only set a value first, then F and the arc's words.
    enum Real : uint8_t { kX, kY, kZ, kQ, kS, kF, kR, kI, kJ, kK, kHoleBottom, kRealCount };

    // The sink of the lines that follow; a record file is written to without a virtual call.
    void bind(RecordSink* sink);
    // padded: kLinePadding readable characters follow the text, the first ending a word.
    bool translateWholeLine(std::string_view text, bool padded);
    // The text with the padding after it, in lineText_.
    const char* paddedCopy(std::string_view text);
    void examine(const char* p, std::size_t n);
    // The G word's meaning, for the numbers other than 0 to 3; i is where the word ended, or
    // the character after a blank that ended it (n + 1 at most).
    std::size_t gWord(const char* p, std::size_t i, std::size_t n);
    std::size_t mWord(const char* p, std::size_t i, std::size_t n);
    // The records the line's words left for its end; false when one was refused.
    bool emitPending();
    void writeMotion();
    void drill();
    class FileSteps;
    template <typename Steps>
    bool drillSteps(Steps& step);
    bool put(const CBlockRecord& record);
    bool emitCommand(int16_t recordCode);
    bool emitStep(int16_t recordCode, double toZ);

    Options options_;
    int32_t line_ = 0;
    std::array<double, kRealCount> real_{};  // I, J, K hold the current line's words
    std::array<uint8_t, kHoleBottom> realTarget_{kX, kY, kZ, kQ, kS, kF, kR, kI, kJ, kK};
    std::vector<char> lineText_;  // the line being examined, padded
    double prevX_ = 0.0, prevY_ = 0.0, prevZ_ = 0.0;
    double dwell_ = 0.0;
    uint8_t motionMode_ = 0;
    uint8_t plane_ = 17;
    bool absolute_ = true;
    uint8_t lengthCompensation_ = 49;
    uint8_t drillingCycle_ = 0;
    uint8_t returnMode_ = 98;
    uint8_t t_ = 0;
    uint8_t dh_ = 0;
    uint8_t gm_ = 0;  // last G or M number: a G or M word without digits takes it
    ArcForm arcForm_ = ArcForm::kNone;
    bool motionAllowed_ = true;
    bool firstPercentSeen_ = false;
    bool pending_ = false;  // any of the four below
    uint8_t pendingM_ = 0;
    int16_t pendingWorkOffset_ = 0;
    bool pendingReference_ = false;
    uint8_t referenceMask_ = 0;
    int16_t pendingCompensation_ = 0;
    bool stopped_ = false;
    RecordSink* sink_ = nullptr;
    RecordFileWriter* file_ = nullptr;  // sink_, when it is a record file
    CBlockRecord motion_;               // current X Y Z I J K
    CBlockRecord command_;              // reused: fields a record does not set keep the previous values
};

// Whole programs. Lines end at LF; a CR before it is dropped.
Result translate(std::istream& source, RecordSink& sink, const Options& options = {});
Result translate(std::string_view text, RecordSink& sink, const Options& options = {});
Result translateFile(const std::filesystem::path& source, RecordSink& sink, const Options& options = {});
std::vector<CBlockRecord> translateText(std::string_view text, const Options& options = {});

// What CNC_GY2_A does: source file to record file; never throws.
Result translateFile(const std::filesystem::path& source, const std::filesystem::path& target,
                     const Options& options = {});

}  // namespace pathxlat
