#pragma once
// The G-code library against the simulated card on the manual clock: a G-code file written for
// the test, the run driven as the workbench drives it, and the card's points at hand.
#include "QVCNCLib.h"
#include "card_fixture.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace qvcnctest {

using Point = std::array<double, 4>;

class GCodeTest : public qvtest::CardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to a file of this test and returns its path.
    std::string WriteProgram(const std::string& text, const std::string& name = "program.nc");
    // Calls ReadCurrent until it returns 0 or -1, at most `calls` times; returns the last result.
    int16_t Feed(int calls = 200000);
    // Runs the card's clock until the coordinate motion is done.
    void RunToRest();
    Point ProfilePoint();
    uint16_t CrdStatus();
    std::string ErrorText();
    uint32_t ErrorLine();
    // The codes of the transactions since the last call, those of `codes` only.
    std::vector<uint16_t> Codes(const std::vector<uint16_t>& codes);

    sim::Card* card_ = nullptr;
    std::filesystem::path dir_;
};

}  // namespace qvcnctest
