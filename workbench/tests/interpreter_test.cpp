// The workbench's interpreter against the simulated card: the grammar's edge cases, every
// table entry reaching its library function, arguments arriving as written, the integer
// ranges of the parameters, host pauses on the manual clock, and the decimal point.
#include "card_session.h"
#include "comma_locale.h"
#include "qvcmd/interpreter.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "plat/end_request.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"
#include "qv720/protocol.h"
#include "sim/command.h"

#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace qv720;
using cmdline::CommandError;
using cmdline::ConversionError;
using qvcmd::ExecCommandLine;
using Codes = std::vector<uint16_t>;
using Sleeps = std::vector<uint32_t>;

// Runs lines through ExecCommandLine on a simulated card. The tests read what the card received as
// codes or as whole transactions, and taking them empties the record, so each check sees what came
// since the last one.
class Interpreter : public qvtest::CardSession {};

enum class Outcome { Result, CommandError, ConversionError };

// What a line did: its result or the failure kind with its message.
struct Done {
    Outcome outcome = Outcome::Result;
    int16_t result = 0;
    std::string message;
};

// Turns the interpreter's exceptions into a value, so that a table row can state a failure like
// any other outcome. The ConversionError handler stands first, so such an error keeps its own kind
// even if the two types are related. Another exception passes through and fails the test.
Done Execute(const std::string& line) {
    try {
        return {Outcome::Result, ExecCommandLine(line), {}};
    } catch (const ConversionError& e) {
        return {Outcome::ConversionError, 0, e.what()};
    } catch (const CommandError& e) {
        return {Outcome::CommandError, 0, e.what()};
    }
}

struct LineCase {
    std::string line;
    Outcome outcome;
    std::string message;  // of a failure
    Codes codes;          // the transactions the card received, in order
    // Left out of a row, it demands that no pause was taken; {0} is different, a pause of no
    // length, as QV_Delay(0) takes.
    Sleeps sleeps = {};
};

// The fixed beginnings of the messages, followed by the line or its shortened form. When the
// parentheses are wrong nothing follows, so the whole message equals this first text.
const std::string kUnknown = "没有该指令,指令错误:";
// The comma in this text and the next is the full-width one, U+FF0C. Messages are compared byte
// for byte, so an ASCII comma here would fail the rows that use them.
const std::string kTooMany = "Too much parameters，Command terminated:";
const std::string kTooFew = "Lack of parameter，Command terminated:";

