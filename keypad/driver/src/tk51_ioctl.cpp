// Control codes: buffer checks and the USB request each one sends to the board.
#include "keypad/kpbrd_ioctl.h"
#include "tk51_device.h"
#include "tk51_trace.h"
#include "usb/keypad_protocol.h"

#include <cstring>

using namespace kern;
using kit::Request;

namespace {

// The two-byte size of this constant is also the exact output length that KPBRD_IOCTL_DRV_VERSION
// demands, so changing its type changes what callers must pass.
constexpr uint16_t kDriverVersion = 0x1000;

// The checks of the table: exactly these lengths, with the system buffer present exactly
// when one of them is non-zero.
bool BuffersAre(const Request& I, uint32_t inLength, uint32_t outLength) {
    // Both directions of a METHOD_BUFFERED code share this one system buffer. For lengths 4 and 0
    // it must exist, while for 0 and 0 it must be null; a caller passing 5 bytes where 4 are
    // expected is refused.
    bool present = I.IoctlBuffer() != nullptr;
    return I.IoctlInputBufferSize() == inLength && I.IoctlOutputBufferSize() == outLength &&
           present == (inLength || outLength);
}

// Call this only after BuffersAre has confirmed a 4-byte input, because the pointer is not checked
// here. Copying the bytes avoids any assumption about the buffer's alignment.
uint32_t InputWord32(const Request& I) {
    uint32_t word;
    std::memcpy(&word, I.IoctlBuffer(), sizeof word);
    return word;
}

uint16_t InputWord16(const Request& I) {
    uint16_t word;
    std::memcpy(&word, I.IoctlBuffer(), sizeof word);
    return word;
}

}  // namespace

// One vendor request as a control code asks for it.
struct TK51Device::VendorCall {
    // Selects what fills the setup packet's value and index fields: zeros, the two halves of a
    // 32-bit input, or one 16-bit input used for both.
    enum Setup { Zero, LengthAddress, CommandWord };
    uint32_t inLength;   // exact input length (0: none)
    uint32_t outLength;  // exact output length, also the data stage of an IN request
    uint8_t request;
    bool in;
    Setup setup;
    // Requests that carry a length and address or fetch data wait 15000 ms; the LED and command
    // requests wait 5000 ms.
    uint32_t timeoutMs;
};

// Runs the handler for the control code and completes the request with its status. Handlers set
// Information but must not complete the request themselves, since that happens once, at the end of
// this method.
NTSTATUS TK51Device::DeviceControl(Request I) {
    trace << "Entering TK51Device::Device Control, " << I;
    NTSTATUS status;
    switch (I.IoctlCode()) {
    case KPBRD_IOCTL_DRV_VERSION: status = KPBRD_IOCTL_DRV_VERSION_Handler(I); break;
    case KPBRD_IOCTL_DEV_VERSION: status = KPBRD_IOCTL_DEV_VERSION_Handler(I); break;
    case KPBRD_IOCTL_SYS_INIT: status = KPBRD_IOCTL_SYS_INIT_Handler(I); break;
    case KPBRD_IOCTL_PROG_SELF: status = KPBRD_IOCTL_PROG_SELF_Handler(I); break;
    case KPBRD_IOCTL_PROG_CODE: status = KPBRD_IOCTL_PROG_CODE_Handler(I); break;
    case KPBRD_IOCTL_VERIFY_CODE: status = KPBRD_IOCTL_VERIFY_CODE_Handler(I); break;
    case KPBRD_IOCTL_LED_ON: status = KPBRD_IOCTL_LED_ON_Handler(I); break;
    case KPBRD_IOCTL_LED_OFF: status = KPBRD_IOCTL_LED_OFF_Handler(I); break;
    case KPBRD_IOCTL_LED_FLASH: status = KPBRD_IOCTL_LED_FLASH_Handler(I); break;
    case KPBRD_IOCTL_GET_FLASH_PHASE: status = KPBRD_IOCTL_GET_FLASH_PHASE_Handler(I); break;
    case KPBRD_IOCTL_GET_CODEDATA: status = KPBRD_IOCTL_GET_CODEDATA_Handler(I); break;
    case KPBRD_IOCTL_GET_BOARD_INFO: status = KPBRD_IOCTL_GET_BOARD_INFO_Handler(I); break;
    case KPBRD_IOCTL_GET_BUFFER_SIZE: status = KPBRD_IOCTL_GET_BUFFER_SIZE_Handler(I); break;
    case KPBRD_IOCTL_MODIFY_READ_POINT: status = KPBRD_IOCTL_MODIFY_READ_POINT_Handler(I); break;
    default:
        I.Information() = 0;
        status = STATUS_INVALID_PARAMETER;
        break;
    }
    // A pending request is still in use elsewhere, so it must not be completed here.
    if (status == STATUS_PENDING) return status;
    return CompleteHere(I, status);
}

