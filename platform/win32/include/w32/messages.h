#pragma once
// Windows and per-thread message queues: enough for hidden windows that receive system
// messages. A message sent from another thread (as the system sends WM_DEVICECHANGE) waits
// in the window's thread queue and is handed to the window procedure while that thread
// runs GetMessageA or PeekMessageA; posted messages are returned by them in order.
#include "w32/types.h"

namespace w32 {

using HWND = void*;
using HINSTANCE = void*;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HMENU = void*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = uint16_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int GWLP_USERDATA = -21;
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<uintptr_t>(32512));
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

ATOM RegisterClassA(const WNDCLASSA* windowClass);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Only the window's own thread may destroy it; WM_DESTROY and WM_NCDESTROY reach it first.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND FindWindowA(const char* className, const char* windowName);
intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value);
intptr_t GetWindowLongPtrA(HWND window, int index);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// The windows of a program's own toolkit keep their messages in the toolkit's queue, not here.
// The program registers how they get their pending messages (nullptr: no longer), and
// PeekMessageA runs it on the registering thread, as the system hands every window of the
// thread its messages, so that a library that processes messages while it works (the usual
// PeekMessageA loop) keeps the program's windows alive.
using ToolkitMessagePump = void (*)();
void SetToolkitMessagePump(ToolkitMessagePump pump);

}  // namespace w32
