// The status display's tick: what it reads from the card and in which order, the lamps and
// values of the shown page, the I/O panel's inputs, the status-bar panels and the axis it
// leaves selected.
#include "WorkbenchFixture.h"

#include "common/MainStatusBar.h"
#include "panels/Indicator.h"
#include "panels/UnitBase.h"
#include "panels/UnitIO.h"
#include "shell/UnitMain.h"
#include "status/FrmSts.h"

#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <array>

namespace {

using ::testing::Contains;
using namespace qv720;

// Brings the main window up through its start-up step, then drives the status display by hand: a
// test sets registers in the simulated firmware, runs one tick and checks the card's log or the
// labels.
class StatusDisplayTest : public EditionTest {
protected:
    // The timer can only be stopped after StartAndStep, because the start-up step is what starts
    // it; left running, it could add ticks of its own to the log. The log and the dialog records
    // are cleared last, so a test sees nothing of the start-up traffic.
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        Frame().Timer1.stop();
        Card().ClearLogs();
        dialogs.Clear();
    }
    TStatusFrm& Frame() { return *Main().StatusFrm1(); }
    sim::Firmware& Firmware() { return Card().firmware(); }
    // Calls the timer's handler directly, so the tick has finished when this returns and works
    // although the timer is stopped.
    void Tick() { Main().StatusFrm1Timer1Timer(); }
    void ShowCrdPage() { Frame().PageControl()->setCurrentWidget(Frame().TabSheet_CrdSts()); }
    // Throws when the name is not found, so a renamed label fails the test with its name instead
    // of crashing on a null pointer.
    QLabel* Label(QWidget* owner, const QString& name) {
        auto* label = owner->findChild<QLabel*>(name);
        if (!label) throw std::runtime_error("no label " + name.toStdString());
        return label;
    }
    QLabel* Label(const QString& name) { return Label(&Frame(), name); }
    static QColor Lamp(bool on) { return on ? kIndicatorOn : kIndicatorOff; }
    // The codes of the tick, each axis selection written as its axis 1..4 in `selections`.
    std::vector<uint16_t> TickCodes(std::vector<int>& selections) {
        // Only the card's log is emptied here; `selections` is appended to, so a caller that
        // compares it passes in an empty vector.
        Card().ClearLogs();
        Tick();
        std::vector<uint16_t> codes;
        for (const sim::Transaction& t : Card().Log()) {
            codes.push_back(t.code);
            // The card counts axes from 0, so an argument of 2 is recorded as axis 3.
            if (t.code == kCmdSelectAxis) selections.push_back(t.args[0] + 1);
        }
        return codes;
    }
};

// Short names that let an expected tick be written as one readable row of codes.
constexpr uint16_t S = kCmdSelectAxis, St = kReadStatus, M = kReadMode, P = kReadActualPosition;

TEST_P(StatusDisplayTest, AxisPageReadsEveryAxisThenThePositionsAndEndsOnTheCurrentAxis) {
    wb().Card().CurrentAxis = 3;
    std::vector<int> selections;
    // The first four selections read status and mode, starting at axis 2 and coming round to axis
    // 1; the next four read the positions of axes 1 to 4. The last one, with no read after it,
    // puts the card back on the current axis.
    EXPECT_EQ(TickCodes(selections),
              (std::vector<uint16_t>{S, St, M, S, St, M, S, St, M, S, St, M, S, P, S, P, S, P, S, P, S}));
    EXPECT_EQ(selections, (std::vector<int>{2, 3, 4, 1, 1, 2, 3, 4, 3}));
    // The firmware's index is zero-based, so axis 3 is 2.
    EXPECT_EQ(Firmware().axes.selected, 2);
}

TEST_P(StatusDisplayTest, CrdPageReadsNoPositionOnlyTheCoordinateStatusAndPoint) {
    ShowCrdPage();
    ASSERT_FALSE(wb().AxisPageShown);
    std::vector<int> selections;
    // Neither coordinate read needs an axis selected first. The second 1 in the selections is the
    // return to the current axis, which this test leaves as start-up set it.
    EXPECT_EQ(TickCodes(selections),
              (std::vector<uint16_t>{S, St, M, S, St, M, S, St, M, S, St, M, kReadCrdStatus, kReadProfilePoint, S}));
    EXPECT_EQ(selections, (std::vector<int>{2, 3, 4, 1, 1}));
}

TEST_P(StatusDisplayTest, AfterAResetTheTickStillReadsThePageOnScreen) {
    ShowCrdPage();
    Item("Tb_Base")->trigger();
    // The reset must leave AxisPageShown in step with the page control, since a flag that fell
    // back to the axis page would make the tick read positions for a page that is hidden.
    ClickButton(*FindControl<QPushButton>(*forms().BaseForm, "Bt_Reset"));
    ASSERT_EQ(Frame().PageControl()->currentWidget(), Frame().TabSheet_CrdSts());
    EXPECT_FALSE(wb().AxisPageShown);
    std::vector<int> selections;
    EXPECT_THAT(TickCodes(selections), Contains(kReadCrdStatus));
}

