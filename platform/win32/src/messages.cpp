/*
 * Keeps a registry of window classes and windows, and one message queue per thread, all in a
 * single state object behind one mutex. A window belongs to the thread that created it, and
 * messages posted or sent to it go into that thread's queue. GetMessageA and PeekMessageA first
 * hand sent messages straight to their window procedures, then return a posted one, which the
 * caller passes to DispatchMessageA. Window procedures and the toolkit pump run with the mutex
 * released, because they may call back into these functions and the mutex is not recursive.
 */
#include "w32/messages.h"

#include "message_queue.h"
#include "plat/clock.h"
#include "w32/files.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace w32 {
namespace {

struct Item {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<std::vector<uint8_t>> data;  // what lParam points to, for system messages
    bool sent;
};

struct ThreadQueue {
    std::deque<Item> items;
    std::condition_variable arrived;
    // The queue's length would not do for this: a message left behind by a filter keeps it above
    // zero, and removals lower it. This count only grows.
    uint64_t enqueued = 0;  // items ever queued, so that a waiter sees what is new
};

struct Window {
    std::thread::id thread;
    WNDPROC procedure = nullptr;
    std::string className;
    std::string title;
    HWND parent = nullptr;
    intptr_t userData = 0;
};

struct State {
    std::mutex mutex;
    std::map<std::string, WNDCLASSA> classes;  // by name; the name pointer is not kept
    std::map<HWND, Window> windows;
    std::map<std::thread::id, ThreadQueue> queues;
    uintptr_t nextWindow = 0x10000;
    ToolkitMessagePump toolkitPump = nullptr;
    std::thread::id toolkitThread;
};

State& TheState() {
    // Allocated once and not destroyed, so threads or static destructors still running at process
    // exit can use it.
    static State& state = *new State;
    return state;
}

// Copies the pointer out under the lock so that the caller can invoke it unlocked. Gives nullptr
// for a window that is unknown or already destroyed.
WNDPROC ProcedureOf(HWND window) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(window);
    return it == s.windows.end() ? nullptr : it->second.procedure;
}

bool Matches(const Item& item, HWND window, UINT filterMin, UINT filterMax) {
    // A null window accepts messages for every window. The message range includes both ends, and 0
    // with 0 means no range at all.
    if (window && item.window != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return item.message >= filterMin && item.message <= filterMax;
}

// Hands every sent message waiting for this thread to its window.
void DeliverSentMessages() {
    auto& s = TheState();
    // Searches from the front again after each delivery, since the procedure may have added or
    // removed items and no iterator survives that. The item is taken out before the call, so a
    // nested message loop cannot deliver it twice.
    for (;;) {
        Item item;
        {
            std::lock_guard lock(s.mutex);
            auto& queue = s.queues[std::this_thread::get_id()];
            auto it = std::find_if(queue.items.begin(), queue.items.end(), [](const Item& i) { return i.sent; });
            if (it == queue.items.end()) return;
            item = std::move(*it);
            queue.items.erase(it);
        }
        // The window can be gone by now: a sender looks it up and enqueues under two separate
        // locks. Its message is then dropped. The item lives until the end of this pass, which
        // keeps the data behind lParam valid during the call.
        if (WNDPROC procedure = ProcedureOf(item.window))
            procedure(item.window, item.message, item.wParam, item.lParam);
    }
}

// The first posted message matching the filter, removed when remove is set.
bool TakePosted(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto& queue = s.queues[std::this_thread::get_id()];
    for (auto it = queue.items.begin(); it != queue.items.end(); ++it) {
        // WM_QUIT passes any filter. It is queued with a null window, so a loop waiting on one
        // window would otherwise not see it.
        if (it->sent || (!Matches(*it, window, filterMin, filterMax) && it->message != WM_QUIT)) continue;
        *msg = MSG{it->window, it->message, it->wParam, it->lParam, GetTickCount(), {0, 0}};
        if (remove) queue.items.erase(it);
        return true;
    }
    return false;
}

void Enqueue(std::thread::id thread, Item item) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto& queue = s.queues[thread];
    // Indexing the map creates the queue if the thread has not asked for messages yet, so early
    // messages wait for it. Item and count change under the mutex the waiter holds while testing,
    // so no wakeup is lost.
    queue.items.push_back(std::move(item));
    ++queue.enqueued;
    queue.arrived.notify_all();
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // Registering a name again replaces the class for windows created later; existing windows keep
    // the procedure copied into them at creation.
    s.classes[windowClass->lpszClassName] = *windowClass;
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

HCURSOR LoadCursorA(HINSTANCE, const char* name) { return const_cast<char*>(name); }

HWND CreateWindowExA(DWORD, const char* className, const char* windowName, DWORD, int, int, int, int, HWND parent,
                     HMENU, HINSTANCE, void*) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto found = className ? s.classes.find(className) : s.classes.end();
    if (found == s.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    // Handles rise by 4 from 0x10004 and are not reused, so an old handle does not come to mean a
    // new window.
    HWND window = reinterpret_cast<HWND>(s.nextWindow += 4);
    s.windows[window] = Window{
        std::this_thread::get_id(), found->second.lpfnWndProc, className, windowName ? windowName : "", parent, 0};
    return window;
}

BOOL DestroyWindow(HWND window) {
    auto& s = TheState();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(window);
        if (it == s.windows.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (it->second.thread != std::this_thread::get_id()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // The window stays registered during both messages so that its procedure can still reach its
    // user data. The lock above must have ended by here, as ProcedureOf takes it again.
    if (WNDPROC procedure = ProcedureOf(window)) {
        procedure(window, WM_DESTROY, 0, 0);
        procedure(window, WM_NCDESTROY, 0, 0);
    }
    std::lock_guard lock(s.mutex);
    s.windows.erase(window);
    // Drops what is still queued for the window, along with any data those items own. A WM_QUIT
    // has a null window and stays.
    for (auto& [thread, queue] : s.queues)
        std::erase_if(queue.items, [&](const Item& i) { return i.window == window; });
    return TRUE;
}

BOOL IsWindow(HWND window) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.windows.count(window) ? TRUE : FALSE;
}

HWND FindWindowA(const char* className, const char* windowName) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // A null argument matches anything, and names compare case-sensitively. The map is ordered by
    // handle, so among several matches the earliest created window wins.
    for (auto& [handle, w] : s.windows) {
        if (className && w.className != className) continue;
        if (windowName && w.title != windowName) continue;
        return handle;
    }
    return nullptr;
}

intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(window);
    if (it == s.windows.end() || index != GWLP_USERDATA) {
        SetLastError(it == s.windows.end() ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(it->second.userData, value);
}

intptr_t GetWindowLongPtrA(HWND window, int index) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(window);
    return it == s.windows.end() || index != GWLP_USERDATA ? 0 : it->second.userData;
}

// Does nothing for any message: a WM_CLOSE passed on to it, for instance, does not destroy the
// window.
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    auto& s = TheState();
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard lock(s.mutex);
            // The count must be read before the queue is searched. If it is 5 here and an item
            // arrives during the search, it is 6 at the wait below, which then returns at once
            // instead of sleeping through that item.
            seen = s.queues[std::this_thread::get_id()].enqueued;
        }
        DeliverSentMessages();
        if (TakePosted(msg, window, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        // Posted messages outside the filter stay queued: wait for a new message, not for any.
        std::unique_lock lock(s.mutex);
        auto& queue = s.queues[std::this_thread::get_id()];
        queue.arrived.wait(lock, [&] { return queue.enqueued != seen; });
    }
}

