// The words every axis, status and filter export sends, the checks that send nothing, the
// reads, and values set and read back through the simulated card.
#include "axis_fixture.h"
#include "shared_state.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using qvtest::Words;

// NaN compares false with any bound, so a check written as value > limit would let it through. The
// refusal cases use it to show that the setters turn it down with 7 before anything is sent.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// GoogleTest expects a std::string from a name generator. Each name must be unique within its
// instantiation and free of spaces and punctuation, so signs and fractions are spelled out, as in
// SetPosNegative or SetMAccQuarter.
std::string CaseName(const char* name) { return name; }

// ---------------------------------------------------------------------------------------------
struct SendCase {
    const char* name;
    // Wrapped in a lambda because the case lists are built when the tests are registered, before a
    // fixture has opened a card. The export runs only when the test body calls it.
    std::function<CmdResult()> call;
    uint16_t code;
    // The argument words in sending order. A 32-bit value goes low word first: -5 is 0xFFFFFFFB
    // and becomes {0xFFFB, 0xFFFF}.
    Words args;
    // What the export returns. A case that expects 1 still expects exactly one transaction, since
    // a zero answer from the card ends the attempts at once.
    CmdResult result = 0;
};

// The Axis, Status and Filter lists below all run through this one test body, so another setter
// needs only another line in a list.
class SendsItsWords : public qvtest::CardTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendsItsWords, InOneTransaction) {
    sim::Card& card = OpenPci();
    const SendCase& c = GetParam();
    EXPECT_EQ(c.call(), c.result);
    auto log = Take(card);
    // This has to be an ASSERT, because the lines below index log[0], which does not exist in an
    // empty log. A second entry would mean that the first echo did not match and the command was
    // sent again.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, c.code);
    EXPECT_EQ(log[0].Args(), c.args);
    // Setters ask for a single result word, the echo. For QV_Axis(4) it is 0x10 + 3 + 0 = 0x13.
    EXPECT_EQ(log[0].resultCount, 1);
}

