// The C++ interface: whole programs from text, streams and files, sinks, line handling.
#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "line_reader.hpp"
#include "translate_to_file.hpp"
#include "pathxlat/translator.hpp"
#include "pathxlat/record_file.hpp"
#include "record_table.hpp"
#include "temp_dir.hpp"

namespace pathxlat::test {
namespace {

// The first line ends in CR LF, the middle ones in LF and the last in nothing, so one text covers
// three ways a line can finish.
const char kProgram[] =
    "%\r\n"
    "N1 G90 G17 G54 X0 Y0 Z10\n"
    "G43 H1 M06 T2\n"
    "M03 S800\n"
    "G01 X10 Y5 F200\n"
    "G02 X20 Y5 R5\n"
    "G99 G83 X30 Y30 Z-6 R1 Q2.5\n"
    "X40\n"
    "G80 G00 Z10\n"
    "M30";

TEST(Program, StreamAndTextGiveTheSameRecords) {
    std::istringstream in(kProgram);
    VectorSink sink;
    EXPECT_EQ(translate(in, sink), Result::kOk);
    EXPECT_EQ(sink.records, translateText(kProgram));
    // Two empty tables would compare equal too, so this makes sure the program really gave
    // records.
    EXPECT_GT(sink.records.size(), 20u);
}

TEST(Program, LinesAreTheSameWhateverTheReadSize) {
    // Ten program lines, an empty one and the 300 x's make the 12 lines expected below. The added
    // CR LF ends M30, the next LF ends the empty line, and the last line runs to the end of the
    // text.
    const std::string text = std::string(kProgram) + "\r\n\n" + std::string(300, 'x') + "\r";
    std::vector<std::string> expected;
    {
        detail::LineReader lines{std::string_view(text)};
        std::string_view line;
        while (lines.next(line) == detail::LineReader::Status::kLine) expected.emplace_back(line);
    }
    ASSERT_EQ(expected.size(), 12u);
    EXPECT_EQ(expected[0], "%");
    EXPECT_EQ(expected[11], std::string(300, 'x') + "\r");  // a CR without LF stays in the line
    // With reads of 1 byte a CR and its LF arrive separately, and the 300-character line is longer
    // than any of these reads, so lines must be joined across them.
    for (std::size_t chunk : {1, 2, 3, 7, 64}) {
        std::istringstream in(text);
        detail::IstreamSource bytes(in);
        detail::LineReader lines(bytes, chunk);
        std::vector<std::string> got;
        std::string_view line;
        while (lines.next(line) == detail::LineReader::Status::kLine) got.emplace_back(line);
        EXPECT_EQ(got, expected) << "read size " << chunk;
    }
}

// Lines of every length up to a few blocks of 64, so that a line feed falls on every place of
// a block, against a plain split of the text.
TEST(Program, LineEndsAreFoundWhereverTheyFall) {
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t length = 0; length < 200; ++length) {
        expected.push_back(std::string(length, static_cast<char>('a' + length % 26)));
        text += expected.back() + "\n";
    }
    auto linesOf = [](detail::LineReader& lines) {
        std::vector<std::string> got;
        std::string_view line;
        while (lines.next(line) == detail::LineReader::Status::kLine) got.emplace_back(line);
        return got;
    };
    detail::LineReader fromText{std::string_view(text)};
    EXPECT_EQ(linesOf(fromText), expected);
    // The text is 19900 letters and 200 line feeds, 20100 bytes, so even reads of 4096 need
    // several refills.
    for (std::size_t chunk : {1, 7, 64, 100, 4096}) {
        std::istringstream in(text);
        detail::IstreamSource bytes(in);
        detail::LineReader fromStream(bytes, chunk);
        EXPECT_EQ(linesOf(fromStream), expected) << "read size " << chunk;
    }
}

// A source that never ends a line: the reader keeps a bounded part of it and goes on.
class EndlessLine : public detail::ByteSource {
public:
    explicit EndlessLine(std::size_t bytes) : left_(bytes) {}
    // Gives spaces until the count is used up, then the tail once, then 0 for the end of the data.
    // The tail's leading line feed is what ends the long line.
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        if (left_ == 0) {
            if (tailSent_) return 0;
            tailSent_ = true;
            const std::string tail = "\nG01 X10 Y5 F200\n";
            std::copy(tail.begin(), tail.end(), buffer);  // reads ask for at least this much
            return static_cast<std::ptrdiff_t>(tail.size());
        }
        const std::size_t n = std::min(size, left_);
        std::fill_n(buffer, n, ' ');
        left_ -= n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::size_t left_;
    bool tailSent_ = false;
};

TEST(Program, AnOverLongLineIsCutAndTheNextLineStillReads) {
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{1} << 20}) {
        // The 5 extra bytes keep the line's end off a multiple of the limit. What goes beyond the
        // limit is dropped up to the line feed, not returned as further lines, so two lines come
        // out: one of kMaxLineBytes and the 15 characters of the G01 line.
        EndlessLine source(3 * detail::LineReader::kMaxLineBytes + 5);
        detail::LineReader lines(source, chunk);
        std::vector<std::size_t> lengths;
        std::string last;
        std::string_view line;
        while (lines.next(line) == detail::LineReader::Status::kLine) {
            lengths.push_back(line.size());
            last = std::string(line);
        }
        EXPECT_EQ(lengths, (std::vector<std::size_t>{detail::LineReader::kMaxLineBytes, 15}));
        EXPECT_EQ(last, "G01 X10 Y5 F200");
    }
}

