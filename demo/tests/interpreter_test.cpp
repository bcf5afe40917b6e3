// ExecCommandLine: the demo's command table over the shared grammar, the argument counts, the
// host pauses and the open's flag.
#include "DemoFixture.h"

#include "DemoInterpreter.h"

#include "cmdline/command_line.h"
#include "plat/clock.h"

#include <functional>
#include <vector>

namespace {

// Each line gets an interpreter of its own, so whatever lasts from one line to the next, such as
// the open flag, has to live in the state or in the library.
class InterpreterTest : public DemoTest {
protected:
    CmdResult Exec(const char* line) { return DemoInterpreter(Api(), State()).ExecCommandLine(line); }
};

// A command line and the calls it must lead to. An asterisk stands for an output argument, whose
// value the call log does not show.
struct Sent {
    const char* line;
    QStringList calls;
};

TEST_F(InterpreterTest, LinesCallTheirFunctionWithTheArgumentsInOrder) {
    OpenCard();
    // Output arguments are not converted: QV_GetCapt(2,x) runs although x is no number, and
    // QV_GetPrfVel() runs without any argument. Empty lines and pure comments return 0 and call
    // nothing.
    const Sent cases[] = {
        {"QV_LnXY(1000,2000)", {"QV_LnXY(1000,2000)"}},
        {"QV_AlarmOff(2)", {"QV_AlarmOff(2)"}},
        {"QV_ArcZXP(10.5, 0, 6, -1) ; to the end point", {"QV_ArcZXP(10.5,0,6,-1)"}},
        {"QV_SetAtlPos(3,-200)", {"QV_SetAtlPos(3,-200)"}},
        {"QV_MvXYZ(1,2,3,4,5)", {"QV_MvXYZ(1,2,3,4,5)"}},
        {"QV_StpMtn()", {"QV_StpMtn()"}},
        {"QV_GetSts(1,5)", {"QV_GetSts(1,*)"}},
        {"QV_GetCapt(2,x)", {"QV_GetCapt(2,*)"}},
        {"QV_GetMtnNm(7)", {"QV_GetMtnNm(*)"}},
        {"QV_GetPrfVel()", {"QV_GetPrfVel(*)"}},
        {"", {}},
        {"   ; only a comment", {}},
    };
    for (const Sent& c : cases) {
        ForgetCalls();
        EXPECT_EQ(Exec(c.line), 0) << c.line;
        EXPECT_EQ(Calls(), c.calls) << c.line;
    }
}

TEST_F(InterpreterTest, TheResultIsTheCallsResult) {
    OpenCard();
    EXPECT_EQ(Exec("QV_ClrSts(4)"), 1) << "the edition refuses axis 4";
}

// A line that must be refused before any call. The flag tells a failed conversion from the other
// command errors, and a null message means that the text is not checked.
struct Refused {
    const char* line;
    bool conversion;
    const char* message;
};

TEST_F(InterpreterTest, RefusedLinesSendNothing) {
    // Names must match in case, the parentheses are required even without arguments, and an axis
    // number takes no fraction. The count error of QV_GetSts and the unknown command are expected
    // in Chinese in this edition too.
    const Refused cases[] = {
        {"QV_LnXY(1000)", false, "Lack of parameter，Command terminated:QV_LnXY(1000)"},
        {"QV_AlarmOff(2,0)", false, "Too much parameters，Command terminated:QV_AlarmOff(2,0)"},
        {"QV_GetSts()", false, "参数太少，命令终止:QV_GetSts()"},
        {"QV_Delay(100)", false, "没有该指令,指令错误:QV_Delay(100)"},
        {"qv_stpmtn()", false, "没有该指令,指令错误:qv_stpmtn()"},
        {"QV_StpMtn", false, nullptr},
        {"QV_LnXY(1000,abc)", true, nullptr},
        {"QV_AxisOn(1.5)", true, nullptr},
    };
    for (const Refused& c : cases) {
        try {
            Exec(c.line);
            ADD_FAILURE() << c.line << " was taken";
        } catch (const cmdline::ConversionError&) {
            EXPECT_TRUE(c.conversion) << c.line;
        } catch (const cmdline::CommandError& error) {
            EXPECT_FALSE(c.conversion) << c.line;
            if (c.message) {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
        // The refusal has to come before the call, so nothing may have reached the library.
        EXPECT_TRUE(Calls().isEmpty()) << c.line;
    }
}

TEST_F(InterpreterTest, ResetsAndTheOpenPauseTheHostAfterTheCall) {
    // The library waits inside some calls as well. The direct call measures those waits, so the
    // test does not have to know them, and hostPause holds what the interpreter adds.
    struct Paused {
        const char* line;
        std::function<void()> call;  // the same call made directly, with the library's own waits
        std::vector<uint32_t> hostPause;
    };
    // QV_LmtSns is the counterexample, a command after which the host adds no pause.
    const Paused cases[] = {
        {"QV_Open(65535,0)", [] { Api().QV_Open(65535, 0); }, {10}},
        {"QV_HardRst()", [] { Api().QV_HardRst(); }, {1000}},
        {"QV_Reset()", [] { Api().QV_Reset(); }, {500}},
        {"QV_DrvRst(1)", [] { Api().QV_DrvRst(1); }, {500}},
        {"QV_LmtSns(0)", [] { Api().QV_LmtSns(0); }, {}},
    };
    for (const Paused& c : cases) {
        // Taking the sleeps also empties the record, so what is taken after the direct call
        // belongs to that call alone.
        plat::ManualClock::TakeSleeps();
        c.call();
        std::vector<uint32_t> expected = plat::ManualClock::TakeSleeps();
        // The host pause goes at the end, because the order counts: for the open, the library's
        // waits come first and then the 10 ms.
        expected.insert(expected.end(), c.hostPause.begin(), c.hostPause.end());
        Exec(c.line);
        EXPECT_EQ(plat::ManualClock::TakeSleeps(), expected) << c.line;
    }
}

// The position display reads the card only while the last open succeeded: a failed ISA open of
// a small address makes that card number current, with no card open there.
TEST_F(InterpreterTest, TheOpenFlagFollowsEachOpenAndAClose) {
    EXPECT_EQ(Exec("QV_Open(65535,0)"), 0);
    EXPECT_TRUE(State().CardOpened);
    EXPECT_EQ(Exec("QV_Open(1,0)"), 0x400) << "an address with no card";
    EXPECT_FALSE(State().CardOpened);
    // The same line succeeded at the start. Its result depends on which card is current, and the
    // failed open in between has changed that.
    EXPECT_EQ(Exec("QV_Open(65535,0)"), -1) << "card 1 is current now";
    EXPECT_FALSE(State().CardOpened);
    // Opening by an address that does hold a card sets the flag again, so that the close below has
    // something to clear.
    EXPECT_EQ(Exec("QV_Open(768,0)"), 0);
    EXPECT_TRUE(State().CardOpened);
    EXPECT_EQ(Exec("QV_Close()"), 0);
    EXPECT_FALSE(State().CardOpened);
}

// The same fixture in the other edition: language 1 is Chinese.
class ChineseInterpreterTest : public InterpreterTest {
protected:
    int Language() const override { return 1; }
};

TEST_F(ChineseInterpreterTest, CountErrorsAreInTheEditionsLanguage) {
    // Two of the lines refused in the English edition, whose count errors must change language
    // with the build.
    const std::pair<const char*, const char*> cases[] = {
        {"QV_LnXY(1000)", "参数太少，命令终止:QV_LnXY(1000)"},
        {"QV_AlarmOff(2,0)", "参数太多，命令终止:QV_AlarmOff(2,0)"},
    };
    for (const auto& [line, message] : cases) {
        try {
            Exec(line);
            ADD_FAILURE() << line << " was taken";
        } catch (const cmdline::CommandError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