// Axis numbers are sent counted from zero: QV_Axis(4) sends 3, and QV_PrflG(2) sends 1 after its
// mode word 3. Velocity is scaled by 65536 and truncated, so 16383.99 gives 0x3FFFFD70. Jerk is
// scaled by 2^32, so 0.2499999 gives 0x3FFFFE52. QV_SetMAcc sends just the low 16 bits of the
// scaled value: -1.25 scales to 0xFFFEC000 and goes out as {0xC000, 0}. A ratio is a 32-bit
// mantissa and an exponent word: 0x40000000 with 0xFFE2, which is -30, makes 2^30 * 2^-30 = 1.
INSTANTIATE_TEST_SUITE_P(
    Axis, SendsItsWords,
    ::testing::Values(
        SendCase{"Axis4", [] { return QV_Axis(4); }, 0x10, {3, 0}},
        SendCase{"PrflT", [] { return QV_PrflT(); }, 0x12, {0, 0}},
        SendCase{"PrflV", [] { return QV_PrflV(); }, 0x12, {1, 0}},
        SendCase{"PrflS", [] { return QV_PrflS(); }, 0x12, {2, 0}},
        // The card has axis 1 selected after its reset, and an axis cannot follow itself.
        SendCase{"PrflG1", [] { return QV_PrflG(1); }, 0x12, {3, 0}, 1},
        SendCase{"PrflG2", [] { return QV_PrflG(2); }, 0x12, {3, 1}},
        SendCase{"PrflG6", [] { return QV_PrflG(6); }, 0x12, {3, 5}},
        SendCase{"SetPosNegative", [] { return QV_SetPos(-5); }, 0x41, {0xFFFB, 0xFFFF}},
        SendCase{"SetPosLargest", [] { return QV_SetPos(0x3FFFFFFF); }, 0x41, {0xFFFF, 0x3FFF}},
        SendCase{"SetVelLargest", [] { return QV_SetVel(16383.99); }, 0x42, {0xFD70, 0x3FFF}},
        SendCase{"SetVelZero", [] { return QV_SetVel(0.0); }, 0x42, {0, 0}},
        SendCase{"SetAcc", [] { return QV_SetAcc(0.5); }, 0x43, {0x8000, 0}},
        SendCase{"SetMAccFractionOnly", [] { return QV_SetMAcc(1.5); }, 0x48, {0x8000, 0}},
        SendCase{"SetMAccQuarter", [] { return QV_SetMAcc(1.25); }, 0x48, {0x4000, 0}},
        SendCase{"SetMAccNegative", [] { return QV_SetMAcc(-0.5); }, 0x48, {0x8000, 0}},
        SendCase{"SetMAccHuge", [] { return QV_SetMAcc(1e300); }, 0x48, {0, 0}},
        SendCase{"SetMAccLargest", [] { return QV_SetMAcc(std::numeric_limits<double>::max()); }, 0x48, {0, 0}},
        SendCase{"SetMAccHugeNegative", [] { return QV_SetMAcc(-1e308); }, 0x48, {0, 0}},
        SendCase{"SetMAccNegativeFraction", [] { return QV_SetMAcc(-1.25); }, 0x48, {0xC000, 0}},
        SendCase{"SetJerkZero", [] { return QV_SetJerk(0.0); }, 0x44, {0, 0}},
        SendCase{"SetJerkLargest", [] { return QV_SetJerk(0.2499999); }, 0x44, {0xFE52, 0x3FFF}},
        SendCase{"SetRatio", [] { return QV_SetRatio(1.0); }, 0x45, {0x0000, 0x4000, 0xFFE2}},
        SendCase{"Update", [] { return QV_Update(); }, 0x1C, {0, 0}},
        SendCase{"MltiUpdt", [] { return QV_MltiUpdt(15); }, 0x1F, {15, 0}},
        SendCase{"AuUpdtOn", [] { return QV_AuUpdtOn(); }, 0x1A, {1, 0}},
        SendCase{"AuUpdtOff", [] { return QV_AuUpdtOff(); }, 0x1A, {0, 0}},
        SendCase{"SmthStp", [] { return QV_SmthStp(); }, 0x1D, {0, 0}},
        SendCase{"AbptStp", [] { return QV_AbptStp(); }, 0x1E, {0, 0}},
        SendCase{"SetBrkCn", [] { return QV_SetBrkCn(-1); }, 0x40, {0xFFFF, 0xFFFF}},
        SendCase{"BrkOff", [] { return QV_BrkOff(); }, 0x1B, {0, 0}},
        SendCase{"PosBrk", [] { return QV_PosBrk(); }, 0x1B, {1, 0}},
        SendCase{"NegBrk", [] { return QV_NegBrk(); }, 0x1B, {2, 0}},
        SendCase{"ExtBrk", [] { return QV_ExtBrk(); }, 0x1B, {3, 0}},
        SendCase{"MtnBrk", [] { return QV_MtnBrk(); }, 0x1B, {4, 0}}),
    [](const auto& info) { return CaseName(info.param.name); });

