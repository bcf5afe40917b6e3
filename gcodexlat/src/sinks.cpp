/*
 * Two ready-made sinks: one appends each record to a vector and never asks to stop, the other
 * returns its callback's answer.
 */
#include <utility>

#include "pathxlat/translator.hpp"

namespace pathxlat {

RecordSink::~RecordSink() = default;

bool VectorSink::put(const CBlockRecord& record) {
    records.push_back(record);
    return true;
}

CallbackSink::CallbackSink(std::function<bool(const CBlockRecord&)> callback) : callback_(std::move(callback)) {}

bool CallbackSink::put(const CBlockRecord& record) { return callback_(record); }

}  // namespace pathxlat
