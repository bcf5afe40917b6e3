/*
 * Collects debug text from several threads into whole lines tagged with their source. Text gathers
 * in a pending piece per thread and source until a newline moves it to the shared list, from which
 * TakeLines removes it. One mutex guards both the list and the pieces.
 */
#include "kern/debug_output.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace kern {
namespace {

struct Line {
    std::string source;
    std::string text;
};

struct Channel {
    std::mutex mutex;
    std::deque<Line> lines;
    // Unfinished lines, per writing thread and source, so that two threads never mix pieces.
    std::map<std::pair<std::thread::id, std::string>, std::string> partial;
};

Channel& TheChannel() {
    // Allocated and never freed, so code that still prints while static objects are destroyed
    // finds a live channel.
    static Channel& channel = *new Channel;
    return channel;
}

}  // namespace

void DbgPrint(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugOutput::Write({}, text);
}

void DebugOutput::Write(std::string_view source, std::string_view text) {
    auto& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    auto key = std::make_pair(std::this_thread::get_id(), std::string(source));
    std::string& pending = channel.partial[key];
    for (char c : text) {
        if (c != '\n') {
            pending += c;
            continue;
        }
        // The move leaves pending with unspecified contents, hence the clear: "a\nb" stores "a"
        // and leaves "b" pending.
        channel.lines.push_back({key.second, std::move(pending)});
        pending.clear();
        if (channel.lines.size() > kKeptLines) channel.lines.pop_front();
    }
    // Erasing empty entries keeps the map from growing with finished threads; pending must not be
    // used after this.
    if (pending.empty()) channel.partial.erase(key);
}

std::vector<std::string> DebugOutput::TakeLines(std::string_view source) {
    auto& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    std::vector<std::string> taken;
    std::deque<Line> kept;
    for (auto& line : channel.lines) {
        // An empty source takes the lines of every source; lines not taken keep their order.
        if (source.empty() || line.source == source)
            taken.push_back(std::move(line.text));
        else
            kept.push_back(std::move(line));
    }
    channel.lines = std::move(kept);
    return taken;
}

void DebugOutput::Clear() {
    auto& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    channel.lines.clear();
    channel.partial.clear();
}

}  // namespace kern
