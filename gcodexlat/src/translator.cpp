#include "pathxlat/translator.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "pathxlat.h"
#include "pathxlat/arc_centre.hpp"
#include "line_reader.hpp"
#include "pathxlat/record_file.hpp"
#include "vector_paths.hpp"
#include "word_reader.hpp"

namespace pathxlat {

namespace {

// What a character does when it is met outside a word. Real words come first: their action is
// where the value goes, so that most words need no dispatch at all; from F on they do more.
enum Action : uint8_t {
    kRealX,
    kRealY,
    kRealZ,
    kRealQ,
    kRealS,
    kRealF,
    kRealR,
    kRealI,
    kRealJ,
    kRealK,
    kRealWords,  // actions below are not plain real words
    kPass = kRealWords,
    kPercent,
    kSkipRest,  // "(" and "O": comment or program number
    kSlash,
    kSequence,  // N
    kDH,
    kG,
    kM,
    kT,
};

constexpr std::array<uint8_t, 256> kActions = [] {
    std::array<uint8_t, 256> a{};
    a.fill(kPass);
    a['X'] = kRealX;
    a['Y'] = kRealY;
    a['Z'] = kRealZ;
    a['I'] = kRealI;
    a['J'] = kRealJ;
    a['K'] = kRealK;
    a['Q'] = kRealQ;
    a['R'] = kRealR;
    a['S'] = kRealS;
    a['F'] = kRealF;
    a['%'] = kPercent;
    a['('] = kSkipRest;
    a['O'] = kSkipRest;
    a['/'] = kSlash;
    a['N'] = kSequence;
    a['D'] = kDH;
    a['H'] = kDH;
    a['G'] = kG;
    a['M'] = kM;
    a['T'] = kT;
    return a;
}();

constexpr double kDrillClearance = 1.0;

// Whether pecks from r - q down to the bottom, q at a time, end within PATHXLAT_MAX_PECKS.
bool pecksEnd(double r, double q, double bottom) {
    // Moderate values need no count: every step takes off nearly q (the rounding of a
    // difference below 2^21 is far below q), so the count stays near (r - bottom) / q.
    constexpr double kLarge = 1 << 20;
    constexpr double kSmall = 1.0 / (1 << 20);
    if (std::fabs(r) <= kLarge && std::fabs(bottom) <= kLarge && q >= kSmall &&
        r - bottom <= q * (PATHXLAT_MAX_PECKS / 2))
        return true;
    int pecks = 0;
    for (double z = r - q; z > bottom; z -= q)
        if (++pecks > PATHXLAT_MAX_PECKS) return false;
    return true;
}

// The word of the letter at i.
template <bool Integer, bool ThenBlank = false, typename T>
[[gnu::always_inline]] inline std::size_t readWord(const char* p, std::size_t i, std::size_t n, T& value) {
    return detail::readWord<Integer, ThenBlank>(p, i + 1, n, value);
}

uint8_t axisMask(const char* p, std::size_t n) {
    uint8_t mask = 0;
    if (std::memchr(p, 'X', n)) mask |= 1;
    if (std::memchr(p, 'Y', n)) mask |= 2;
    if (std::memchr(p, 'Z', n)) mask |= 4;
    return mask;
}

}  // namespace

Translator::Translator(Options options) : options_(options) { real_[kS] = 1000.0; }

ModalState Translator::state() const {
    ModalState s;
    s.line = line_;
    s.x = real_[kX];
    s.y = real_[kY];
    s.z = real_[kZ];
    s.motionMode = motionMode_;
    s.plane = plane_;
    s.absolute = absolute_;
    s.lengthCompensation = lengthCompensation_;
    s.drillingCycle = drillingCycle_;
    s.returnMode = returnMode_;
    s.s = real_[kS];
    s.t = t_;
    s.dh = dh_;
    s.f = real_[kF];
    s.q = real_[kQ];
    s.r = real_[kR];
    s.holeBottom = real_[kHoleBottom];
    return s;
}

void Translator::reset() { *this = Translator(options_); }

// Here, beside the line's translation, so that a line costs no call.
Result detail::runLines(LineReader& lines, RecordSink& sink, const Options& options) {
    Translator translator(options);
    translator.bind(&sink);
    std::string_view line;
    for (;;) {
        switch (lines.next(line)) {
        case LineReader::Status::kLine:
            if (!translator.translateWholeLine(line, lines.padded())) return Result::kStopped;
            break;
        case LineReader::Status::kEnd: return Result::kOk;
        case LineReader::Status::kError: return Result::kReadError;
        }
    }
}

bool Translator::translateLine(std::string_view text, RecordSink& sink) {
    if (stopped_) return false;
    if (const auto lf = text.find('\n'); lf != std::string_view::npos) text = text.substr(0, lf);
    bind(&sink);
    const bool more = translateWholeLine(text, false);
    bind(nullptr);
    return more;
}

void Translator::bind(RecordSink* sink) {
    sink_ = sink;
    file_ = dynamic_cast<RecordFileWriter*>(sink);
}

[[gnu::always_inline]] inline void Translator::examine(const char* p, std::size_t n) {
    // A real word's action is its index into real_.
    static_assert(+kRealX == +kX && +kRealY == +kY && +kRealZ == +kZ && +kRealI == +kI && +kRealJ == +kJ &&
                  +kRealK == +kK && +kRealQ == +kQ && +kRealR == +kR && +kRealS == +kS && +kRealF == +kF);
    // The examination ends where motion stops being allowed or the sink stops the translation:
    // only the words that emit a record or skip the rest of the line can bring either about,
    // and they say so by returning false.
    std::size_t i = 0;
    while (i < n) {
        const uint8_t action = kActions[static_cast<unsigned char>(p[i])];
        if (action < kRealWords) {
            // The usual gap before the next word goes with the word, without a round of the loop.
            i = readWord<false, true>(p, i, n, real_[realTarget_[action]]);
            if (action >= kRealF) {
                if (action == kRealF) {
                    command_.value[0] = real_[kF];
                    if (!emitCommand(code::kFeedRate)) return;
                } else {
                    arcForm_ = action == kRealR ? ArcForm::kRadius : ArcForm::kCentre;
                }
            }
            continue;
        }
        // Blanks, G and N words make up most of a line: tested one by one, they are predicted
        // far better than through the jump table of a switch.
        if (action == kPass) {
            ++i;
            continue;
        }
        if (action == kG) {
            i = readWord<true, true>(p, i, n, gm_);
            if (gm_ <= 3) {
                motionMode_ = gm_;
            } else {
                i = gWord(p, i, n);
                if (!motionAllowed_ || stopped_) return;
                i += p[i] == ' ';
            }
            continue;
        }
        if (action == kSequence) {
            i += 1 + detail::swar::digitRun(p + i + 1);  // the usual sequence number at once
            while (i < n && !detail::isLetter(static_cast<unsigned char>(p[i]))) ++i;
            continue;
        }
        switch (action) {
        case kPercent:
            motionAllowed_ = false;
            if (!firstPercentSeen_) {
                firstPercentSeen_ = true;
                emitCommand(code::kProgramStart);
            }
            return;
        case kSkipRest: motionAllowed_ = false; return;
        case kSlash:
            if (options_.blockDelete) {
                motionAllowed_ = false;
                return;
            }
            ++i;
            break;
        case kDH: i = readWord<true>(p, i, n, dh_); break;
        case kM:
            i = mWord(p, i, n);
            if (stopped_) return;
            break;
        case kT: i = readWord<true>(p, i, n, t_); break;
        default: ++i; break;
        }
    }
}

const char* Translator::paddedCopy(std::string_view text) {
    const std::size_t n = text.size();
    if (lineText_.size() < n + detail::kLinePadding) lineText_.resize(n + detail::kLinePadding);
    std::memcpy(lineText_.data(), text.data(), n);
    std::memset(lineText_.data() + n, ' ', detail::kLinePadding);
    return lineText_.data();
}

[[gnu::always_inline]] inline bool Translator::translateWholeLine(std::string_view text, bool padded) {
    if (stopped_) return false;
    line_ = static_cast<int32_t>(static_cast<uint32_t>(line_) + 1U);
    motionAllowed_ = true;
    real_[kI] = real_[kJ] = real_[kK] = 0.0;
    arcForm_ = ArcForm::kNone;
    examine(padded ? text.data() : paddedCopy(text), text.size());
    if (stopped_ || (pending_ && !emitPending())) return false;
    if (motionAllowed_) {
        // A straight motion to where the tool is (as on every blank line) writes nothing, and
        // is told here at the cost of a few compares, not of a call.
        const bool moves = real_[kX] != prevX_ || real_[kY] != prevY_ || real_[kZ] != prevZ_;
        if (drillingCycle_ != 0)
            drill();
        else if (motionMode_ >= 2 || moves)
            writeMotion();
    }
    prevX_ = real_[kX];
    prevY_ = real_[kY];
    prevZ_ = real_[kZ];
    return !stopped_;
}

std::size_t Translator::gWord(const char* p, std::size_t i, std::size_t n) {
    const int g = gm_;
    switch (g) {
    case 4: {
        // Dwell: its time is the next X or P word; such an X is no coordinate.
        std::size_t j = i;
        while (j < n && p[j] != 'X' && p[j] != 'P') ++j;
        // Nothing to dwell on: the rest of the line is ignored. (i may be n + 1: past the
        // blank after the G word at the line end.)
        if (j >= n) return n;
        i = readWord<false>(p, j, n, dwell_);
        command_.value[0] = dwell_;
        emitCommand(code::kDwell);
        break;
    }
    case 17:
    case 18:
    case 19:
        emitCommand(static_cast<int16_t>(g));
        plane_ = static_cast<uint8_t>(g);
        break;
    case 22:
    case 68: motionAllowed_ = false; break;
    case 28:
        pendingReference_ = true;
        pending_ = true;
        referenceMask_ = axisMask(p, n);
        break;
    case 43:
    case 44:
        lengthCompensation_ = static_cast<uint8_t>(g);
        pendingCompensation_ = static_cast<int16_t>(g);
        pending_ = true;
        break;
    case 49:
        if (lengthCompensation_ != 49) {
            lengthCompensation_ = 49;
            pendingCompensation_ = code::kLengthCancel;
            pending_ = true;
        }
        break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
        pendingWorkOffset_ = static_cast<int16_t>(g);
        pending_ = true;
        break;
    case 73:
    case 81:
    case 83:
        drillingCycle_ = static_cast<uint8_t>(g);
        realTarget_[kZ] = kHoleBottom;
        break;
    case 80:
        drillingCycle_ = 0;
        realTarget_[kZ] = kZ;
        break;
    case 90: absolute_ = true; break;
    case 91: absolute_ = false; break;
    case 98:
    case 99: returnMode_ = static_cast<uint8_t>(g); break;
    default: break;
    }
    return i;
}

std::size_t Translator::mWord(const char* p, std::size_t i, std::size_t n) {
    i = readWord<true>(p, i, n, gm_);
    switch (gm_) {
    case 0:
    case 1:
    case 5:
    case 7:
    case 8:
    case 9:
        command_.value[0] = gm_;
        emitCommand(code::kMFunction);
        break;
    case 2:
    case 30: emitCommand(code::kProgramEnd); break;
    case 3:
    case 6:
        pendingM_ = gm_;
        pending_ = true;
        break;
    default: break;
    }
    return i;
}

bool Translator::emitPending() {
    pending_ = false;
    if (pendingM_ != 0) {
        command_.value[0] = pendingM_;
        command_.value[1] = pendingM_ == 3 ? real_[kS] : static_cast<double>(t_);
        pendingM_ = 0;
        if (!emitCommand(code::kMFunction)) return false;
    }
    if (pendingWorkOffset_ != 0) {
        command_.value[0] = real_[kX];
        command_.value[1] = real_[kY];
        command_.value[2] = real_[kZ];
        const int16_t offset = std::exchange(pendingWorkOffset_, int16_t{0});
        motionAllowed_ = false;
        if (!emitCommand(offset)) return false;
    }
    if (pendingReference_) {
        command_.value[0] = real_[kX];
        command_.value[1] = real_[kY];
        command_.value[2] = real_[kZ];
        command_.value[3] = referenceMask_;
        command_.value[4] = absolute_ ? 1.0 : 0.0;
        pendingReference_ = false;
        lengthCompensation_ = 49;
        motionAllowed_ = false;
        if (!emitCommand(code::kReferenceReturn)) return false;
    }
    if (pendingCompensation_ != 0) {
        command_.value[0] = dh_;
        const int16_t compensation = std::exchange(pendingCompensation_, int16_t{0});
        lengthCompensation_ = static_cast<uint8_t>(compensation);
        if (!emitCommand(compensation)) return false;
    }
    return true;
}

[[gnu::always_inline]] inline bool Translator::put(const CBlockRecord& record) {
    if (!(file_ ? file_->put(record) : sink_->put(record))) stopped_ = true;
    return !stopped_;
}

// An arc, or a straight motion that moves (translateWholeLine() passes over one that does not).
void Translator::writeMotion() {
    const double x = real_[kX], y = real_[kY], z = real_[kZ];
    double ci = real_[kI], cj = real_[kJ], ck = real_[kK];
    if (motionMode_ >= 2) {
        if (arcForm_ == ArcForm::kRadius) {
            const double r = motionMode_ == 2 ? real_[kR] : -real_[kR];
            if (plane_ == 17)
                CalcArcCentre(prevX_, prevY_, x, y, r, ci, cj);
            else if (plane_ == 18)
                CalcArcCentre(prevZ_, prevX_, z, x, r, ck, ci);
            else
                CalcArcCentre(prevY_, prevZ_, y, z, r, cj, ck);
        } else if (arcForm_ == ArcForm::kCentre) {
            ci += prevX_;
            cj += prevY_;
            ck += prevZ_;
        } else {
            return;  // an arc needs a radius or a centre
        }
    }
    motion_.line = line_;
    motion_.code = motionMode_;
    motion_.value = {x, y, z, ci, cj, ck};
    put(motion_);
}

bool Translator::emitCommand(int16_t recordCode) {
    if (stopped_) return false;
    command_.line = line_;
    command_.code = recordCode;
    return put(command_);
}

// A drilling step; drill() makes no step after the sink asked to stop.
[[gnu::always_inline]] inline bool Translator::emitStep(int16_t recordCode, double toZ) {
    command_.value[0] = real_[kX];
    command_.value[1] = real_[kY];
    command_.value[2] = toZ;
    command_.line = line_;
    command_.code = recordCode;
    return put(command_);
}

namespace {

// A cycle's steps to any sink, record by record.
struct SinkSteps {
    Translator& translator;
    bool (Translator::*emit)(int16_t, double);
    bool operator()(int16_t recordCode, double toZ) { return (translator.*emit)(recordCode, toZ); }
};

}  // namespace

// A cycle's steps made in place in a record file's buffer: a cycle can make thousands of
// records, all alike but for their code and Z, and each costs a few stores.
class Translator::FileSteps {
public:
    FileSteps(RecordFileWriter& file, const CBlockRecord& command, int32_t line, double x, double y)
        : file_(file), line_(line) {
        const RecordFileWriter::Space space = file_.space();
        next_ = space.next;
        end_ = space.end;
#if PATHXLAT_VECTOR_PATHS
        rapid_ = head(code::kRapid);
        feed_ = head(code::kFeed);
        xy_ = _mm_set_pd(y, x);
        zAndValue4_ = _mm_set_pd(command.value[3], 0.0);
        values5And6_ = _mm_set_pd(command.value[5], command.value[4]);
#else
        values_ = {x, y, 0.0, command.value[3], command.value[4], command.value[5]};
#endif
    }

