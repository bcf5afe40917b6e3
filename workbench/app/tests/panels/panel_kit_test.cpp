// The panel kit: field readers, range checks and the recorders, in both editions.
#include "WorkbenchFixture.h"

#include "common/MainStatusBar.h"
#include "panels/PanelKit.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include "qv720/axis_commands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <gmock/gmock.h>

namespace {

// Calls the kit directly and passes the recorders invented result codes, so success and failure
// can be tested without a real call to the card. A recorder writes the code and the call to the
// status bar; 0 also adds the call to the active document, and another code brings up an error box
// instead. SetUp opens no document, since one test needs there to be none; the others that record
// call NewDocument first.
class PanelKitTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        dialogs.Clear();
    }
    PanelKit& Kit() { return Main().Kit(); }
    QString Status() { return Main().StatusBar().Text(MainStatusBar::MessagePanel); }
    TMDIChild& NewDocument() {
        Item("Tb_New")->trigger();
        return *Main().Documents().Active();
    }
};

TEST_P(PanelKitTest, RecordsSuccessfulCallsInTheStatusBarAndTheActiveDocument) {
    TMDIChild& document = NewDocument();
    Kit().LogCallReal(0, "QV_SetVel", 2.5);
    EXPECT_EQ(Status(), "0=QV_SetVel(2.5)");
    Kit().LogCallReal(0, "QV_SetVel", 0.1);
    Kit().LogCallReal(0, "QV_SetVel", 1e20);
    // The value read, 2048, appears in the status bar only. The document gets "QV_GetMode()", a
    // line that can be run as a call.
    Kit().LogCallGetInt(0, "QV_GetMode", 2048);
    EXPECT_EQ(Status(), "0=QV_GetMode():2048");
    Kit().LogCallIntReal5(0, "QV_MapAxis", 1, 1, 0, 0, 0, 10.4);
    Kit().LogCallReal2(0, "QV_LnXY", 1000, -2000.5);
    // Numbers are written in their shortest form: 1000 has no decimal point, 0.1 stays 0.1 and
    // 1e20 becomes 1E20.
    EXPECT_EQ(document.Lines(), (QStringList{"QV_SetVel(2.5)", "QV_SetVel(0.1)", "QV_SetVel(1E20)", "QV_GetMode()",
                                             "QV_MapAxis(1,1,0,0,0,10.4)", "QV_LnXY(1000,-2000.5)"}));
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(PanelKitTest, ARecordedLineReplaysTheSameCall) {
    TMDIChild& document = NewDocument();
    Kit().LogCallReal(0, "QV_SetVel", 2.5);
    // The log is emptied before the run, so the one transaction expected below must come from
    // replaying the line.
    Card().ClearLogs();
    dialogs.Clear();
    Item("Tb_Run")->trigger();
    ASSERT_EQ(Card().Log().size(), 1u);
    const sim::Transaction sent = Card().Log()[0];
    EXPECT_EQ(sent.code, qv720::kCmdVelocity);
    // The value travels as two 16-bit words, the low one first: 2.5 * 65536 = 163840 = 0x28000, so
    // args[0] is 0x8000 and args[1] is 2.
    EXPECT_EQ(uint32_t(sent.args[0]) | uint32_t(sent.args[1]) << 16, 0x28000u);  // 2.5 with 16 fraction bits
    // Still one line: running a document does not record its calls in it again.
    EXPECT_EQ(document.Lines().size(), 1);
}

TEST_P(PanelKitTest, AFailedCallShowsTheErrorAndRecordsNothing) {
    TMDIChild& document = NewDocument();
    // A positive and a negative code, because anything but 0 counts as a failure.
    Kit().LogCallInt(1, "QV_Axis", 5);
    Kit().LogCall0(-1, "QV_Update");
    EXPECT_EQ(Status(), "-1=QV_Update()");
    EXPECT_EQ(dialogs.BoxTexts(),
              (QStringList{Text("Command executing error 1=QV_Axis(5)", "命令执行错误 1=QV_Axis(5)"),
                           Text("Command executing error -1=QV_Update()", "命令执行错误 -1=QV_Update()")}));
    EXPECT_EQ(dialogs.records[0].icon, qvcmd::MessageIcon::Error);
    EXPECT_TRUE(document.Lines().isEmpty());
}

TEST_P(PanelKitTest, WithoutDocumentOnlyTheStatusChanges) {
    Kit().LogCallInt(0, "QV_Axis", 2);
    EXPECT_EQ(Status(), "0=QV_Axis(2)");
    EXPECT_TRUE(Main().Documents().Documents().isEmpty());
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(PanelKitTest, RangeChecksIncludeTheirBoundsAndNameThemWhenRefusing) {
    // The arguments are the low bound, the high bound and then the value, so this tests the upper
    // bound itself and the next line the lower one.
    EXPECT_TRUE(Kit().CheckIntRange(0, 32767, 32767));
    EXPECT_TRUE(Kit().CheckFloatRange(48, 1966.08, 48));
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_FALSE(Kit().CheckIntRange(0, 32767, -1));
    EXPECT_FALSE(Kit().CheckFloatRange(48, 1966.08, 1966.09));
    EXPECT_EQ(dialogs.BoxTexts(),
              (QStringList{Text("Please input value between 0 and 32767", "请输入0到32767之间的数字"),
                           Text("Please input value between 48 and 1966.08", "请输入48到1966.08之间的数字")}));
}

TEST_P(PanelKitTest, ReadersRefuseTextThatIsNoNumberAndGiveTheFocusBack) {
    QWidget panel;
    auto* field_ = new QLineEdit(&panel);
    auto* other = new QLineEdit(&panel);
    QLineEdit& field = *field_;
    panel.show();
    QApplication::setActiveWindow(&panel);
    // The focus starts on the other field, so finding it on the first one later proves that the
    // reader moved it.
    other->setFocus();
    // The 7 is a marker: a refused read must leave the caller's variable as it was.
    int32_t i = 7;
    double d = 7;
    field.setText("12a");
    EXPECT_FALSE(Kit().ReadEditInt(&field, i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(field.hasFocus());
    field.setText("2.5");
    // The same text is refused as an integer, not cut to 2, and accepted as a real number on the
    // next line.
    EXPECT_FALSE(Kit().ReadEditInt(&field, i));
    EXPECT_TRUE(Kit().ReadEditFloat(&field, d));
    EXPECT_EQ(d, 2.5);
    field.setText("-12");
    EXPECT_TRUE(Kit().ReadEditInt(&field, i));
    EXPECT_EQ(i, -12);
    // Two messages for the two refusals, "12a" and "2.5" read as an integer; the successful reads
    // add none.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList(2, Text("Please input correct number", "请输入正确数字")));
}

QVCMD_BOTH_EDITIONS(PanelKitTest);

}  // namespace
