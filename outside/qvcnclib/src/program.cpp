#include "program.h"

#include "machine.h"
#include "messages.h"
#include "pathxlat/translator.hpp"
#include "plat/regular_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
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


// The first G word of the line with the given number, and where it ends; npos when there is none.
std::size_t FindG(std::string_view text, int number) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '%' || c == 'O') return std::string_view::npos;  // the translator skips the rest too
        if (c != 'G') continue;
        std::size_t j = i + 1;
        while (j < text.size() && text[j] == ' ') ++j;
        int value = 0;
        bool digits = false;
        for (; j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && value < 1000; ++j) {
            value = value * 10 + (text[j] - '0');
            digits = true;
        }
        if (digits && value == number) return j;
    }
    return std::string_view::npos;
}

// The translator passes G92 over and reads its coordinates as a move; here the line sets the
// program zero instead.
bool SetsProgramZero(std::string_view text) { return FindG(text, 92) != std::string_view::npos; }

// A dwell's time follows G04 as X in seconds or as P in milliseconds.
double DwellSeconds(std::string_view text, double value) {
    const std::size_t after = FindG(text, 4);
    const std::size_t word = after == std::string_view::npos ? after : text.find_first_of("XP", after);
    return word != std::string_view::npos && text[word] == 'P' ? value / 1000.0 : value;
}

// Angle in (0, 2 pi]: a turn that ends where it began is a whole one.
double PositiveTurn(double angle) {
    double turn = std::fmod(angle, kWholeTurn);
    if (turn < 0) turn += kWholeTurn;
    if (turn <= kSamePoint) turn += kWholeTurn;
    return turn;
}

class Compiler {
public:
    Compiler(bool dryRun, double feed, Program& program, CompileError& error)
        : dryRun_(dryRun), program_(program), error_(error), feed_(feed) {
        probe_.translateLine(kProbeStart, probeSink_);
    }

    double feed() const { return feed_; }

    enum class Outcome { Continue, Ended, Failed };

    Outcome Line(std::string_view text) {
        sink_.records.clear();
        translator_.translateLine(text, sink_);
        if (!known_) RecoverFirstMove(text);
        const bool zero = SetsProgramZero(text);
        for (const pathxlat::CBlockRecord& record : sink_.records) {
            if (zero && record.code <= code::kArcCcw) continue;
            if (record.code == code::kDwell) {
                Dwell(record, DwellSeconds(text, record.value[0]));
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

    bool Fail(const char* message, int32_t line) {
        error_ = {message, static_cast<uint32_t>(line)};
        return false;
    }

    void Dwell(const pathxlat::CBlockRecord& r, double seconds) {
        if (!(seconds > 0)) return;
        Step step;
        step.kind = Step::Kind::Dwell;
        step.dwellSeconds = seconds;
        step.line = r.line;
        program_.steps.push_back(step);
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
    return nullptr;
}

bool CompileFile(const std::filesystem::path& path, bool dryRun, double& feed, Program& program,
                 CompileError& error) {
    // A directory, a pipe or a device is no program: it would stall the open or never end.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenRegularFileStream(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        error = {text::kCannotOpen, 0};
        return false;
    }
    Compiler compiler(dryRun, feed, program, error);
    char* data = nullptr;
    std::size_t capacity = 0;
    const std::unique_ptr<char*, void (*)(char**)> buffer(&data, [](char** d) { std::free(*d); });
    for (ssize_t got; (got = ::getline(&data, &capacity, file.get())) >= 0;) {
        std::string_view line(data, std::size_t(got));
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const Compiler::Outcome outcome = compiler.Line(line);
        if (outcome == Compiler::Outcome::Failed) return false;
        if (outcome == Compiler::Outcome::Ended) break;
    }
    feed = compiler.feed();
    return true;
}

}  // namespace qvcnc
