/*
 * Builds the set of simulated cards from a setting string and makes them reachable by device name.
 * The one Machine is created on first use, which the boot hook can trigger; it reads the current
 * setting and passes it to Build. Build creates the cards, registers their devices and then hands
 * every card the same limit switches. Reconfigure unplugs everything before it builds again, so
 * the lists of names and cards describe one setting at a time. Requests and port accesses can be
 * traced to a file.
 */
#include "sim/machine.h"

#include "plat/sim_setting.h"
#include "sim/card_devices.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace sim {
namespace {

void BootMachine() { Machine::Instance(); }

struct BootRegistration {
    BootRegistration() { kern::ObjectNamespace::AddBootHook(&BootMachine); }
} const kBoot;

// The number is written in hex with at least two digits: prefix QV720S and number 10 give
// QV720S0a.
std::string CardDeviceName(const char* prefix, unsigned number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02x", prefix, number);
    return name;
}

// "r1".."r4": the card type; anything else an ideal servo.
int CardTypeOption(const std::string& option) {
    // The length is checked first, so the indexing stays in range; "r3" gives 3, while "r5" and
    // "r12" give 0.
    if (option.size() == 2 && (option[0] == 'r' || option[0] == 'R') && option[1] >= '1' && option[1] <= '4')
        return option[1] - '0';
    return 0;
}

std::atomic<bool> g_keepLogs{false};

// "LOW..HIGH": where an axis's two switches close, in pulses.
std::optional<AxisBank::SwitchPlaces> SwitchPlacesOption(std::string_view option) {
    const auto dots = option.find("..");
    if (dots == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view text) -> std::optional<double> {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text has to be a number, so "12x" fails although from_chars reads the 12.
        if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    };
    const auto low = number(option.substr(0, dots)), high = number(option.substr(dots + 2));
    // Written as a negated comparison so that a NaN is refused along with equal or reversed
    // places. "-500..2000" passes as -500 and 2000.
    if (!low || !high || !(*low < *high)) return std::nullopt;
    return AxisBank::SwitchPlaces{true, *low, *high};
}

}  // namespace

void Machine::KeepLogs(bool on) { g_keepLogs.store(on, std::memory_order_relaxed); }
bool Machine::KeepsLogs() { return g_keepLogs.load(std::memory_order_relaxed); }

Machine& Machine::Instance() {
    static Machine machine;
    return machine;
}

Machine::Machine() {
    if (const char* path = std::getenv("QV720_SIM_LOG"); path && *path) TraceTo(path);
    std::string setting;
    // Put back into text, such as "pci:0:r1,", so that start-up and Reconfigure go through the
    // same Build.
    for (auto& e : plat::SimSetting::Current())
        setting += e.kind + ":" + e.value + (e.option.empty() ? "" : ":" + e.option) + ",";
    Build(setting);
}

// A null path turns tracing off, and so does a file that cannot be opened. The previous file is
// closed in either case.
void Machine::TraceTo(const char* path) {
    if (trace_) std::fclose(trace_);
    trace_ = path ? std::fopen(path, "a") : nullptr;
}

void Machine::Reconfigure(std::string_view setting) {
    Unplug();
    Build(setting);
}

// Names go first, so that no new lookup finds a card about to be released. Raw pointers from the
// Find methods or Cards must not be kept across this.
void Machine::Unplug() {
    for (auto& name : deviceNames_) kern::ObjectNamespace::Instance().Unregister(name);
    deviceNames_.clear();
    cards_.clear();
}

