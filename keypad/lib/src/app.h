#pragma once
// The library's single application object: whether it is initialised, the application's
// callback and value, the boards found at the last enumeration and the notification window.
#include "padlink.h"
#include "w32/types.h"

#include <vector>

class CNotifyWnd;

class CTK51App {
public:
    CNotifyWnd* m_pNotifyWnd = nullptr;
    uint32_t m_UserData = 0;
    w32::BOOL m_bInitialised = w32::FALSE;
    BoardNotifyProc m_pfnNotify = nullptr;
    std::vector<BOARDINFO> m_BoardList;  // only DevicePath is filled; serves to count boards

    // Opens the board with that interface index; error receives 0 or a Windows error code,
    // path (when given, sizeof(BOARDINFO::DevicePath) bytes) the device path, cut to fit.
    w32::HANDLE OpenBoard(w32::DWORD index, w32::DWORD* error, char* path);
    void RefreshBoardList();
    void RegisterBoardNotification();
    void DestroyNotifyWindow();
};

extern CTK51App theApp;
