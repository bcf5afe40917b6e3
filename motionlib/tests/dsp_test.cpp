// DSP memory access through the card's registers and the host interrupt-control register,
// against the simulated card's memories.
#include "card_fixture.h"
#include "dsp_test_support.h"

#include <functional>

namespace {

using qvtest::OnDsp;
using qvtest::PortTrace;
using qvtest::TakePortTrace;

class Dsp : public qvtest::CardTest {};

// The trace of a call holds one write to register 6 and no read, so the bits a call leaves alone
// must come from a copy kept on the host. That makes the order of the steps part of the test.
TEST_F(Dsp, InterruptControlWritesTheWholeShadowOfThisProcess) {
    sim::Card& card = OpenPci();
    struct Step {
        CmdResult (*call)();
        const char* written;
    };
    // Down the table, 0004 gains bit 0 (0005), loses bit 2 (0001), gains bit 1 (0003), gains bit 2
    // again (0007), loses bit 1 (0005) and loses bit 0 (0004). Moving or dropping a row changes
    // what the rows after it must expect.
    const Step steps[] = {{QV_TrailEdge, "W6 0004"}, {QV_EXTINT, "W6 0005"},    {QV_RiseEdge, "W6 0001"},
                          {QV_INTOff, "W6 0003"},    {QV_TrailEdge, "W6 0007"}, {QV_INTOn, "W6 0005"},
                          {QV_DSPINT, "W6 0004"}};
    for (const Step& step : steps) {
        EXPECT_EQ(step.call(), 0);
        EXPECT_EQ(TakePortTrace(card), PortTrace{step.written});
    }
    EXPECT_EQ(IN_inport(6), 0x0004) << "the card keeps what was written";
}

// The trace is the full list of accesses in order, so an extra or missing register access fails a
// case even when the values are right.
struct AccessCase {
    const char* name;
    std::function<void(sim::DspMemory&)> preset;
    std::function<void()> call;  // checks its own results
    PortTrace trace;
};

class DspAccess : public qvtest::CardTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(DspAccess, RegisterSequence) {
    sim::Card& card = OpenPci();
    OnDsp(card, GetParam().preset);
    // Drops whatever opening the card logged, so that the trace holds the accesses of the call
    // alone.
    card.ClearLogs();
    GetParam().call();
    EXPECT_EQ(TakePortTrace(card), GetParam().trace);
}

void NoPreset(sim::DspMemory&) {}

INSTANTIATE_TEST_SUITE_P(
    Exports, DspAccess,
    ::testing::Values(
        AccessCase{"ShowProgFromAddressZeroReadsFromOne",
                   [](sim::DspMemory& m) {
                       // A program word has 24 bits and comes in two reads: 0x123456 as 1234, then
                       // 0056.
                       m.SetProgram(1, 0x123456);
                       m.SetProgram(2, 0xABCDEF);
                   },
                   [] {
                       int32_t out[2] = {};
                       // Address 0 is taken as 1, so the two words come from addresses 1 and 2.
                       // The address is written again before the second word instead of relying on
                       // the card to advance it.
                       EXPECT_EQ(QV_ShowProg(out, 0, 2), 0);
                       EXPECT_EQ(out[0], 0x123456);
                       EXPECT_EQ(out[1], 0xABCDEF);
                   },
                   {"W4 0001", "R5 1234", "R5 0056", "W4 0002", "R5 ABCD", "R5 00EF"}},
        AccessCase{"ShowDataSetsEachAddressInDataMemory",
                   [](sim::DspMemory& m) {
                       // Bit 0x4000 selects data memory, so address 0x3FFF goes out as 7FFF. The
                       // next address wraps to 0 within the lower 14 bits and goes out as 4000,
                       // not 8000.
                       m.SetData(0x3FFF, 0x8001);
                       m.SetData(0, 7);
                   },
                   [] {
                       int16_t out[2] = {};
                       EXPECT_EQ(QV_ShowData(out, 0x3FFF, 2), 0);
                       // 0x8001 is 32769 unsigned, and 32769 - 65536 = -32767 as a signed 16-bit
                       // value.
                       EXPECT_EQ(out[0], -32767);
                       EXPECT_EQ(out[1], 7);
                   },
                   {"W4 7FFF", "R5 8001", "W4 4000", "R5 0007"}},
        AccessCase{"ShowDataOfNoWordsTouchesNothing", NoPreset, [] { EXPECT_EQ(QV_ShowData(nullptr, 5, 0), 0); }, {}},
        AccessCase{"WriteProgPutsTheValueInTheUpperBits",
                   NoPreset,
                   [] { EXPECT_EQ(QV_WriteProg(0, 0x1234), 0); },
                   {"W4 0001", "W5 1234", "W5 0000"}},
        AccessCase{"WriteData", NoPreset, [] { EXPECT_EQ(QV_WriteData(0x20, 0xBEEF), 0); }, {"W4 4020", "W5 BEEF"}},
        AccessCase{"GetDspMem",
                   [](sim::DspMemory& m) { m.SetData(0x55, 0xFFFE); },
                   [] {
                       int16_t value = 0;
                       EXPECT_EQ(GetDspMem(0x55, &value), 0);
                       EXPECT_EQ(value, -2);
                   },
                   {"W4 4055", "R5 FFFE"}},
        AccessCase{"DspStatusIsDataWord102",
                   [](sim::DspMemory& m) { m.SetData(0x102, 0x0A0B); },
                   [] { EXPECT_EQ(dspsts(), 0x0A0B); },
                   {"W4 4102", "R5 0A0B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dsp, WritesLandInTheCardsMemories) {
    sim::Card& card = OpenPci();
    // Both writes use address 0x10, which shows that the two memories are separate.
    ASSERT_EQ(QV_WriteProg(0x10, 0x1234), 0);
    ASSERT_EQ(QV_WriteData(0x10, 0xBEEF), 0);
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Program(0x10), 0x123400u);
        EXPECT_EQ(m.Data(0x10), 0xBEEF);
    });
}

TEST_F(Dsp, GetDspMemReadsNothingWhenTheAddressCannotBeWritten) {
    sim::Card& card = OpenPci();
    // The one failing request is the address write. A read after it would answer for whatever
    // address was set before, so the call stops with -1 and the variable keeps its 99.
    card.FailPortRequests(1);
    int16_t value = 99;
    EXPECT_EQ(GetDspMem(0x55, &value), -1);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(TakePortTrace(card), PortTrace{});
}

// The card's side of the registers, driven raw: a program word in two transfers with the
// address advancing after the second, data words in one, and both memories wrapping at their end.
TEST_F(Dsp, CardTransfersWordsAsTheProtocolSays) {
    sim::Card& card = OpenPci();
    // At 0x3FFF, 1234 and FF56 make 0x123456, the upper byte of the second transfer being dropped;
    // the address then wraps to 0 for 0x9ABCDE. At 7FFF, 1111 fills the last data word and 2222
    // wraps to data word 0.
    const uint16_t writes[][2] = {{4, 0x3FFF}, {5, 0x1234}, {5, 0xFF56}, {5, 0x9ABC}, {5, 0x00DE},
                                  {4, 0x7FFF}, {5, 0x1111}, {5, 0x2222}, {4, 0x0005}, {5, 0x7777}};
    for (const auto& w : writes) EXPECT_EQ(IN_outport(w[0], w[1]), w[1]);
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Program(0x3FFF), 0x123456u);
        EXPECT_EQ(m.Program(0), 0x9ABCDEu);
        EXPECT_EQ(m.Data(0x3FFF), 0x1111);
        EXPECT_EQ(m.Data(0), 0x2222);
        EXPECT_EQ(m.Program(5), 0x777700u) << "the upper part alone";
    });
    // A fresh address starts a fresh word, whatever transfer was under way.
    IN_outport(4, 0x3FFF);
    // Reading once leaves the word half transferred. The address write that follows must discard
    // that state, or the next read would give 0056.
    EXPECT_EQ(IN_inport(5), 0x1234);
    IN_outport(4, 0x3FFF);
    EXPECT_EQ(IN_inport(5), 0x1234);
    EXPECT_EQ(IN_inport(5), 0x0056);
    EXPECT_EQ(IN_inport(5), 0x9ABC);
}

}  // namespace
