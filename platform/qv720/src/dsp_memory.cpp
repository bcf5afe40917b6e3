/*
 * Models the DSP's memory port, where one address serves a run of transfers: a data word takes one
 * transfer, a program word two, its upper part first, and the address then steps on and wraps.
 */
#include "sim/dsp.h"

namespace sim {

DspMemory::DspMemory() : program_(qv720::kDspMemoryWords, 0), data_(qv720::kDspMemoryWords, 0) {}

void DspMemory::SetAddress(uint16_t value) {
    address_ = value & qv720::kDspAddressMask;
    dataSelected_ = (value & qv720::kDataMemoryFlag) != 0;
    // A new address also starts the pair of transfers over.
    secondTransfer_ = false;
}

void DspMemory::Advance() { address_ = (address_ + 1) & qv720::kDspAddressMask; }

uint16_t DspMemory::ReadData() {
    uint16_t value;
    if (dataSelected_) {
        value = data_[address_];
        Advance();
    } else if (!secondTransfer_) {
        value = static_cast<uint16_t>(program_[address_] >> 8);
        secondTransfer_ = true;
    } else {
        value = static_cast<uint16_t>(program_[address_] & 0xFF);
        secondTransfer_ = false;
        Advance();
    }
    return value;
}

void DspMemory::WriteData(uint16_t value) {
    if (dataSelected_) {
        data_[address_] = value;
        Advance();
    } else if (!secondTransfer_) {
        // Each half keeps the other's bits: 0x1234 and then 0x56 leave 0x123456.
        program_[address_] = (uint32_t(value) << 8) | (program_[address_] & 0xFF);
        secondTransfer_ = true;
    } else {
        program_[address_] = (program_[address_] & 0xFFFF00) | (value & 0xFF);
        secondTransfer_ = false;
        Advance();
    }
}

// Both memories, the address and the selected space survive.
void DspMemory::ResetDsp() {
    secondTransfer_ = false;
    items_ = {};
    itemCount_ = 0;
    spyAxis_ = 0;
    sampling_ = false;
}

}  // namespace sim
