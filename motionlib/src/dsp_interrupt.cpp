// The host interrupt-control register, written whole from this process's shadow so that the
// bits set by the other exports stay as they were.
#include "qvdll/dsp.h"
#include "qvdll/transport.h"

#include "library.h"
#include "qv720/protocol.h"
#include "export_guard.h"
#include "shared_state.h"

namespace qv {

namespace {

constexpr uint16_t kExternalSource = 0x01;  // else the DSP
constexpr uint16_t kInterruptsOff = 0x02;
constexpr uint16_t kTrailingEdge = 0x04;  // else the rising edge

CmdResult WriteShadow(uint16_t set, uint16_t clear) {
    uint16_t& shadow = Process().interruptShadow;
    shadow = static_cast<uint16_t>((shadow & ~clear) | set);
    return Guarded([&] {
        IN_outport(qv720::kRegHostInterrupt, shadow);
        return ResultOk;
    });
}

}  // namespace

CmdResult QV_DSPINT(void) { return WriteShadow(0, kExternalSource); }
CmdResult QV_EXTINT(void) { return WriteShadow(kExternalSource, 0); }
CmdResult QV_INTOff(void) { return WriteShadow(kInterruptsOff, 0); }
CmdResult QV_INTOn(void) { return WriteShadow(0, kInterruptsOff); }
CmdResult QV_RiseEdge(void) { return WriteShadow(0, kTrailingEdge); }
CmdResult QV_TrailEdge(void) { return WriteShadow(kTrailingEdge, 0); }

}  // namespace qv
