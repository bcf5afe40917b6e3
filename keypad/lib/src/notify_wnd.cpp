#include "notify_wnd.h"

#include "app.h"
#include "keypad/kpbrd_ioctl.h"
#include "plat/export_boundary.h"
#include "w32/dbt.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr const char* kClassName = "TK51NotifyWnd";
constexpr const char* kTitle = "KPMgr_Notify_Window";

bool RegisterWindowClass(w32::WNDPROC procedure) {
    static const bool registered = [procedure] {
        w32::WNDCLASSA windowClass{};
        windowClass.style = 0;
        windowClass.lpfnWndProc = procedure;
        windowClass.hCursor = w32::LoadCursorA(nullptr, w32::IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<w32::HBRUSH>(static_cast<intptr_t>(w32::COLOR_WINDOW + 1));
        windowClass.lpszClassName = kClassName;
        return w32::RegisterClassA(&windowClass) != 0;
    }();
    return registered;
}

}  // namespace

bool CNotifyWnd::Create() {
    if (!RegisterWindowClass(&WindowProc)) return false;
    m_hWnd = w32::CreateWindowExA(w32::WS_EX_CLIENTEDGE, kClassName, kTitle, w32::WS_OVERLAPPEDWINDOW,
                                  w32::CW_USEDEFAULT, w32::CW_USEDEFAULT, w32::CW_USEDEFAULT, w32::CW_USEDEFAULT,
                                  nullptr, nullptr, nullptr, nullptr);
    if (!m_hWnd) return false;
    w32::SetWindowLongPtrA(m_hWnd, w32::GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
    return true;
}

void CNotifyWnd::DestroyAndDelete() {
    m_pfnNotify = nullptr;
    m_retiring = true;
    if (m_handlersRunning > 0) return;
    if (w32::IsWindow(m_hWnd) && !w32::DestroyWindow(m_hWnd)) {
        // Only the window's own thread may destroy it. That thread may still hand the window
        // a message, so the object lives until then and the window goes at that message.
        w32::PostMessageA(m_hWnd, w32::WM_NULL, 0, 0);
        return;
    }
    delete this;
}

w32::LRESULT CNotifyWnd::WindowProc(w32::HWND window, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    auto* self = reinterpret_cast<CNotifyWnd*>(w32::GetWindowLongPtrA(window, w32::GWLP_USERDATA));
    if (!self) return w32::DefWindowProcA(window, message, wParam, lParam);
    if (self->m_retiring) {
        if (self->m_handlersRunning == 0 && message != w32::WM_DESTROY && message != w32::WM_NCDESTROY)
            self->DestroyAndDelete();
        return w32::DefWindowProcA(window, message, wParam, lParam);
    }
    if (message != w32::WM_DEVICECHANGE) return w32::DefWindowProcA(window, message, wParam, lParam);
    ++self->m_handlersRunning;
    // The system calls the window as a C function: a notice whose board list cannot be made
    // (no memory) is dropped, and no exception reaches the caller's message loop.
    plat::AtExportBoundary([&] { self->OnDeviceChange(wParam, lParam); }, [] {});
    if (--self->m_handlersRunning == 0 && self->m_retiring) self->DestroyAndDelete();
    return w32::TRUE;
}

void CNotifyWnd::OnDeviceChange(w32::WPARAM event, w32::LPARAM data) {
    w32::DefWindowProcA(m_hWnd, w32::WM_DEVICECHANGE, event, data);
    auto* header = reinterpret_cast<const w32::DEV_BROADCAST_HDR*>(data);
    if (!header || header->dbch_devicetype != w32::DBT_DEVTYP_DEVICEINTERFACE ||
        header->dbch_size < offsetof(w32::DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name))
        return;
    auto* notice = reinterpret_cast<const w32::DEV_BROADCAST_DEVICEINTERFACE_A*>(header);
    if (std::memcmp(&notice->dbcc_classguid, &kpbrd::kInterfaceGuid, sizeof(kpbrd::kInterfaceGuid)) != 0) return;
    uint32_t what;
    if (event == w32::DBT_DEVICEARRIVAL)
        what = TK51R_BOARD_ARRIVED;
    else if (event == w32::DBT_DEVICEREMOVECOMPLETE)
        what = TK51R_BOARD_REMOVED;
    else
        return;
    // The list is rebuilt first, so that the callback already counts the new state.
    theApp.RefreshBoardList();
    if (m_pfnNotify) m_pfnNotify(theApp.m_UserData, what, 0);
}
