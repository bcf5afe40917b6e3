// The library end to end: padlink, the platform's user-mode calls, the kernel stand-in,
// paddrv and the simulated board.
#include "kern/device_interface.h"
#include "keypad/kpbrd_ioctl.h"
#include "padlink_fixture.h"
#include "padctl_commands.h"
#include "padlink.h"
#include "plat/clock.h"
#include "usb/bus.h"
#include "w32/dbt.h"
#include "w32/files.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <thread>

namespace keypad_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Notice {
    uint32_t user;
    uint32_t event;
    int countAtCall;
    bool operator==(const Notice&) const = default;
};

std::vector<Notice> g_notices;
// Runs inside the callback when set, so a test can call back into the library while a notice is
// being delivered.
std::function<void()> g_duringCallback;

// Asks for the board count from within the callback, so a recorded notice also shows what the list
// held at that moment. The count is taken before the hook runs, so a hook that uninitialises the
// library does not alter it.
int32_t RecordNotice(uint32_t user, uint32_t event, uint32_t) {
    g_notices.push_back({user, event, TK51r_GetBoardCount()});
    if (g_duringCallback) g_duringCallback();
    return 1;
}

class Padlink : public PadlinkMachine {
protected:
    void SetUp() override {
        PadlinkMachine::SetUp();
        g_notices.clear();
        g_duringCallback = nullptr;
    }
    void TearDown() override {
        // The base teardown still pumps messages, and a test's hook must not run during that.
        g_duringCallback = nullptr;
        PadlinkMachine::TearDown();
    }
    // A board and the library initialised with the recorder, the board's log emptied.
    Plugged Ready(usb::KeypadFaults faults = {}) {
        Plugged plugged = Plug(std::move(faults));
        EXPECT_TRUE(TK51r_Init(0, &RecordNotice, 77));
        EXPECT_TRUE(TK51r_Open(&board_));
        // Log and sleeps are emptied after the set-up calls, so that a test sees only what its own
        // operations cause.
        plugged.board->TakeLog();
        plat::ManualClock::TakeSleeps();
        return plugged;
    }
    void* board_ = nullptr;
};

TEST_F(Padlink, BeforeInitOnlyOpenAndCloseWork) {
    Plugged plugged = Plug();
    void* handle = nullptr;
    ASSERT_TRUE(TK51r_Open(&handle));
    // Opening works without Init; whatever it sent is dropped here, so the empty log checked at
    // the end speaks for the refused operations alone.
    plugged.board->TakeLog();
    uint8_t byte = 0;
    BOARDINFO info;
    const std::function<int32_t()> operations[] = {
        [&] { return TK51r_GetBoardCount(); },
        [&] { return TK51r_GetBoardInfo(0, &info); },
        [&] { return TK51r_LED(handle, TK51R_LED_ON); },
        [&] { return TK51r_WriteLCD(handle, 1, reinterpret_cast<const uint8_t*>("AB"), 2); },
        [&] { return TK51r_ReadCode(handle, 4u << 16, &byte); },
        [&] { return TK51r_GetKey(handle, &byte); },
        [&] { return TK51r_SetCommand(handle, 1); },
    };
    for (const auto& operation : operations) {
        // Reset before each call, so that an error left by the previous operation cannot pass for
        // this one's.
        w32::SetLastError(0);
        EXPECT_EQ(0, operation());
        EXPECT_EQ(w32::ERROR_INVALID_FUNCTION, w32::GetLastError());
    }
    EXPECT_THAT(plugged.board->TakeLog(), IsEmpty());
    EXPECT_TRUE(TK51r_Close(handle));
}

TEST_F(Padlink, WithoutABoard) {
    EXPECT_TRUE(TK51r_Init(0, &RecordNotice, 0));
    EXPECT_EQ(0, TK51r_GetBoardCount());
    void* handle = nullptr;
    EXPECT_FALSE(TK51r_Open(&handle));
    EXPECT_EQ(w32::INVALID_HANDLE_VALUE, handle);
    EXPECT_EQ(w32::ERROR_NO_MORE_ITEMS, w32::GetLastError());
    // 1234 is a marker: a call on the invalid handle fails but leaves the last error as it found
    // it.
    w32::SetLastError(1234);
    EXPECT_FALSE(TK51r_LED(handle, TK51R_LED_ON));
    EXPECT_EQ(1234u, w32::GetLastError());
}

