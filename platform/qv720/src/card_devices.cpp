// The card's kernel drivers, simulated: the PCI and ISA card devices and the generic port-I/O
// driver, each serving the card's six device-control requests.
#include "sim/card_devices.h"

#include "qv720/protocol.h"

#include <cstdio>
#include <cstring>

namespace sim {
namespace {

using namespace kern;

// One open handle on a card. The card is held weakly, so a handle left open does not keep it
// alive, and later requests answer that the device is not connected. The count is shared, so it
// can still be lowered after the device that created it has gone.
class CardFile : public FileObject {
public:
    explicit CardFile(std::weak_ptr<Card> card, std::shared_ptr<int> openCount)
        : card_(std::move(card)), openCount_(std::move(openCount)) {}

    NTSTATUS DeviceControl(uint32_t code, const void* in, uint32_t inLength, void* out, uint32_t outLength,
                           uint32_t* information) override {
        *information = 0;
        auto card = card_.lock();
        if (!card) return STATUS_DEVICE_NOT_CONNECTED;
        switch (code) {
        case qv720::kIoctlCommand: {
            qv720::CmdTransaction record;
            if (!in || inLength < sizeof record) return STATUS_INVALID_PARAMETER;
            // Working on a copy lets the caller pass the same buffer, at any alignment, for input
            // and output.
            std::memcpy(&record, in, sizeof record);
            // Counts that are too big are refused here with a status; Transact would only cut them
            // down.
            if (record.argCount > qv720::kMaxArgWords || record.resultCount > qv720::kMaxResultWords)
                return STATUS_INVALID_PARAMETER;
            if (!card->Transact(record)) return STATUS_UNSUCCESSFUL;
            // The output is optional: without room for a full record the command still runs and
            // succeeds, with no bytes reported.
            if (out && outLength >= sizeof record) {
                std::memcpy(out, &record, sizeof record);
                *information = sizeof record;
            }
            return STATUS_SUCCESS;
        }
        case qv720::kIoctlPortIo: {
            qv720::PortIoRecord record;
            // Both buffers are checked before the access, since a write whose record could not be
            // returned would still have changed the card.
            if (!in || inLength < sizeof record || !out || outLength < sizeof record) return STATUS_INVALID_PARAMETER;
            std::memcpy(&record, in, sizeof record);
            if (!card->PortIo(record)) return STATUS_UNSUCCESSFUL;
            std::memcpy(out, &record, sizeof record);
            *information = sizeof record;
            return STATUS_SUCCESS;
        }
        case qv720::kIoctlSetBgCommandSet:
            // No bytes and no buffer is a valid call that clears the stored set.
            if (inLength && !in) return STATUS_INVALID_PARAMETER;
            return card->LoadBackgroundSet(static_cast<const uint8_t*>(in), inLength) ? STATUS_SUCCESS
                                                                                      : STATUS_INVALID_PARAMETER;
        case qv720::kIoctlSetIntSyncEvent: {
            uint32_t handle = 0;
            if (in && inLength >= sizeof handle) {
                std::memcpy(&handle, in, sizeof handle);
                card->SetInterruptEvent(handle, true);
            } else {
                // Input that is missing or too short for a handle takes the event away; it is not
                // an error.
                card->SetInterruptEvent(0, false);
            }
            return STATUS_SUCCESS;
        }
        case qv720::kIoctlGetBgCommandResult:
            if (outLength && !out) return STATUS_INVALID_PARAMETER;
            *information = card->CopyBackgroundResult(static_cast<uint8_t*>(out), outLength);
            return STATUS_SUCCESS;
        case qv720::kIoctlGetIntr: {
            if (!out || outLength < 2) return STATUS_INVALID_PARAMETER;
            uint16_t status = card->InterruptStatus();
            std::memcpy(out, &status, sizeof status);
            *information = sizeof status;
            return STATUS_SUCCESS;
        }
        default: return STATUS_INVALID_DEVICE_REQUEST;
        }
    }

    // Takes back what OpenCard added, so it must run once per handle.
    NTSTATUS Close() override {
        --*openCount_;
        return STATUS_SUCCESS;
    }

private:
    std::weak_ptr<Card> card_;
    std::shared_ptr<int> openCount_;
};

// The drivers do not hold a card to one opener: the library may open a card again after an
// open elsewhere, and the count only tells tests how many handles are out.
NTSTATUS OpenCard(const std::shared_ptr<Card>& card, std::shared_ptr<int>& openCount,
                  std::shared_ptr<FileObject>* file) {
    ++*openCount;
    *file = std::make_shared<CardFile>(card, openCount);
    return STATUS_SUCCESS;
}

}  // namespace

CardDevice::CardDevice(std::shared_ptr<Card> card) : card_(std::move(card)), openCount_(std::make_shared<int>(0)) {}

NTSTATUS CardDevice::Open(std::string_view remainder, uint32_t, uint32_t, std::shared_ptr<FileObject>* file) {
    if (!remainder.empty()) return STATUS_OBJECT_NAME_NOT_FOUND;
    return OpenCard(card_, openCount_, file);
}

// Handles opened on this card through this driver share this one count.
void PortIoDriver::Add(std::shared_ptr<Card> card) { cards_.push_back({std::move(card), std::make_shared<int>(0)}); }

NTSTATUS PortIoDriver::Open(std::string_view remainder, uint32_t, uint32_t, std::shared_ptr<FileObject>* file) {
    // "\isa\io<base>,<length>" with an optional "\irq<n>"; numbers hexadecimal but the irq.
    unsigned base = 0, length = 0, irq = 0;
    int used = 0;
    std::string path(remainder);
    // The %n is not counted in the result, so 2 means both numbers were read, and used says where
    // the rest begins.
    if (std::sscanf(path.c_str(), "\\isa\\io%x,%x%n", &base, &length, &used) != 2) return STATUS_OBJECT_NAME_NOT_FOUND;
    std::string_view rest = std::string_view(path).substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        int irqUsed = 0;
        std::string tail(rest);
        // The irq part must reach the end of the path: \irq5 passes, while \irq5x stops at 5 of 6
        // characters and is refused. Its number is not compared with the card.
        if (std::sscanf(tail.c_str(), "\\irq%u%n", &irq, &irqUsed) != 1 ||
            static_cast<std::size_t>(irqUsed) != tail.size())
            return STATUS_OBJECT_NAME_NOT_FOUND;
    }
    // The length is checked before the cards are searched, so a wrong length gets the same answer
    // whether or not a card has that base.
    if (length != qv720::kPortIoRangeLength) return STATUS_INVALID_PARAMETER;
    for (auto& slot : cards_)
        if (slot.card->baseAddress() == base) return OpenCard(slot.card, slot.openCount, file);
    return STATUS_NO_SUCH_DEVICE;
}

}  // namespace sim
