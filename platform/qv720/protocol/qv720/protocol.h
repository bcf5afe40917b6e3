#pragma once
// What the motion library and the card's driver and firmware agree on: the device names,
// the device-control requests, their records, the card registers and the reset answer.
// Both sides include this header, so each fact stands in one place.
#include <cstddef>
#include <cstdint>

namespace qv720 {

// Device-control requests: device type 0x22, METHOD_BUFFERED, FILE_ANY_ACCESS.
constexpr uint32_t RequestCode(uint32_t function) { return (0x22u << 16) | (function << 2); }
inline constexpr uint32_t kIoctlPortIo = RequestCode(0x801);              // 0x222004
inline constexpr uint32_t kIoctlSetBgCommandSet = RequestCode(0x802);     // 0x222008
inline constexpr uint32_t kIoctlSetIntSyncEvent = RequestCode(0x803);     // 0x22200C
inline constexpr uint32_t kIoctlGetBgCommandResult = RequestCode(0x804);  // 0x222010
inline constexpr uint32_t kIoctlGetIntr = RequestCode(0x805);             // 0x222014
inline constexpr uint32_t kIoctlCommand = RequestCode(0x807);             // 0x22201C
static_assert(kIoctlCommand == 0x22201C && kIoctlPortIo == 0x222004);

inline constexpr std::size_t kMaxArgWords = 40;
inline constexpr std::size_t kMaxResultWords = 20;

#pragma pack(push, 1)
// The command transaction record of request 0x807, little-endian.
struct CmdTransaction {
    uint32_t reserved0;
    uint16_t code;
    uint16_t reserved1;
    uint16_t argCount;  // n, 0..40
    uint16_t reserved2;
    uint16_t resultCount;  // k, 0..20; 0: sent without an output buffer
    uint8_t reserved3[34];
    uint16_t args[kMaxArgWords];
    uint16_t results[kMaxResultWords];
    uint8_t reserved4[8];
};

// The port I/O record of request 0x801.
struct PortIoRecord {
    uint16_t offset;     // register offset from the card's base
    uint16_t direction;  // 0 read, 1 write
    uint16_t count;      // always 1
    uint16_t reserved0;
    uint16_t value;  // written value, or the value read
    uint16_t reserved1;
};

// Head of a background command set; entries follow, each a BgEntryHead and n records.
struct BgSetHead {
    uint16_t entryCount;
    uint16_t reserved;
};
struct BgEntryHead {
    uint16_t entryWord;
    uint16_t transactionCount;
};
#pragma pack(pop)

static_assert(sizeof(CmdTransaction) == 176);
static_assert(offsetof(CmdTransaction, code) == 4 && offsetof(CmdTransaction, argCount) == 8);
static_assert(offsetof(CmdTransaction, resultCount) == 12);
static_assert(offsetof(CmdTransaction, args) == 48 && offsetof(CmdTransaction, results) == 128);
static_assert(sizeof(PortIoRecord) == 12);
static_assert(sizeof(BgSetHead) == 4 && sizeof(BgEntryHead) == 4);

inline constexpr uint16_t kPortRead = 0;
inline constexpr uint16_t kPortWrite = 1;

// Card registers, offsets from the base address.
inline constexpr uint16_t kRegReset = 3;
inline constexpr uint16_t kRegAddress = 4;
inline constexpr uint16_t kRegData = 5;
inline constexpr uint16_t kRegHostInterrupt = 6;
// Bit 14 of the address register selects data memory.
inline constexpr uint16_t kDataMemoryFlag = 0x4000;

// The reset command and the answer by which the firmware proves that a card is present.
inline constexpr uint16_t kCmdReset = 0x01;
inline constexpr uint32_t kResetAnswer = 0x07200501u;

// The DSP's memories behind registers 4 and 5: program memory of 16384 words of 24 bits and
// data memory of 16384 words of 16 bits. A write of the address register selects a word
// (bits 0-13; bit 14 set selects data memory) and starts a fresh transfer. Through the data
// register a data word is one transfer; a program word is two, its upper 16 bits and then
// its low 8 bits (the rest of that transfer is ignored on a write and reads as 0). The
// address advances after a word's last transfer and wraps within its memory. A 16-bit value
// kept in program memory sits in a word's upper 16 bits, so one transfer reads it; whoever
// reads such values one after another sets the address for every word.
inline constexpr unsigned kDspMemoryWords = 16384;
inline constexpr uint16_t kDspAddressMask = 0x3FFF;

// Data capture. The firmware keeps a flag word and two sample buffers in program memory, each
// value a 16-bit one as above; a buffer's words follow its count word. Flag bits: the card
// fills buffer A (or B) while its bit is set, at most one of them at a time; a full buffer is
// handed to the host with its own bit, and the card then samples nothing until the host
// hands a buffer back by setting a fill bit again.
inline constexpr uint16_t kSpyFlagAddress = 0x28FF;
inline constexpr uint16_t kSpyPresent = 0x01;  // capture data present
struct SpyBuffer {
    uint16_t countAddress;  // its words follow
    uint16_t capacity;      // words
    uint16_t fillBit;       // the card fills this buffer
    uint16_t heldBit;       // the buffer holds words for the host
};
inline constexpr SpyBuffer kSpyBufferA{0x2900, 0x3480 - 0x2900 - 1, 0x02, 0x08};
inline constexpr SpyBuffer kSpyBufferB{0x3480, kDspMemoryWords - 0x3480 - 1, 0x04, 0x10};
inline constexpr uint16_t kCmdSpyItems = 0x95;
inline constexpr uint16_t kCmdSpyOn = 0x96;

// Signals the card samples, one value per capture item and servo period. The mode word of the
// item list names the axis: a high byte of 5 to 8 (kSpyModeAxis1 + kSpyNextAxis * (n - 1))
// axis 1 to 4, any other axis 1; a signal code plus kSpyNextAxis * k (k = 1..3) samples the
// k-th axis after that one, cyclically. The item's word count chooses the form: 2 words, a signed 32-bit value,
// low half first (positions and error in pulses, rates in Fix16 per servo period); 1 word,
// its low half; 3 words, the card float of the value.
inline constexpr uint16_t kSpyActualPosition = 0x10;
inline constexpr uint16_t kSpyActualVelocity = 0x11;
inline constexpr uint16_t kSpyPositionError = 0x12;  // profile position - actual position
inline constexpr uint16_t kSpyProfilePosition = 0x13;
inline constexpr uint16_t kSpyProfileVelocity = 0x14;
inline constexpr uint16_t kSpyProfileAcceleration = 0x15;
inline constexpr uint16_t kSpyModeAxis1 = 0x500;
inline constexpr uint16_t kSpyNextAxis = 0x100;

// Device names (Win32 device paths).
inline constexpr const char* kPciDeviceFormat = "\\\\.\\QV720S%02x";
inline constexpr const char* kIsaDeviceFormat = "\\\\.\\QVISA%02x";
inline constexpr const char* kPortIoDriverName = "PHDIo";
inline constexpr const char* kPortIoPathFormat = "\\\\.\\%s\\isa\\io%x,%x";
inline constexpr const char* kPortIoIrqPathFormat = "\\\\.\\%s\\isa\\io%x,%x\\irq%d";
inline constexpr unsigned kPortIoRangeLength = 12;

}  // namespace qv720
