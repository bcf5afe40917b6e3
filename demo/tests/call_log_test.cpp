// The logs of the calls: the command line of a success, and a failure's line with the
// explanation of its result code in the build language.
#include "DemoFixture.h"

#include "CallLog.h"
#include "DemoMain.h"
#include "Language.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// One expected explanation: the result code and the text that follows the call in the log line,
// once for each build language. Text() picks the one that fits the language under test. An empty
// text means that the line ends with the call's closing parenthesis.
struct Explained {
    CmdResult code;
    const char* english;
    const char* chinese;
};

// The leading space belongs to the expected text, because the test joins the parts without a
// separator: code 2 gives "2=QV_LnXY(1000,2000) parameter error" in English.
constexpr Explained kExplanations[] = {
    {-1, " error message", " 运动控制器通讯出错"},
    {1, " command error,please call QV_GetCmdSts() to check the error",
     " 命令出错,调用QV_GetCmdSts()命令,确定出错原因,予以改正"},
    {2, " parameter error", " 圆弧插补半径不正确"},
    {3, " parameter error", " 直线插补长度为零或超出控制器处理范围"},
    {4, " parameter error", " 速度或加速度为零或为负数或超出控制器处理范围。"},
    {5, " parameter error", " 圆弧终点或半径描述错误"},
    {6, " map is error", " 映射错误"},
    {7, " parameter error", " 一般参数错误"},
    {-7, "", ""},
    {0x400, "", ""},
};

// The boxes word the same codes differently from the log, so they have a table of their own. Its
// order matters, since the boxes are compared with it by index.
constexpr Explained kCardErrors[] = {
    {1, "Command Error", "命令出错,调用QV_GetCmdSts()命令，确定出错原因，予以改正"},
    {2, "Parameter error", "参数错误"},
    {3, "Parameter error", "参数错误"},
    {4, "Parameter error", "参数错误"},
    {5, "Parameter error", "参数错误"},
    {6, "Map is error", "映射错误"},
    {7, "Parameter error", "参数错误"},
    {-1, "Communciation Error", "运动控制器通讯出错"},
};

class CallLogTest : public BothLanguages {
protected:
    CallLog& Log() { return Main().Log(); }
};

TEST_P(CallLogTest, EveryResultCodeIsExplainedInTheBuildLanguage) {
    for (const Explained& e : kExplanations) {
        SCOPED_TRACE(e.code);
        // Clearing the memo leaves just this code's line to compare, and going back to page 0
        // makes the switch to page 2 visible for each code anew.
        Main().CmdStsMemo->clear();
        Main().PageControl1->setCurrentIndex(0);
        Log().LogCallReal2(e.code, "QV_LnXY", 1000, 2000);
        EXPECT_EQ(Lines(*Main().CmdStsMemo),
                  QStringList{QString::number(e.code) + "=QV_LnXY(1000,2000)" + Text(e.english, e.chinese)});
        EXPECT_EQ(Main().PageControl1->currentIndex(), 2);
    }
    EXPECT_TRUE(Lines(*Main().CmdMemo).isEmpty());
}

TEST_P(CallLogTest, CardErrorBoxesShowForTheirCodesOnly) {
    for (const Explained& e : kCardErrors) Log().ShowCardError(e.code);
    for (CmdResult silent : {0, -7, 0x400}) Log().ShowCardError(silent);
    // An assertion, because the loop below indexes the boxes by table position. An extra box from
    // one of the silent codes also shows up in this count.
    ASSERT_EQ(dialogs.boxes.size(), std::size(kCardErrors));
    for (size_t i = 0; i < std::size(kCardErrors); ++i) {
        EXPECT_EQ(dialogs.boxes[i].text, Text(kCardErrors[i].english, kCardErrors[i].chinese));
        EXPECT_EQ(dialogs.boxes[i].caption, Text("Error Message", "板卡错误信息"));
    }
}

TEST_P(CallLogTest, SuccessesAreCommandLinesWithTheRealsOfTheWorkbench) {
    Log().LogCall0(0, "QV_StrtList");
    Log().LogCallInt(0, "QV_ExOpt", 65527);
    Log().LogCallReal(0, "QV_SetSynVel", 0.1);
    // The extremes of the real format: large and small values take an exponent without a plus sign
    // or padding, so 1e20 is logged as 1E20 and 1e-6 as 1E-6.
    Log().LogCallReal3(0, "QV_ArcXY", 1e20, -2.5, 1e-6);
    Log().LogCallReal3Int(0, "QV_ArcZXP", 1, 2, 3, -1);
    Log().LogCallReal5(0, "QV_MvXYZ", 1, 2, 3, 4, 5);
    EXPECT_EQ(Lines(*Main().CmdMemo),
              (QStringList{"QV_StrtList()", "QV_ExOpt(65527)", "QV_SetSynVel(0.1)", "QV_ArcXY(1E20,-2.5,1E-6)",
                           "QV_ArcZXP(1,2,3,-1)", "QV_MvXYZ(1,2,3,4,5)"}));
    EXPECT_TRUE(State().CmdMemoChanged);
    EXPECT_TRUE(Lines(*Main().CmdStsMemo).isEmpty());
}

// Tests written with TEST_P run only when their suite is instantiated, so a new suite of this kind
// needs such a line too.
QVDEMO_BOTH_LANGUAGES(CallLogTest);

}  // namespace
