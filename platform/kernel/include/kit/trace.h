#pragma once
// A driver's trace channel: a named object whose lines go to the kernel debugger output.
// A line is written piece by piece and ends with "\n"; numbers are written as "0x%08lx"
// (16-bit values as "0x%04x"), and a request as its one-line description.
#include <cstdint>
#include <string>

namespace kit {

class Request;

class Trace {
public:
    explicit Trace(const char* name) : name_(name) {}
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    const std::string& Name() const { return name_; }

    Trace& operator<<(const char* text);
    Trace& operator<<(uint32_t value);
    Trace& operator<<(int32_t value);
    Trace& operator<<(uint16_t value);
    // The request's description, ending the line.
    Trace& operator<<(const Request& request);

private:
    std::string name_;
};

}  // namespace kit
