/*
 * Works on one IRP: one method finishes it with a status, the other turns its stack location into
 * a single line of text for tracing.
 */
#include "kit/request.h"

#include <cstdio>

namespace kit {

kern::NTSTATUS Request::Complete(kern::NTSTATUS status, int8_t boost) const {
    // The status must be in the IRP before completion, after which the IRP may no longer exist;
    // that is why the return uses the parameter.
    irp_->IoStatus.Status = status;
    kern::IoCompleteRequest(irp_, boost);
    return status;
}

std::string Request::Describe() const {
    const kern::IO_STACK_LOCATION* at = Location();
    char text[160];
    const char* major = kern::MajorFunctionName(at->MajorFunction);
    if (major)
        std::snprintf(text, sizeof text, "%s", major);
    else
        std::snprintf(text, sizeof text, "IRP_MJ 0x%02x", at->MajorFunction);
    std::string line = text;
    switch (at->MajorFunction) {
    case kern::IRP_MJ_READ:
    case kern::IRP_MJ_WRITE:
        // The read member supplies the length for writes too.
        std::snprintf(text, sizeof text, " length 0x%08lx", static_cast<unsigned long>(at->Parameters.Read.Length));
        line += text;
        break;
    case kern::IRP_MJ_DEVICE_CONTROL:
    case kern::IRP_MJ_INTERNAL_DEVICE_CONTROL: {
        const auto& p = at->Parameters.DeviceIoControl;
        std::snprintf(text, sizeof text, " code 0x%08lx in 0x%08lx out 0x%08lx",
                      static_cast<unsigned long>(p.IoControlCode), static_cast<unsigned long>(p.InputBufferLength),
                      static_cast<unsigned long>(p.OutputBufferLength));
        line += text;
        break;
    }
    case kern::IRP_MJ_PNP: {
        if (const char* minor = kern::PnpMinorFunctionText(at->MinorFunction)) {
            line += " ";
            line += minor;
        } else {
            // Minor codes without a name in the table still show up: 0x0E gives " IRP_MN 0x0e".
            std::snprintf(text, sizeof text, " IRP_MN 0x%02x", at->MinorFunction);
            line += text;
        }
        break;
    }
    default: break;
    }
    return line;
}

}  // namespace kit
