#pragma once
// Word lists of the coordinate commands. A list is refused as a whole when one of its values
// is not finite or does not fit its encoding, so that no infinity or NaN reaches the
// card-float encoding and no out-of-range double is converted to an integer.
#include "encodings.h"
#include "export_guard.h"
#include "qv720/protocol.h"
#include "shared_state.h"
#include "transport.h"

#include <cmath>
#include <cstdint>

namespace qv {

class WordList {
public:
    // In a dry run nothing is sent, so the values are checked but no words are made.
    WordList() : make_(!DryRun()) {}
    // A list whose first word counts the words that follow it.
    static WordList Counted() {
        WordList list;
        list.counted_ = true;
        list.count_ = 1;
        return list;
    }

    WordList& Word(uint16_t v) {
        if (Room(1)) {
            if (make_) words_[count_] = v;
            count_ += 1;
        }
        return *this;
    }
    WordList& Long(int32_t v) {
        if (Room(2)) {
            if (make_) IN_PutLong(words_, count_, v);
            count_ += 2;
        }
        return *this;
    }
    WordList& Float(double v) {
        usable_ = usable_ && std::isfinite(v);
        if (Room(3)) {
            if (make_) IN_PutCardFloat(words_, count_, v);
            count_ += 3;
        }
        return *this;
    }
    WordList& Floats(const double* v, int n) {
        for (int i = 0; i < n; ++i) Float(v[i]);
        return *this;
    }
    // The inverse beside a value: the largest card float for a value below 1e-12.
    WordList& Inverse(double v) {
        usable_ = usable_ && std::isfinite(v);
        if (Room(3)) {
            if (make_) PutInverse(words_, count_, v);
            count_ += 3;
        }
        return *this;
    }
    // Fix16 of a word list: the value times 65536 truncated toward zero; the list's own checks
    // bound the value, this one only keeps the conversion defined.
    WordList& Fix16(double v) {
        double scaled = v * 65536.0;
        usable_ = usable_ && std::fabs(scaled) < 2147483648.0;
        return Long(usable_ ? static_cast<int32_t>(scaled) : 0);
    }

    // 7 when a value could not be encoded; else the word-list sender's result.
    CmdResult Send(uint16_t code) {
        if (!usable_) return ResultParamError;
        if (!make_) return ResultOk;  // a dry run, as the flag stood when the list began
        if (counted_) words_[0] = static_cast<uint16_t>(count_ - 1);
        return Guarded([&] { return IN_SendWords(count_, code, words_); });
    }

private:
    bool Room(uint16_t n) {
        usable_ = usable_ && count_ + n <= qv720::kMaxArgWords;
        return usable_;
    }

    bool make_;
    uint16_t words_[qv720::kMaxArgWords];  // every word sent is written first
    uint16_t count_ = 0;
    bool counted_ = false;
    bool usable_ = true;
};

}  // namespace qv
