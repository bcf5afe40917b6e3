#include "program.h"

#include "machine.h"
#include "messages.h"
#include "pathxlat.h"
#include "pathxlat/arc_centre.hpp"
#include "pathxlat/translator.hpp"
#include "plat/regular_file.h"
#include "words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <string_view>

namespace qvcnc {
namespace {

namespace code = pathxlat::code;

constexpr double kSamePoint = 1e-9;
// Where the probe of a program's first move begins: no program goes there.
constexpr char kProbeStart[] = "G00 X-987654.321 Y-987654.321 Z-987654.321";
constexpr double kWholeTurn = 2.0 * std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// An arc's end may lie off its circle by as much as the translator widens a radius that falls
// short of its chord.
constexpr double kArcEndOffCircle = pathxlat::kArcRadiusWidening;
// A line keeps its first bytes, as the translator keeps them; the rest of it is passed over.
constexpr std::size_t kMaxLineBytes = PATHXLAT_MAX_LINE_BYTES;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Angle in (0, 2 pi]: a turn that ends where it began is a whole one.
double PositiveTurn(double angle) {
    double turn = std::fmod(angle, kWholeTurn);
    if (turn < 0) turn += kWholeTurn;
    if (turn <= kSamePoint) turn += kWholeTurn;
    return turn;
}

// The lines of a file, each without its line end (a line feed, and a carriage return before it),
// each cut to its first kMaxLineBytes: a file without line feeds cannot fill the memory.
class LineSource {
public:
    explicit LineSource(std::FILE* file) : file_(file), buffer_(kReadBytes) {}

    // False at the end of the file, or when it cannot be read (then Failed()).
    bool Next(std::string& line) {
        line.clear();
        bool read = false, cut = false;
        for (;;) {
            if (at_ == end_ && !Fill()) break;
            read = true;
            const char* begin = buffer_.data() + at_;
            const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', end_ - at_));
            const std::size_t length = feed ? std::size_t(feed - begin) : end_ - at_;
            const std::size_t kept = std::min(length, kMaxLineBytes - line.size());
            line.append(begin, kept);
            cut = cut || kept < length;
            at_ += length;
            if (feed) {
                ++at_;
                break;
            }
        }
        if (!cut && line.ends_with('\r')) line.pop_back();
        return read && !Failed();
    }
    bool Failed() const { return std::ferror(file_) != 0; }

private:
    static constexpr std::size_t kReadBytes = std::size_t{64} << 10;

    bool Fill() {
        at_ = 0;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        return end_ > 0;
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, end_ = 0;
};

class Compiler {
public:
    Compiler(bool dryRun, double feed, Program& program, CompileError& error)
        : dryRun_(dryRun), program_(program), error_(error), feed_(feed) {
        probe_.translateLine(kProbeStart, probeSink_);
    }

    double feed() const { return feed_; }

    enum class Outcome { Continue, Ended, Failed };

    Outcome Line(std::string_view text, int32_t line) {
        const LineWords words = ReadWords(text);
        if (!words.unknown.empty()) return Fail(text::kUnknownWord + words.unknown, line), Outcome::Failed;
        sink_.records.clear();
        translator_.translateLine(text, sink_);
        if (!known_) RecoverFirstMove(text);
        const bool zero = words.setsZero;
        for (const pathxlat::CBlockRecord& record : sink_.records) {
            if (zero && record.code <= code::kArcCcw) continue;
            if (record.code == code::kDwell) {
                const double seconds = words.dwellInMillis ? record.value[0] / 1000.0 : record.value[0];
                if (!Dwell(record, seconds)) return Outcome::Failed;
                continue;
            }
            if (!Take(record)) return Outcome::Failed;
            if (ended_) return Outcome::Ended;
        }
        if (zero) {
            const pathxlat::ModalState state = translator_.state();
            Step step;
            step.kind = Step::Kind::SetZero;
            step.end = {state.x, state.y, state.z};
            step.line = state.line;
            program_.steps.push_back(step);
            at_ = step.end;
            known_ = true;
        }
        return Outcome::Continue;
    }

private:
    // The translator drops a line or rapid to the point it takes as the previous one, the
    // program's origin at first; but the table may stand anywhere when a program begins. A
    // probe that began elsewhere sees the move, and the move is kept.
    void RecoverFirstMove(std::string_view text) {
        probeSink_.records.clear();
        probe_.translateLine(text, probeSink_);
        const auto isMove = [](const pathxlat::CBlockRecord& r) { return r.code <= code::kArcCcw; };
        if (std::any_of(sink_.records.begin(), sink_.records.end(), isMove)) return;
        const auto move = std::find_if(probeSink_.records.begin(), probeSink_.records.end(),
                                       [](const pathxlat::CBlockRecord& r) { return r.code <= code::kFeed; });
        if (move == probeSink_.records.end()) return;
        const pathxlat::ModalState state = translator_.state();
        sink_.records.emplace_back(state.line, move->code, std::array<double, 6>{state.x, state.y, state.z, 0, 0, 0});
    }

    bool Fail(std::string message, int32_t line) {
        error_ = {std::move(message), static_cast<uint32_t>(line)};
        return false;
    }