// Shared path of the handlers that send a vendor request: check the buffers, derive value and
// index, then build, submit and free the URB. Information ends as the number of bytes fetched, and
// stays 0 for a refused buffer, a failed request or a request without an IN data stage.
NTSTATUS TK51Device::SendVendorRequest(Request I, const VendorCall& call) {
    NTSTATUS status = STATUS_INVALID_PARAMETER;
    uint32_t count = 0;
    if (BuffersAre(I, call.inLength, call.outLength)) {
        uint16_t value = 0, index = 0;
        if (call.setup == VendorCall::LengthAddress) {
            uint32_t word = InputWord32(I);
            value = static_cast<uint16_t>(word >> 16);
            index = static_cast<uint16_t>(word & 0xFFFF);
        } else if (call.setup == VendorCall::CommandWord) {
            value = index = InputWord16(I);
        }
        // Only IN requests have a data stage here. Input bytes of an OUT request travel in value
        // and index, so its URB gets a null buffer and length 0.
        uint32_t dataLength = call.in ? call.outLength : 0;
        usb::Urb* urb = m_UsbDevice.BuildVendorRequest(dataLength ? I.IoctlBuffer() : nullptr, dataLength, call.request,
                                                       value, call.in, call.in, index);
        if (!urb) {
            status = STATUS_INSUFFICIENT_RESOURCES;
        } else {
            status = m_UsbDevice.SubmitUrb(urb, call.timeoutMs);
            // The length must be read before the URB is deleted. It is reported only after
            // success, so that a failed request does not claim any bytes in the system buffer.
            if (dataLength && NT_SUCCESS(status)) count = urb->length;
            delete urb;
        }
    }
    I.Information() = count;
    return status;
}

NTSTATUS TK51Device::KPBRD_IOCTL_DRV_VERSION_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_DRV_VERSION_Handler, " << I;
    // Passing this check also proves that the system buffer exists and holds two bytes, which the
    // copy below relies on. The answer comes from the driver alone, with no USB traffic.
    if (!BuffersAre(I, 0, sizeof kDriverVersion)) {
        I.Information() = 0;
        return STATUS_INVALID_PARAMETER;
    }
    std::memcpy(I.IoctlBuffer(), &kDriverVersion, sizeof kDriverVersion);
    I.Information() = sizeof kDriverVersion;
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::KPBRD_IOCTL_DEV_VERSION_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_DEV_VERSION_Handler, " << I;
    I.Information() = 0;
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::KPBRD_IOCTL_SYS_INIT_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_SYS_INIT_Handler, " << I;
    I.Information() = 0;
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::KPBRD_IOCTL_PROG_SELF_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_PROG_SELF_Handler, " << I;
    I.Information() = 0;
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::KPBRD_IOCTL_PROG_CODE_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_PROG_CODE_Handler, " << I;
    NTSTATUS status = SendVendorRequest(I, {4, 0, keypad_board::kReqProgCode, false, VendorCall::LengthAddress, 15000});
    // The check is repeated because SendVendorRequest may have refused the buffers, in which case
    // there may be no input word to read for the trace. The status returned is unaffected.
    if (BuffersAre(I, 4, 0)) {
        uint32_t word = InputWord32(I);
        trace << "Read length: " << static_cast<uint16_t>(word >> 16)
              << " address: " << static_cast<uint16_t>(word & 0xFFFF) << "\n";
    }
    return status;
}

// Sends the same length and address split as KPBRD_IOCTL_PROG_CODE, but as an IN request with no
// data stage. The code itself is fetched afterwards through Read, as TK51r_ReadCode does.
NTSTATUS TK51Device::KPBRD_IOCTL_VERIFY_CODE_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_VERIFY_CODE_Handler, " << I;
    NTSTATUS status =
        SendVendorRequest(I, {4, 0, keypad_board::kReqVerifyCode, true, VendorCall::LengthAddress, 15000});
    if (BuffersAre(I, 4, 0)) {
        uint32_t word = InputWord32(I);
        trace << "Read length: " << static_cast<uint16_t>(word >> 16)
              << " address: " << static_cast<uint16_t>(word & 0xFFFF) << "\n";
    }
    return status;
}