// Exports that share a code differ in the argument word: QV_CaptIndex, QV_CaptHome and
// QV_CaptHomInx send 0x13 with 0, 1 and 2. The sense of that word is not uniform: QV_LmtsOn sends
// 1 for on, but QV_AlarmOn and QV_EncOn send 0, and their Off forms send 1. QV_DutyRatio and
// QV_SetTime both use 0x2A with different ranges, since QV_SetTime takes 65535 while QV_DutyRatio
// already refuses 17.
INSTANTIATE_TEST_SUITE_P(
    Status, SendsItsWords,
    ::testing::Values(SendCase{"RstSts", [] { return QV_RstSts(0xFF); }, 0x22, {0xFF, 0}},
                      SendCase{"ClrSts", [] { return QV_ClrSts(); }, 0x23, {0, 0}},
                      SendCase{"AxisOn", [] { return QV_AxisOn(); }, 0x14, {0, 0}},
                      SendCase{"AxisOff", [] { return QV_AxisOff(); }, 0x15, {0, 0}},
                      SendCase{"CloseLp", [] { return QV_CloseLp(); }, 0x16, {0, 0}},
                      SendCase{"OpenLp", [] { return QV_OpenLp(); }, 0x17, {0, 0}},
                      SendCase{"LmtsOn", [] { return QV_LmtsOn(); }, 0x18, {1, 0}},
                      SendCase{"LmtsOff", [] { return QV_LmtsOff(); }, 0x18, {0, 0}},
                      SendCase{"AuStpOn", [] { return QV_AuStpOn(); }, 0x19, {1, 0}},
                      SendCase{"AuStpOff", [] { return QV_AuStpOff(); }, 0x19, {0, 0}},
                      SendCase{"DrvRst", [] { return QV_DrvRst(); }, 0x24, {0, 0}},
                      SendCase{"AlarmOn", [] { return QV_AlarmOn(); }, 0x2B, {0, 0}},
                      SendCase{"AlarmOff", [] { return QV_AlarmOff(); }, 0x2B, {1, 0}},
                      SendCase{"EncOn", [] { return QV_EncOn(); }, 0x2C, {0, 0}},
                      SendCase{"EncOff", [] { return QV_EncOff(); }, 0x2C, {1, 0}},
                      SendCase{"CtrlMode", [] { return QV_CtrlMode(1); }, 0x28, {1, 0}},
                      SendCase{"StepDir", [] { return QV_StepDir(); }, 0x29, {0, 0}},
                      SendCase{"StepPulse", [] { return QV_StepPulse(); }, 0x29, {1, 0}},
                      SendCase{"DutyRatio", [] { return QV_DutyRatio(16); }, 0x2A, {16, 0}},
                      SendCase{"SetTime", [] { return QV_SetTime(65535); }, 0x2A, {0xFFFF, 0}},
                      SendCase{"LmtSns", [] { return QV_LmtSns(0xFF); }, 0x08, {0xFF, 0}},
                      SendCase{"HomeSns", [] { return QV_HomeSns(0xFFFF); }, 0x0A, {0xFFFF, 0}},
                      SendCase{"IndexSns", [] { return QV_IndexSns(0x8001); }, 0x0B, {0x8001, 0}},
                      SendCase{"EncSns", [] { return QV_EncSns(0xFFFF); }, 0x09, {0xFFFF, 0}},
                      SendCase{"CaptIndex", [] { return QV_CaptIndex(); }, 0x13, {0, 0}},
                      SendCase{"CaptHome", [] { return QV_CaptHome(); }, 0x13, {1, 0}},
                      SendCase{"CaptHomInx", [] { return QV_CaptHomInx(); }, 0x13, {2, 0}},
                      SendCase{"CaptProb", [] { return QV_CaptProb(); }, 0x04, {0, 0}},
                      SendCase{"SetIntrMsk", [] { return QV_SetIntrMsk(0x7F); }, 0x20, {0x7F, 0}},
                      SendCase{"RstIntr", [] { return QV_RstIntr(0x7F); }, 0x21, {0x7F, 0}},
                      SendCase{"SetIntrTm", [] { return QV_SetIntrTm(0xFFFF); }, 0x07, {0xFFFF, 0}},
                      SendCase{"TmrIntr", [] { return QV_TmrIntr(); }, 0x03, {0, 0}},
                      SendCase{"EvntIntr", [] { return QV_EvntIntr(); }, 0x02, {0, 0}}),
    [](const auto& info) { return CaseName(info.param.name); });

// Gains go out in 16.16 form: -1.5 is -98304, or 0xFFFE8000, and is sent as {0x8000, 0xFFFE}. The
// 16-bit settings are widened to two words by their signedness. An unsigned 0xFFFF gets a zero
// high word, while the signed -1 and -300 get the high word 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Filter, SendsItsWords,
    ::testing::Values(SendCase{"SetKpLargest", [] { return QV_SetKp(16383.0); }, 0x53, {0x0000, 0x3FFF}},
                      SendCase{"SetKpNegative", [] { return QV_SetKp(-1.5); }, 0x53, {0x8000, 0xFFFE}},
                      SendCase{"SetKi", [] { return QV_SetKi(1.0); }, 0x54, {0, 1}},
                      SendCase{"SetKd", [] { return QV_SetKd(1.5); }, 0x55, {0x8000, 1}},
                      SendCase{"SetKvff", [] { return QV_SetKvff(0.5); }, 0x56, {0x8000, 0}},
                      SendCase{"SetKaff", [] { return QV_SetKaff(-2.5); }, 0x57, {0x8000, 0xFFFD}},
                      SendCase{"SetILmt", [] { return QV_SetILmt(65535); }, 0x58, {0xFFFF, 0}},
                      SendCase{"SetPosErr", [] { return QV_SetPosErr(0x8000); }, 0x59, {0x8000, 0}},
                      SendCase{"SetMtrLmt", [] { return QV_SetMtrLmt(0xFFFF); }, 0x51, {0xFFFF, 0}},
                      SendCase{"SetMtrBias", [] { return QV_SetMtrBias(-1); }, 0x52, {0xFFFF, 0xFFFF}},
                      SendCase{"SetMtrCmd", [] { return QV_SetMtrCmd(-300); }, 0x50, {0xFED4, 0xFFFF}}),
    [](const auto& info) { return CaseName(info.param.name); });