// The rows pin the order of the interpreter's steps. Blanks and the part from ";" go first, so "
// QV_Ax is ( 1 ) " runs as QV_Axis(1). Then come the parentheses and the limit of ten arguments,
// both before the name is looked up: ten commas make eleven arguments and fail as an unknown
// command, while ten arguments get through to the count check and are too many for QV_LnXY, which
// takes two. The count comes before conversion, so QV_Axis(x,y) has too many arguments, not a bad
// integer.
TEST_F(Interpreter, GrammarEdgeCases) {
    const Outcome R = Outcome::Result, Cmd = Outcome::CommandError, Conv = Outcome::ConversionError;
    const LineCase cases[] = {
        // No-op lines: nothing is called.
        {"", R, "", {}},
        {";QV_Reset()", R, "", {}},
        {"    ", R, "", {}},
        {"   ;x", R, "", {}},
        // Comments and blanks.
        {"QV_Axis(1) ; to axis 1", R, "", {kCmdSelectAxis}},
        {" QV_Ax is ( 1 ) ", R, "", {kCmdSelectAxis}},
        {"QV_Update( )", R, "", {kCmdUpdate}},
        {"QV_Update();QV_Axis(1)", R, "", {kCmdUpdate}},
        // Tabs are no blanks: they stay in names and numbers.
        {"\tQV_Update()", Cmd, kUnknown + "\tQV_Update()", {}},
        {"QV_Axis(\t1)", Conv, "'\t1' is not a valid integer value", {}},
        // Parentheses: one "(" and one final ")", else the unknown-command text with no line.
        {"QV_Update", Cmd, kUnknown, {}},
        {"QV_Axis(1)x", Cmd, kUnknown, {}},
        {"QV_Axis((1))", Cmd, kUnknown, {}},
        {"QV_Axis(1", Cmd, kUnknown, {}},
        {"QV_Axis)1(", Cmd, kUnknown, {}},
        {"QV_Update()()", Cmd, kUnknown, {}},
        {"QV_Axis(1) x ;c", Cmd, kUnknown, {}},
        // More than 10 arguments is an unknown command, shown without blanks and comment.
        {"QV_LnXY(1,2,3,4,5,6,7,8,9,10,11)", Cmd, kUnknown + "QV_LnXY(1,2,3,4,5,6,7,8,9,10,11)", {}},
        {"QV_LnXY(1, 2,3,4,5,6,7,8,9,10,11) ;c", Cmd, kUnknown + "QV_LnXY(1,2,3,4,5,6,7,8,9,10,11)", {}},
        {"QV_LnXY(1,2,3,4,5,6,7,8,9,10)", Cmd, kTooMany + "QV_LnXY(1,2,3,4,5,6,7,8,9,10)", {}},
        {"QV_Foo(,,,,,,,,,,)", Cmd, kUnknown + "QV_Foo(,,,,,,,,,,)", {}},
        // clang-format off
        {"QV_LnXY(1000.00000000001,2000.00000000001,3000.00000000001,4,5,6,7,8,9,10,11)", Cmd,
         kUnknown + "QV_LnXY(1000.00000000001,2000.00000000001,3000.00000000001,4,5,6,7,8,9,10,11)", {}},
        // Lines longer than four words of sixteen characters.
        {"QV_MvXY(4056.61378741331,-9510.34075529954,9.4502834237757,0.179891555943726)", R, "", {kCmdMove}},
        {"QV_LnXY(1000.00000000001,2000.00000000001,3000.00000000001,4000.00000000001)", Cmd,
         kTooMany + "QV_LnXY(1000.00000000001,2000.00000000001,3000.00000000001,4000.00000000001)", {}},
        {"QV_MvXY(4056.61378741331,-9510.34075529954,9.4502834237757,0.179891555943726x)", Conv,
         "'0.179891555943726x' is not a valid floating point value", {}},
        // clang-format on
        // Names match whole and with case; with arguments the line is shown as written.
        {"qv_update()", Cmd, kUnknown + "qv_update()", {}},
        {"QV_Updat()", Cmd, kUnknown + "QV_Updat()", {}},
        {"qv_axis(1) ;x", Cmd, kUnknown + "qv_axis(1) ;x", {}},
        {"(1)", Cmd, kUnknown + "(1)", {}},
        {"(12345678)", Cmd, kUnknown + "(12345678)", {}},
        {"QV,Update()", Cmd, kUnknown + "QV,Update()", {}},
        // Argument counts, checked before any conversion.
        {"QV_Axis()", Cmd, kTooFew + "QV_Axis()", {}},
        {"QV_Axis( ) ;c", Cmd, kTooFew + "QV_Axis()", {}},
        {"QV_Axis(1,2)", Cmd, kTooMany + "QV_Axis(1,2)", {}},
        {"QV_Axis(,)", Cmd, kTooMany + "QV_Axis(,)", {}},
        {"QV_Axis(x,y)", Cmd, kTooMany + "QV_Axis(x,y)", {}},
        {"QV_Update(1)", Cmd, kTooMany + "QV_Update(1)", {}},
        {"QV_HardRst(0)", Cmd, kTooMany + "QV_HardRst(0)", {}},
        {"QV_GetSts(1)", Cmd, kTooMany + "QV_GetSts(1)", {}},
        {"QV_LnXY(1000)", Cmd, kTooFew + "QV_LnXY(1000)", {}},
        {"QV_SetVel(1,5)", Cmd, kTooMany + "QV_SetVel(1,5)", {}},
        // Conversions: each kind, empty arguments, last argument first.
        {"QV_Axis(abc)", Conv, "'abc' is not a valid integer value", {}},
        {"QV_Axis(1.0)", Conv, "'1.0' is not a valid integer value", {}},
        {"QV_SetKp(2.5)", Conv, "'2.5' is not a valid integer value", {}},
        {"QV_SetVel(abc)", Conv, "'abc' is not a valid floating point value", {}},
        {"QV_SetVel(2,5 )", Cmd, kTooMany + "QV_SetVel(2,5 )", {}},
        {"QV_LnXY(,)", Conv, "'' is not a valid floating point value", {}},
        {"QV_LnXY(a,b)", Conv, "'b' is not a valid floating point value", {}},
        {"QV_LnXY(a,2)", Conv, "'a' is not a valid floating point value", {}},
        {"QV_ArcXYP(a,0,5,b)", Conv, "'b' is not a valid integer value", {}},
        {"QV_ArcXYP(a,0,5,1)", Conv, "'a' is not a valid floating point value", {}},
        // The axis map converts its five reals first to last, then its axis.
        {"QV_MapAxis(x,1,y,0,z,10.4)", Conv, "'y' is not a valid floating point value", {}},
        {"QV_MapAxis(x,1,0,0,0,10.4)", Conv, "'x' is not a valid integer value", {}},
        // Reads pass a value of their own and return only the result.
        {"QV_GetSts()", R, "", {kReadStatus}},
        {"QV_ExInpt()", R, "", {kReadInputs}},
        {"QV_GetPrfPnt()", R, "", {kReadProfilePoint}},
        // Host pauses, taken through the platform's Sleep.
        {"QV_Delay(100)", R, "", {}, {100}},
        {"QV_Delay(0)", R, "", {}, {0}},
        {"QV_Reset()", R, "", {kCmdReset}, {500}},
        {"QV_LmtSns(3)", R, "", {kCmdLimitSense}, {20}},
        {"QV_EncSns(0)", R, "", {kCmdEncoderSense}, {20}},
    };
    // The rows share one card and one clock. Codes and pauses are taken at the end of each row,
    // failed or not, so nothing is left over for the next.
    for (const LineCase& c : cases) {
        SCOPED_TRACE("line: " + c.line);
        Done done = Execute(c.line);
        EXPECT_EQ(done.outcome, c.outcome);
        if (c.outcome != Outcome::Result) {
            EXPECT_EQ(done.message, c.message);
        }
        // The lists must match exactly. For a failed row the empty list shows that the error came
        // before the first transaction, not half way through a command.
        EXPECT_EQ(TakeCodes(), c.codes);
        // The manual clock notes the pauses instead of waiting, so the 500 ms of QV_Reset cost the
        // test no time.
        EXPECT_EQ(plat::ManualClock::TakeSleeps(), c.sleeps);
    }
}

