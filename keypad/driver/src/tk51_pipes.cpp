// Reads and writes on the board's data pipes.
#include "tk51_device.h"
#include "tk51_trace.h"

#include <algorithm>

using namespace kern;
using kit::Request;

namespace {

// Applies to one read. TK51r_ReadCode makes up to four, so its reads can take about 20 seconds in
// all.
constexpr uint32_t kReadTimeoutMs = 5000;

}  // namespace

NTSTATUS TK51Device::Read(Request I) {
    trace << "Entering TK51Device::Read, " << I;
    if (I.ReadSize() == 0) {
        I.Information() = 0;
        return CompleteHere(I, STATUS_SUCCESS);
    }
    // One request becomes at most one transfer. If the pipe's maximum were 64, a 100-byte read
    // would ask for 64, and the caller must look at the returned count.
    uint32_t length = std::min(I.ReadSize(), m_PipeIn2.MaximumTransferSize());
    usb::Urb* urb = m_PipeIn2.BuildTransfer(I.BufferForDirectIo(), length, false);
    NTSTATUS status = STATUS_INSUFFICIENT_RESOURCES;
    // Cleared first, so that a URB that could not be built or a failed transfer reports 0 bytes.
    I.Information() = 0;
    if (urb) {
        status = m_PipeIn2.SubmitUrb(urb, kReadTimeoutMs);
        if (NT_SUCCESS(status)) I.Information() = urb->length;
        delete urb;
    }
    return CompleteHere(I, status);
}

NTSTATUS TK51Device::Write(Request I) {
    trace << "Entering TK51Device::Write, " << I;
    if (I.WriteSize() == 0) {
        I.Information() = 0;
        return CompleteHere(I, STATUS_SUCCESS);
    }
    // A longer write is cut to one transfer and the rest is not sent; Information tells the caller
    // how much went out.
    uint32_t length = std::min(I.WriteSize(), m_PipeOut2.MaximumTransferSize());
    usb::Urb* urb = m_PipeOut2.BuildTransfer(I.BufferForDirectIo(), length, false);
    NTSTATUS status = STATUS_INSUFFICIENT_RESOURCES;
    I.Information() = 0;
    if (urb) {
        status = m_PipeOut2.SubmitUrb(urb);
        if (NT_SUCCESS(status)) {
            I.Information() = urb->length;
            if (urb->length > 0) trace << "Wrote " << urb->length << " bytes to USB\n";
        }
        delete urb;
    }
    return CompleteHere(I, status);
}
