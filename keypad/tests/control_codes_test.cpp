// Control codes: buffer checks, the vendor request each sends, time-outs and byte counts.
#include "kern/io_manager.h"
#include "keypad/kpbrd_ioctl.h"
#include "keypad_machine.h"
#include "plat/clock.h"
#include "w32/files.h"

#include <gmock/gmock.h>

#include <cstring>
#include <optional>

namespace keypad_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using usb::SetupPacket;
using usb::WireEvent;

// Sends control codes to the simulated keypad board and checks the request on the wire, the
// time-out, the byte count and the error. One table, kCodes, feeds three parameterized suites:
// each row is sent with correct lengths, the rows that check lengths also with wrong ones, and the
// rows that carry a setup packet also to a silent and a stalled board. The fixture plugs in a
// board, opens it and empties the logs, so a test sees just its own traffic. Behaviour that does
// not fit a table row has its own tests at the end.
struct CodeCase {
    const char* name;
    uint32_t code;
    std::vector<uint8_t> in;
    uint32_t outLength;
    std::optional<SetupPacket> setup;  // none: the code sends nothing
    uint32_t timeoutMs;
    uint32_t count;
    bool checksLengths;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

// Lowest byte first: (16 << 16) | 2 is 0x00100002 and becomes 02 00 10 00.
std::vector<uint8_t> Word32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// For ProgCode and VerifyCode the upper half of the input word goes out as the packet's value and
// the lower half as its index, so (8 << 16) | 0x100 gives 8 and 0x100. ModifyReadPoint sends its
// one word, 0x1234, in both. A zero time-out belongs to the rows without a packet, which never
// reach the silent-board test. Row names become parts of test names, so they must be unique and
// use letters, digits or underscores.
const CodeCase kCodes[] = {
    {"DrvVersion", KPBRD_IOCTL_DRV_VERSION, {}, 2, std::nullopt, 0, 2, true},
    {"DevVersion", KPBRD_IOCTL_DEV_VERSION, {1, 2, 3}, 5, std::nullopt, 0, 0, false},
    {"SysInit", KPBRD_IOCTL_SYS_INIT, {}, 0, std::nullopt, 0, 0, false},
    {"ProgSelf", KPBRD_IOCTL_PROG_SELF, {9}, 0, std::nullopt, 0, 0, false},
    {"ProgCode", KPBRD_IOCTL_PROG_CODE, Word32((16u << 16) | 2), 0, SetupPacket{0x40, 0, 16, 2, 0}, 15000, 0, true},
    {"VerifyCode", KPBRD_IOCTL_VERIFY_CODE, Word32((8u << 16) | 0x100), 0, SetupPacket{0xC0, 1, 8, 0x100, 0}, 15000, 0,
     true},
    {"LedOn", KPBRD_IOCTL_LED_ON, {}, 0, SetupPacket{0x40, 6, 0, 0, 0}, 5000, 0, true},
    {"LedOff", KPBRD_IOCTL_LED_OFF, {}, 0, SetupPacket{0x40, 7, 0, 0, 0}, 5000, 0, true},
    {"LedFlash", KPBRD_IOCTL_LED_FLASH, {}, 0, SetupPacket{0x40, 8, 0, 0, 0}, 5000, 0, true},
    {"GetFlashPhase", KPBRD_IOCTL_GET_FLASH_PHASE, {}, 1, SetupPacket{0xC0, 3, 0, 0, 1}, 15000, 1, true},
    {"GetCodeData", KPBRD_IOCTL_GET_CODEDATA, {}, 12, SetupPacket{0xC0, 4, 0, 0, 12}, 15000, 12, true},
    {"GetBufferSize", KPBRD_IOCTL_GET_BUFFER_SIZE, {}, 1, SetupPacket{0xC0, 9, 0, 0, 1}, 15000, 1, true},
    {"ModifyReadPoint",
     KPBRD_IOCTL_MODIFY_READ_POINT,
     {0x34, 0x12},
     0,
     SetupPacket{0x40, 10, 0x1234, 0x1234, 0},
     5000,
     0,
     true},
};

class ControlCodes : public KeypadMachine, public ::testing::WithParamInterface<CodeCase> {
protected:
    void SetUp() override {
        KeypadMachine::SetUp();
        plugged_ = Plug();
        handle_ = Open();
        ASSERT_NE(w32::INVALID_HANDLE_VALUE, handle_);
        // Starting and opening the board may leave requests and sleeps behind; they are dropped
        // here because the tests compare whole logs.
        plugged_.board->TakeLog();
        plat::ManualClock::TakeSleeps();
    }

    // Empty buffers are passed as null pointers. The count is preset to 0xFFFF, so a test
    // expecting zero passes only if the call really wrote it. The output is copied back in full,
    // whatever the count says, and even when the call failed.
    w32::BOOL Call(uint32_t code, std::vector<uint8_t> in, uint32_t outLength, w32::DWORD* count,
                   std::vector<uint8_t>* out = nullptr) {
        std::vector<uint8_t> buffer(outLength);
        *count = 0xFFFF;
        w32::BOOL ok = w32::DeviceIoControl(handle_, code, in.empty() ? nullptr : in.data(), w32::DWORD(in.size()),
                                            outLength ? buffer.data() : nullptr, outLength, count, nullptr);
        if (out) *out = buffer;
        return ok;
    }

