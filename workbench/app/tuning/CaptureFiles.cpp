/*
 * Turns captured samples and test values into text files. WriteDumpFile and WriteValueFile each
 * hand WriteFile a function that appends one line per call and tells whether more is left;
 * WriteFile gathers the lines into chunks and sends them through a QSaveFile, so the file under
 * the final name changes only at the commit. The header and the sample lines walk the same fixed
 * signal order, which keeps titles and columns together.
 */
#include "CaptureFiles.h"

#include "CaptureList.h"

#include "w32/number_text.h"

#include <QSaveFile>

#include <charconv>
#include <functional>

namespace {

// The blank before the line break belongs to the dump's lines; the value files end theirs with the
// bare break.
constexpr char kLineEnd[] = " \r\n";
constexpr char kFieldLead[] = "     ";
// Written a piece at a time, so that a dump of minutes of samples needs no copy of them all.
constexpr qsizetype kChunkBytes = 1 << 20;

// By Signal.
constexpr const char* kTitles[kSignalCount] = {"     Actual Pos",  "     Actual Vel",  "     Actual Error",
                                               "     Profile Pos", "     Profile Vel", "     Profile Acc"};

// std::to_chars ignores the locale, so the decimal sign is a point everywhere. A rate with raw
// value 98304 is 1.5 and comes out as 1.5000; a position is written as its whole number.
void AppendNumber(QByteArray& out, Signal s, const CaptureList& list, int64_t sample) {
    char text[64];
    const auto [end, error] =
        IsRate(s) ? std::to_chars(text, text + sizeof text, list.Value(sample, s), std::chars_format::fixed, 4)
                  : std::to_chars(text, text + sizeof text, list.Raw(sample, s));
    out.append(text, qsizetype(error == std::errc{} ? end - text : 0));
}

// Writes what `fill` appends, chunk by chunk; fill returns false when nothing is left.
bool WriteFile(const QString& path, const std::function<bool(QByteArray&)>& fill, QString& reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    QByteArray chunk;
    for (bool more = true; more;) {
        chunk.clear();
        // The last call may append a line and return false at once, so the chunk is written after
        // the loop in either case. A chunk can pass kChunkBytes by no more than its last line.
        while ((more = fill(chunk)) && chunk.size() < kChunkBytes) {}
        if (file.write(chunk) != chunk.size()) {
            reason = file.errorString();
            file.cancelWriting();
            return false;
        }
    }
    // Until this succeeds an earlier file of that name is untouched.
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

QByteArray DumpHeader(uint16_t spyMask) {
    QByteArray header;
    for (Signal s : kSampleOrder)
        if (HasSignal(spyMask, s)) header += kTitles[int(s)];
    return header + kLineEnd;
}

void AppendDumpLine(QByteArray& out, const CaptureList& list, int64_t sample) {
    for (Signal s : kSampleOrder) {
        if (!list.Has(s)) continue;
        out += kFieldLead;
        AppendNumber(out, s, list, sample);
    }
    out += kLineEnd;
}

// With two samples the calls give the header, sample 0 and sample 1, and the third returns false.
// A capture without samples gives the header alone.
bool WriteDumpFile(const QString& path, const CaptureList& list, QString& reason) {
    bool headerWritten = false;
    int64_t next = 0;
    return WriteFile(
        path,
        [&](QByteArray& out) {
            if (!headerWritten) {
                out += DumpHeader(list.SpyMask());
                headerWritten = true;
            } else if (next < list.SampleCount()) {
                AppendDumpLine(out, list, next++);
            }
            return next < list.SampleCount();
        },
        reason);
}

// An empty vector still makes a file, with nothing in it.
bool WriteValueFile(const QString& path, const std::vector<double>& values, QString& reason) {
    size_t next = 0;
    return WriteFile(
        path,
        [&](QByteArray& out) {
            if (next < values.size()) out += QByteArray::fromStdString(w32::FormatGeneral(values[next++])) + "\r\n";
            return next < values.size();
        },
        reason);
}
