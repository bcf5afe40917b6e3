/*
 * Turns file operations into requests to a device stack and waits for each one to finish. Opening
 * a DeviceStackEntry tells the PnP manager, sends a create request and on success hands out a
 * StackFile, whose reads, writes and controls each build a Request. Closing it sends cleanup and
 * close, then tells the PnP manager. How the data travels depends on the control code or on the
 * flags of the top device.
 */
#include "kern/io_manager.h"

#include "kern/event.h"
#include "kern/pnp.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kern {
namespace {

inline constexpr uint32_t kMethodBuffered = 0;
inline constexpr uint32_t kMethodNeither = 3;

// Owns an IRP with its system buffer and MDL, which have to live until Send returns. Test it with
// operator bool before use: after a failed allocation there is no location to fill in.
class Request {
public:
    Request(DEVICE_OBJECT* device, uint8_t major, FILE_OBJECT* file)
        : device_(device), irp_(IoAllocateIrp(device->StackSize)) {
        if (!irp_) return;
        // The sender has no location of its own, so it fills in the next one, which the top driver
        // will receive.
        location_ = IoGetNextIrpStackLocation(irp_);
        location_->MajorFunction = major;
        location_->FileObject = file;
        // This is the result if the request is completed by a driver that never sets a status.
        irp_->IoStatus.Status = STATUS_NOT_SUPPORTED;
    }
    ~Request() { IoFreeIrp(irp_); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    explicit operator bool() const { return irp_ != nullptr; }
    IRP* irp() { return irp_; }
    IO_STACK_LOCATION* location() { return location_; }
    NTSTATUS Send() { return IoSendAndWait(device_, irp_); }
    uintptr_t information() const { return irp_->IoStatus.Information; }

    // Gives the request a system buffer of size bytes holding the first inLength of in.
    void* SystemBuffer(std::size_t size, const void* in, std::size_t inLength) {
        if (size == 0) return nullptr;
        // With size 16 and inLength 4, the last 12 bytes hold kStalePoolByte, so a driver must not
        // expect zeros after the input.
        system_.assign(size, kStalePoolByte);
        if (inLength) std::memcpy(system_.data(), in, inLength);
        irp_->AssociatedIrp.SystemBuffer = system_.data();
        return system_.data();
    }
    void LockCallerBuffer(void* buffer, uint32_t length) {
        // No MDL is set for an empty transfer, so a driver has to expect a request without one.
        if (!length) return;
        mdl_ = {buffer, length};
        irp_->MdlAddress = &mdl_;
    }

private:
    DEVICE_OBJECT* device_;
    IRP* irp_;
    IO_STACK_LOCATION* location_ = nullptr;
    std::vector<uint8_t> system_;
    MDL mdl_;
};

class StackFile : public FileObject {
public:
    StackFile(DEVICE_OBJECT* physicalDevice, DEVICE_OBJECT* top) : physical_(physicalDevice), top_(top) {
        file_.DeviceObject = physicalDevice;
    }

    FILE_OBJECT* file() { return &file_; }

    NTSTATUS DeviceControl(uint32_t code, const void* in, uint32_t inLength, void* out, uint32_t outLength,
                           uint32_t* information) override {
        *information = 0;
        // A null buffer is accepted only with length zero.
        if ((inLength && !in) || (outLength && !out)) return STATUS_ACCESS_VIOLATION;
        Request request(top_, IRP_MJ_DEVICE_CONTROL, &file_);
        if (!request) return STATUS_INSUFFICIENT_RESOURCES;
        auto& parameters = request.location()->Parameters.DeviceIoControl;
        parameters.IoControlCode = code;
        parameters.InputBufferLength = inLength;
        parameters.OutputBufferLength = outLength;
        // The low two bits of the code choose the transfer: 0 uses one system buffer both ways, 3
        // passes the caller's pointers unchanged, and 1 and 2 copy the input and describe the
        // output with an MDL.
        uint32_t method = code & 3;
        void* system = nullptr;
        if (method == kMethodBuffered) {
            // Input and output share this buffer, so the larger length counts: 8 bytes in and 32
            // out take 32.
            system = request.SystemBuffer(std::max(inLength, outLength), in, inLength);
        } else if (method == kMethodNeither) {
            parameters.Type3InputBuffer = const_cast<void*>(in);
            request.irp()->UserBuffer = out;
        } else {
            request.SystemBuffer(inLength, in, inLength);
            request.LockCallerBuffer(out, outLength);
        }
        NTSTATUS status = request.Send();
        // A driver may report more than the caller has room for: 100 bytes against a 64-byte
        // buffer count as 64.
        uint32_t moved = static_cast<uint32_t>(std::min<uintptr_t>(request.information(), outLength));
        // A warning still delivers data; an error leaves the count at zero and copies nothing
        // back.
        if (!NT_ERROR(status)) {
            if (system && moved) std::memcpy(out, system, moved);
            *information = moved;
        }
        return status;
    }

    NTSTATUS Read(void* buffer, uint32_t length, uint32_t* information) override {
        return Transfer(IRP_MJ_READ, buffer, length, information);
    }

