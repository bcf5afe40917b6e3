// Interrupt settings: the selected axis's mask and the card's timer and event sources.
#include "qvdll/status.h"

#include "export_guard.h"
#include "qv720/axis_commands.h"

namespace {

using namespace qv720;

constexpr uint32_t kInterruptBits = 0x7F;

} // namespace

CmdResult QV_SetIntrMsk(uint16_t mask) { return qv::SendAtMost(kCmdInterruptMask, mask, kInterruptBits); }
CmdResult QV_RstIntr(uint16_t mask) { return qv::SendAtMost(kCmdResetInterrupts, mask, kInterruptBits); }
CmdResult QV_GetIntrMsk(uint16_t* mask) { return qv::ReadWord(kReadInterruptMask, mask); }
CmdResult QV_SetIntrTm(uint16_t period) { return qv::Send(kCmdInterruptPeriod, period); }
CmdResult QV_GetIntrTm(uint16_t* period) { return qv::ReadWord(kReadInterruptPeriod, period); }
CmdResult QV_TmrIntr(void) { return qv::Send(kCmdTimerInterrupts, 0); }
CmdResult QV_EvntIntr(void) { return qv::Send(kCmdEventInterrupts, 0); }
