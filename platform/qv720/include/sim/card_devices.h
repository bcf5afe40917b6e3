#pragma once
// Devices in the object namespace through which the library reaches simulated cards.
#include "kern/object_namespace.h"
#include "sim/card.h"

#include <memory>
#include <vector>

namespace sim {

// "QV720S%02x" or "QVISA%02x": one card.
class CardDevice : public kern::NamedDevice {
public:
    explicit CardDevice(std::shared_ptr<Card> card);
    kern::NTSTATUS Open(std::string_view remainder, uint32_t access, uint32_t share,
                        std::shared_ptr<kern::FileObject>* file) override;

private:
    std::shared_ptr<Card> card_;
    std::shared_ptr<int> openCount_;
};

// "PHDIo": the generic port-I/O driver, reaching every ISA card by its base address.
class PortIoDriver : public kern::NamedDevice {
public:
    void Add(std::shared_ptr<Card> card);
    kern::NTSTATUS Open(std::string_view remainder, uint32_t access, uint32_t share,
                        std::shared_ptr<kern::FileObject>* file) override;

private:
    struct Slot {
        std::shared_ptr<Card> card;
        std::shared_ptr<int> openCount;
    };
    std::vector<Slot> cards_;
};

}  // namespace sim