    [[gnu::always_inline]] bool operator()(int16_t recordCode, double toZ) {
        if (next_ == end_) [[unlikely]] {
            const RecordFileWriter::Space space = file_.refill(next_);
            next_ = space.next;
            end_ = space.end;
            if (next_ == end_) return false;
        }
#if PATHXLAT_VECTOR_PATHS  // and so little-endian
        // A step is a rapid or a feed.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(next_), recordCode == code::kFeed ? feed_ : rapid_);
        _mm_storeu_pd(reinterpret_cast<double*>(next_ + 16), xy_);
        _mm_storeu_pd(reinterpret_cast<double*>(next_ + 32), _mm_move_sd(zAndValue4_, _mm_set_sd(toZ)));
        _mm_storeu_pd(reinterpret_cast<double*>(next_ + 48), values5And6_);
#else
        values_[2] = toZ;
        detail::storeRecordHead(next_, line_, recordCode);
        for (std::size_t i = 0; i < values_.size(); ++i) detail::storeRecordValue(next_, i, values_[i]);
#endif
        next_ += kRecordSize;
        return true;
    }

    // Hands the records made to the file.
    void commit() {
        if (next_ != nullptr) file_.commit(next_);
    }

private:
#if PATHXLAT_VECTOR_PATHS
    // The first 16 bytes of a step (and so little-endian).
    __m128i head(int16_t recordCode) const {
        static_assert(detail::kLineOffset == 8 && detail::kValueOffset == 16);
        return _mm_set_epi64x(static_cast<long long>(detail::recordLineAndCode(line_, recordCode)), 0);
    }
#endif

