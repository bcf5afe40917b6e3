/*
 * Turns each streamed item into text and writes it to the debug output under name_; the numeric
 * and request overloads end in the const char* one.
 */
#include "kit/trace.h"

#include "kern/debug_output.h"
#include "kit/request.h"

#include <cstdio>

namespace kit {

Trace& Trace::operator<<(const char* text) {
    kern::DebugOutput::Write(name_, text ? text : "(null)");
    return *this;
}

Trace& Trace::operator<<(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return *this << text;
}

// Negative numbers appear in two's complement, so -1 prints as 0xffffffff.
Trace& Trace::operator<<(int32_t value) { return *this << static_cast<uint32_t>(value); }

Trace& Trace::operator<<(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return *this << text;
}

Trace& Trace::operator<<(const Request& request) { return *this << (request.Describe() + "\n").c_str(); }

}  // namespace kit
