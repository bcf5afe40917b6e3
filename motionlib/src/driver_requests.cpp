// The functions that reach the card's driver requests directly.
#include "qvdll/transport.h"

#include "library.h"
#include "shared_state.h"
#include "transport.h"

#include <cstring>

namespace qv {

namespace {

// The size the driver is told: 4 + per entry 4 + 176 per transaction; 0 for a null set.
uint64_t BgSetSize(const void* set, uint32_t capacity) {
    if (!set) return 0;
    const auto* bytes = static_cast<const uint8_t*>(set);
    qv720::BgSetHead head;
    if (capacity < sizeof head) return sizeof head;
    std::memcpy(&head, bytes, sizeof head);
    uint64_t size = sizeof head;
    for (unsigned e = 0; e < head.entryCount; ++e) {
        // The walk reads only inside the caller's capacity: an entry head beyond it already
        // makes the set too large.
        if (size + sizeof(qv720::BgEntryHead) > capacity) return size + sizeof(qv720::BgEntryHead);
        qv720::BgEntryHead entry;
        std::memcpy(&entry, bytes + size, sizeof entry);
        size += sizeof entry + uint64_t(sizeof(qv720::CmdTransaction)) * entry.transactionCount;
    }
    return size;
}

uint16_t PortRequest(uint16_t offset, uint16_t direction, uint16_t value) {
    auto& record = Process().port;
    record.offset = offset;
    record.direction = direction;
    record.count = 1;
    record.value = value;
    if (!Request(qv720::kIoctlPortIo, &record, sizeof record, &record, sizeof record)) return 0xFFFF;
    return record.value;
}

}  // namespace

CmdResult QV_GetIntr(uint16_t* status) {
    if (!status) return ResultParamError;
    return Request(qv720::kIoctlGetIntr, nullptr, 0, status, sizeof *status) ? ResultOk : ResultCommError;
}

CmdResult QV_SetBgCommandSet(void* set, uint32_t capacity) {
    uint64_t size = BgSetSize(set, capacity);
    if (size > capacity) return ResultCommError;
    return Request(qv720::kIoctlSetBgCommandSet, set, static_cast<uint32_t>(size), nullptr, 0) ? ResultOk
                                                                                               : ResultCommError;
}

CmdResult QV_GetBgCommandResult(void* buffer, uint32_t length) {
    if (!buffer && length) return ResultParamError;
    return Request(qv720::kIoctlGetBgCommandResult, nullptr, 0, buffer, length) ? ResultOk : ResultCommError;
}

CmdResult QV_SetIntSyncEvent(void* event) {
    auto handle = reinterpret_cast<intptr_t>(event);
    if (handle == 0 || handle == -1) {
        Request(qv720::kIoctlSetIntSyncEvent, nullptr, 0, nullptr, 0);
    } else {
        // The driver takes the handle's 4-byte value, as on the original.
        uint32_t value = static_cast<uint32_t>(handle);
        Request(qv720::kIoctlSetIntSyncEvent, &value, sizeof value, nullptr, 0);
    }
    return ResultOk;
}

uint16_t IN_inport(uint16_t offset) { return PortRequest(offset, qv720::kPortRead, 0); }

uint16_t IN_outport(uint16_t offset, uint16_t value) { return PortRequest(offset, qv720::kPortWrite, value); }

char ChangeFlag(char flag) {
    Shared().dryRun = static_cast<uint8_t>(flag);
    return flag;
}

char GetFlag(void) { return static_cast<char>(Shared().dryRun); }

}  // namespace qv
