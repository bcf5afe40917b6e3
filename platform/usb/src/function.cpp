/*
 * Guards an event log and one change handler with a single mutex; taking the log leaves it empty.
 */
#include "usb/function.h"

#include <utility>

namespace usb {

void UsbFunction::SetChangeHandler(std::function<void()> handler) {
    std::lock_guard lock(logMutex_);
    onChange_ = std::move(handler);
}

std::vector<WireEvent> UsbFunction::TakeLog() {
    std::lock_guard lock(logMutex_);
    return std::exchange(log_, {});
}

void UsbFunction::Record(WireEvent event) {
    std::lock_guard lock(logMutex_);
    log_.push_back(std::move(event));
}

void UsbFunction::Changed() {
    // Calling a copy after unlocking lets the handler call TakeLog or SetChangeHandler without
    // deadlocking.
    std::function<void()> handler;
    {
        std::lock_guard lock(logMutex_);
        handler = onChange_;
    }
    if (handler) handler();
}

}  // namespace usb