// The program asked to end: the host wait of a command file ends, long as it is, whether the
// request came before the wait or during it (on the platform's own clock).
TEST_F(Interpreter, AHostWaitEndsWhenTheProgramIsAskedToEnd) {
    // With the request already made, the wait of 2147483647 ms, almost 25 days, is dropped before
    // it starts: the clock notes no pause, and the command still returns 0. The request stays
    // until cleared; left set, it would end the waits of later lines too.
    plat::RequestEnd();
    EXPECT_EQ(ExecCommandLine("QV_Delay(2147483647)"), 0);
    plat::ClearEndRequest();
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), Sleeps{});

    // The second half needs time that really passes, so that the request can arrive while
    // ExecCommandLine is already waiting. The asker thread sleeps 50 ms, then makes the request
    // against a wait of ten minutes.
    plat::ManualClock::Disable();
    std::thread asker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        plat::RequestEnd();
    });
    ::alarm(60);  // a wait that does not end ends the test program instead of the test run
    const int64_t start = plat::NowMicros();
    EXPECT_EQ(ExecCommandLine("QV_Delay(600000)"), 0);
    const int64_t waited = plat::NowMicros() - start;
    ::alarm(0);
    // Joined before the request is cleared, so the thread cannot set it again afterwards for later
    // tests. A std::thread destroyed while joinable would also end the program.
    asker.join();
    plat::ClearEndRequest();
    plat::ManualClock::Enable();
    // In microseconds: 30 seconds leaves a slow machine ample room beyond the 50 ms, yet lies far
    // below the 600 seconds asked for.
    EXPECT_LT(waited, 30'000'000);
    EXPECT_EQ(TakeCodes(), Codes{});
}

