#pragma once
// The command transaction and the senders built on it.
#include "qvdll/types.h"

#include <cstdint>

namespace qv {

// One device-control request to the current card's handle; false when it failed.
bool Request(uint32_t ioctl, void* in, uint32_t inLength, void* out, uint32_t outLength);

// One request 0x807 to the current card: 0 when the driver request succeeded, -1 when not.
// In dry-run mode nothing is sent and the result words are left as they are.
int16_t IN_Command(uint16_t code, const uint16_t* args, uint16_t argCount, uint16_t resultCount);

// One 32-bit value as two words with the echo check, at most 3 attempts: 0, 1, -1 or 7.
// The value is checked as the card will take it (magnitude at most 0x3FFFFFFF; jerk not
// negative) before anything is sent.
CmdResult IN_SendLong(uint16_t code, int64_t value);

// n words with the echo check, at most 4 attempts: 0, 1 or -1.
CmdResult IN_SendWords(uint16_t argCount, uint16_t code, const uint16_t* args);

// A read: one attempt, no echo. On success the result words are at ResultWords().
CmdResult IN_Read(uint16_t code, uint16_t resultCount, const uint16_t* args = nullptr, uint16_t argCount = 0);
const uint16_t* ResultWords();

// Single-value setters of the common encodings: 0, 1, -1 or 7.
CmdResult SendFix16(uint16_t code, double value);
CmdResult SendFrac32(uint16_t code, double value);

// Reads decoded into the caller's variable, written only on success.
CmdResult IN_GetFixed(uint16_t code, double* value);
CmdResult IN_GetCardFloat(uint16_t code, double* value);
CmdResult IN_Get4CardFloat(uint16_t code, double* values);
CmdResult IN_Get4Long(uint16_t code, int32_t* values);
CmdResult GetWord(uint16_t code, uint16_t* value);
CmdResult GetLong(uint16_t code, int32_t* value);

}  // namespace qv
