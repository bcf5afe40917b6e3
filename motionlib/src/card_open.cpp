// Opening, closing, resetting and switching cards.
#include "qvdll/card.h"
#include "qvdll/transport.h"

#include "library.h"
#include "shared_state.h"
#include "transport.h"
#include "w32/files.h"

#include <cstdio>
#include <string>

namespace qv {

namespace {

// A failed open leaves INVALID_HANDLE_VALUE in its slot and a closed card leaves null, so both
// must count as not open.
bool IsOpen(w32::HANDLE h) { return h != nullptr && h != w32::INVALID_HANDLE_VALUE; }

w32::HANDLE OpenDevice(const std::string& path) {
    return w32::CreateFileA(path.c_str(), w32::GENERIC_READ | w32::GENERIC_WRITE, 0, nullptr, w32::OPEN_EXISTING,
                            w32::FILE_ATTRIBUTE_NORMAL, nullptr);
}

template <class... Args>
std::string Format(const char* format, Args... args) {
    char path[128];
    std::snprintf(path, sizeof path, format, args...);
    return path;
}

// Opens the card device of a card number into its slot; true on success.
bool OpenCardDevice(const char* format, int card) {
    w32::HANDLE h = OpenDevice(Format(format, card));
    // The handle is stored before it is tested, so a failed open replaces whatever the slot held;
    // both callers first check that the slot has no open handle.
    Process().handles[card] = h;
    return IsOpen(h);
}

// QV_Reset calls this before it sends anything, so the host's axis mapping is gone even when the
// card then fails to answer.
void ClearHostGeometry() {
    auto& s = Shared();
    for (auto& record : s.axisMap)
        for (double& v : record) v = 0.0;
    for (auto& flag : s.mapped) flag = 0;
    for (auto& index : s.solveIndex) index = 0;
    for (double& limit : s.accLimits) limit = 16384.0;
}

constexpr int kResetAttempts = 3;
constexpr uint32_t kHardResetFirstWaitMs = 1000;
constexpr uint32_t kHardResetSecondWaitMs = 2000;

}  // namespace

CmdResult IN_OpenPCI(void) {
    int card = Shared().currentCard;
    if (card < 0 || card >= kCardCount) return ResultCommError;
    // A card that is already open is not reset again, so the host geometry survives a repeated
    // open.
    if (IsOpen(Process().handles[card])) return ResultOk;
    if (!OpenCardDevice(qv720::kPciDeviceFormat, card)) return ResultCommError;
    return QV_Reset();
}

CmdResult IN_OpenISA(int32_t address, int32_t irq) {
    Shared().currentCard = 0;
    std::string path;
    // Taken as unsigned, a negative address such as -1 becomes 4294967295 and cannot pass for a
    // card number below.
    unsigned base = static_cast<uint32_t>(address);
    if (irq == 0)
        path = Format(qv720::kPortIoPathFormat, qv720::kPortIoDriverName, base, qv720::kPortIoRangeLength);
    else if (irq >= 10 && irq <= 15)
        path = Format(qv720::kPortIoIrqPathFormat, qv720::kPortIoDriverName, base, qv720::kPortIoRangeLength,
                      static_cast<int>(irq));
    else
        return ResultParamError;
    w32::HANDLE h = OpenDevice(path);
    Process().handles[0] = h;
    if (IsOpen(h)) return ResultOk;
    if (base > 15) return ResultIsaOpenFailed;
    // A small address is a card number with an ISA card device of its own.
    int card = static_cast<int>(base);
    Shared().currentCard = static_cast<int16_t>(card);
    if (IsOpen(Process().handles[card])) return ResultOk;
    return OpenCardDevice(qv720::kIsaDeviceFormat, card) ? ResultOk : ResultIsaOpenFailed;
}

// Address 0xFFFF selects the PCI path, where irq is ignored; QV_OpenPCI passes it for that reason.
CmdResult QV_Open(int32_t address, int32_t irq) { return address == 0xFFFF ? IN_OpenPCI() : IN_OpenISA(address, irq); }

CmdResult QV_OpenPCI(void) { return QV_Open(0xFFFF, 0xFFFF); }

CmdResult QV_OpenISA(int32_t address, int32_t irq) { return QV_Open(address, irq); }

CmdResult QV_Close(void) {
    int card = Shared().currentCard;
    if (card < 0 || card >= kCardCount || !IsOpen(Process().handles[card])) return ResultOk;
    // The reset goes out while the handle is still open, and its result is dropped so that an
    // unresponsive card can still be closed.
    QV_Reset();
    if (!w32::CloseHandle(Process().handles[card])) return ResultCloseFailed;
    Process().handles[card] = nullptr;
    return ResultOk;
}

CmdResult QV_Reset(void) {
    ClearHostGeometry();
    for (int attempt = 0; attempt < kResetAttempts; ++attempt) {
        // Only a wrong answer is tried again, up to three attempts in all; a failed command ends
        // the reset at once.
        if (IN_Command(qv720::kCmdReset, nullptr, 0, 2) != 0) return ResultCommError;
        const uint16_t* words = ResultWords();
        // The low word comes first: 0x1234 followed by 0x5678 is compared as 0x56781234.
        if ((uint32_t(words[0]) | (uint32_t(words[1]) << 16)) == qv720::kResetAnswer) return ResultOk;
    }
    return ResultCommError;
}

// Blocks for at least three seconds and reports success without checking that the card came back.
CmdResult QV_HardRst(void) {
    IN_outport(qv720::kRegReset, 0);
    w32::Sleep(kHardResetFirstWaitMs);
    IN_inport(qv720::kRegReset);
    w32::Sleep(kHardResetSecondWaitMs);
    return ResultOk;
}

CmdResult QV_SwitchtoCardNo(int16_t card) {
    if (card < 0 || card >= kCardCount) return ResultCommError;
    // Only the selection changes: no device is opened or closed, and the handles stay in their
    // slots.
    Shared().currentCard = card;
    return ResultOk;
}

CmdResult QV_SetDeviceIndex(uint32_t card) {
    if (card > 3) return ResultBadDevice;
    Shared().currentCard = static_cast<int16_t>(card);
    return ResultOk;
}

int16_t QV_GetCurrentCardNo(void) { return Shared().currentCard; }

}  // namespace qv
