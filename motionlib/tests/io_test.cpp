// Card settings and I/O: the sample time both ways, the output bits composed on the host,
// the channel checks and the signals the card reports.
#include "card_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using qvtest::Words;

class CardIoTest : public qvtest::CardTest {};

// The period goes out as two words in one transaction. The second half sets 250 so that the value
// the card derived can be checked as well as the one read back.
TEST_F(CardIoTest, SampleTimeTravelsInBothFormsAndReadsBack) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(QV_SetSmplTm(200.0), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x06);
    EXPECT_EQ(log[0].Args(), (Words{0x1999, 0x00A0}));

    ASSERT_EQ(QV_SetSmplTm(250.0), 0);
    EXPECT_EQ(card.firmware().servoPeriodMicros, 250u);
    double period = 0;
    ASSERT_EQ(QV_GetSmplTm(&period), 0);
    // The answer comes in two words of limited resolution, so the period is compared with a
    // tolerance, unlike the whole microseconds held by the card.
    EXPECT_NEAR(period, 250.0, 0.05);
    // The log now holds the setting and the read, and the last entry is the read.
    EXPECT_EQ(Take(card).back().resultCount, 2);
}

// The result codes differ between the calls, so each case names its own.
struct RangeCase {
    const char* name;
    std::function<CmdResult()> call;
    CmdResult result;
};

class IoRefusals : public qvtest::CardTest, public ::testing::WithParamInterface<RangeCase> {};

// A refused argument must be caught on the host: the call returns its code and no transaction
// reaches the card.
TEST_P(IoRefusals, SendNothing) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(GetParam().call(), GetParam().result);
    EXPECT_TRUE(Take(card).empty());
}

// The lambdas in the table capture nothing, so the variables they point to need static storage.
int16_t g_short;
int32_t g_long;
double g_double;