// Word i of a transaction's arguments read as a card float, and a long.
double CardFloatAt(const sim::Transaction& t, unsigned i) {
    // Wraps the logged words in the simulator's own command type, so its reader decodes the
    // number.
    return sim::Command{t.code, t.argCount, 0, t.args.data(), nullptr}.CardFloat(i);
}
int32_t LongAt(const sim::Transaction& t, unsigned i) {
    return sim::Command{t.code, t.argCount, 0, t.args.data(), nullptr}.Long(i);
}

// Follows numbers from the text to the words the card receives, where each command has its own
// scaling and layout. A command may send other transactions first, so the longer ones are checked
// on the last entry of the log, the short ones on a log of exactly one.
TEST_F(Interpreter, ArgumentsReachTheLibraryAsWritten) {
    ASSERT_EQ(ExecCommandLine("QV_LnXY(1000,2000)"), 0);
    auto log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().code, kCmdLineXY);
    EXPECT_EQ(CardFloatAt(log.back(), 10), 1000.0);  // after the count, length and two inverses
    EXPECT_EQ(CardFloatAt(log.back(), 13), 2000.0);

    ASSERT_EQ(ExecCommandLine("QV_SetKp(20)"), 0);
    log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    // QV_SetKp takes a double, though the line holds an integer: "20" becomes 20.0 and travels in
    // units of 1/65536, as 1310720.
    EXPECT_EQ(LongAt(log[0], 0), 20 * 65536);

    ASSERT_EQ(ExecCommandLine("QV_SetVel(2.5)"), 0);
    log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LongAt(log[0], 0), 5 * 32768);

    ASSERT_EQ(ExecCommandLine("QV_MapAxis(1,1,0,0,0,10.4)"), 0);
    log = TakeLog();
    ASSERT_FALSE(log.empty());
    // Layout of the map: the axis in word 0, counted from 0, then four card floats of three words
    // each at 1, 4, 7 and 10, then the offset as a long at 13. The written 10.4 arrives as 10.
    const sim::Transaction& map = log.back();
    EXPECT_EQ(map.code, kCmdMapAxis);
    EXPECT_EQ(map.args[0], 0);  // axis 1
    EXPECT_EQ(CardFloatAt(map, 1), 1.0);
    EXPECT_EQ(CardFloatAt(map, 4), 0.0);
    EXPECT_EQ(LongAt(map, 13), 10);  // the offset, rounded

    ASSERT_EQ(ExecCommandLine("QV_SetMtrCmd(-32768)"), 0);
    log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LongAt(log[0], 0), -32768);
}

// A refusal by the library or the card is a returned number, not an exception; exceptions are for
// lines that cannot be called. Here 7 and 256 fit the parameters' integer ranges, so both lines
// pass the interpreter, and the refusal comes from further down.
TEST_F(Interpreter, LibraryResultsComeBackAndPausesAreTakenWhateverTheResult) {
    EXPECT_EQ(ExecCommandLine("QV_Axis(7)"), ResultCardRejected);
    EXPECT_EQ(ExecCommandLine("QV_AxisI()"), ResultStub);
    EXPECT_EQ(ExecCommandLine("QV_LmtSns(256)"), ResultParamError);
    // Covers the three lines above: the pause of QV_LmtSns is taken although the value was
    // refused, and the two axis commands add none.
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), Sleeps{20});
    card().InjectFault(sim::Fault::FailRequest, 1);
    EXPECT_EQ(ExecCommandLine("QV_GetSts()"), ResultCommError);
    card().InjectFault(sim::Fault::FailRequest, 1);
    EXPECT_EQ(ExecCommandLine("QV_Reset()"), ResultCommError);
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), Sleeps{500});
}

