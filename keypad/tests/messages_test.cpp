// Windows and thread message queues: what the keypad library's notification window relies on.
#include "w32/messages.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

w32::LRESULT Ignore(w32::HWND, w32::UINT, w32::WPARAM, w32::LPARAM) { return 0; }

TEST(GetMessage, WaitsForAMessageInsideItsFilterAndLeavesTheOthersQueued) {
    w32::WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Ignore;
    windowClass.lpszClassName = "MessagesTestWindow";
    ASSERT_NE(0, w32::RegisterClassA(&windowClass));
    w32::HWND wanted =
        w32::CreateWindowExA(0, "MessagesTestWindow", "wanted", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    w32::HWND other =
        w32::CreateWindowExA(0, "MessagesTestWindow", "other", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Queued before the wanted message, so a GetMessageA that ignored its window argument would
    // return this one first.
    ASSERT_TRUE(w32::PostMessageA(other, w32::WM_USER + 1, 0, 0));
    // Posted from a second thread, so the call below may find only the other window's message and
    // then has to wait.
    std::thread poster([wanted] { w32::PostMessageA(wanted, w32::WM_USER + 2, 7, 0); });
    w32::MSG msg{};
    EXPECT_TRUE(w32::GetMessageA(&msg, wanted, 0, 0));
    poster.join();
    EXPECT_EQ(wanted, msg.hwnd);
    EXPECT_EQ(w32::WM_USER + 2, msg.message);
    EXPECT_EQ(7u, msg.wParam);
    // A null window takes a message for any window of this thread, which shows that the filtered
    // call left the first one in the queue.
    EXPECT_TRUE(w32::PeekMessageA(&msg, nullptr, 0, 0, w32::PM_REMOVE));
    EXPECT_EQ(other, msg.hwnd);
    EXPECT_TRUE(w32::DestroyWindow(wanted));
    EXPECT_TRUE(w32::DestroyWindow(other));
}

}  // namespace