    bool Dwell(const pathxlat::CBlockRecord& r, double seconds) {
        if (!(seconds > 0)) return true;
        if (seconds > kLongestDwellSeconds) return Fail(text::kDwellTooLong, r.line);
        Step step;
        step.kind = Step::Kind::Dwell;
        step.dwellSeconds = seconds;
        step.line = r.line;
        program_.steps.push_back(step);
        return true;
    }

    bool Take(const pathxlat::CBlockRecord& r) {
        switch (r.code) {
        case code::kFeedRate: feed_ = r.value[0]; return true;
        case code::kPlaneXY: plane_ = Plane::XY; return true;
        case code::kPlaneYZ: plane_ = Plane::YZ; return true;
        case code::kPlaneZX: plane_ = Plane::ZX; return true;
        case code::kProgramEnd: ended_ = true; return true;
        case code::kRapid:
        case code::kFeed:
        case code::kArcCw:
        case code::kArcCcw: break;
        default: return true;  // machine functions the table does not have
        }
        Step step;
        step.line = r.line;
        step.end = {r.value[0], r.value[1], r.value[2]};
        const bool rapid = r.code == code::kRapid;
        if (!rapid && !dryRun_ && !(feed_ > 0)) return Fail(text::kNoFeed, r.line);
        step.feed = rapid || dryRun_ ? kRapidFeed : feed_;
        if (r.code == code::kArcCw || r.code == code::kArcCcw) {
            step.kind = Step::Kind::Arc;
            step.centre = {r.value[3], r.value[4], r.value[5]};
            step.plane = plane_;
            step.clockwise = r.code == code::kArcCw;
            if (known_)
                if (const char* fault = ArcFault(step, at_)) return Fail(fault, r.line);
        } else if (known_ && Near(step.end, at_, kSamePoint)) {
            return true;
        }
        program_.steps.push_back(step);
        at_ = step.end;
        known_ = true;
        return true;
    }

    bool dryRun_;
    Program& program_;
    CompileError& error_;
    pathxlat::Translator translator_;
    pathxlat::VectorSink sink_;
    pathxlat::Translator probe_;
    pathxlat::VectorSink probeSink_;
    double feed_;
    Plane plane_ = Plane::XY;
    Point3 at_{};
    bool known_ = false;  // the first move starts wherever the table stands
    bool ended_ = false;
};

}  // namespace

bool Near(const Point3& a, const Point3& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) < tolerance)) return false;
    return true;
}

PlaneAxes AxesOf(Plane plane) {
    switch (plane) {
    case Plane::YZ: return {1, 2, 0};
    case Plane::ZX: return {2, 0, 1};
    case Plane::XY: break;
    }
    return {0, 1, 2};
}

double ArcSweepDegrees(const Step& arc, const Point3& start) {
    const PlaneAxes a = AxesOf(arc.plane);
    const auto angleOf = [&](const Point3& p) {
        return std::atan2(p[a.second] - arc.centre[a.second], p[a.first] - arc.centre[a.first]);
    };
    const double from = angleOf(start), to = angleOf(arc.end);
    const double sweep = arc.clockwise ? -PositiveTurn(from - to) : PositiveTurn(to - from);
    return std::clamp(sweep * kDegreesPerRadian, -360.0, 360.0);
}

const char* ArcFault(const Step& arc, const Point3& start) {
    const PlaneAxes a = AxesOf(arc.plane);
    if (std::fabs(arc.end[a.normal] - start[a.normal]) >= kSamePoint) return text::kHelix;
    const double radius = std::hypot(start[a.first] - arc.centre[a.first], start[a.second] - arc.centre[a.second]);
    if (radius < kSamePoint) return text::kNoRadius;
    const double endRadius =
        std::hypot(arc.end[a.first] - arc.centre[a.first], arc.end[a.second] - arc.centre[a.second]);
    if (std::fabs(endRadius - radius) > kArcEndOffCircle) return text::kOffCircle;
    return nullptr;
}

bool CompileFile(const std::filesystem::path& path, bool dryRun, double& feed, Program& program, CompileError& error) {
    // A directory, a pipe or a device is no program: it would stall the open or never end.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenRegularFileStream(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        error = {text::kCannotOpen, 0};
        return false;
    }
    int32_t number = 0;
    try {
        Compiler compiler(dryRun, feed, program, error);
        LineSource lines(file.get());
        std::string line;
        while (lines.Next(line)) {
            std::string_view text(line);
            // An editor's mark of UTF-8 before the first line is no word.
            if (++number == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(std::strlen(kByteOrderMark));
            const Compiler::Outcome outcome = compiler.Line(text, number);
            if (outcome == Compiler::Outcome::Failed) return false;
            if (outcome == Compiler::Outcome::Ended) break;
        }
        if (lines.Failed()) {
            error = {text::kCannotRead, static_cast<uint32_t>(number + 1)};
            return false;
        }
        feed = compiler.feed();
        return true;
    } catch (const std::bad_alloc&) {
        error = {text::kOutOfMemory, static_cast<uint32_t>(std::max(number, 1))};
    } catch (...) {
        error = {text::kInternalError, static_cast<uint32_t>(std::max(number, 1))};
    }
    return false;
}

}  // namespace qvcnc
