#pragma once
// The simulated machine: which cards sit in it, behind which device names. It is built from
// the simulated-machine setting (QV720_SIM) the first time anything looks for a device.
//
// Setting entries understood here:
//   pci:N          PCI card number N, device "\\.\QV720S%02x"
//   isa:0xADDR     ISA card at base ADDR behind the port-I/O driver "\\.\PHDIo\isa\io<addr>,c[\irq<n>]"
//                  (any interrupt number is accepted)
//   isadev:N       ISA card number N behind its own device "\\.\QVISA%02x"
//   limits:N:LOW..HIGH  limit switches of axis N (1..4) on every card of the machine: the
//                  negative one closes at or below actual position LOW, the positive one at or
//                  above HIGH (pulses, whole or decimal, LOW below HIGH)
// The port-I/O driver exists only when at least one isa: entry is present.
// An option after a second ':' names the card type, r1 (servo, QV720-R1) to r4; without one
// the card's servo is ideal (the actual position is the profile position).
#include "sim/card.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Machine {
public:
    static Machine& Instance();

    // Rebuilds the machine from a setting text: the old cards and their devices vanish (open
    // handles to them fail from then on) and fresh cards are plugged in.
    void Reconfigure(std::string_view setting);

    Card* FindPci(unsigned number);
    Card* FindIsaAt(unsigned baseAddress);
    Card* FindIsaDevice(unsigned number);
    std::vector<Card*> Cards();

    // The cards keep the logs a test reads (Card::Log, Card::PortLog) only while this is on: a
    // test that reads them turns it on; a program keeps none, since nothing would read them.
    // It holds for the cards of every setting, and asking builds no machine.
    static void KeepLogs(bool on);
    static bool KeepsLogs();

    // Appends every transaction to the file named by QV720_SIM_LOG, if set, or to the file a
    // test names here (nullptr stops the trace).
    void TraceTo(const char* path);
    void Trace(const Transaction& t);
    void Trace(const PortAccess& p);

private:
    Machine();
    void Build(std::string_view setting);
    void Unplug();

    std::vector<std::shared_ptr<Card>> cards_;
    std::vector<std::string> deviceNames_;
    std::FILE* trace_ = nullptr;
};

}  // namespace sim
