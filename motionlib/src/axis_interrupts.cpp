// Interrupt settings: the selected axis's mask and the card's timer and event sources.
#include "qvdll/status.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"

namespace qv {

namespace {

using namespace qv720;

// One bound serves both setting the mask and resetting interrupts, so the two accept the same
// seven bits: 0x7F fits, 0x80 does not.
constexpr uint32_t kInterruptBits = 0x7F;

}  // namespace

CmdResult QV_SetIntrMsk(uint16_t mask) { return SendAtMost(kCmdInterruptMask, mask, kInterruptBits); }
CmdResult QV_RstIntr(uint16_t mask) { return SendAtMost(kCmdResetInterrupts, mask, kInterruptBits); }
CmdResult QV_GetIntrMsk(uint16_t* mask) { return ReadWord(kReadInterruptMask, mask); }
CmdResult QV_SetIntrTm(uint16_t period) { return Send(kCmdInterruptPeriod, period); }
CmdResult QV_GetIntrTm(uint16_t* period) { return ReadWord(kReadInterruptPeriod, period); }
// Timer and event interrupts are chosen by the command itself, not by its value, which is 0 in
// both calls.
CmdResult QV_TmrIntr(void) { return Send(kCmdTimerInterrupts, 0); }
CmdResult QV_EvntIntr(void) { return Send(kCmdEventInterrupts, 0); }

}  // namespace qv