void SetToolkitMessagePump(ToolkitMessagePump pump) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.toolkitPump = pump;
    // The pump is tied to the calling thread; PeekMessageA on other threads does not run it.
    s.toolkitThread = std::this_thread::get_id();
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    ToolkitMessagePump pump = nullptr;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        if (s.toolkitThread == std::this_thread::get_id()) pump = s.toolkitPump;
    }
    // Runs before the queue is searched, so messages the pump posts can be returned by this same
    // call. A look without PM_REMOVE does not run it.
    if (pump && (removeMessage & PM_REMOVE)) pump();
    DeliverSentMessages();
    return TakePosted(msg, window, filterMin, filterMax, (removeMessage & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    WNDPROC procedure = ProcedureOf(msg->hwnd);
    return procedure ? procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::thread::id thread;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(window);
        if (it == s.windows.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        thread = it->second.thread;
    }
    // Enqueue locks the mutex itself, which is why the lookup above has its own block. No data is
    // attached, so memory that lParam points to remains the poster's concern.
    Enqueue(thread, {window, message, wParam, lParam, nullptr, false});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // Goes to the calling thread's own queue, behind messages posted earlier, so an unfiltered
    // loop handles those before it ends.
    Enqueue(std::this_thread::get_id(), {nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, nullptr, false});
}

void SendSystemMessage(HWND window, UINT message, WPARAM wParam, std::shared_ptr<std::vector<uint8_t>> data) {
    std::thread::id thread;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(window);
        if (it == s.windows.end()) return;
        thread = it->second.thread;
    }
    // The address is taken before the pointer is moved into the item. Moving the shared_ptr leaves
    // the vector where it is, so lParam stays correct. The call returns without waiting for the
    // window.
    LPARAM lParam = data ? reinterpret_cast<LPARAM>(data->data()) : 0;
    Enqueue(thread, {window, message, wParam, lParam, std::move(data), true});
}

std::vector<HWND> TopLevelWindows() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    std::vector<HWND> windows;
    for (auto& [handle, w] : s.windows)
        if (!w.parent) windows.push_back(handle);
    return windows;
}

}  // namespace w32
