/*
 * Turns the setting's text into entries, taken from the override, else the environment, else the
 * default. Nothing is cached: Current parses anew at each call, so a new override counts from the
 * next one.
 */
#include "plat/sim_setting.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

namespace plat {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_override;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<SimEntry> SimSetting::Parse(std::string_view text) {
    std::vector<SimEntry> entries;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Skips what a doubled or trailing comma leaves.
        if (item.empty()) continue;
        SimEntry entry;
        auto colon = item.find(':');
        std::string_view kind = item.substr(0, colon);
        for (char c : kind) entry.kind += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (colon != std::string_view::npos) {
            std::string_view rest = item.substr(colon + 1);
            // Only the first two colons split: "limits:1:-7000..7000" gives "limits", "1" and
            // "-7000..7000", and a further colon would stay in the option.
            auto second = rest.find(':');
            entry.value = std::string(Trim(rest.substr(0, second)));
            if (second != std::string_view::npos) entry.option = std::string(Trim(rest.substr(second + 1)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<SimEntry> SimSetting::Current() {
    {
        std::lock_guard lock(g_mutex);
        // Parsed under the lock, since Parse reads the shared string that Override may replace.
        if (g_override) return Parse(*g_override);
    }
    const char* env = std::getenv("QV720_SIM");
    // A variable that is set but empty gives no entries, not the default.
    return Parse(env ? std::string_view(env) : kDefault);
}

void SimSetting::Override(std::optional<std::string> text) {
    std::lock_guard lock(g_mutex);
    g_override = std::move(text);
}

std::optional<unsigned long> ParseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    unsigned long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be digits of the base: "0x300" gives 768, while "12ab", "-1", a bare
    // "0x" and a number too large are refused.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace plat