    Plugged plugged_;
    w32::HANDLE handle_ = nullptr;
};

TEST_P(ControlCodes, SendsItsRequestAndReturnsItsCount) {
    const CodeCase& c = GetParam();
    w32::DWORD count = 0;
    std::vector<uint8_t> out;
    EXPECT_TRUE(Call(c.code, c.in, c.outLength, &count, &out));
    EXPECT_EQ(c.count, count);
    if (c.setup) {
        // Exactly one event is allowed, so an extra or repeated request fails the test too.
        EXPECT_THAT(plugged_.board->TakeLog(), ElementsAre(WireEvent{WireEvent::Setup, *c.setup, 0, {}}));
    } else {
        EXPECT_THAT(plugged_.board->TakeLog(), IsEmpty());
    }
    if (c.code == KPBRD_IOCTL_DRV_VERSION) {
        // Low byte first, these two bytes make version word 0x1000.
        EXPECT_THAT(out, ElementsAre(0x00, 0x10));
    }
}

// The codes that check their buffers, and those that talk to the board.
std::vector<CodeCase> Select(bool (*keep)(const CodeCase&)) {
    std::vector<CodeCase> kept;
    for (const auto& c : kCodes)
        if (keep(c)) kept.push_back(c);
    return kept;
}

// An instantiation applies to a whole fixture class, so each subset of the table needs a class of
// its own.
class CheckedCodes : public ControlCodes {};
class BoardCodes : public ControlCodes {};

TEST_P(CheckedCodes, WrongLengthsFailAndSendNothing) {
    const CodeCase& c = GetParam();
    struct Variant {
        std::vector<uint8_t> in;
        uint32_t out;
    };
    // Each variant is wrong by one byte in one direction. ProgCode, with 4 bytes in and 0 out,
    // gives 4/1, 5/0 and 3/0; GetFlashPhase, with 0 in and 1 out, gives 0/2, 1/1 and 0/0.
    std::vector<Variant> variants = {{c.in, c.outLength + 1}};
    variants.push_back({c.in, c.outLength});
    variants.back().in.push_back(0);
    if (!c.in.empty()) variants.push_back({{c.in.begin(), c.in.end() - 1}, c.outLength});
    // The length is unsigned, so taking one from zero would wrap to 4294967295; codes without
    // output skip this variant.
    if (c.outLength) variants.push_back({c.in, c.outLength - 1});
    for (const auto& v : variants) {
        w32::DWORD count = 0;
        EXPECT_FALSE(Call(c.code, v.in, v.out, &count));
        EXPECT_EQ(w32::ERROR_INVALID_PARAMETER, w32::GetLastError());
        EXPECT_EQ(0u, count);
    }
    // One look after the loop covers all the variants, since nothing empties the log in between.
    EXPECT_THAT(plugged_.board->TakeLog(), IsEmpty());
}

TEST_P(BoardCodes, SilentBoardTimesOutOnTheManualClock) {
    const CodeCase& c = GetParam();
    usb::KeypadFaults silent;
    silent.silent = true;
    plugged_.board->SetFaults(silent);
    w32::DWORD count = 0;
    // STATUS_TIMEOUT is a success code: the caller sees success with no data.
    EXPECT_TRUE(Call(c.code, c.in, c.outLength, &count));
    EXPECT_EQ(0u, count);
    // The wait is a single sleep of the row's full time-out, recorded by the manual clock.
    EXPECT_THAT(plat::ManualClock::TakeSleeps(), ElementsAre(c.timeoutMs));
}

TEST_P(BoardCodes, StalledRequestFailsWithTheStackStatus) {
    const CodeCase& c = GetParam();
    usb::KeypadFaults stall;
    stall.stall = true;
    plugged_.board->SetFaults(stall);
    w32::DWORD count = 0;
    EXPECT_FALSE(Call(c.code, c.in, c.outLength, &count));
    // Unlike a time-out, a stall is a real failure to the caller, and this error code tells it
    // from a wrong buffer length.
    EXPECT_EQ(w32::ERROR_GEN_FAILURE, w32::GetLastError());
}

std::string CaseName(const ::testing::TestParamInfo<CodeCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, ControlCodes, ::testing::ValuesIn(kCodes), CaseName);
INSTANTIATE_TEST_SUITE_P(Table, CheckedCodes,
                         ::testing::ValuesIn(Select([](const CodeCase& c) { return c.checksLengths; })), CaseName);
INSTANTIATE_TEST_SUITE_P(Table, BoardCodes,
                         ::testing::ValuesIn(Select([](const CodeCase& c) { return c.setup.has_value(); })), CaseName);

// Reuses the board and handle of the parameterized fixture, but through TEST_F, so GetParam must
// not be called in these tests.
class ControlCodeEdges : public ControlCodes {};

TEST_F(ControlCodeEdges, UnknownCodesFailAndSendNothing) {
    // 0x222001 differs from the driver-version code 0x222000 only in the transfer-method bits, so
    // the driver has to match the whole code.
    for (uint32_t code : {0x222024u, 0x22203Cu, 0x220000u, 0x222001u}) {
        w32::DWORD count = 0;
        EXPECT_FALSE(Call(code, {}, 0, &count)) << std::hex << code;
        EXPECT_EQ(w32::ERROR_INVALID_PARAMETER, w32::GetLastError());
    }
    EXPECT_THAT(plugged_.board->TakeLog(), IsEmpty());
}

TEST_F(ControlCodeEdges, CodeRequestsTraceLengthAndAddress) {
    TraceLines();
    w32::DWORD count = 0;
    // The word's upper half, 16, is traced as length 0x0010 and its lower half, 3, as address
    // 0x0003.
    EXPECT_TRUE(Call(KPBRD_IOCTL_PROG_CODE, Word32((16u << 16) | 3), 0, &count));
    EXPECT_THAT(TraceLines(),
                ElementsAre("Entering TK51Device::Device Control, IRP_MJ_DEVICE_CONTROL code 0x00222010 in 0x00000004 "
                            "out 0x00000000",
                            "Entering TK51Device::KPBRD_IOCTL_PROG_CODE_Handler, IRP_MJ_DEVICE_CONTROL code 0x00222010 "
                            "in 0x00000004 out 0x00000000",
                            "Read length: 0x0010 address: 0x0003"));
}

TEST_F(ControlCodeEdges, KeyAndCommandReachTheBoard) {
    plugged_.board->PressKey(0x2A);
    w32::DWORD count = 0;
    std::vector<uint8_t> out;
    EXPECT_TRUE(Call(KPBRD_IOCTL_GET_BUFFER_SIZE, {}, 1, &count, &out));
    // The answer to this code is the pressed key itself, not a size.
    EXPECT_THAT(out, ElementsAre(0x2A));
    EXPECT_TRUE(Call(KPBRD_IOCTL_MODIFY_READ_POINT, {0x07, 0x00}, 0, &count));
    EXPECT_EQ(7, plugged_.board->CommandWord());
}

std::u16string SlotText(const std::vector<uint8_t>& answer, int slot) {
    std::u16string text;
    // Stops at a zero character or where no complete pair of bytes is left, so a slot without a
    // terminator cannot run past the answer.
    for (uint32_t at = kpbrd::kBoardInfoSlotOffsets[slot]; at + 1 < answer.size(); at += 2) {
        char16_t c = char16_t(answer[at] | (answer[at + 1] << 8));
        if (!c) break;
        text += c;
    }
    return text;
}

TEST_F(ControlCodeEdges, BoardInformationFetchesStringsOneTwoThreeAndSix) {
    plugged_.board->SetString(6, u"firmware \u4E2D");
    w32::DWORD count = 0;
    std::vector<uint8_t> answer;
    ASSERT_TRUE(Call(KPBRD_IOCTL_GET_BOARD_INFO, {}, 2560, &count, &answer));
    EXPECT_EQ(2560u, count);
    auto log = plugged_.board->TakeLog();
    // Four strings take two requests each, so string 1 starts at entry 0 and string 6 at entry 6.
    // Both of these first requests ask for only 2 bytes.
    ASSERT_EQ(8u, log.size());
    EXPECT_EQ((SetupPacket{0x80, 6, 0x0301, 0x0409, 2}), log[0].setup);
    EXPECT_EQ((SetupPacket{0x80, 6, 0x0306, 0x0409, 2}), log[6].setup);
    EXPECT_EQ(u"TK51 USB Keypad", SlotText(answer, 1));
    EXPECT_EQ(u"firmware \u4E2D", SlotText(answer, 3));
}

TEST_F(ControlCodeEdges, BoardInformationReportsOnlyTheLastString) {
    std::vector<uint8_t> answer;
    w32::DWORD count = 0;
    usb::KeypadFaults noFirst;
    // With string 1 missing the call still succeeds and the later slots are filled; with string 6,
    // the last one fetched, missing, the whole call fails.
    noFirst.missingStrings = {1};
    plugged_.board->SetFaults(noFirst);
    ASSERT_TRUE(Call(KPBRD_IOCTL_GET_BOARD_INFO, {}, 2560, &count, &answer));
    // What the driver did not write reaches the caller as zeros, never as stale pool bytes.
    EXPECT_EQ(std::vector<uint8_t>(1030, 0), std::vector<uint8_t>(answer.begin(), answer.begin() + 1030));
    EXPECT_EQ(u"TK51 USB Keypad", SlotText(answer, 1));

    usb::KeypadFaults noSixth;
    noSixth.missingStrings = {6};
    plugged_.board->SetFaults(noSixth);
    EXPECT_FALSE(Call(KPBRD_IOCTL_GET_BOARD_INFO, {}, 2560, &count));
    EXPECT_EQ(w32::ERROR_GEN_FAILURE, w32::GetLastError());
}

}  // namespace
}  // namespace keypad_test