TEST_P(StatusDisplayTest, InputsAreReadOnlyWhileTheIoPanelIsShown) {
    std::vector<int> selections;
    // Runs one tick at each call and counts the input reads in it.
    const auto reads = [&] {
        const std::vector<uint16_t> codes = TickCodes(selections);
        return std::count(codes.begin(), codes.end(), kReadInputs);
    };
    EXPECT_EQ(reads(), 0);
    Item("Tb_Io")->trigger();
    // 0x8005 has bits 0, 2 and 15 set, which covers both ends of the word.
    Firmware().io.inputs = 0x8005;
    EXPECT_EQ(reads(), 1);
    TIoForm& panel = *forms().IoForm;
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(IndicatorColor(*Label(&panel, QStringLiteral("Lb_Inbit%1").arg(bit))),
                  Lamp(bit == 0 || bit == 2 || bit == 15))
            << bit;
    // Hidden, the lamps keep their last colours.
    Item("Tb_Io")->trigger();
    // The inputs change while the panel is hidden, so a tick that still refreshed the lamps would
    // turn Lb_Inbit0 off.
    Firmware().io.inputs = 0;
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(IndicatorColor(*Label(&panel, "Lb_Inbit0")), Lamp(true));
}

TEST_P(StatusDisplayTest, StatusLampsFollowEachAxisStatusWord) {
    // Bit 0 is set on all four axes and the other bits on one axis each, so a lamp fed from the
    // wrong axis shows up. Axis 1 gets 0x4121, that is bits 0, 5, 8 and 14. Bits 6 and 10 are set
    // nowhere, so their rows must stay dark.
    const std::array<uint16_t, 4> words = {0x0001 | 0x0020 | 0x0100 | 0x4000, 0x0001 | 0x0002 | 0x0800,
                                           0x0001 | 0x0080 | 0x8000 | 0x0200, 0x0001 | 0x0004 | 0x0008 | 0x0010};
    for (size_t axis = 0; axis < 4; ++axis) Firmware().axes.axis[axis].status = words[axis];
    Tick();
    // Each label is the row's name followed by the axis number: Lb_PosLmtTriggered1 shows bit 5 of
    // words[0]. Bits 12 and 13 have no row.
    const std::pair<const char*, int> rows[] = {
        {"Lb_MtnDone", 0},    {"Lb_ServoAlm", 1},        {"Lb_BrkReached", 2},      {"Lb_Captured", 3},
        {"Lb_MtnErr", 4},     {"Lb_PosLmtTriggered", 5}, {"Lb_NegLmtTriggered", 6}, {"Lb_HostCmdErr", 7},
        {"Lb_LoopClosed", 8}, {"Lb_AxisOn", 9},          {"Lb_InMtn", 10},          {"Lb_LmtOn", 11},
        {"Lb_HomeCapt", 14},  {"Lb_IndexCapt", 15},
    };
    for (const auto& [row, bit] : rows)
        for (int axis = 1; axis <= 4; ++axis)
            EXPECT_EQ(IndicatorColor(*Label(QString::fromLatin1(row) + QString::number(axis))),
                      Lamp((words[size_t(axis - 1)] >> bit) & 1u))
                << row << axis;
}

TEST_P(StatusDisplayTest, ProfileLampsShowTheModeFieldAndUnknownModesKeepThem) {
    const char* lamps[] = {"Lb_PrflT", "Lb_PrflV", "Lb_PrflS", "Lb_PrflG", "Lb_PrflC"};
    const auto setMode = [&](int axis, uint16_t field) {
        Firmware().axes.axis[size_t(axis - 1)].mode = uint16_t(field << kModeProfileShift);
    };
    // Checks all five lamps of the axis, so the previous lamp must also have gone out.
    const auto expectLit = [&](int axis, const char* lit) {
        for (const char* lamp : lamps) {
            EXPECT_EQ(IndicatorColor(*Label(QString::fromLatin1(lamp) + QString::number(axis))),
                      Lamp(std::string(lamp) == lit))
                << lamp << axis;
        }
    };
    setMode(1, 0);
    setMode(2, 1);
    setMode(3, 2);
    setMode(4, 3);
    Tick();
    expectLit(1, "Lb_PrflT");
    expectLit(2, "Lb_PrflV");
    expectLit(3, "Lb_PrflS");
    expectLit(4, "Lb_PrflG");
    // Axis 1 moves to field 5 while axis 4 gets fields without a lamp. Axis 4 must keep the lamp
    // of field 3, its last known mode, and axis 1 must still be updated in the same tick.
    setMode(1, 5);
    for (uint16_t unknown : {4, 6, 7}) {
        setMode(4, unknown);
        Tick();
        expectLit(1, "Lb_PrflC");
        expectLit(4, "Lb_PrflG");
    }
}

