/*
 * Checks that editing a profile text leaves the rest of it alone. CheckProfileText records what
 * the listed keys read, then writes to each key that has a value and to two fixed names, and
 * CheckSet compares the other keys with the record. Each edit starts from a fresh copy of the
 * original text, so the edits do not build on each other. A last step deletes one key, and the
 * first failure ends the check.
 */
#include "profile_check.h"

#include "w32/profile.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace profile_fuzz {
namespace {

using Lookups = std::vector<std::pair<std::pair<std::string, std::string>, std::optional<std::string>>>;

// Every key listed for every section listed, with what it reads now.
Lookups ReadAll(const w32::ProfileText& text, std::vector<std::pair<std::string, std::string>> extra) {
    // The extra names stay in the result even when the text lacks them, recorded without a value,
    // so a write that makes one of them appear is noticed too.
    std::vector<std::pair<std::string, std::string>> names = std::move(extra);
    for (const std::string& section : text.SectionNames())
        for (const std::string& key : text.KeyNames(section)) names.emplace_back(section, key);
    Lookups all;
    for (auto& name : names) {
        auto value = text.Find(name.first, name.second);
        all.emplace_back(name, value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
    }
    return all;
}

// The bytes that differ between two texts, after their common head and tail.
std::pair<std::string_view, std::string_view> Difference(std::string_view before, std::string_view after) {
    size_t head =
        size_t(std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin());
    size_t tail = 0;
    // Both limits leave out the common head, so head and tail cannot overlap. For "aa" and "aaa"
    // the head is 2 and the tail 0, which gives an empty part and "a".
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {before.substr(head, before.size() - head - tail), after.substr(head, after.size() - head - tail)};
}

bool SameName(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so "KP" matches "Kp" while bytes outside ASCII must be identical.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string CheckSet(const std::string& original, const std::string& section, const std::string& key,
                     const Lookups& before) {
    // Holds an equals sign, a space and a semicolon, so a reader that cut the value at one of them
    // would fail the read-back.
    const std::string value = "v=1 ;x";
    // Names or values that the format cannot take are skipped and count as a pass.
    if (!w32::ProfileText::IsWritable(section, key, value)) return {};
    w32::ProfileText text(original);
    text.Set(section, key, value);
    if (text.Find(section, key) != std::optional<std::string_view>(value)) return "a written key does not read back";
    // At most one line changed: the replaced part of the old text holds no line break.
    if (Difference(original, text.Text()).first.find('\n') != std::string_view::npos)
        return "a write changed more than one line";
    for (const auto& [name, old] : before) {
        // Passes over every record of the written key, in whatever case it is spelled, since its
        // value was meant to change.
        if (SameName(name.first, section) && SameName(name.second, key)) continue;
        auto now = text.Find(name.first, name.second);
        if (now.has_value() != old.has_value() || (now && *now != *old)) return "a write changed another key";
    }
    return {};
}

}  // namespace

std::string CheckProfileText(const uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    const w32::ProfileText text(original);
    const Lookups before = ReadAll(text, {{"START OPTION", "DlgStart"}, {"Axis 1", "Kp"}});

    for (const auto& [name, value] : before) {
        if (!value) continue;
        if (std::string failure = CheckSet(original, name.first, name.second, before); !failure.empty()) return failure;
    }
    // Tried whatever the text holds. Where the names are absent, the write has to add a key, or a
    // section together with its key.
    for (const auto& [section, key] : {std::pair{"START OPTION", "Compiler select"}, std::pair{"new section", "k"}})
        if (std::string failure = CheckSet(original, section, key, before); !failure.empty()) return failure;

    if (!before.empty()) {
        w32::ProfileText deleted(original);
        // The last record is the last key listed, or Kp of "Axis 1" when the text lists none.
        // Deleting a name that is absent must add nothing either.
        deleted.DeleteKey(before.back().first.first, before.back().first.second);
        auto [removed, added] = Difference(original, deleted.Text());
        if (!added.empty()) return "a delete added text";
    }
    return {};
}

}  // namespace profile_fuzz