// An integer that does not fit the parameter it goes to would arrive wrapped ("40000" as
// -25536); a negative delay would wait for weeks. Both are conversion errors.
TEST_F(Interpreter, IntegersMustFitTheirParameter) {
    // Two texts mark two limits. A number that converts to 32 bits but does not fit the parameter
    // is "not within" its range; one beyond 32 bits, such as 2147483648, is no valid integer at
    // all. For that reason the range of QV_Delay, whose argument is unsigned, ends at 2147483647.
    // Wrapped values could look valid: 65551 is 65536 + 15 and would reach QV_MltiUpdt as 15.
    struct Case {
        const char* line;
        const char* message;  // nullptr: accepted
    } const cases[] = {
        {"QV_SetMtrCmd(40000)", "'40000' is not within -32768..32767"},
        {"QV_SetMtrCmd(-32769)", "'-32769' is not within -32768..32767"},
        {"QV_SetMtrBias(32767)", nullptr},
        {"QV_Axis(32768)", "'32768' is not within -32768..32767"},
        {"QV_ArcXYP(1,0,5,65537)", "'65537' is not within -32768..32767"},
        {"QV_MapAxis(65537,1,0,0,0,0)", "'65537' is not within -32768..32767"},
        {"QV_ExOpt(-1)", "'-1' is not within 0..65535"},
        {"QV_ExOpt(65536)", "'65536' is not within 0..65535"},
        {"QV_ExOpt(65535)", nullptr},
        {"QV_SetILmt(70000)", "'70000' is not within 0..65535"},
        {"QV_MltiUpdt(65551)", "'65551' is not within 0..65535"},
        {"QV_LmtSns(-1)", "'-1' is not within 0..65535"},
        {"QV_SetTime(-1)", "'-1' is not within 0..2147483647"},
        {"QV_Delay(-1)", "'-1' is not within 0..2147483647"},
        {"QV_Delay(2147483648)", "'2147483648' is not a valid integer value"},
        {"QV_SetPos(-2147483648)", nullptr},
        {"QV_SetPos(2147483648)", "'2147483648' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Done done = Execute(c.line);
        if (!c.message) {
            EXPECT_EQ(done.outcome, Outcome::Result);
            // An accepted line does send commands; they are dropped so that the next refused row
            // finds the record empty.
            TakeCodes();
            continue;
        }
        EXPECT_EQ(done.outcome, Outcome::ConversionError);
        EXPECT_EQ(done.message, c.message);
        EXPECT_TRUE(TakeCodes().empty());
    }
    // One check after the loop is enough, since none of the accepted lines has a pause: a refused
    // QV_LmtSns or QV_Delay must not take its own.
    EXPECT_TRUE(plat::ManualClock::TakeSleeps().empty());
}

// The axis panel records "QV_SetTime(%d)" lines; they must replay.
TEST_F(Interpreter, SetTimeReplays) {
    EXPECT_EQ(ExecCommandLine("QV_SetTime(300)"), 0);
    auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, kCmdPulseTime);
    EXPECT_EQ(LongAt(log[0], 0), 300);
}