NTSTATUS TK51Device::KPBRD_IOCTL_LED_ON_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_LED_ON_Handler, " << I;
    return SendVendorRequest(I, {0, 0, keypad_board::kReqLedOn, false, VendorCall::Zero, 5000});
}

NTSTATUS TK51Device::KPBRD_IOCTL_LED_OFF_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_LED_OFF_Handler, " << I;
    return SendVendorRequest(I, {0, 0, keypad_board::kReqLedOff, false, VendorCall::Zero, 5000});
}

NTSTATUS TK51Device::KPBRD_IOCTL_LED_FLASH_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_LED_FLASH_Handler, " << I;
    return SendVendorRequest(I, {0, 0, keypad_board::kReqLedFlash, false, VendorCall::Zero, 5000});
}

NTSTATUS TK51Device::KPBRD_IOCTL_GET_FLASH_PHASE_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_GET_FLASH_PHASE_Handler, " << I;
    return SendVendorRequest(I, {0, 1, keypad_board::kReqFlashPhase, true, VendorCall::Zero, 15000});
}

// The caller's output buffer must be exactly 12 bytes, yet the board may send fewer: Information
// then carries the URB's actual length.
NTSTATUS TK51Device::KPBRD_IOCTL_GET_CODEDATA_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_GET_CODEDATA_Handler, " << I;
    return SendVendorRequest(I, {0, 12, keypad_board::kReqCodeData, true, VendorCall::Zero, 15000});
}

// Despite its name, this code fetches one byte with the key request; TK51r_GetKey relies on it to
// read a key.
NTSTATUS TK51Device::KPBRD_IOCTL_GET_BUFFER_SIZE_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_GET_BUFFER_SIZE_Handler, " << I;
    return SendVendorRequest(I, {0, 1, keypad_board::kReqKey, true, VendorCall::Zero, 15000});
}

// The two-byte input is sent as both value and index, so command 0x0102 puts 0x0102 in each.
// TK51r_SetCommand uses this code.
NTSTATUS TK51Device::KPBRD_IOCTL_MODIFY_READ_POINT_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_MODIFY_READ_POINT_Handler, " << I;
    return SendVendorRequest(I, {2, 0, keypad_board::kReqCommand, false, VendorCall::CommandWord, 5000});
}

// Gathers the board's string descriptors into one fixed 2560-byte answer, whose layout the
// library's TK51r_GetBoardInfo also depends on. Each slot takes 255 two-byte characters, or 510
// bytes, so the last one, at offset 2050, ends exactly at 2560.
NTSTATUS TK51Device::KPBRD_IOCTL_GET_BOARD_INFO_Handler(Request I) {
    trace << "Entering TK51Device::KPBRD_IOCTL_GET_BOARD_INFO_Handler, " << I;
    I.Information() = 0;
    if (!BuffersAre(I, 0, kpbrd::kBoardInfoAnswerSize)) return STATUS_INVALID_PARAMETER;
    auto* answer = static_cast<uint8_t*>(I.IoctlBuffer());
    // The system buffer holds whatever the pool had: clear it, so that the unused head and
    // the slot of a string that could not be fetched reach the caller as zeros.
    std::memset(answer, 0, kpbrd::kBoardInfoAnswerSize);
    NTSTATUS status = STATUS_SUCCESS;
    // kStringIndexes and kBoardInfoSlotOffsets are walked in parallel, so both tables must keep
    // the same length and order.
    for (std::size_t k = 0; k < std::size(keypad_board::kStringIndexes); ++k) {
        // A fresh zeroed buffer for each string keeps the tail of a longer earlier one out of this
        // slot. A string that fills all 255 characters has no terminator, so readers must stop at
        // the slot's end.
        char16_t text[kpbrd::kBoardInfoSlotChars] = {};
        // Only the last fetch's status is reported: earlier failures leave their slot empty.
        status = m_UsbDevice.GetStringDescriptor(keypad_board::kStringIndexes[k], text, kpbrd::kBoardInfoSlotChars,
                                                 keypad_board::kLanguageEnglishUs);
        if (NT_SUCCESS(status)) std::memcpy(answer + kpbrd::kBoardInfoSlotOffsets[k], text, sizeof text);
    }
    I.Information() = kpbrd::kBoardInfoAnswerSize;
    return status;
}