TEST_F(Padlink, NullPointersAreRefusedAndSendNothing) {
    Plugged plugged = Ready();
    uint8_t byte = 0;
    const std::function<int32_t()> operations[] = {
        [&] { return TK51r_Open(nullptr); },
        [&] { return TK51r_GetBoardInfo(0, nullptr); },
        [&] { return TK51r_WriteLCD(board_, 1, nullptr, 3); },
        [&] { return TK51r_ReadCode(board_, 4u << 16, nullptr); },
        [&] { return TK51r_GetKey(board_, nullptr); },
        [&] { return TK51r_LED(board_, 3); },
        [&] { return TK51r_LED(board_, -1); },
        [&] { return TK51r_WriteLCD(board_, 0, &byte, 1); },
        [&] { return TK51r_WriteLCD(board_, 5, &byte, 1); },
    };
    for (const auto& operation : operations) {
        w32::SetLastError(0);
        EXPECT_FALSE(operation());
        EXPECT_EQ(w32::ERROR_INVALID_PARAMETER, w32::GetLastError());
    }
    EXPECT_THAT(plugged.board->TakeLog(), IsEmpty());
}

TEST_F(Padlink, BoardOperationsReachTheBoard) {
    Plugged plugged = Ready();
    EXPECT_TRUE(TK51r_LED(board_, TK51R_LED_FLASH));
    EXPECT_EQ(usb::LedState::Flashing, plugged.board->Leds());
    EXPECT_TRUE(TK51r_LED(board_, TK51R_LED_OFF));
    EXPECT_EQ(usb::LedState::Off, plugged.board->Leds());

    EXPECT_TRUE(TK51r_WriteLCD(board_, 2, reinterpret_cast<const uint8_t*>("AB"), 2));
    // Two characters are written and the other 14 places of the line become blanks, so no earlier
    // text shows through.
    EXPECT_EQ("AB              ", plugged.board->LcdLine(2));
    // Of the 20 bytes offered the line takes 16; XYZW is dropped and the call still succeeds.
    EXPECT_TRUE(TK51r_WriteLCD(board_, 4, reinterpret_cast<const uint8_t*>("0123456789abcdefXYZW"), 20));
    EXPECT_EQ("0123456789abcdef", plugged.board->LcdLine(4));
    // A null pointer is accepted when the length is 0 and blanks the line, whereas null with
    // length 3 is an invalid parameter.
    EXPECT_TRUE(TK51r_WriteLCD(board_, 4, nullptr, 0));
    EXPECT_EQ(std::string(16, ' '), plugged.board->LcdLine(4));

    plugged.board->PressKey(0x31);
    uint8_t key = 0;
    EXPECT_TRUE(TK51r_GetKey(board_, &key));
    EXPECT_EQ(0x31, key);
    EXPECT_TRUE(TK51r_SetCommand(board_, 0x0102));
    EXPECT_EQ(0x0102, plugged.board->CommandWord());

    const uint8_t code[] = {0xDE, 0xAD, 0xBE, 0xEF};
    plugged.board->WriteCodeMemory(0x40, code);
    uint8_t read[4] = {};
    // The request carries the byte count in its upper 16 bits and the address in the lower 16: (4
    // << 16) | 0x40 reads four bytes from 0x40.
    EXPECT_TRUE(TK51r_ReadCode(board_, (4u << 16) | 0x40, read));
    EXPECT_THAT(read, ElementsAre(0xDE, 0xAD, 0xBE, 0xEF));
}

