#pragma once
// A fresh simulated machine per test: the manual clock, an empty registry and bus, and
// helpers to plug keypad boards, open them from user mode and read the driver's trace.
#include "kern/pnp.h"
#include "usb/keypad_board.h"
#include "w32/types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace keypad_test {

inline constexpr const char* kParametersKey =
    "\\Registry\\Machine\\System\\CurrentControlSet\\Services\\paddrv\\Parameters";

struct Plugged {
    std::shared_ptr<usb::KeypadBoard> board;
    int port = 0;
    std::string instanceId;
};

class KeypadMachine : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Plugged Plug(usb::KeypadFaults faults = {}, unsigned number = 0);
    // The enabled keypad interfaces, in enumeration order.
    std::vector<std::string> Interfaces();
    // Opens the board of that interface index as the library does; INVALID_HANDLE_VALUE on failure.
    w32::HANDLE Open(std::size_t index = 0);
    // The driver's trace lines since the last call, without their "\n".
    std::vector<std::string> TraceLines();

    std::vector<w32::HANDLE> handles_;
};

}  // namespace keypad_test
