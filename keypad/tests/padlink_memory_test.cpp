// Out of memory inside the library: no exception reaches the application through an export or
// through the notification window, the call fails with last error 8 (ERROR_NOT_ENOUGH_MEMORY)
// and the library keeps a state it can go on from. This program replaces the allocation
// functions, so that a test can refuse the blocks of a board list.
#include "padlink_fixture.h"
#include "w32/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations of this many bytes are refused while it is not 0.
std::atomic<std::size_t> g_refusedSize{0};
std::atomic<int> g_refusals{0};

void* Allocate(std::size_t size) noexcept {
    if (size != 0 && size == g_refusedSize.load(std::memory_order_relaxed)) {
        ++g_refusals;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace keypad_test {
namespace {

int g_notices = 0;
int32_t CountNotice(uint32_t, uint32_t, uint32_t) {
    ++g_notices;
    return 1;
}

// While it lives, a board list of one board cannot be made.
class NoRoomForABoardList {
public:
    NoRoomForABoardList() { g_refusedSize = sizeof(BOARDINFO); }
    ~NoRoomForABoardList() { g_refusedSize = 0; }
};

class PadlinkOutOfMemory : public PadlinkMachine {
protected:
    void SetUp() override {
        PadlinkMachine::SetUp();
        g_refusals = 0;
        g_notices = 0;
    }
};

TEST_F(PadlinkOutOfMemory, InitFailsWithLastErrorEightAndLeavesTheLibraryNotInitialised) {
    Plug();
    {
        NoRoomForABoardList refused;
        int32_t initialised = -1;
        EXPECT_NO_THROW(initialised = TK51r_Init(0, &CountNotice, 5));
        EXPECT_EQ(initialised, 0);
        EXPECT_EQ(w32::GetLastError(), w32::ERROR_NOT_ENOUGH_MEMORY);
    }
    ASSERT_GT(g_refusals, 0) << "the board list was never made";
    EXPECT_EQ(TK51r_GetBoardCount(), 0);
    EXPECT_EQ(w32::GetLastError(), w32::ERROR_INVALID_FUNCTION);
    EXPECT_TRUE(TK51r_Init(0, &CountNotice, 5));
    EXPECT_EQ(TK51r_GetBoardCount(), 1);
}

// A notice whose board list cannot be made is dropped: the list stays as it was and the
// application's message loop goes on.
TEST_F(PadlinkOutOfMemory, ANoticeWithoutRoomForTheListIsDropped) {
    Plug();
    ASSERT_TRUE(TK51r_Init(0, &CountNotice, 5));
    {
        NoRoomForABoardList refused;
        Plug({}, 1);
        EXPECT_NO_THROW(Pump());
    }
    ASSERT_GT(g_refusals, 0) << "no list was made for the notice";
    EXPECT_EQ(g_notices, 0);
    EXPECT_EQ(TK51r_GetBoardCount(), 1);
}

}  // namespace
}  // namespace keypad_test