// A read of a long code takes its first four bytes; what is left of that answer never reaches
// a later read, and the board keeps no more than one answer however many reads come.
TEST_F(Padlink, ReadCodeReturnsOnlyTheCurrentAnswer) {
    Plugged plugged = Ready();
    const uint8_t code[] = {0xDE, 0xAD, 0xBE, 0xEF};
    plugged.board->WriteCodeMemory(0x40, code);
    uint8_t read[4] = {};
    // Each request asks for 65535 bytes from address 0, of which the caller receives four. If the
    // remainders piled up, a hundred rounds would leave over six million bytes queued.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(TK51r_ReadCode(board_, 0xFFFFu << 16, read));
    EXPECT_LE(plugged.board->QueuedInBytes(), 0xFFFFu);
    EXPECT_TRUE(TK51r_ReadCode(board_, (4u << 16) | 0x40, read));
    EXPECT_THAT(read, ElementsAre(0xDE, 0xAD, 0xBE, 0xEF));
    // An answer of exactly four bytes is taken whole, so nothing stays queued after it.
    EXPECT_EQ(plugged.board->QueuedInBytes(), 0u);
}

TEST_F(Padlink, ReadCodeOnASilentBoardMakesFourReadsOfFiveSeconds) {
    // The sleeps recorded by the manual clock add up to 35 seconds: 15 for the set-up request and
    // 4 times 5 for the reads.
    usb::KeypadFaults silent;
    silent.silent = true;
    Ready(silent);
    uint8_t read[4] = {};
    EXPECT_FALSE(TK51r_ReadCode(board_, (4u << 16) | 0x40, read));
    EXPECT_EQ(w32::ERROR_SEM_TIMEOUT, w32::GetLastError());
    // The set-up request times out first (a success), then the four reads.
    EXPECT_THAT(plat::ManualClock::TakeSleeps(), ElementsAre(15000u, 5000u, 5000u, 5000u, 5000u));
}

TEST_F(Padlink, BoardInfoHoldsTheStrings) {
    Plugged plugged = Ready();
    BOARDINFO info;
    // The fill pattern shows which bytes the call writes: the path must come back as 260 zero
    // bytes, not merely with a zero at its start.
    std::memset(&info, 0x5A, sizeof info);
    ASSERT_TRUE(TK51r_GetBoardInfo(0, &info));
    EXPECT_EQ(std::string(260, '\0'), std::string(info.DevicePath, 260));
    EXPECT_STREQ("QV Motion", info.String1);
    EXPECT_STREQ("TK51 USB Keypad", info.String2);
    EXPECT_STREQ("KP-0000", info.String3);
    EXPECT_STREQ("Keypad firmware 1.00", info.String6);

    std::memset(&info, 0x5A, sizeof info);
    // Boards are numbered from 0, so the count itself is the first index past the end. The failed
    // call must leave the caller's structure untouched, which the pattern proves.
    EXPECT_FALSE(TK51r_GetBoardInfo(TK51r_GetBoardCount(), &info));
    EXPECT_EQ(w32::ERROR_NO_MORE_ITEMS, w32::GetLastError());
    EXPECT_EQ(std::string(sizeof info, '\x5A'), std::string(reinterpret_cast<char*>(&info), sizeof info));
}

TEST_F(Padlink, BoardInfoCutsTextThatDoesNotFitItsField) {
    Plugged plugged = Ready();
    plugged.board->SetString(2, std::u16string(126, u'\u4E2D'));  // 378 bytes in UTF-8
    BOARDINFO info;
    ASSERT_TRUE(TK51r_GetBoardInfo(0, &info));
    // The cut falls between characters: 84 of them take 252 bytes, and an 85th would need 255 plus
    // the terminating zero.
    std::string expected;
    for (int i = 0; i < 84; ++i) expected += "\xE4\xB8\xAD";  // 252 bytes of whole characters
    EXPECT_EQ(expected, std::string(info.String2));
    // The string after the overlong one still reads correctly.
    EXPECT_STREQ("KP-0000", info.String3);
}

