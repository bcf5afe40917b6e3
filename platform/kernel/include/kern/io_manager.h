#pragma once
// The I/O manager's user-mode side: a device stack reached through the object namespace.
// An open becomes IRP_MJ_CREATE, the last close IRP_MJ_CLEANUP and IRP_MJ_CLOSE, and
// device controls, reads and writes become requests with the buffers the I/O method asks
// for (system buffer, the caller's locked buffer, or the caller's pointers).
#include "kern/io.h"
#include "kern/object_namespace.h"

#include <memory>
#include <string>

namespace kern {

// What the namespace holds for an enabled device interface of a physical device's stack.
std::shared_ptr<NamedDevice> MakeDeviceStackEntry(DEVICE_OBJECT* physicalDevice, std::string referenceString);

// Sends a request whose first stack location the caller set up and waits for its final
// completion; returns the final status.
NTSTATUS IoSendAndWait(DEVICE_OBJECT* device, IRP* irp);

// A request of the given major function with no buffers and no file, sent to device and
// waited for; for requests that only kernel components make (internal device controls,
// flushes from a file system).
NTSTATUS IoSendRequest(DEVICE_OBJECT* device, uint8_t major, uint32_t ioControlCode = 0);

// Fills fresh system buffers: pool memory is not cleared, and a driver that returns bytes
// it never wrote must show it.
inline constexpr uint8_t kStalePoolByte = 0xCD;

}  // namespace kern