    RecordFileWriter& file_;
    const int32_t line_;
    unsigned char* next_;
    unsigned char* end_;
#if PATHXLAT_VECTOR_PATHS
    __m128i rapid_, feed_;
    __m128d xy_, zAndValue4_, values5And6_;
#else
    std::array<double, 6> values_;
#endif
};

// Returns false when a step was refused.
template <typename Steps>
[[gnu::always_inline]] inline bool Translator::drillSteps(Steps& step) {
    const double r = real_[kR];
    const double q = real_[kQ];
    const double bottom = real_[kHoleBottom];
    const bool g83 = drillingCycle_ == 83;

    // Pecks need a positive Q and a count that ends; otherwise the hole is drilled in one feed.
    const bool pecking = drillingCycle_ != 81 && q > 0 && pecksEnd(r, q, bottom);

    if ((real_[kX] != prevX_ || real_[kY] != prevY_) && !step(code::kRapid, prevZ_)) return false;
    if (prevZ_ != r && !step(code::kRapid, r)) return false;
    if (pecking) {
        double z = r - q;
        for (; z > bottom; z -= q) {
            if (g83 && !step(code::kRapid, z + q + kDrillClearance)) return false;
            if (!step(code::kFeed, z)) return false;
            if (!step(code::kRapid, g83 ? r : z + kDrillClearance)) return false;
        }
        if (g83 && !step(code::kRapid, z + q + kDrillClearance)) return false;
    }
    if (!step(code::kFeed, bottom)) return false;
    const double returnLevel = returnMode_ == 99 ? r : prevZ_;
    if (!step(code::kRapid, returnLevel)) return false;
    real_[kZ] = returnLevel;
    return true;
}

void Translator::drill() {
    if (file_) {
        FileSteps steps(*file_, command_, line_, real_[kX], real_[kY]);
        const bool done = drillSteps(steps);
        steps.commit();
        if (!done) {
            stopped_ = true;
            return;
        }
        // The command record holds the last step, as if the steps had passed through it.
        command_.line = line_;
        command_.code = code::kRapid;
        command_.value[0] = real_[kX];
        command_.value[1] = real_[kY];
        command_.value[2] = real_[kZ];
    } else {
        SinkSteps steps{*this, &Translator::emitStep};
        drillSteps(steps);
    }
}

}  // namespace pathxlat
