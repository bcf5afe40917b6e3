#pragma once
// The hidden window that receives the system's device-change messages and tells the
// application of keypad boards arriving and leaving.
#include "padlink.h"
#include "w32/messages.h"

class CNotifyWnd {
public:
    // Registers the window class (once) and creates the window; false when it cannot.
    bool Create();
    // Destroys the window and deletes this object; the window makes no further call. While
    // its handler runs (the application's callback may call TK51r_Uninit or TK51r_Init), and
    // when called from another thread than the window's, both wait until the window's own
    // thread next hands it a message.
    void DestroyAndDelete();

    void OnDeviceChange(w32::WPARAM event, w32::LPARAM data);

    w32::HWND m_hWnd = nullptr;
    BoardNotifyProc m_pfnNotify = nullptr;

private:
    static w32::LRESULT WindowProc(w32::HWND window, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

    int m_handlersRunning = 0;
    bool m_retiring = false;  // DestroyAndDelete was called
};
