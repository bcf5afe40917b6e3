// Exports that read and write the DSP's memories word by word.
#include "qvdll/dsp.h"
#include "qvdll/transport.h"

#include "dsp_access.h"
#include "export_guard.h"
#include "qv720/protocol.h"

namespace {

constexpr uint16_t kStatusWord = 0x102;
constexpr uint16_t kFailedPort = 0xFFFF;  // what the port functions give for a failed request

} // namespace

CmdResult QV_ShowData(int16_t* out, uint16_t address, uint16_t count) {
    return qv::Guarded([&] {
        for (unsigned i = 0; i < count; ++i)
            out[i] = static_cast<int16_t>(qv::ReadDataWord(static_cast<uint16_t>(address + i)));
        return ResultOk;
    });
}

CmdResult QV_ShowProg(int32_t* out, uint16_t address, uint16_t count) {
    return qv::Guarded([&] {
        uint16_t first = qv::ProgramAddress(address);
        for (unsigned i = 0; i < count; ++i)
            out[i] = static_cast<int32_t>(qv::ReadProgWord(static_cast<uint16_t>(first + i)));
        return ResultOk;
    });
}

CmdResult QV_WriteProg(uint16_t address, uint16_t value) {
    return qv::Guarded([&] {
        qv::IN_WriteProgWord(qv::ProgramAddress(address), uint32_t(value) << 8);
        return ResultOk;
    });
}

CmdResult QV_WriteData(uint16_t address, uint16_t value) {
    return qv::Guarded([&] {
        qv::WriteDataWord(address, value);
        return ResultOk;
    });
}

CmdResult GetDspMem(uint16_t address, int16_t* value) {
    return qv::Guarded([&] {
        if (IN_outport(qv720::kRegAddress, address | qv720::kDataMemoryFlag) == kFailedPort) return ResultCommError;
        *value = static_cast<int16_t>(qv::GetTransfer());
        return ResultOk;
    });
}

uint16_t dspsts(void) {
    try {
        return qv::ReadDataWord(kStatusWord);
    } catch (...) {
        return kFailedPort;
    }
}