TEST_F(Padlink, ArrivalAndRemovalReachTheCallbackAfterTheListIsRebuilt) {
    Plug();
    Plug();
    Ready();
    // Two boards plugged here and the one from Ready make three.
    EXPECT_EQ(3, TK51r_GetBoardCount());
    TK51r_Close(board_);
    Plugged fourth = Plug();
    EXPECT_THAT(g_notices, IsEmpty()) << "only while the thread pumps messages";
    // Pumped before the unplugging, so that each notice is counted against the bus as its own
    // change left it.
    Pump();
    usb::Bus::Instance().Unplug(fourth.port);
    Pump();
    // Event 3 is the arrival and counts four boards, event 4 is the removal and counts three: the
    // list already includes the change when the callback runs.
    EXPECT_THAT(g_notices, ElementsAre(Notice{77, 3, 4}, Notice{77, 4, 3}));
}

TEST_F(Padlink, OtherNoticesCallNothing) {
    Ready();
    // A volume arrival has the right event but the wrong device type.
    w32::DEV_BROADCAST_VOLUME volume{sizeof volume, w32::DBT_DEVTYP_VOLUME, 0, 1u << 4, 0};
    w32::BroadcastDeviceChange(w32::DBT_DEVICEARRIVAL, reinterpret_cast<w32::DEV_BROADCAST_HDR*>(&volume));
    w32::DEV_BROADCAST_DEVICEINTERFACE_A other{};
    other.dbcc_size = sizeof other;
    other.dbcc_devicetype = w32::DBT_DEVTYP_DEVICEINTERFACE;
    other.dbcc_classguid = kpbrd::kInterfaceGuid;
    // One flipped bit makes this a different interface class, so the whole GUID has to match, not
    // just the device type.
    other.dbcc_classguid.Data4[7] ^= 1;
    w32::BroadcastDeviceChange(w32::DBT_DEVICEARRIVAL, reinterpret_cast<w32::DEV_BROADCAST_HDR*>(&other));
    Pump();
    EXPECT_THAT(g_notices, IsEmpty());
}

TEST_F(Padlink, WithoutCallbackTheListStillFollows) {
    // Initialised with no board present, so the count of 1 below has to come from the arrival
    // handled in Pump.
    EXPECT_TRUE(TK51r_Init(0, nullptr, 0));
    Plug();
    Pump();
    EXPECT_EQ(1, TK51r_GetBoardCount());
}

TEST_F(Padlink, InitAndUninitMayRepeat) {
    EXPECT_TRUE(TK51r_Init(0, &RecordNotice, 1));
    // The second Init replaces the first: one arrival gives a single notice, carrying user value
    // 2.
    EXPECT_TRUE(TK51r_Init(0, &RecordNotice, 2));
    Plug();
    Pump();
    EXPECT_THAT(g_notices, ElementsAre(Notice{2, 3, 1}));
    EXPECT_TRUE(TK51r_Uninit(0));
    // With nothing left to undo, Uninit still succeeds.
    EXPECT_TRUE(TK51r_Uninit(0));
}

TEST_F(Padlink, CallbackMayUninitOrInitAgain) {
    Ready();
    // Uninit runs here while the library is still inside the delivery of the notice.
    g_duringCallback = [] { TK51r_Uninit(0); };
    Plug();
    Pump();
    EXPECT_EQ(1u, g_notices.size());
    // Plugged while the library is uninitialised: no notice is recorded, but the next Init finds
    // this board.
    Plug();
    Pump();
    EXPECT_EQ(1u, g_notices.size()) << "uninitialised: no window any more";

    EXPECT_TRUE(TK51r_Init(0, &RecordNotice, 5));
    g_duringCallback = [] {
        // The hook removes itself, so the arrival after this one does not initialise once more.
        g_duringCallback = nullptr;
        TK51r_Init(0, &RecordNotice, 6);
    };
    Plug();
    Pump();
    Plug();
    Pump();
    // Ready's board and the first arrival make 2. The unreported board makes 3, so the arrival
    // under user 5 counts 4; the Init inside that callback changes the user to 6, which the fifth
    // board's notice carries.
    EXPECT_THAT(g_notices, ElementsAre(Notice{77, 3, 2}, Notice{5, 3, 4}, Notice{6, 3, 5}));
}

