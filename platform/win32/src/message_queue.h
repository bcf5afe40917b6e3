#pragma once
// Between the window code and the device-notice code: a message sent by the system to a
// window, with the data its lParam points to kept alive until the window has handled it.
#include "w32/messages.h"

#include <memory>
#include <vector>

namespace w32 {

void SendSystemMessage(HWND window, UINT message, WPARAM wParam, std::shared_ptr<std::vector<uint8_t>> data);
// Every live window without a parent.
std::vector<HWND> TopLevelWindows();

}  // namespace w32
