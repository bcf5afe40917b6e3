#pragma once
// The keypad board's USB protocol, shared by its driver and its simulated firmware:
// identity, endpoints, string descriptors and vendor requests.
#include <cstdint>

namespace keypad_board {

inline constexpr uint16_t kVendorId = 0x1D51;
inline constexpr uint16_t kProductId = 0x4B50;
inline constexpr const char* kHardwareId = "USB\\VID_1D51&PID_4B50";
inline constexpr const char* kDriverService = "paddrv";

inline constexpr uint8_t kInterfaceNumber = 0;
inline constexpr uint8_t kConfigurationValue = 1;
inline constexpr uint8_t kAlternateSetting = 0;

inline constexpr uint8_t kEndpointIn1 = 0x81;   // interrupt IN, 16 bytes, unused by the host
inline constexpr uint8_t kEndpointOut1 = 0x01;  // OUT, 16 bytes, unused by the host
inline constexpr uint8_t kEndpointIn2 = 0x82;   // data IN, 64 bytes
inline constexpr uint8_t kEndpointOut2 = 0x02;  // data OUT, 64 bytes
inline constexpr uint32_t kPipe1TransferSize = 16;
inline constexpr uint32_t kPipe2TransferSize = 64;

// The string descriptors the host reads, in language 0x0409.
inline constexpr uint8_t kStringIndexes[] = {1, 2, 3, 6};
inline constexpr uint16_t kLanguageEnglishUs = 0x0409;

// Vendor requests (bRequest).
inline constexpr uint8_t kReqProgCode = 0;    // OUT: wValue length, wIndex address (LCD line 1..4)
inline constexpr uint8_t kReqVerifyCode = 1;  // IN, no data: wValue length, wIndex address
inline constexpr uint8_t kReqFlashPhase = 3;  // IN, 1 byte
inline constexpr uint8_t kReqCodeData = 4;    // IN, 12 bytes
inline constexpr uint8_t kReqLedOn = 6;       // OUT, no data
inline constexpr uint8_t kReqLedOff = 7;      // OUT, no data
inline constexpr uint8_t kReqLedFlash = 8;    // OUT, no data
inline constexpr uint8_t kReqKey = 9;         // IN, 1 byte: the key code
inline constexpr uint8_t kReqCommand = 10;    // OUT, no data: wValue = wIndex = the command word

inline constexpr int kLcdLines = 4;
inline constexpr int kLcdColumns = 16;

}  // namespace keypad_board