// A locale with a decimal comma would break recorded lines if numbers were written by it: "2,5"
// splits into two arguments. Writing and reading both happen while the locale is in force, so the
// test covers FormatReal and the conversion behind QV_SetVel.
TEST_F(Interpreter, RecordedRealsReplayUnderACommaLocale) {
    qvtest::CommaLocale comma;
    const std::string line = "QV_SetVel(" + cmdline::FormatReal(2.5) + ")";
    EXPECT_EQ(line, "QV_SetVel(2.5)");
    ASSERT_EQ(ExecCommandLine(line), 0);
    auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LongAt(log[0], 0), 5 * 32768);
    EXPECT_EQ(cmdline::ConvertReal(cmdline::FormatReal(1e20)), 1e20);
    // The comma stays a separator under this locale, so the line has one argument too many.
    EXPECT_EQ(Execute("QV_SetVel(2,5)").outcome, Outcome::CommandError);
}

// Every entry of the table, with valid arguments, reaches the library function of its name:
// the card receives that function's command (a few work without a command transaction).
TEST_F(Interpreter, EveryEntryCallsItsFunction) {
    // Marks an entry that sends no transaction; for it the loop demands an empty list instead of a
    // certain code. Each row holds the argument text, appended to the name to make the line, and
    // the expected code: QV_Axis with "(1)" must send kCmdSelectAxis.
    const std::optional<uint16_t> none;
    // clang-format off
    const std::map<std::string, std::pair<std::string, std::optional<uint16_t>>> expected = {
        {"QV_AbptStp", {"()", kCmdAbruptStop}}, {"QV_AddList", {"()", kCmdAddList}},
        {"QV_AuStpOff", {"()", kCmdAutoStop}}, {"QV_AuStpOn", {"()", kCmdAutoStop}},
        {"QV_AuUpdtOff", {"()", kCmdAutoUpdate}}, {"QV_AuUpdtOn", {"()", kCmdAutoUpdate}},
        {"QV_AxisI", {"()", none}}, {"QV_AxisOff", {"()", kCmdAxisOff}}, {"QV_AxisOn", {"()", kCmdAxisOn}},
        {"QV_BrkOff", {"()", kCmdBreakMode}}, {"QV_CaptHome", {"()", kCmdCapture}},
        {"QV_CaptIndex", {"()", kCmdCapture}}, {"QV_Close", {"()", kCmdReset}}, {"QV_CloseLp", {"()", kCmdCloseLoop}},
        {"QV_ClrSts", {"()", kCmdClearStatus}}, {"QV_CrdAuStpOff", {"()", kCmdCrdAutoStop}},
        {"QV_CrdAuStpOn", {"()", kCmdCrdAutoStop}}, {"QV_DrvRst", {"()", kCmdDriveReset}},
        {"QV_EndList", {"()", kCmdEndList}}, {"QV_EStpMtn", {"()", kCmdEmergencyStop}},
        {"QV_EvntIntr", {"()", kCmdEventInterrupts}}, {"QV_ExtBrk", {"()", kCmdBreakMode}},
        {"QV_HardRst", {"()", none}}, {"QV_LmtsOff", {"()", kCmdLimits}}, {"QV_LmtsOn", {"()", kCmdLimits}},
        {"QV_MtnBrk", {"()", kCmdBreakMode}}, {"QV_NegBrk", {"()", kCmdBreakMode}}, {"QV_OpenLp", {"()", kCmdOpenLoop}},
        {"QV_PosBrk", {"()", kCmdBreakMode}}, {"QV_PrflS", {"()", kCmdProfileMode}},
        {"QV_PrflT", {"()", kCmdProfileMode}}, {"QV_PrflV", {"()", kCmdProfileMode}},
        {"QV_SmthStp", {"()", kCmdSmoothStop}}, {"QV_StepDir", {"()", kCmdPulseForm}},
        {"QV_StepPulse", {"()", kCmdPulseForm}}, {"QV_StpMtn", {"()", kCmdStopMotion}},
        {"QV_StrtList", {"()", kCmdStartList}}, {"QV_StrtMtn", {"()", kCmdStartMotion}},
        {"QV_SynchPos", {"()", kCmdSynchPos}}, {"QV_TmrIntr", {"()", kCmdTimerInterrupts}},
        {"QV_Update", {"()", kCmdUpdate}}, {"QV_ZeroPos", {"()", kCmdZeroPos}}, {"QV_Reset", {"()", kCmdReset}},

        {"QV_ExInpt", {"()", kReadInputs}}, {"QV_GetAcc", {"()", kReadAcceleration}},
        {"QV_GetAccLmt", {"()", kReadAccelerationLimit}}, {"QV_GetAtlErr", {"()", kReadPositionError}},
        {"QV_GetAtlPos", {"()", kReadActualPosition}}, {"QV_GetBrkCn", {"()", kReadBreakPosition}},
        {"QV_GetBrkPnt", {"()", kReadBreakPoint}}, {"QV_GetCapt", {"()", kReadCapturedPosition}},
        {"QV_GetCmdSts", {"()", kReadCommandStatus}}, {"QV_GetCrdSts", {"()", kReadCrdStatus}},
        {"QV_GetILmt", {"()", kReadIntegralLimit}}, {"QV_GetIntgr", {"()", kReadIntegrator}},
        {"QV_GetIntr", {"()", none}}, {"QV_GetIntrMsk", {"()", kReadInterruptMask}},
        {"QV_GetIntrTm", {"()", kReadInterruptPeriod}}, {"QV_GetJerk", {"()", kReadJerk}},
        {"QV_GetKaff", {"()", kReadKaff}}, {"QV_GetKd", {"()", kReadKd}}, {"QV_GetKi", {"()", kReadKi}},
        {"QV_GetKp", {"()", kReadKp}}, {"QV_GetKvff", {"()", kReadKvff}},
        {"QV_GetLmtSwt", {"()", kReadLimitSwitches}}, {"QV_GetMAcc", {"()", kReadMaxAcceleration}},
        {"QV_GetMode", {"()", kReadMode}}, {"QV_GetMtnNm", {"()", kReadMotionNumber}},
        {"QV_GetMtrBias", {"()", kReadMotorBias}}, {"QV_GetMtrCmd", {"()", kReadMotorCommand}},
        {"QV_GetMtrLmt", {"()", kReadMotorLimit}}, {"QV_GetPos", {"()", kReadTargetPosition}},
        {"QV_GetPosErr", {"()", kReadPositionErrorLimit}}, {"QV_GetPrfPnt", {"()", kReadProfilePoint}},
        {"QV_GetRatio", {"()", kReadGearRatio}}, {"QV_GetSmplTm", {"()", kReadSampleTime}},
        {"QV_GetSts", {"()", kReadStatus}}, {"QV_GetVel", {"()", kReadVelocity}},

        {"QV_Axis", {"(1)", kCmdSelectAxis}}, {"QV_CtrlMode", {"(1)", kCmdControlMode}},
        {"QV_ExOpt", {"(65535)", kCmdOutputs}}, {"QV_MltiUpdt", {"(15)", kCmdMultiUpdate}},
        {"QV_PrflG", {"(2)", kCmdProfileMode}}, {"QV_RstIntr", {"(1)", kCmdResetInterrupts}},
        {"QV_RstSts", {"(255)", kCmdResetStatus}}, {"QV_SetAtlPos", {"(100)", kCmdSetActualPos}},
        {"QV_SetBrkCn", {"(100)", kCmdBreakPosition}}, {"QV_SetILmt", {"(65535)", kCmdIntegralLimit}},
        {"QV_SetIntrMsk", {"(127)", kCmdInterruptMask}}, {"QV_SetIntrTm", {"(1000)", kCmdInterruptPeriod}},
        {"QV_SetMtrBias", {"(-100)", kCmdMotorBias}}, {"QV_SetMtrCmd", {"(100)", kCmdMotorCommand}},
        {"QV_SetMtrLmt", {"(32767)", kCmdMotorLimit}}, {"QV_SetPos", {"(-5000)", kCmdTargetPosition}},
        {"QV_SetPosErr", {"(32767)", kCmdPositionErrorLimit}}, {"QV_SetTime", {"(300)", kCmdPulseTime}},
        {"QV_LmtSns", {"(255)", kCmdLimitSense}}, {"QV_EncSns", {"(15)", kCmdEncoderSense}},

        {"QV_SetKp", {"(20)", kCmdKp}}, {"QV_SetKi", {"(1)", kCmdKi}}, {"QV_SetKd", {"(2)", kCmdKd}},
        {"QV_SetKvff", {"(3)", kCmdKvff}}, {"QV_SetKaff", {"(4)", kCmdKaff}},

        {"QV_SetAcc", {"(0.5)", kCmdAcceleration}}, {"QV_SetAccLmt", {"(100)", kCmdAccLimit}},
        {"QV_SetJerk", {"(0.125)", kCmdJerk}}, {"QV_SetMAcc", {"(0.5)", kCmdMaxAcceleration}},
        {"QV_SetRatio", {"(1.5)", kCmdGearRatio}}, {"QV_SetSmplTm", {"(200)", kCmdSampleTime}},
        {"QV_SetSynAcc", {"(1)", kCmdSynAcc}}, {"QV_SetSynVel", {"(1)", kCmdSynVel}},
        {"QV_SetVel", {"(1.5)", kCmdVelocity}},

        {"QV_LnXY", {"(12345,678)", kCmdLineXY}}, {"QV_LnXYZ", {"(23456,789,1)", kCmdLineXY + 1}},
        {"QV_LnXYZA", {"(34567,890,2,3)", kCmdLineXYZA}},
        {"QV_ArcXY", {"(1E6,1E6,90)", kCmdArcXY}}, {"QV_ArcYZ", {"(1E6,1E6,-90)", kCmdArcYZ}},
        {"QV_ArcZX", {"(1E6,1E6,45)", kCmdArcZX}},
        {"QV_ArcXYP", {"(1E6,0,1E7,1)", kCmdArcXY}}, {"QV_ArcYZP", {"(1E6,0,1E7,-1)", kCmdArcYZ}},
        {"QV_ArcZXP", {"(1E6,0,-1E7,1)", kCmdArcZX}},
        {"QV_MvXY", {"(100,200,1,0.5)", kCmdMove}}, {"QV_MvXYZ", {"(100,200,300,1,0.5)", kCmdMove}},
        {"QV_MvXYZA", {"(100,200,300,400,1,0.5)", kCmdMove}},
        {"QV_MapAxis", {"(1,1,0,0,0,0)", kCmdMapAxis}}, {"QV_Delay", {"(5)", none}},
    };
    // clang-format on

    std::set<std::string> seen;
    // Walks the real table rather than the rows, so an entry added without a row fails at once;
    // the last loop looks the other way, for rows whose entry is gone. Together they keep the two
    // sets of names equal.
    for (const cmdline::CommandSpec& spec : qvcmd::WorkbenchCommands()) {
        const std::string name(spec.name);
        SCOPED_TRACE(name);
        seen.insert(name);
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "an entry this test does not know";
        EXPECT_NO_THROW(ExecCommandLine(name + it->second.first));
        Codes codes = TakeCodes();
        if (it->second.second) {
            // Contains, not equality, since a command may send further transactions besides its
            // own.
            EXPECT_THAT(codes, ::testing::Contains(*it->second.second));
        } else {
            EXPECT_TRUE(codes.empty());
        }
        // The entries after QV_Close need an open card, so it is opened again at once. Codes this
        // sends fall to the next entry, QV_CloseLp, whose check allows extra ones.
        if (name == "QV_Close") {
            ASSERT_EQ(QV_Open(0x300, 0), 0);
        }
    }
    for (const auto& [name, row] : expected) EXPECT_TRUE(seen.count(name)) << name << " is missing from the table";
}

}  // namespace
