#pragma once
// The keypad driver's device interface: the interface class, the control codes that user
// mode sends through it, and the layout of the board-information answer. The driver and
// the keypad library both build on this one table.
#include "kern/guid.h"
#include "w32/types.h"

#include <cstdint>

namespace kpbrd {

inline constexpr kern::GUID kInterfaceGuid = {0x8AEAA794,
                                              0x1234,
                                              0x45DE,
                                              {0x8A, 0xD8, 0x97, 0x72, 0x31, 0x9A, 0xA6, 0xB7}};

constexpr uint32_t ControlCode(uint32_t n) {
    return w32::CTL_CODE(w32::FILE_DEVICE_UNKNOWN, 0x800 + n, w32::METHOD_BUFFERED, w32::FILE_ANY_ACCESS);
}

// KPBRD_IOCTL_GET_BOARD_INFO answers 2560 bytes of UTF-16LE slots; the first 520 bytes carry
// nothing, then one 255-character slot per string descriptor 1, 2, 3 and 6.
inline constexpr uint32_t kBoardInfoAnswerSize = 2560;
inline constexpr uint32_t kBoardInfoSlotChars = 255;
inline constexpr uint32_t kBoardInfoSlotOffsets[] = {520, 1030, 1540, 2050};

}  // namespace kpbrd

inline constexpr uint32_t KPBRD_IOCTL_DRV_VERSION = kpbrd::ControlCode(0);
inline constexpr uint32_t KPBRD_IOCTL_DEV_VERSION = kpbrd::ControlCode(1);
inline constexpr uint32_t KPBRD_IOCTL_SYS_INIT = kpbrd::ControlCode(2);
inline constexpr uint32_t KPBRD_IOCTL_PROG_SELF = kpbrd::ControlCode(3);
inline constexpr uint32_t KPBRD_IOCTL_PROG_CODE = kpbrd::ControlCode(4);
inline constexpr uint32_t KPBRD_IOCTL_VERIFY_CODE = kpbrd::ControlCode(5);
inline constexpr uint32_t KPBRD_IOCTL_LED_ON = kpbrd::ControlCode(6);
inline constexpr uint32_t KPBRD_IOCTL_LED_OFF = kpbrd::ControlCode(7);
inline constexpr uint32_t KPBRD_IOCTL_LED_FLASH = kpbrd::ControlCode(8);
// Function 9 is not used.
inline constexpr uint32_t KPBRD_IOCTL_GET_FLASH_PHASE = kpbrd::ControlCode(10);
inline constexpr uint32_t KPBRD_IOCTL_GET_CODEDATA = kpbrd::ControlCode(11);
inline constexpr uint32_t KPBRD_IOCTL_GET_BOARD_INFO = kpbrd::ControlCode(12);
inline constexpr uint32_t KPBRD_IOCTL_GET_BUFFER_SIZE = kpbrd::ControlCode(13);
inline constexpr uint32_t KPBRD_IOCTL_MODIFY_READ_POINT = kpbrd::ControlCode(14);

static_assert(KPBRD_IOCTL_DRV_VERSION == 0x222000 && KPBRD_IOCTL_MODIFY_READ_POINT == 0x222038);
