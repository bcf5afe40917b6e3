// The functions that read and write the DSP's memories word by word.
#include "qvdll/dsp.h"
#include "qvdll/transport.h"

#include "dsp_access.h"
#include "export_guard.h"
#include "library.h"
#include "qv720/protocol.h"

namespace qv {

namespace {

constexpr uint16_t kStatusWord = 0x102;
constexpr uint16_t kFailedPort = 0xFFFF;  // what the port functions give for a failed request

}  // namespace

// A count of 0 reads nothing, so it needs no buffer.
CmdResult QV_ShowData(int16_t* out, uint16_t address, uint16_t count) {
    if (!out && count) return ResultParamError;
    return Guarded([&] {
        for (unsigned i = 0; i < count; ++i)
            out[i] = static_cast<int16_t>(ReadDataWord(static_cast<uint16_t>(address + i)));
        return ResultOk;
    });
}

CmdResult QV_ShowProg(int32_t* out, uint16_t address, uint16_t count) {
    if (!out && count) return ResultParamError;
    return Guarded([&] {
        // Address 0 is replaced once, before the loop: a count of 3 from 0 reads 1, 2, 3, where
        // replacing it per word would read 1 twice.
        uint16_t first = ProgramAddress(address);
        for (unsigned i = 0; i < count; ++i)
            out[i] = static_cast<int32_t>(ReadProgWord(static_cast<uint16_t>(first + i)));
        return ResultOk;
    });
}

CmdResult QV_WriteProg(uint16_t address, uint16_t value) {
    return Guarded([&] {
        // The value fills the upper 16 bits and leaves the low byte zero: 0x1234 is stored as
        // 0x123400, which IN_ReadWord gives back as 0x1234.
        IN_WriteProgWord(ProgramAddress(address), uint32_t(value) << 8);
        return ResultOk;
    });
}

CmdResult QV_WriteData(uint16_t address, uint16_t value) {
    return Guarded([&] {
        WriteDataWord(address, value);
        return ResultOk;
    });
}

CmdResult GetDspMem(uint16_t address, int16_t* value) {
    if (!value) return ResultParamError;
    return Guarded([&] {
        // The address is written here and not through SelectData, which drops the port's answer.
        // When the request fails, *value stays as it was.
        if (IN_outport(qv720::kRegAddress, address | qv720::kDataMemoryFlag) == kFailedPort) return ResultCommError;
        *value = static_cast<int16_t>(GetTransfer());
        return ResultOk;
    });
}

uint16_t dspsts(void) {
    // A call that cannot be made also returns 0xFFFF, so that value does not by itself prove a
    // status was read.
    return AtExportBoundary<uint16_t>([] { return ReadDataWord(kStatusWord); });
}

}  // namespace qv
