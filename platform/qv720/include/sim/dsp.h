#pragma once
// The DSP's memories behind the address and data registers, and data capture, which samples
// into buffers of program memory. The transfer model and the buffer hand-over are the ones
// written down in qv720/protocol.h.
#include "qv720/protocol.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class Firmware;

// One capture item as the firmware keeps it.
struct SpyItem {
    uint16_t signal = 0;
    uint16_t words = 0;
};

class DspMemory {
public:
    DspMemory();

    // Registers 4 and 5 as the host reaches them.
    void SetAddress(uint16_t value);
    uint16_t ReadData();
    void WriteData(uint16_t value);

    // Register 3: the DSP restarts: no transfer under way, no capture; the memories survive.
    void ResetDsp();

    // Direct views, for the firmware itself and for tests.
    uint32_t Program(uint16_t address) const { return program_[address & qv720::kDspAddressMask]; }
    void SetProgram(uint16_t address, uint32_t word) { program_[address & qv720::kDspAddressMask] = word & 0xFFFFFF; }
    uint16_t Data(uint16_t address) const { return data_[address & qv720::kDspAddressMask]; }
    void SetData(uint16_t address, uint16_t word) { data_[address & qv720::kDspAddressMask] = word; }
    // A 16-bit value kept in program memory (its word's upper 16 bits).
    uint16_t ProgramValue(uint16_t address) const { return static_cast<uint16_t>(Program(address) >> 8); }
    void SetProgramValue(uint16_t address, uint16_t value) { SetProgram(address, uint32_t(value) << 8); }

    // Capture: the items up to the first without words; false when one is not a signal the
    // card knows or asks for more than three words.
    bool SetSpyItems(uint16_t mode, const std::array<SpyItem, 9>& items);
    // Starting empties both buffers and lets the card fill buffer A; stopping leaves what was
    // captured for the host to collect.
    void SetSampling(bool on);
    bool sampling() const { return sampling_; }

    // One servo period: a sample of the chosen signals, when capture is on.
    void Tick(Firmware& firmware);

private:
    void Advance();
    void AppendSample(const uint16_t* words, unsigned count);

    std::vector<uint32_t> program_;
    std::vector<uint16_t> data_;
    uint16_t address_ = 0;
    bool dataSelected_ = false;
    bool secondTransfer_ = false;  // the next program transfer is a word's low 8 bits

    std::array<SpyItem, 9> items_{};
    unsigned itemCount_ = 0;
    unsigned spyAxis_ = 0;
    bool sampling_ = false;
};

}  // namespace sim
