#pragma once
// The simulated machine's setting: which cards and boards exist. It comes from the
// environment variable QV720_SIM, a comma-separated list of entries "kind:value[:option]",
// for example "isa:0x300,pci:0" (see the README for the kinds each part of the simulation
// understands). Tests replace it in-process with SimSetting::Override.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct SimEntry {
    std::string kind;    // lower case: "pci", "isa", ...
    std::string value;   // as written
    std::string option;  // after a second ':', may be empty
};

class SimSetting {
public:
    static std::vector<SimEntry> Parse(std::string_view text);
    // The entries in force: the override if a test set one, else QV720_SIM, else the default.
    static std::vector<SimEntry> Current();
    static void Override(std::optional<std::string> text);
    // One ISA card at 0x300, PCI card 0, a keypad board, and the XY table's limit switches on
    // axes 1, 2 and 3 of the cards, 140 mm either side of the origin at the table's 50 pulses per mm.
    static constexpr std::string_view kDefault =
        "isa:0x300,pci:0,keypad:0,limits:1:-7000..7000,limits:2:-7000..7000,limits:3:-7000..7000";
};

// Parses a decimal or 0x-prefixed number; nullopt when the text is not one.
std::optional<unsigned long> ParseNumber(std::string_view text);

}  // namespace plat
