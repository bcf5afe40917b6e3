/*
 * Reaches the DSP's program and data memories through two card registers: one takes the address,
 * the other carries the words. A selection must come before its transfers, since nothing else
 * tells the card where they belong. The port writes' results are dropped, and a failed read
 * arrives as 0xFFFF like any other value.
 */
#include "dsp_access.h"

#include "qvdll/transport.h"

#include "library.h"
#include "qv720/protocol.h"

namespace qv {
void SelectProgram(uint16_t address) { IN_outport(qv720::kRegAddress, address); }

void SelectData(uint16_t address) { IN_outport(qv720::kRegAddress, address | qv720::kDataMemoryFlag); }

void PutTransfer(uint16_t value) { IN_outport(qv720::kRegData, value); }

uint16_t GetTransfer() { return IN_inport(qv720::kRegData); }

void PutProgramTransfers(uint32_t value) {
    PutTransfer(UpperTransfer(value));
    PutTransfer(LowerTransfer(value));
}

uint16_t IN_ReadWord(uint16_t address) {
    SelectProgram(ProgramAddress(address));
    // One transfer yields just the upper 16 bits of the program word: 0x123456 reads as 0x1234.
    return GetTransfer();
}

void IN_ReadBlock(uint16_t address, uint16_t* out, unsigned count) {
    address = ProgramAddress(address);
    for (unsigned i = 0; i < count; ++i) out[i] = IN_ReadWord(static_cast<uint16_t>(address + i));
}

void IN_WriteProgWord(uint16_t address, uint32_t value) {
    SelectProgram(address);
    PutProgramTransfers(value);
}

uint32_t ReadProgWord(uint16_t address) {
    SelectProgram(address);
    // The upper half comes first: 0x1234, then 0x56, make 0x123456.
    uint32_t upper = GetTransfer();
    uint32_t lower = GetTransfer();
    return ((upper << 8) + (lower & 0xFF)) & 0xFFFFFF;
}

int IN_VerifyProgWord(uint16_t address, uint32_t value) { return ReadProgWord(address) != (value & 0xFFFFFF) ? 1 : 0; }

void WriteDataWord(uint16_t address, uint16_t value) {
    SelectData(address);
    PutTransfer(value);
}

uint16_t ReadDataWord(uint16_t address) {
    SelectData(address);
    return GetTransfer();
}

}  // namespace qv
