/*
 * Polls the coordinate status on the calling thread while window events go on being handled.
 * Because those events can ask the window to close in the middle of a wait, RequestEnd only sets a
 * flag. Pass then fails, the waits return to their callers, and the last Scope destroyed runs the
 * follow-up.
 */
#include "TableWait.h"

#include "QVDll.h"
#include "w32/files.h"

#include <QCoreApplication>

#include <utility>

namespace {

constexpr uint32_t kPassMs = 1;

}  // namespace

TableWait::TableWait(std::function<bool()> programClosing, std::function<void()> cardLost)
    : programClosing_(std::move(programClosing)), cardLost_(std::move(cardLost)) {}

TableWait::Scope::Scope(TableWait& wait) : wait_(wait) { ++wait_.depth_; }

TableWait::Scope::~Scope() {
    if (--wait_.depth_ > 0 || !wait_.ending_) return;
    wait_.ending_ = false;
    // Emptied before the call, so the follow-up runs once even if it opens a Scope of its own.
    if (std::function<void()> afterwards = std::exchange(wait_.afterwards_, {})) afterwards();
}

void TableWait::RequestEnd(std::function<void()> afterwards) {
    ending_ = true;
    afterwards_ = std::move(afterwards);
}

bool TableWait::Abandoned() const { return ending_ || programClosing_(); }

bool TableWait::Pass() {
    if (Abandoned()) return false;
    QCoreApplication::processEvents();
    // Asked again because an event just processed may have called RequestEnd.
    if (Abandoned()) return false;
    w32::Sleep(kPassMs);
    return true;
}

WaitEnd TableWait::UntilCrdBit(uint16_t bit, uint16_t* last) {
    return UntilCrdStatus([bit](uint16_t status) { return (status & bit) != 0; }, last);
}

WaitEnd TableWait::UntilCrdStatus(const std::function<bool(uint16_t)>& done, uint16_t* last) {
    uint16_t local = 0;
    uint16_t& status = last ? *last : local;
    for (bool first = true;; first = false) {
        if (!first && !Pass()) return WaitEnd::Abandoned;
        if (QV_GetCrdSts(&status) != 0) {
            // Not while the program closes: it has closed the card itself.
            if (Abandoned()) return WaitEnd::Abandoned;
            cardLost_();
            return WaitEnd::CardLost;
        }
        if (done(status)) return WaitEnd::Done;
    }
}