TEST(Program, SinkCanStopTheTranslation) {
    const std::size_t all = translateText(kProgram).size();
    for (std::size_t keep : {std::size_t{1}, std::size_t{7}, all - 1}) {
        std::size_t calls = 0;
        // False from the sink means stop: with keep = 7 the first six calls return true and the
        // seventh false. That last record is counted too, so calls equals keep when the translator
        // makes no further call.
        CallbackSink sink([&](const CBlockRecord&) { return ++calls < keep; });
        EXPECT_EQ(translate(std::string_view(kProgram), sink), Result::kStopped);
        EXPECT_EQ(calls, keep);
    }
}

// A stream whose data fails after its first line.
class FailingBuffer : public std::streambuf {
public:
    // Leaves out the terminating NUL, so the stream holds 10 characters. text_ already has its
    // value here because member initialisers run before the constructor body.
    FailingBuffer() { setg(text_, text_, text_ + sizeof text_ - 1); }

protected:
    // Called once the buffer is used up. The stream catches the exception and sets badbit, which
    // tells a failure from an ordinary end of data.
    int_type underflow() override { throw std::runtime_error("device gone"); }

private:
    char text_[11] = "G01 X5 F3\n";
};

TEST(Program, StreamReadErrorKeepsTheRecordsBeforeIt) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    VectorSink sink;
    EXPECT_EQ(translate(in, sink), Result::kReadError);
    EXPECT_EQ(sink.records, (Table{{1, 101, {3, 0, 0, 0, 0, 0}}, {1, 1, {5, 0, 0, 0, 0, 0}}}));
}

// Gives its text, then fails.
class BrokenSource final : public detail::ByteSource {
public:
    explicit BrokenSource(std::string text) : text_(std::move(text)) {}
    // Hands out the text in pieces of at most size bytes, erasing what was given; -1 then reports
    // a failure, where 0 would mean the end.
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        if (text_.empty()) return -1;
        const std::size_t n = std::min(size, text_.size());
        text_.copy(buffer, n);
        text_.erase(0, n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string text_;
};

TEST(Program, FileKeepsTheRecordsMadeBeforeAReadError) {
    TempDir dir;
    BrokenSource source("G01 X5 F3\nG01 X");
    EXPECT_EQ(detail::translateToFile(source, dir.path() / "out.blk", Options{}), Result::kReadError);
    std::vector<CBlockRecord> records;
    // Starts at 1 so that the 0 expected below must have been written by readRecordFile.
    std::size_t trailing = 1;
    EXPECT_EQ(readRecordFile(dir.path() / "out.blk", records, &trailing), Result::kOk);
    EXPECT_EQ(trailing, 0u);
    EXPECT_EQ(records, (Table{{1, 101, {3, 0, 0, 0, 0, 0}}, {1, 1, {5, 0, 0, 0, 0, 0}}}));
}

// Cycles of thousands of steps fill the file's buffer many times over, within a line too.
TEST(Program, RecordFileHoldsTheBytesASinkReceives) {
    // The first hole goes from 2 down to -3000 in steps of 0.75, which is 3002 / 0.75 or some 4003
    // pecks, and X3 Y4 drills it again. The holes added in the loop repeat the G73 cycle, whose
    // step is much smaller.
    std::string program = "G90 G0 Z5 F1 M3 S9\nG28 X0\nG99 G83 X1 Y2 Z-3000 R2 Q.75\nX3 Y4\nG98 G73 X5 Z-2 Q.001\n";
    for (int hole = 0; hole < 10; ++hole)
        program += "X" + std::to_string(hole) + " Y-" + std::to_string(hole % 7) + "\n";
    program += "G80 F2\nG01 X1\n";
    TempDir dir;
    const auto source = dir.write("in.nc", program), target = dir.path() / "out.blk";
    ASSERT_EQ(translateFile(source, target), Result::kOk);
    std::vector<unsigned char> expected;
    for (const CBlockRecord& record : translateText(program)) {
        const RecordBytes bytes = encodeRecord(record);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_GT(expected.size(), 10 * 4096 * kRecordSize);
    EXPECT_TRUE(readBytes(target) == expected);
}

TEST(Program, MissingFileCannotBeOpened) {
    VectorSink sink;
    EXPECT_EQ(translateFile("/nonexistent/program.nc", sink), Result::kCannotOpen);
}

TEST(Translator, KeepsModalStateBetweenLines) {
    Translator translator;
    VectorSink sink;
    EXPECT_TRUE(translator.translateLine("G99 G81 X1 Y2 Z-3 R4 Q5 F6 S7 T8 H9", sink));
    // The G words act but X99 does not, so x is still 1.0 below. The line number becomes 2 because
    // it counts calls, not line feeds in the text.
    EXPECT_TRUE(translator.translateLine("G91 G19 G02 G43\nX99", sink));  // nothing after the LF
    const ModalState& s = translator.state();
    EXPECT_EQ(s.line, 2);
    EXPECT_EQ(s.x, 1.0);
    EXPECT_EQ(s.y, 2.0);
    EXPECT_EQ(s.z, 4.0);  // the cycle's return level
    EXPECT_EQ(s.motionMode, 2);
    EXPECT_EQ(s.plane, 19);
    EXPECT_FALSE(s.absolute);
    EXPECT_EQ(s.lengthCompensation, 43);
    // G02 changed the motion mode above, yet the cycle and its values stay stored.
    EXPECT_EQ(s.drillingCycle, 81);
    EXPECT_EQ(s.returnMode, 99);
    EXPECT_EQ(s.holeBottom, -3.0);
    EXPECT_EQ(s.q, 5.0);
    EXPECT_EQ(s.f, 6.0);
    EXPECT_EQ(s.s, 7.0);
    EXPECT_EQ(s.t, 8);
    EXPECT_EQ(s.dh, 9);

    translator.reset();
    EXPECT_EQ(translator.state().line, 0);
    EXPECT_EQ(translator.state().z, 0.0);
}

}  // namespace
}  // namespace pathxlat::test