TEST_P(StatusDisplayTest, ShowsPositionsAsIntegersAndTheCrdPointWithThreeDecimals) {
    // These are the texts before any tick has written to the labels.
    EXPECT_EQ(Frame().Lb_Pos(1)->text(), "0.000000");
    EXPECT_EQ(Frame().Lb_CrdPos(0)->text(), "0.00000000000");
    // The large value is close to the top of a signed 32-bit integer and must appear in full, not
    // in exponent form.
    const std::array<double, 4> actual = {-1234, 0, 77, 2000000000};
    for (size_t axis = 0; axis < 4; ++axis) Firmware().axes.axis[axis].actualPosition = actual[axis];
    Tick();
    EXPECT_EQ(Frame().Lb_Pos(1)->text(), "-1234");
    EXPECT_EQ(Frame().Lb_Pos(2)->text(), "0");
    EXPECT_EQ(Frame().Lb_Pos(3)->text(), "77");
    EXPECT_EQ(Frame().Lb_Pos(4)->text(), "2000000000");

    Firmware().coord.point = {1.5, -2.25, 0, 100};
    ShowCrdPage();
    Tick();
    const char* shown[] = {"1.500", "-2.250", "0.000", "100.000"};
    for (int index = 0; index < 4; ++index) EXPECT_EQ(Frame().Lb_CrdPos(index)->text(), shown[index]) << index;
    // The expected lamps come from the simulator's own status word, so the test does not depend on
    // which bits are set at rest.
    const uint16_t word = Firmware().coord.status();
    for (int bit = 0; bit < TStatusFrm::kCrdBitCount; ++bit)
        EXPECT_EQ(IndicatorColor(*Frame().CrdStsLamp(bit)), Lamp((word >> bit) & 1u)) << bit;
    // The axis page is left alone while hidden.
    Firmware().axes.axis[0].actualPosition = 5;
    Tick();
    EXPECT_EQ(Frame().Lb_Pos(1)->text(), "-1234");
}

TEST_P(StatusDisplayTest, TableSupervisionGetsTheStatusWordsOfAxesOneToThree) {
    // The words become 0x21, 0x41, 0x81 and 0x101, all different, so swapped axes or the word of
    // axis 4 in the call would be noticed.
    for (size_t axis = 0; axis < 4; ++axis) Firmware().axes.axis[axis].status = uint16_t(0x0001 | (0x20 << axis));
    std::vector<std::array<uint16_t, 3>> calls;
    // Replaces the handler with one that records its arguments. It holds a reference to the local
    // vector, so no tick may run after this test body ends.
    Frame().SuperviseTableLimits = [&](uint16_t x, uint16_t y, uint16_t z) { calls.push_back({x, y, z}); };
    ShowCrdPage();
    Tick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::array<uint16_t, 3>{0x21, 0x41, 0x81}));
}

TEST_P(StatusDisplayTest, StatusBarShowsTheInterruptPanelsWithoutABlank) {
    Tick();
    EXPECT_EQ(Main().StatusBar().Text(MainStatusBar::IntrStatusPanel), Text("Intr stauts:0", "中断状态:0"));
    EXPECT_EQ(Main().StatusBar().Text(MainStatusBar::IntrCounterPanel), Text("Intr counter0", "中断计数器:0"));
}

TEST_P(StatusDisplayTest, CaptionsInTheEditionAndTheLoopRowByCardType) {
    const std::tuple<const char*, const char*, const char*> captions[] = {
        {"Lb_Axis11", " 1", "1轴"},
        {"Lb_MtnDone", "Motion Done", "运动完成"},
        {"Lb_PrflC", "Crd Mode", "坐标运动模式"},
        {"Lb_Axis2", "Axis 2:", "2轴："},
        {"Lb_CrdStsBit8", "No crd projections CMD", "当前无映射坐标系命令"},
        {"Lb_CrdStsBit10", "Crd Motion error", "坐标系运动异常错误"},
    };
    for (const auto& [name, english, chinese] : captions)
        EXPECT_EQ(Label(QString::fromLatin1(name))->text(), Text(english, chinese)) << name;
    EXPECT_EQ(Frame().PageControl()->tabText(1), Text("Crd Status", "坐标系状态"));
    // The start-up step laid out the servo card of the default record.
    EXPECT_EQ(Frame().Lb_LoopClosed()->text(), Text("Loop closed", "闭环控制"));
    // The layout has to be applied again once the record's card type changes. In English the two
    // captions differ only in one capital letter, so the comparison depends on case.
    wb().Card().CardType = 3;
    Main().ApplyCardTypeLayout();
    EXPECT_EQ(Frame().Lb_LoopClosed()->text(), Text("Loop Closed", "控制允许"));
}

QVCMD_BOTH_EDITIONS(StatusDisplayTest);

}  // namespace