// ---------------------------------------------------------------------------------------------
struct RefusalCase {
    const char* name;
    // The call is expected to stop inside the library, so the card needs no preparation beyond
    // being open.
    std::function<CmdResult()> call;
    CmdResult result;
};

class RefusedUnsent : public qvtest::CardTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedUnsent, WithItsResult) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(GetParam().call(), GetParam().result);
    // The log is what tells a refusal by the library from one by the card. QV_Axis(5) and a
    // command the card rejects both return 1, but only the rejected command leaves an entry.
    EXPECT_TRUE(Take(card).empty());
}

// A sent value may be at most 0x3FFFFFFF in magnitude. 16384.0 scaled by 65536 is 0x40000000, one
// too many, and so is 0.25 scaled by 2^32; 32768.0 would scale to 2^31, which does not even fit an
// int32_t. A jerk of -0.000001 scales to about -4295, small enough but negative. Several cases sit
// right beside an accepted one: QV_PrflG(6) is sent and 7 refused, mask 0x7F is sent and 0x80
// refused. QV_SetMAcc refuses infinity although it accepts the largest finite double.
INSTANTIATE_TEST_SUITE_P(Checks, RefusedUnsent,
                         ::testing::Values(RefusalCase{"Axis0", [] { return QV_Axis(0); }, 1},
                                           RefusalCase{"Axis5", [] { return QV_Axis(5); }, 1},
                                           RefusalCase{"AxisI", [] { return QV_AxisI(); }, -7},
                                           RefusalCase{"PrflG0", [] { return QV_PrflG(0); }, 7},
                                           RefusalCase{"PrflG7", [] { return QV_PrflG(7); }, 7},
                                           RefusalCase{"SetPosTooFar", [] { return QV_SetPos(0x40000000); }, 7},
                                           RefusalCase{"SetBrkCnTooFar", [] { return QV_SetBrkCn(INT32_MIN); }, 7},
                                           RefusalCase{"SetVelTooFast", [] { return QV_SetVel(-16384.0); }, 7},
                                           RefusalCase{"SetVelNaN", [] { return QV_SetVel(kNaN); }, 7},
                                           RefusalCase{"SetAccInfinite", [] { return QV_SetAcc(-kInf); }, 7},
                                           RefusalCase{"SetJerkNegative", [] { return QV_SetJerk(-0.000001); }, 7},
                                           RefusalCase{"SetJerkQuarter", [] { return QV_SetJerk(0.25); }, 7},
                                           RefusalCase{"SetJerkNaN", [] { return QV_SetJerk(kNaN); }, 7},
                                           RefusalCase{"SetMAccNaN", [] { return QV_SetMAcc(kNaN); }, 7},
                                           RefusalCase{"SetMAccInfinite", [] { return QV_SetMAcc(kInf); }, 7},
                                           RefusalCase{"SetRatioNaN", [] { return QV_SetRatio(kNaN); }, 7},
                                           RefusalCase{"SetRatioInfinite", [] { return QV_SetRatio(-kInf); }, 7},
                                           RefusalCase{"MltiUpdt0", [] { return QV_MltiUpdt(0); }, 7},
                                           RefusalCase{"MltiUpdt16", [] { return QV_MltiUpdt(16); }, 7},
                                           RefusalCase{"RstSts9Bits", [] { return QV_RstSts(0x100); }, 7},
                                           RefusalCase{"RstStsAndMask", [] { return QV_RstSts(0xFFDF); }, 7},
                                           RefusalCase{"CtrlModeTooLarge", [] { return QV_CtrlMode(0x40000000); }, 7},
                                           RefusalCase{"DutyRatio17", [] { return QV_DutyRatio(17); }, 7},
                                           RefusalCase{"SetTime65536", [] { return QV_SetTime(65536); }, 7},
                                           RefusalCase{"LmtSns9Bits", [] { return QV_LmtSns(0x100); }, 7},
                                           RefusalCase{"SetIntrMsk8Bits", [] { return QV_SetIntrMsk(0x80); }, 7},
                                           RefusalCase{"RstIntr8Bits", [] { return QV_RstIntr(0x80); }, 7},
                                           RefusalCase{"SetKp16384", [] { return QV_SetKp(16384.0); }, 7},
                                           RefusalCase{"SetKp32768", [] { return QV_SetKp(32768.0); }, 7},
                                           RefusalCase{"SetKiNaN", [] { return QV_SetKi(kNaN); }, 7},
                                           RefusalCase{"SetKdInfinite", [] { return QV_SetKd(kInf); }, 7},
                                           RefusalCase{"SetKvffTooLarge", [] { return QV_SetKvff(-16384.0); }, 7},
                                           RefusalCase{"SetKaffNaN", [] { return QV_SetKaff(kNaN); }, 7}),
                         [](const auto& info) { return CaseName(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A read into a variable holding a marker: its result, and whether the marker survived.
struct ReadOutcome {
    CmdResult result;
    // Meaningful only after a failed read. After a successful one, a value that happened to equal
    // the marker would look untouched too.
    bool untouched;
};

// The export is a template argument and not a parameter, so each instantiation is an ordinary
// function without arguments. Reads of int32_t, uint16_t, int16_t and double then all fit the one
// pointer type in ReadCase.
template <class T, CmdResult (*Read)(T*)>
ReadOutcome Reading() {
    T value;
    // Marker and value are filled, copied and compared as raw bytes, so T has to be a plain number
    // type like those used here. Comparing bytes also catches a write that changes only part of
    // the value.
    std::memset(&value, 0x5A, sizeof value);
    T marker = value;
    CmdResult result = Read(&value);
    return {result, std::memcmp(&value, &marker, sizeof value) == 0};
}

struct ReadCase {
    const char* name;
    ReadOutcome (*read)();
    uint16_t code;
    // The number of words requested, which can be more than the number used: GetWord, for example,
    // asks for 2 and keeps the first.
    uint16_t resultWords;
};

class ReadsOnce : public qvtest::CardTest, public ::testing::WithParamInterface<ReadCase> {};

// Runs each read twice on the same card, once undisturbed and once with a failing request, so the
// second half also shows that an earlier success leaves nothing behind that could hide the
// failure.
TEST_P(ReadsOnce, WithoutArgumentsAndWritesNothingWhenTheRequestFails) {
    sim::Card& card = OpenPci();
    const ReadCase& c = GetParam();
    EXPECT_EQ(c.read().result, 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, c.code);
    // Reads pass no arguments, so the code alone selects what the card returns, and the axis
    // concerned is the one selected on the card.
    EXPECT_EQ(log[0].argCount, 0);
    EXPECT_EQ(log[0].resultCount, c.resultWords);

    // Only the next request fails. If reads were repeated as setters are, the second attempt would
    // succeed, and both the result and the log size below would differ.
    card.InjectFault(sim::Fault::FailRequest, 1);
    ReadOutcome failed = c.read();
    EXPECT_EQ(failed.result, -1);
    EXPECT_TRUE(failed.untouched);
    // The failed request is logged as well, so one entry means one attempt. The earlier Take
    // emptied the log, so the first read is not counted again.
    EXPECT_EQ(Take(card).size(), 1u);
}

// QV_GetPrflVel is the one read here that asks for 3 words, the size of a card float. QV_GetRatio
// asks for 2 although QV_SetRatio sends 3, because the two directions use different encodings.
INSTANTIATE_TEST_SUITE_P(Axis, ReadsOnce,
                         ::testing::Values(ReadCase{"GetPos", &Reading<int32_t, QV_GetPos>, 0xA1, 2},
                                           ReadCase{"GetVel", &Reading<double, QV_GetVel>, 0xA2, 2},
                                           ReadCase{"GetAcc", &Reading<double, QV_GetAcc>, 0xA3, 2},
                                           ReadCase{"GetJerk", &Reading<double, QV_GetJerk>, 0xA4, 2},
                                           ReadCase{"GetMAcc", &Reading<double, QV_GetMAcc>, 0xA8, 2},
                                           ReadCase{"GetRatio", &Reading<double, QV_GetRatio>, 0xA5, 2},
                                           ReadCase{"GetAccLmt", &Reading<double, QV_GetAccLmt>, 0xA9, 2},
                                           ReadCase{"GetAtlPos", &Reading<int32_t, QV_GetAtlPos>, 0xC0, 2},
                                           ReadCase{"GetAtlVel", &Reading<double, QV_GetAtlVel>, 0xC2, 2},
                                           ReadCase{"GetPrflVel", &Reading<double, QV_GetPrflVel>, 0xE8, 3},
                                           ReadCase{"GetBrkCn", &Reading<int32_t, QV_GetBrkCn>, 0xA0, 2}),
                         [](const auto& info) { return CaseName(info.param.name); });

// QV_GetSts and QV_GetAxis send the same code, 0xC5: the axis field is cut out of the status word,
// so the log cannot tell the two apart.
INSTANTIATE_TEST_SUITE_P(Status, ReadsOnce,
                         ::testing::Values(ReadCase{"GetSts", &Reading<uint16_t, QV_GetSts>, 0xC5, 2},
                                           ReadCase{"GetMode", &Reading<uint16_t, QV_GetMode>, 0xC6, 2},
                                           ReadCase{"GetCmdSts", &Reading<uint16_t, QV_GetCmdSts>, 0xD1, 2},
                                           ReadCase{"GetAxis", &Reading<uint16_t, QV_GetAxis>, 0xC5, 2},
                                           ReadCase{"GetLmtSwt", &Reading<uint16_t, QV_GetLmtSwt>, 0xD2, 2},
                                           ReadCase{"GetCapt", &Reading<int32_t, QV_GetCapt>, 0xC4, 2},
                                           ReadCase{"GetIntrMsk", &Reading<uint16_t, QV_GetIntrMsk>, 0xC7, 2},
                                           ReadCase{"GetIntrTm", &Reading<uint16_t, QV_GetIntrTm>, 0xD4, 2}),
                         [](const auto& info) { return CaseName(info.param.name); });

// The type argument has to match the pointer type of the export, or the instantiation does not
// compile. The list therefore also records which settings are signed: bias, command, error and
// QV_GetIntgr are read as int16_t, the limits and QV_GetPosErr as uint16_t.
INSTANTIATE_TEST_SUITE_P(Filter, ReadsOnce,
                         ::testing::Values(ReadCase{"GetKp", &Reading<double, QV_GetKp>, 0xB3, 2},
                                           ReadCase{"GetKi", &Reading<double, QV_GetKi>, 0xB4, 2},
                                           ReadCase{"GetKd", &Reading<double, QV_GetKd>, 0xB5, 2},
                                           ReadCase{"GetKvff", &Reading<double, QV_GetKvff>, 0xB6, 2},
                                           ReadCase{"GetKaff", &Reading<double, QV_GetKaff>, 0xB7, 2},
                                           ReadCase{"GetILmt", &Reading<uint16_t, QV_GetILmt>, 0xB8, 2},
                                           ReadCase{"GetPosErr", &Reading<uint16_t, QV_GetPosErr>, 0xB9, 2},
                                           ReadCase{"GetMtrLmt", &Reading<uint16_t, QV_GetMtrLmt>, 0xB1, 2},
                                           ReadCase{"GetMtrBias", &Reading<int16_t, QV_GetMtrBias>, 0xB2, 2},
                                           ReadCase{"GetMtrCmd", &Reading<int16_t, QV_GetMtrCmd>, 0xB0, 2},
                                           ReadCase{"GetAtlErr", &Reading<int16_t, QV_GetAtlErr>, 0xC1, 2},
                                           ReadCase{"GetIntgr", &Reading<int16_t, QV_GetIntgr>, 0xC3, 2}),
                         [](const auto& info) { return CaseName(info.param.name); });

// ---------------------------------------------------------------------------------------------
// What a setter stores on the card, as its read gives it back.
template <class T, CmdResult (*Read)(T*)>
double ReadBack() {
    T value{};
    // An ASSERT does not compile in a function that returns a value. After a failure the test goes
    // on with the zero that value started from.
    EXPECT_EQ(Read(&value), 0);
    // A double holds every int32_t, uint16_t and int16_t exactly, so the conversion cannot hide a
    // difference.
    return static_cast<double>(value);
}

struct RoundTripCase {
    const char* name;
    std::function<CmdResult()> set;
    double (*get)();
    // The value as the card's encoding holds it, which differs from the one passed to the setter
    // where the encoding drops something.
    double expected;
};

class KeptOnTheCard : public qvtest::CardTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(KeptOnTheCard, ReadsBackAsSent) {
    OpenPci();
    // Stops the test when the setter fails, since the read below would then give whatever the card
    // held before.
    ASSERT_EQ(GetParam().set(), 0);
    // Compared exactly, without a tolerance: each expected value is a whole number of encoding
    // steps, which a double represents without rounding. No QV_Update comes between the two calls,
    // so the read must give the value just sent.
    EXPECT_EQ(GetParam().get(), GetParam().expected);
}

// Values that fit the encoding come back unchanged, such as 0.015625, which is 1024 / 65536. The
// others show what is lost. A jerk of 0.2499999 keeps its whole steps of 2^-32, an acceleration of
// 1.25 set with QV_SetMAcc comes back as 0.25, and a ratio of -0.1 would be -6553.6 steps and is
// cut toward zero to -6553. The extremes check signedness: 65535 must not come back as -1, nor -1
// as 65535.
INSTANTIATE_TEST_SUITE_P(
    Values, KeptOnTheCard,
    ::testing::Values(
        RoundTripCase{"Pos", [] { return QV_SetPos(-123456); }, &ReadBack<int32_t, QV_GetPos>, -123456},
        RoundTripCase{"Vel", [] { return QV_SetVel(-2.5); }, &ReadBack<double, QV_GetVel>, -2.5},
        RoundTripCase{"Acc", [] { return QV_SetAcc(0.015625); }, &ReadBack<double, QV_GetAcc>, 0.015625},
        RoundTripCase{"Jerk", [] { return QV_SetJerk(0.2499999); }, &ReadBack<double, QV_GetJerk>,
                      0x3FFFFE52 / 4294967296.0},
        RoundTripCase{"MAccFraction", [] { return QV_SetMAcc(1.25); }, &ReadBack<double, QV_GetMAcc>, 0.25},
        // Set as a card float, read back as Fix16.
        RoundTripCase{"Ratio", [] { return QV_SetRatio(2.5); }, &ReadBack<double, QV_GetRatio>, 2.5},
        RoundTripCase{"RatioTruncated", [] { return QV_SetRatio(-0.1); }, &ReadBack<double, QV_GetRatio>,
                      -6553 / 65536.0},
        RoundTripCase{"BrkCn", [] { return QV_SetBrkCn(-7); }, &ReadBack<int32_t, QV_GetBrkCn>, -7},
        RoundTripCase{"IntrMsk", [] { return QV_SetIntrMsk(0x55); }, &ReadBack<uint16_t, QV_GetIntrMsk>, 0x55},
        RoundTripCase{"IntrTm", [] { return QV_SetIntrTm(50000); }, &ReadBack<uint16_t, QV_GetIntrTm>, 50000},
        RoundTripCase{"Kp", [] { return QV_SetKp(-1.5); }, &ReadBack<double, QV_GetKp>, -1.5},
        RoundTripCase{"Ki", [] { return QV_SetKi(16383.0); }, &ReadBack<double, QV_GetKi>, 16383.0},
        RoundTripCase{"Kd", [] { return QV_SetKd(1.5); }, &ReadBack<double, QV_GetKd>, 1.5},
        RoundTripCase{"Kvff", [] { return QV_SetKvff(0.5); }, &ReadBack<double, QV_GetKvff>, 0.5},
        RoundTripCase{"Kaff", [] { return QV_SetKaff(3.0); }, &ReadBack<double, QV_GetKaff>, 3.0},
        RoundTripCase{"ILmt", [] { return QV_SetILmt(65535); }, &ReadBack<uint16_t, QV_GetILmt>, 65535},
        RoundTripCase{"PosErr", [] { return QV_SetPosErr(1234); }, &ReadBack<uint16_t, QV_GetPosErr>, 1234},
        RoundTripCase{"MtrLmt", [] { return QV_SetMtrLmt(0x8000); }, &ReadBack<uint16_t, QV_GetMtrLmt>, 0x8000},
        RoundTripCase{"MtrBias", [] { return QV_SetMtrBias(-1); }, &ReadBack<int16_t, QV_GetMtrBias>, -1},
        RoundTripCase{"MtrCmd", [] { return QV_SetMtrCmd(-300); }, &ReadBack<int16_t, QV_GetMtrCmd>, -300}),
    [](const auto& info) { return CaseName(info.param.name); });

// ---------------------------------------------------------------------------------------------
using AxisBookkeeping = qvtest::AxisCardTest;

// Sends one good selection and then three that fail in different ways: rejected by the card, lost
// in the driver, and refused by the library. The shared index counts from zero, so QV_Axis(3)
// stores 2.
TEST_F(AxisBookkeeping, CurrentAxisChangesOnlyWithASuccessfulSelection) {
    sim::Card& card = *card_;
    EXPECT_EQ(qv::Shared().currentAxis, 1);  // axis 2 until the first selection
    ASSERT_EQ(QV_Axis(3), 0);
    EXPECT_EQ(qv::Shared().currentAxis, 2);
    // One zero answer is enough, because a rejection is not tried again.
    card.InjectFault(sim::Fault::ZeroAnswer, 1);
    EXPECT_EQ(QV_Axis(1), 1);
    // Three failures use up all the attempts of this command. With fewer, a later attempt would
    // get through and select axis 1.
    card.InjectFault(sim::Fault::FailRequest, 3);
    EXPECT_EQ(QV_Axis(1), -1);
    EXPECT_EQ(QV_Axis(5), 1);
    // Checked once for all three failures, as a change made by one of them would still show here:
    // none of them selects axis 3 again.
    EXPECT_EQ(qv::Shared().currentAxis, 2);
}

// T, V and S clear the map record of the current axis if it is mapped; G, a refusal and
// other axes leave records alone.
TEST_F(AxisBookkeeping, ProfileModesClearTheRecordOfAMappedCurrentAxis) {
    sim::Card& card = *card_;
    auto& s = qv::Shared();
    // The indexes 1 and 2 stand for axes 2 and 3. The value 3.0 only has to differ from zero, so
    // that a cleared record can be told from an untouched one.
    auto mapBothAxes = [&] {
        for (int axis : {1, 2}) {
            s.mapped[axis] = 1;
            for (double& v : s.axisMap[axis]) v = 3.0;
        }
    };
    // True only when every entry is zero, so a record cleared in part counts as not cleared.
    auto recordZero = [&](int axis) {
        for (double v : s.axisMap[axis])
            if (v != 0.0) return false;
        return true;
    };
    for (auto prfl : {&QV_PrflT, &QV_PrflV, &QV_PrflS}) {
        // Filled again in each pass, because the call before has cleared record 1 and a mode that
        // clears nothing would otherwise pass.
        mapBothAxes();
        ASSERT_EQ(prfl(), 0);  // before any selection: axis 2, whatever the card has selected
        EXPECT_TRUE(recordZero(1));
        // Only the numbers are cleared. The axis still counts as mapped, and its flag stays 1.
        EXPECT_EQ(s.mapped[1], 1);
        EXPECT_FALSE(recordZero(2));
    }
    // The last pass of the loop left record 1 cleared, so it must be filled before the calls that
    // are expected to keep it.
    mapBothAxes();
    ASSERT_EQ(QV_PrflG(3), 0);
    EXPECT_FALSE(recordZero(1));
    // The card rejects this mode change, so the record has to survive: it may be cleared only
    // after the card has accepted the command.
    card.InjectFault(sim::Fault::ZeroAnswer, 1);
    EXPECT_EQ(QV_PrflT(), 1);
    EXPECT_FALSE(recordZero(1));
    // Moves the current index from 1 to 2. The next mode change must then clear record 2 and leave
    // record 1, which shows that the record follows the selection and is not fixed to axis 2.
    ASSERT_EQ(QV_Axis(3), 0);
    ASSERT_EQ(QV_PrflV(), 0);
    EXPECT_TRUE(recordZero(2));
    EXPECT_FALSE(recordZero(1));
}

TEST_F(AxisBookkeeping, JerkReadsAsAnUnsignedFraction) {
    // Written straight into the simulated firmware, because QV_SetJerk refuses 0.25 and above and
    // so cannot produce a pattern with the top bit set.
    OnFirmware([](sim::Firmware& fw) { fw.axes.Selected().pending.jerk = INT32_MIN; });  // 0x80000000
    double jerk = 0.0;
    ASSERT_EQ(QV_GetJerk(&jerk), 0);
    // 0x80000000 is 2^31, and 2^31 / 2^32 is 0.5. Read as a signed number, the same bits would
    // give -0.5.
    EXPECT_EQ(jerk, 0.5);
}

TEST_F(AxisBookkeeping, GetAxisGivesStatusBits12And13) {
    // 0x3000 has just bits 12 and 13 set, and shifted down by 12 it gives 3.
    OnFirmware([](sim::Firmware& fw) { fw.axes.Selected().status = 0x3000; });
    // Starts from a value other than 3, so a read that reported success without writing would fail
    // the last check.
    uint16_t field = 0xFFFF;
    ASSERT_EQ(QV_GetAxis(&field), 0);
    EXPECT_EQ(field, 3);
}

}  // namespace
