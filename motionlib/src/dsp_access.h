#pragma once
// Word access to the DSP's memories through the card's address and data registers. None
// looks at the dry-run flag or at the port results unless it says so.
#include <cstdint>

namespace qv {

// Program address 0 is not addressed by the readers and writers that take an address from
// their caller: it stands for 1.
inline uint16_t ProgramAddress(uint16_t address) { return address == 0 ? 1 : address; }

// Program addresses of these are taken as 1 when 0.
uint16_t IN_ReadWord(uint16_t address);  // a 16-bit value kept in program memory
// count such values from consecutive addresses, the address set for every one.
void IN_ReadBlock(uint16_t address, uint16_t* out, unsigned count);

// A 24-bit program word; address 0 is allowed.
void IN_WriteProgWord(uint16_t address, uint32_t value);
// The 24-bit word at a program address (as given).
uint32_t ReadProgWord(uint16_t address);
// 1 when the 24-bit word read back differs from value, 0 when equal.
int IN_VerifyProgWord(uint16_t address, uint32_t value);

void WriteDataWord(uint16_t address, uint16_t value);
uint16_t ReadDataWord(uint16_t address);

// Selects a program address (as given) or a data address for the next transfers.
void SelectProgram(uint16_t address);
void SelectData(uint16_t address);
// One transfer through the data register.
void PutTransfer(uint16_t value);
uint16_t GetTransfer();
// The two transfers of one program word: its upper 16 bits, then its low 8.
inline uint16_t UpperTransfer(uint32_t word) { return static_cast<uint16_t>((word >> 8) & 0xFFFF); }
inline uint16_t LowerTransfer(uint32_t word) { return static_cast<uint16_t>(word & 0xFF); }
void PutProgramTransfers(uint32_t value);

inline constexpr int kWriteAttempts = 6;  // of the verified loaders, per word

}  // namespace qv
