// Whole programs: line sources feeding one Translator.
#include "line_reader.hpp"
#include "pathxlat/record_file.hpp"
#include "pathxlat/translator.hpp"
#include "translate_to_file.hpp"
#include "unique_fd.hpp"

namespace pathxlat {

namespace detail {

Result translateToFile(ByteSource& source, const std::filesystem::path& target, const Options& options) {
    RecordFileWriter writer;
    if (!writer.create(target)) return Result::kCannotOpen;
    LineReader lines(source);
    Result result = runLines(lines, writer, options);
    if (result == Result::kStopped) result = Result::kWriteError;  // only a failed write stops
    if (!writer.close() && result == Result::kOk) result = Result::kWriteError;
    return result;
}

}  // namespace detail

Result translate(std::istream& source, RecordSink& sink, const Options& options) {
    detail::IstreamSource bytes(source);
    detail::LineReader lines(bytes);
    return detail::runLines(lines, sink, options);
}

Result translate(std::string_view text, RecordSink& sink, const Options& options) {
    detail::LineReader lines(text);
    return detail::runLines(lines, sink, options);
}

Result translateFile(const std::filesystem::path& source, RecordSink& sink, const Options& options) {
    const detail::UniqueFd fd = detail::openForReading(source);
    if (!fd) return Result::kCannotOpen;
    detail::FdSource bytes(fd.get());
    detail::LineReader lines(bytes);
    return detail::runLines(lines, sink, options);
}

std::vector<CBlockRecord> translateText(std::string_view text, const Options& options) {
    VectorSink sink;
    translate(text, sink, options);
    return std::move(sink.records);
}

Result translateFile(const std::filesystem::path& source, const std::filesystem::path& target, const Options& options) {
    try {
        // The source first, so that a missing source leaves an existing target as it was.
        const detail::UniqueFd fd = detail::openForReading(source);
        if (!fd) return Result::kCannotOpen;
        // Creating the target empties it: were it the source, the program would be lost unread.
        if (detail::isOpenFile(target, fd.get())) return Result::kCannotOpen;
        detail::FdSource bytes(fd.get());
        return detail::translateToFile(bytes, target, options);
    } catch (...) {  // out of memory, or a path that cannot be converted
        return Result::kInternalError;
    }
}

}  // namespace pathxlat