    NTSTATUS Write(const void* buffer, uint32_t length, uint32_t* information) override {
        return Transfer(IRP_MJ_WRITE, const_cast<void*>(buffer), length, information);
    }

    NTSTATUS Close() override {
        // The order matters: cleanup, then close. Their results are ignored, because closing goes
        // ahead either way. The FileClosed call afterwards matches the FileOpened made in Open.
        for (uint8_t major : {IRP_MJ_CLEANUP, IRP_MJ_CLOSE}) {
            Request request(top_, major, &file_);
            if (request) request.Send();
        }
        PnpManager::Instance().FileClosed(physical_);
        return STATUS_SUCCESS;
    }

private:
    NTSTATUS Transfer(uint8_t major, void* buffer, uint32_t length, uint32_t* information) {
        *information = 0;
        if (length && !buffer) return STATUS_ACCESS_VIOLATION;
        Request request(top_, major, &file_);
        if (!request) return STATUS_INSUFFICIENT_RESOURCES;
        request.location()->Parameters.Read.Length = length;  // Write has the same layout
        void* system = nullptr;
        // Direct I/O wins if both flags are set. With neither flag, the driver gets the caller's
        // pointer itself.
        if (top_->Flags & DO_DIRECT_IO)
            request.LockCallerBuffer(buffer, length);
        else if (top_->Flags & DO_BUFFERED_IO)
            system = request.SystemBuffer(length, buffer, major == IRP_MJ_WRITE ? length : 0);
        else
            request.irp()->UserBuffer = buffer;
        NTSTATUS status = request.Send();
        uint32_t moved = static_cast<uint32_t>(std::min<uintptr_t>(request.information(), length));
        if (!NT_ERROR(status)) {
            // Only a buffered read has bytes to bring back; in the other modes the driver works on
            // the caller's memory.
            if (system && major == IRP_MJ_READ && moved) std::memcpy(buffer, system, moved);
            *information = moved;
        }
        return status;
    }

    DEVICE_OBJECT* physical_;
    // The top of the stack as found when the file was opened; later requests for this file keep
    // going there.
    DEVICE_OBJECT* top_;
    FILE_OBJECT file_;
};

class DeviceStackEntry : public NamedDevice {
public:
    DeviceStackEntry(DEVICE_OBJECT* physicalDevice, std::string referenceString)
        : physical_(physicalDevice), reference_(std::move(referenceString)) {}

    NTSTATUS Open(std::string_view remainder, uint32_t desiredAccess, uint32_t shareMode,
                  std::shared_ptr<FileObject>* file) override {
        if (!PnpManager::Instance().FileOpened(physical_)) return STATUS_NO_SUCH_DEVICE;
        auto opened = std::make_shared<StackFile>(physical_, IoGetAttachedDevice(physical_));
        // The reference string becomes the first part of the file name: reference R and remainder
        // \x give \R\x.
        opened->file()->FileName = reference_.empty() ? std::string(remainder)
                                                      : "\\" + reference_ + std::string(remainder);
        Request request(IoGetAttachedDevice(physical_), IRP_MJ_CREATE, opened->file());
        NTSTATUS status = STATUS_INSUFFICIENT_RESOURCES;
        if (request) {
            request.location()->Parameters.Create.DesiredAccess = desiredAccess;
            request.location()->Parameters.Create.ShareAccess = static_cast<uint16_t>(shareMode);
            status = request.Send();
        }
        // A refused create leaves no open file, so neither cleanup nor close is sent; only the
        // FileOpened above has to be undone.
        if (!NT_SUCCESS(status)) {
            PnpManager::Instance().FileClosed(physical_);
            return status;
        }
        *file = std::move(opened);
        return status;
    }

private:
    DEVICE_OBJECT* physical_;
    std::string reference_;
};

}  // namespace

// Blocks until the request has been completed, even if IoCallDriver already returned a final
// status, because the request points to an event and a status block on this stack. The result is
// read from that block, since the call itself may return just STATUS_PENDING.
NTSTATUS IoSendAndWait(DEVICE_OBJECT* device, IRP* irp) {
    KEVENT done;
    KeInitializeEvent(&done, NotificationEvent, false);
    IO_STATUS_BLOCK iosb;
    irp->UserEvent = &done;
    irp->UserIosb = &iosb;
    IoCallDriver(device, irp);
    KeWaitForSingleObject(&done);
    irp->UserEvent = nullptr;
    irp->UserIosb = nullptr;
    return iosb.Status;
}

std::shared_ptr<NamedDevice> MakeDeviceStackEntry(DEVICE_OBJECT* physicalDevice, std::string referenceString) {
    return std::make_shared<DeviceStackEntry>(physicalDevice, std::move(referenceString));
}

// The request carries no file object and no buffers, so a driver must be able to serve it from the
// codes alone.
NTSTATUS IoSendRequest(DEVICE_OBJECT* device, uint8_t major, uint32_t ioControlCode) {
    Request request(device, major, nullptr);
    if (!request) return STATUS_INSUFFICIENT_RESOURCES;
    request.location()->Parameters.DeviceIoControl.IoControlCode = ioControlCode;
    return request.Send();
}

}  // namespace kern
