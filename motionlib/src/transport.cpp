/*
 * Sends commands to the current card through one transaction record held by Process() and reads
 * the answers back from it. Setters encode the value, check its range and go through SendWithEcho,
 * which repeats the command until the card's echo matches. Reads go through ReadDecoded, which
 * asks once and decodes only after success. IN_Command clears and refills the record on each real
 * send, so a caller must take its words from ResultWords() before the next command.
 */
#include "transport.h"

#include "encodings.h"
#include "qv720/axis_commands.h"
#include "shared_state.h"
#include "w32/files.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

w32::HANDLE CurrentHandle() {
    int16_t card = Shared().currentCard;
    if (card < 0 || card >= kCardCount) return nullptr;
    return Process().handles[card];
}

// The echo check shared by both senders.
CmdResult SendWithEcho(uint16_t code, const uint16_t* args, uint16_t argCount, int attempts) {
    if (DryRun()) return ResultOk;  // nothing is sent, so nothing echoes
    // The echo is the 16-bit sum of the code and the argument words. Code 0x41 with -5 sends
    // 0xFFFB and 0xFFFF, and the sum wraps to 0x003B.
    uint16_t expected = code;
    for (uint16_t i = 0; i < argCount; ++i) expected = static_cast<uint16_t>(expected + args[i]);
    // A zero answer means rejection, so a sum that wraps to zero is expected as 1 instead.
    if (expected == 0) expected = 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (IN_Command(code, args, argCount, 1) != 0) continue;
        uint16_t answer = Process().transaction.results[0];
        // A rejection is final, while a failed request or a wrong echo uses up one attempt and is
        // tried again.
        if (answer == 0) return ResultCardRejected;
        if (answer == expected) return ResultOk;
    }
    return ResultCommError;
}

}  // namespace

bool Request(uint32_t ioctl, void* in, uint32_t inLength, void* out, uint32_t outLength) {
    w32::DWORD returned = 0;
    return w32::DeviceIoControl(CurrentHandle(), ioctl, in, inLength, out, outLength, &returned, nullptr);
}

int16_t IN_Command(uint16_t code, const uint16_t* args, uint16_t argCount, uint16_t resultCount) {
    if (DryRun()) return 0;
    auto& record = Process().transaction;
    argCount = std::min<uint16_t>(argCount, qv720::kMaxArgWords);
    resultCount = std::min<uint16_t>(resultCount, qv720::kMaxResultWords);
    record.code = code;
    record.argCount = argCount;
    record.resultCount = resultCount;
    if (argCount) std::memcpy(record.args, args, argCount * sizeof(uint16_t));
    // Without this, the echo of an earlier command could pass for the answer to this one.
    std::memset(record.results, 0, sizeof record.results);
    bool ok = Request(qv720::kIoctlCommand, &record, sizeof record, resultCount ? &record : nullptr,
                      resultCount ? sizeof record : 0);
    return ok ? 0 : -1;
}

CmdResult IN_SendLong(uint16_t code, int64_t value) {
    if (code == qv720::kCmdJerk && value < 0) return ResultParamError;
    // Checked while still 64 bits wide, because the cast below would wrap a larger value into
    // range. 16384.0 in 16.16 form is 0x40000000, one past the limit.
    if (value > kMaxSentMagnitude || value < -kMaxSentMagnitude) return ResultParamError;
    uint16_t words[2];
    IN_PutLong(words, 0, static_cast<int32_t>(value));
    return SendWithEcho(code, words, 2, 3);
}

CmdResult IN_SendWords(uint16_t argCount, uint16_t code, const uint16_t* args) {
    return SendWithEcho(code, args, argCount, 4);
}

CmdResult IN_Read(uint16_t code, uint16_t resultCount, const uint16_t* args, uint16_t argCount) {
    return IN_Command(code, args, argCount, resultCount) == 0 ? ResultOk : ResultCommError;
}

const uint16_t* ResultWords() { return Process().transaction.results; }

CmdResult SendFix16(uint16_t code, double value) {
    auto fixed = ToFix16(value);
    return fixed ? IN_SendLong(code, *fixed) : ResultParamError;
}

CmdResult SendFrac32(uint16_t code, double value) {
    auto fraction = ToFrac32(value);
    return fraction ? IN_SendLong(code, *fraction) : ResultParamError;
}

namespace {

template <class Decode>
CmdResult ReadDecoded(uint16_t code, uint16_t resultCount, Decode decode) {
    if (IN_Read(code, resultCount) != ResultOk) return ResultCommError;
    decode(ResultWords());
    return ResultOk;
}

}  // namespace

CmdResult IN_GetFixed(uint16_t code, double* value) {
    return ReadDecoded(code, 2, [&](const uint16_t* w) { *value = Fix16Of(w); });
}

CmdResult IN_GetCardFloat(uint16_t code, double* value) {
    return ReadDecoded(code, 3, [&](const uint16_t* w) { *value = CardFloatOf(w); });
}

CmdResult IN_Get4CardFloat(uint16_t code, double* values) {
    return ReadDecoded(code, 12, [&](const uint16_t* w) {
        // A card float takes three words, so the four values start at words 0, 3, 6 and 9.
        for (int i = 0; i < 4; ++i) values[i] = CardFloatOf(w + 3 * i);
    });
}

CmdResult IN_Get4Long(uint16_t code, int32_t* values) {
    return ReadDecoded(code, 8, [&](const uint16_t* w) {
        for (int i = 0; i < 4; ++i) values[i] = LongOf(w + 2 * i);
    });
}

CmdResult GetWord(uint16_t code, uint16_t* value) {
    return ReadDecoded(code, 2, [&](const uint16_t* w) { *value = w[0]; });
}

CmdResult GetLong(uint16_t code, int32_t* value) {
    return ReadDecoded(code, 2, [&](const uint16_t* w) { *value = LongOf(w); });
}

}  // namespace qv
