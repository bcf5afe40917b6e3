// Reads and writes on the board's data pipes.
#include "keypad/kpbrd_ioctl.h"
#include "keypad_machine.h"
#include "plat/clock.h"
#include "w32/files.h"

#include <gmock/gmock.h>

#include <numeric>

namespace keypad_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using usb::WireEvent;

// Moves data through the board's two pipes and checks byte counts, wire traffic, traces and waits.
// A test calls Start first, with the faults it wants, because some faults must be present while
// the board is being configured. Control then sends the length and address of a transfer, and the
// plain reads and writes that follow carry the bytes.
class DataPipes : public KeypadMachine {
protected:
    void Start(usb::KeypadFaults faults = {}) {
        plugged_ = Plug(std::move(faults));
        handle_ = Open();
        ASSERT_NE(w32::INVALID_HANDLE_VALUE, handle_);
        plugged_.board->TakeLog();
        plat::ManualClock::TakeSleeps();
        TraceLines();
    }
    // Empties the board's log afterwards, so that tests see pipe traffic alone. The trace is left
    // as it is, and a test comparing trace lines must empty it itself.
    void Control(uint32_t code, uint32_t word) {
        w32::DWORD count = 0;
        ASSERT_TRUE(w32::DeviceIoControl(handle_, code, &word, sizeof word, nullptr, 0, &count, nullptr));
        plugged_.board->TakeLog();
    }

    Plugged plugged_;
    w32::HANDLE handle_ = nullptr;
};

TEST_F(DataPipes, LineWriteReachesTheLcd) {
    Start();
    Control(KPBRD_IOCTL_PROG_CODE, (16u << 16) | 3);
    TraceLines();
    const char text[] = "Spindle 1200rpm!";
    w32::DWORD written = 0;
    ASSERT_TRUE(w32::WriteFile(handle_, text, 16, &written, nullptr));
    EXPECT_EQ(16u, written);
    EXPECT_EQ("Spindle 1200rpm!", plugged_.board->LcdLine(3));
    EXPECT_THAT(plugged_.board->TakeLog(),
                ElementsAre(WireEvent{WireEvent::DataOut, {}, 0x02, std::vector<uint8_t>(text, text + 16)}));
    EXPECT_THAT(TraceLines(), ElementsAre("Entering TK51Device::Write, IRP_MJ_WRITE length 0x00000010",
                                          "Wrote 0x00000010 bytes to USB"));
}

TEST_F(DataPipes, TransfersMoveAtMostSixtyFourBytes) {
    Start();
    std::vector<uint8_t> code(100);
    // Bytes 1 to 100 all differ, so data from a wrong offset would show.
    std::iota(code.begin(), code.end(), uint8_t{1});
    plugged_.board->WriteCodeMemory(0x200, code);
    Control(KPBRD_IOCTL_VERIFY_CODE, (100u << 16) | 0x200);

    std::vector<uint8_t> buffer(100);
    w32::DWORD count = 0;
    ASSERT_TRUE(w32::ReadFile(handle_, buffer.data(), 100, &count, nullptr));
    EXPECT_EQ(64u, count);
    EXPECT_TRUE(std::equal(code.begin(), code.begin() + 64, buffer.begin()));
    // The second read goes on where the first stopped, without a new control request: 100 - 64 =
    // 36.
    ASSERT_TRUE(w32::ReadFile(handle_, buffer.data(), 100, &count, nullptr));
    EXPECT_EQ(36u, count);

    // A long write is cut short but still succeeds, so the caller must look at the count to learn
    // that 36 bytes were not sent.
    ASSERT_TRUE(w32::WriteFile(handle_, code.data(), 100, &count, nullptr));
    EXPECT_EQ(64u, count);
}

TEST_F(DataPipes, EmptyTransfersCompleteAtOnceAndSendNothing) {
    Start();
    uint8_t byte = 0;
    // Preset to 1, so that the zero must come from the call.
    w32::DWORD count = 1;
    EXPECT_TRUE(w32::WriteFile(handle_, &byte, 0, &count, nullptr));
    EXPECT_EQ(0u, count);
    count = 1;
    EXPECT_TRUE(w32::ReadFile(handle_, &byte, 0, &count, nullptr));
    EXPECT_EQ(0u, count);
    EXPECT_THAT(plugged_.board->TakeLog(), IsEmpty());
    EXPECT_THAT(plat::ManualClock::TakeSleeps(), IsEmpty());
}

TEST_F(DataPipes, ReadOfASilentBoardEndsAfterFiveSeconds) {
    usb::KeypadFaults silent;
    silent.silent = true;
    Start(silent);
    uint8_t buffer[4];
    w32::DWORD count = 1;
    // The time-out counts as success, and only the zero count shows that nothing arrived.
    EXPECT_TRUE(w32::ReadFile(handle_, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(0u, count);
    EXPECT_THAT(plat::ManualClock::TakeSleeps(), ElementsAre(5000u));
}

TEST_F(DataPipes, PipeWithoutEndpointStaysUnusable) {
    usb::KeypadFaults noIn;
    // 0x82 is the IN endpoint the reads use. The board still starts and opens without it; only the
    // read fails, and at once with a parameter error rather than a time-out.
    noIn.missingEndpoint = 0x82;
    Start(noIn);
    uint8_t buffer[4];
    w32::DWORD count = 1;
    EXPECT_FALSE(w32::ReadFile(handle_, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(w32::ERROR_INVALID_PARAMETER, w32::GetLastError());
    EXPECT_EQ(0u, count);
}

}  // namespace
}  // namespace keypad_test