// The periods lie just outside the limits, 47.99 and 1976.01 against the accepted 48 and 1976. NaN
// needs its own case because it fails every ordered comparison and could slip past a plain range
// check.
INSTANTIATE_TEST_SUITE_P(Cases, IoRefusals,
                         ::testing::Values(RangeCase{"period_short", [] { return QV_SetSmplTm(47.99); }, 7},
                                           RangeCase{"period_long", [] { return QV_SetSmplTm(1976.01); }, 7},
                                           RangeCase{"period_nan", [] { return QV_SetSmplTm(std::nan("")); }, 7},
                                           RangeCase{"output_bit_16", [] { return QV_OutPut(16); }, 3},
                                           RangeCase{"output_bit_minus_1", [] { return QV_CloseOutPut(-1); }, 3},
                                           RangeCase{"adc_channel_0", [] { return QV_GetAdc(0, &g_short); }, 1},
                                           RangeCase{"adc_channel_9", [] { return QV_GetAdc(9, &g_short); }, 1},
                                           RangeCase{"encoder_3", [] { return QV_EncPos(3, &g_long); }, 7},
                                           RangeCase{"encoder_velocity_0", [] { return QV_EncVel(0, &g_double); }, 7},
                                           RangeCase{"clear_encoder_3", [] { return QV_ClrEncPos(3); }, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both limits are inclusive, and each accepted call sends one transaction.
TEST_F(CardIoTest, PeriodLimitsAreAccepted) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(QV_SetSmplTm(48.0), 0);
    EXPECT_EQ(QV_SetSmplTm(1976.0), 0);
    EXPECT_EQ(Take(card).size(), 2u);
}

// QV_OutPut clears a bit and QV_CloseOutPut sets it, starting from 0xFFFF: clearing bit 3 gives
// FFF7, clearing bit 0 gives FFF6, and setting bit 3 again gives FFFE. The whole word is sent
// every time.
TEST_F(CardIoTest, OutputBitsComposeTheSharedWord) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(QV_OutPut(3), 0);
    ASSERT_EQ(QV_OutPut(0), 0);
    ASSERT_EQ(QV_CloseOutPut(3), 0);
    Words sent;
    for (const auto& t : Take(card)) {
        EXPECT_EQ(t.code, 0x05);
        sent.push_back(t.args[0]);
    }
    EXPECT_EQ(sent, (Words{0xFFF7, 0xFFF6, 0xFFFE}));
    EXPECT_EQ(card.firmware().io.outputs, 0xFFFE);

    // The word is changed before it is sent and stays changed when the card fails.
    card.InjectFault(sim::Fault::FailRequest, 3);
    // Clearing bit 5 turns FFFE into FFDE on the host although the call fails. Setting bit 0
    // afterwards therefore sends FFDF, which carries the failed change along.
    EXPECT_EQ(QV_OutPut(5), -1);
    EXPECT_EQ(QV_CloseOutPut(0), 0);
    EXPECT_EQ(Take(card).back().args[0], 0xFFDF);
    // QV_ExOpt writes the word whole without touching it.
    EXPECT_EQ(QV_ExOpt(0x1234), 0);
    // Had QV_ExOpt replaced the host's word, clearing bit 1 would start from 0x1234; it starts
    // from FFDF and gives FFDD.
    EXPECT_EQ(QV_OutPut(1), 0);
    EXPECT_EQ(card.firmware().io.outputs, 0xFFDD);
}

TEST_F(CardIoTest, SignalsSetOnTheCardReadBackThroughTheirChannels) {
    sim::Card& card = OpenPci();
    {
        // The lock covers only the setting of the signals and is released at the closing brace,
        // before the exported calls.
        std::lock_guard lock(card.mutex());
        sim::CardIo& io = card.firmware().io;
        io.inputs = 0xA5C3;
        io.adc[2] = -1234;
        // -70000 does not fit in 16 bits, so it also shows that both words of the position are put
        // together with the right sign.
        io.encoders[1] = {-70000, 1.5};
        io.encoderCapture = 4242;
        io.handwheelCommand = -7;
    }
    uint16_t inputs = 0;
    int16_t adc = 0, handwheel = 0;
    int32_t position = 0, captured = 0;
    double velocity = 0;
    ASSERT_EQ(QV_ExInpt(&inputs), 0);
    ASSERT_EQ(QV_GetAdc(3, &adc), 0);
    ASSERT_EQ(QV_EncPos(2, &position), 0);
    ASSERT_EQ(QV_EncVel(2, &velocity), 0);
    ASSERT_EQ(QV_GetEncCapt(&captured), 0);
    ASSERT_EQ(QV_GetHBCmd(&handwheel), 0);
    EXPECT_EQ(inputs, 0xA5C3);
    EXPECT_EQ(adc, -1234);
    EXPECT_EQ(position, -70000);
    EXPECT_EQ(velocity, 1.5);
    EXPECT_EQ(captured, 4242);
    EXPECT_EQ(handwheel, -7);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1].code, 0xF4);
    // Callers count channels from 1 and the card from 0: ADC channel 3 is sent as 2, and encoder 2
    // below as 1.
    EXPECT_EQ(log[1].Args(), Words{2});
    EXPECT_EQ(log[1].resultCount, 1);
    EXPECT_EQ(log[2].Args(), Words{1});

    ASSERT_EQ(QV_ClrEncPos(2), 0);
    ASSERT_EQ(QV_EncPos(2, &position), 0);
    EXPECT_EQ(position, 0);
}

TEST_F(CardIoTest, FailedChannelReadLeavesTheVariable) {
    sim::Card& card = OpenPci();
    card.InjectFault(sim::Fault::FailRequest, 1);
    // The 99 would be overwritten if the call stored a result before checking that the read
    // succeeded.
    int32_t position = 99;
    EXPECT_EQ(QV_EncPos(1, &position), -1);
    EXPECT_EQ(position, 99);
}

}  // namespace