// A window can only be destroyed by its own thread: one left behind by an Uninit from another
// thread must not lead its later notices to the deleted window object.
TEST_F(Padlink, UninitFromAnotherThreadLeavesNoLiveWindowBehind) {
    Ready();
    // Init ran on the test's thread, so the window is not this thread's to destroy. The join makes
    // sure Uninit is over before the next board arrives.
    std::thread([] { EXPECT_TRUE(TK51r_Uninit(0)); }).join();
    Plug();
    Pump();
    EXPECT_THAT(g_notices, IsEmpty());
    EXPECT_EQ(nullptr, w32::FindWindowA(nullptr, "KPMgr_Notify_Window"));
}

TEST_F(Padlink, LongDevicePathIsCutToItsBuffer) {
    Plugged plugged = Plug();
    // Starts at the top of the board's device stack; following AttachedTo down to its end gives
    // the lowest device, on which the extra interface is registered.
    kern::DEVICE_OBJECT* physical = kern::PnpManager::Instance().TopDevice(plugged.instanceId);
    while (physical->AttachedTo) physical = physical->AttachedTo;
    std::string link;
    // A reference string of 300 characters makes the link longer than the 260 bytes of DevicePath.
    ASSERT_EQ(kern::STATUS_SUCCESS,
              kern::IoRegisterDeviceInterface(physical, &kpbrd::kInterfaceGuid, std::string(300, 'r').c_str(), &link));
    kern::IoSetDeviceInterfaceState(link, true);
    EXPECT_TRUE(TK51r_Init(0, nullptr, 0));
    // The board's own interface and the added one both count, so an overlong link is not left out
    // of the list.
    EXPECT_EQ(2, TK51r_GetBoardCount());
}

TEST_F(Padlink, PadctlHelpPrintsTheUsageAndSucceeds) {
    std::ostringstream out, err;
    EXPECT_EQ(0, RunPadctl({"--help"}, out, err));
    // Searching backwards from position 0 can match only there, so this tests that the output
    // starts with the usage line.
    EXPECT_EQ(0u, out.str().rfind("usage: padctl list", 0)) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("padctl lcd <line 1-4> <text>"));
    EXPECT_EQ("", err.str());
    std::ostringstream none, usage;
    EXPECT_EQ(2, RunPadctl({}, none, usage)) << "no command is still a usage error";
    // The same text goes to the error stream when no command is given, and to the output when help
    // was asked for.
    EXPECT_EQ(out.str(), usage.str());
}

TEST_F(Padlink, PadctlDrivesTheFirstBoard) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* output;
    };
    // Run before any board is plugged: the missing board is reported on the output with status 1,
    // not as a usage error.
    std::ostringstream none, noneErr;
    EXPECT_EQ(1, RunPadctl({"list"}, none, noneErr));
    EXPECT_EQ("No keypad board found.\n", none.str());

    Plugged plugged = Plug();
    // One key waits, so the first key command below prints 0x2b and the second finds none. The
    // order of the cases matters.
    plugged.board->PressKey(0x2B);
    const Case cases[] = {
        {{"list"}, 0, "0: QV Motion | TK51 USB Keypad | KP-0000 | Keypad firmware 1.00\n"},
        {{"lcd", "2", "0123456789abcdefXYZ"},
         0,
         "LCD line 2 written, cut to its 16 characters: \"0123456789abcdef\".\n"},
        {{"lcd", "3", "0123456789abcdef"}, 0, "LCD line 3 written.\n"},
        {{"lcd", "1", "Hello"}, 0, "LCD line 1 written.\n"},
        {{"led", "flash"}, 0, "LEDs flash.\n"},
        {{"key"}, 0, "Key: 0x2b\n"},
        {{"key"}, 0, "No key pressed.\n"},
        {{"lcd", "9", "x"}, 2, ""},
    };
    // Each run initialises and uninitialises the library anew, while the board keeps its state
    // from one case to the next.
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(c.status, RunPadctl(c.args, out, err)) << c.args[0];
        EXPECT_EQ(c.output, out.str());
    }
    EXPECT_EQ("Hello           ", plugged.board->LcdLine(1));
    EXPECT_EQ("0123456789abcdef", plugged.board->LcdLine(2));
    EXPECT_EQ(usb::LedState::Flashing, plugged.board->Leds());
}

}  // namespace
}  // namespace keypad_test