void Machine::Build(std::string_view setting) {
    auto& ns = kern::ObjectNamespace::Instance();
    std::shared_ptr<PortIoDriver> portIo;
    // The table's switches belong to the machine: every card gets them, whatever the order.
    std::array<AxisBank::SwitchPlaces, 4> switches{};
    for (const auto& entry : plat::SimSetting::Parse(setting)) {
        auto number = plat::ParseNumber(entry.value);
        // An entry without a readable number is skipped and the rest still apply.
        if (!number) continue;
        if (entry.kind == "limits") {
            const auto places = SwitchPlacesOption(entry.option);
            // Axes count from 1 in the setting and from 0 in the array: "limits:2:-500..2000"
            // fills switches[1]. A malformed range leaves the axis at its default.
            if (places && *number >= 1 && *number <= switches.size()) switches[*number - 1] = *places;
            continue;
        }
        int type = CardTypeOption(entry.option);
        if (entry.kind == "pci" || entry.kind == "isadev") {
            bool pci = entry.kind == "pci";
            auto card = std::make_shared<Card>(pci ? CardKind::Pci : CardKind::IsaDevice, unsigned(*number), 0, type);
            std::string name = CardDeviceName(pci ? "QV720S" : "QVISA", unsigned(*number));
            ns.Register(name, std::make_shared<CardDevice>(card));
            deviceNames_.push_back(name);
            cards_.push_back(card);
        } else if (entry.kind == "isa") {
            // All port I/O cards share one driver, created at the first of them. It is registered
            // after the loop, once it has all its cards, and not at all if there are none.
            if (!portIo) portIo = std::make_shared<PortIoDriver>();
            auto card = std::make_shared<Card>(CardKind::IsaPortIo, 0, unsigned(*number), type);
            portIo->Add(card);
            cards_.push_back(card);
        }
    }
    if (portIo) {
        ns.Register(qv720::kPortIoDriverName, portIo);
        deviceNames_.push_back(qv720::kPortIoDriverName);
    }
    for (auto& card : cards_) {
        // The devices are already registered at this point, so a card may be in use while its
        // switches are set.
        std::lock_guard lock(card->mutex());
        card->firmware().axes.switchPlaces = switches;
    }
}

Card* Machine::FindPci(unsigned number) {
    for (auto& c : cards_)
        if (c->kind() == CardKind::Pci && c->number() == number) return c.get();
    return nullptr;
}

Card* Machine::FindIsaAt(unsigned baseAddress) {
    for (auto& c : cards_)
        if (c->kind() == CardKind::IsaPortIo && c->baseAddress() == baseAddress) return c.get();
    return nullptr;
}

Card* Machine::FindIsaDevice(unsigned number) {
    for (auto& c : cards_)
        if (c->kind() == CardKind::IsaDevice && c->number() == number) return c.get();
    return nullptr;
}

std::vector<Card*> Machine::Cards() {
    std::vector<Card*> out;
    for (auto& c : cards_) out.push_back(c.get());
    return out;
}

// One line per request, written whole so that lines of two cards never interleave.
void Machine::Trace(const Transaction& t) {
    if (!trace_) return;
    char line[512];
    int at = std::snprintf(line, sizeof line, "code=0x%04x n=%u args=", t.code, t.argCount);
    for (unsigned i = 0; i < t.argCount; ++i)
        at += std::snprintf(line + at, sizeof line - at, i ? ",%04x" : "%04x", t.args[i]);
    at += std::snprintf(line + at, sizeof line - at, " k=%u res=", t.resultCount);
    if (!t.failed)
        for (unsigned i = 0; i < t.resultCount; ++i)
            at += std::snprintf(line + at, sizeof line - at, i ? ",%04x" : "%04x", t.results[i]);
    std::snprintf(line + at, sizeof line - at, "\n");
    std::fputs(line, trace_);
    // Flushed per line so that the trace is complete up to the last request even if the process
    // dies.
    std::fflush(trace_);
}

void Machine::Trace(const PortAccess& p) {
    if (!trace_) return;
    char line[64];
    std::snprintf(line, sizeof line, "port off=0x%04x dir=%u val=0x%04x\n", p.offset, p.direction, p.value);
    std::fputs(line, trace_);
    std::fflush(trace_);
}

}  // namespace sim
