// QVCmd.ini and the workbench's records: defaults, what each key does to its field, the card
// type warnings, and the start options written back without touching anything else.
#include "card_session.h"
#include "comma_locale.h"
#include "scratch_dir.h"
#include "qvcmd/settings.h"

#include "w32/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using qvcmd::Workbench;

// Each test gets its own directory, workbench and dialog recorder. Within a test they persist: a
// second Load overwrites the file, while wb keeps every field that neither InitDefaultParams nor
// LoadSettings sets, and dialogs.shown keeps growing until it is cleared.
class Settings : public ::testing::Test {
protected:
    std::string File() const { return dir_.File("QVCmd.ini"); }
    void Put(const std::string& text) const { dir_.Put("QVCmd.ini", text); }
    std::string Get() const { return dir_.Get("QVCmd.ini"); }
    // The defaults go in before the file is read, the same order the tests use when they call the
    // two functions directly. InitDefaultParams leaves the cards' Address alone, so a default
    // address after this call comes from LoadSettings.
    void Load(const std::string& text) {
        Put(text);
        qvcmd::InitDefaultParams(wb);
        qvcmd::LoadSettings(wb, dialogs, Dir());
    }
    std::string Dir() const { return dir_.path().string(); }

    qvtest::ScratchDir dir_;
    Workbench wb;
    qvtest::RecordingDialogs dialogs;
};

TEST_F(Settings, NoFileMeansTheDefaults) {
    qvcmd::InitDefaultParams(wb);
    qvcmd::LoadSettings(wb, dialogs, Dir());
    EXPECT_TRUE(dialogs.shown.empty());
    // The directory is passed in without a trailing slash, and ProgramDir stores it with one.
    EXPECT_EQ(wb.ProgramDir, Dir() + "/");
    // Loading must not create the missing file as a side effect.
    EXPECT_FALSE(fs::exists(File()));
    const qvcmd::CardSettings& card = wb.Card();
    EXPECT_EQ(card.Address, 768);
    EXPECT_EQ(card.Irq, 0);
    EXPECT_EQ(card.CardType, 1);
    EXPECT_EQ(card.SampleTime, 162.0);
    EXPECT_EQ(card.IntrTime, 1000);
    EXPECT_EQ(card.LimitSense, 0);
    EXPECT_EQ(card.CrdAutoStop, 1);
    EXPECT_EQ(wb.DlgStart, qvcmd::NoPanel);
    EXPECT_EQ(wb.NewDocument, 0);
    EXPECT_EQ(wb.CompilerSelect, qvcmd::CommandLanguage);
    EXPECT_EQ(wb.StartCompilerSelect, qvcmd::CommandLanguage);
    EXPECT_EQ(wb.machine.K[3], 100.0);
    EXPECT_EQ(wb.machine.AccelerationLimit[0], 2000.0);
    EXPECT_EQ(wb.machine.PIDTuningTestCycleTimeMin, 0.02);
    EXPECT_EQ(wb.machine.AxisInUse, (std::array<bool, 4>{true, true, true, true}));
}

// Integers are cut to the width of their field, not clamped: EncoderSense=511 is 0x1FF and leaves
// 255, and CardType=258 is 0x102 and leaves 2. That cut comes before the card type check, since
// 258 must raise no warning. Text that is not a number gives the default, and section and key
// names match in any letter case.
TEST_F(Settings, EachKeyReachesItsField) {
    struct Case {
        const char* file;
        std::function<bool(const Workbench&)> holds;
    } const cases[] = {
        {"[CARD0]\nAddress=0x300\n", [](const Workbench& w) { return w.cards[0].Address == 768; }},
        {"[CARD0]\nAddress=abc\n", [](const Workbench& w) { return w.cards[0].Address == 768; }},
        {"[CARD0]\nAddress=0X310\n", [](const Workbench& w) { return w.cards[0].Address == 0x310; }},
        {"[card2]\naddress=65535\n", [](const Workbench& w) { return w.cards[2].Address == 0xFFFF; }},
        {"[CARD0]\nSampleTime=abc\n", [](const Workbench& w) { return w.cards[0].SampleTime == 162.0; }},
        {"[CARD0]\nSampleTime=200.5\n", [](const Workbench& w) { return w.cards[0].SampleTime == 200.5; }},
        {"[CARD0]\nSampleTime=200,5\n", [](const Workbench& w) { return w.cards[0].SampleTime == 162.0; }},
        {"[CARD0]\nEncoderSense=511\n", [](const Workbench& w) { return w.cards[0].EncoderSense == 255; }},
        {"[CARD0]\nLimitSense=0x1FF\n", [](const Workbench& w) { return w.cards[0].LimitSense == 255; }},
        {"[CARD0]\nCardType=258\n", [](const Workbench& w) { return w.cards[0].CardType == 2; }},
        {"[CARD15]\nIrq=11\nIntrTime=50\n",
         [](const Workbench& w) { return w.cards[15].Irq == 11 && w.cards[15].IntrTime == 50 && w.cards[0].Irq == 0; }},
        {"[CARD1]\nAxis3IntrMask=0x7F\n",
         [](const Workbench& w) { return w.axes[1][2].IntrMask == 127 && w.axes[1][1].IntrMask == 0; }},
        {"[START OPTION]\nDlgStart=7\nNewDocument=1\nCompiler select=2\n",
         [](const Workbench& w) {
             // One key fills two fields: the current compiler choice and the one remembered from
             // the start.
             return w.DlgStart == 7 && w.NewDocument == 1 && w.CompilerSelect == 2 && w.StartCompilerSelect == 2;
         }},
        {"[User Machine Parameters]\nAxisInUse2=0\nAxisInUse3=5\nK4=12.5\nTravelLimit1=1E3\nManualAcc=x\n",
         [](const Workbench& w) {
             // Key names count axes from 1 and the arrays from 0, so AxisInUse2 lands in
             // AxisInUse[1] and K4 in K[3]. Any non-zero number, here 5, reads as true, and the
             // unreadable ManualAcc falls back to 200.
             const auto& m = w.machine;
             return !m.AxisInUse[1] && m.AxisInUse[2] && m.K[3] == 12.5 && m.TravelLimit[0] == 1000.0 &&
                    m.ManualAcc == 200.0;
         }},
    };
    // All cases share one wb, so a key that is absent or unreadable must return to its default.
    // SampleTime=200,5 runs right after 200.5 and must give 162.0, not the value left by the case
    // before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Load(c.file);
        EXPECT_TRUE(c.holds(wb));
        // Load does not clear the recorder, so a box raised by one case also fails this check in
        // the cases after it.
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(Settings, EveryReadResetsTheInterruptModeAndAutomaticStop) {
    // The opposite values are set both in memory and in the file, so the test passes only if
    // neither source survives the load.
    wb.cards[5].TimeIntr = 1;
    wb.cards[5].CrdAutoStop = 0;
    Load("[CARD5]\nTimeIntr=1\nCrdAutoStop=0\n");
    EXPECT_EQ(wb.cards[5].TimeIntr, 0);
    EXPECT_EQ(wb.cards[5].CrdAutoStop, 1);
}

TEST_F(Settings, UnknownCardTypesWarnOncePerSection) {
    Load("[CARD3]\nCardType=7\n[CARD4]\nCardType=4\n[CARD9]\nCardType=0\n");
    // This stops the test on a wrong count; with an empty list the loop below would check nothing
    // and pass.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const qvcmd::Message& m : dialogs.shown) {
        EXPECT_EQ(m.icon, qvcmd::MessageIcon::Warning);
        EXPECT_EQ(m.buttons, qvcmd::MessageButtons::Ok);
        EXPECT_EQ(m.text,
                  "The cardtype setting in QVCmd.ini is invalid, now the cardtype is set to default value QV720-R1");
    }
    EXPECT_EQ(wb.cards[3].CardType, 1);
    // Type 4 is accepted and kept, which is why three sections produce only two boxes.
    EXPECT_EQ(wb.cards[4].CardType, 4);
    EXPECT_EQ(wb.cards[9].CardType, 1);

    // Without this the next count would be three, the two earlier boxes plus the new one.
    dialogs.shown.clear();
    // The edition is set before Load, so InitDefaultParams has to leave it alone for the Chinese
    // text to appear.
    wb.edition = qvcmd::Edition::Chinese;
    Load("[CARD3]\nCardType=7\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "QVCmd.ini中卡型设置值非法，当前卡型已经设置为默认值QV720-R1卡");
}

TEST_F(Settings, RealsUseThePointUnderACommaLocale) {
    // The locale must be in force before Load parses anything. A parser that followed it would
    // stop at the point in 200.5 and would accept 2,5 as two and a half; instead the second is
    // rejected and ManualVel keeps its default of 20.
    qvtest::CommaLocale comma;
    Load("[CARD0]\nSampleTime=200.5\n[User Machine Parameters]\nManualVel=2,5\n");
    EXPECT_EQ(wb.cards[0].SampleTime, 200.5);
    EXPECT_EQ(wb.machine.ManualVel, 20.0);
}

TEST_F(Settings, InitDefaultParamsKeepsTheInterruptMasks) {
    wb.ActivePanel = 3;
    wb.AxisPageShown = false;
    wb.IoPanelShown = true;
    wb.cards[7].CurrentAxis = 4;
    wb.cards[7].Address = 0x310;
    // Emptying the entry first gives a known start, so the fields not set below do not depend on
    // earlier defaults.
    wb.axes[7][2] = {};
    wb.axes[7][2].Kp = 9;
    wb.axes[7][2].ILmt = 5;
    wb.axes[7][2].IntrMask = 0x21;
    qvcmd::InitDefaultParams(wb);
    EXPECT_EQ(wb.ActivePanel, qvcmd::AxisPanel);
    EXPECT_TRUE(wb.AxisPageShown);
    EXPECT_FALSE(wb.IoPanelShown);
    EXPECT_EQ(wb.CurrentCard, 0);
    EXPECT_EQ(wb.cards[7].CurrentAxis, 1);
    EXPECT_EQ(wb.cards[7].Address, 0x310);  // not a default of this call
    const qvcmd::AxisSettings& a = wb.axes[7][2];
    EXPECT_EQ(a.Kp, 0.0);
    EXPECT_EQ(a.ILmt, 32767);
    EXPECT_EQ(a.MtrLmt, 32767);
    EXPECT_EQ(a.PosErr, 32767);
    EXPECT_EQ(a.AccLmt, 16384.0);
    // Six flags at 1 add up to 6, so a failure here shows the total but not which flag differs.
    EXPECT_EQ(a.LoopClosed + a.AutoStopOn + a.LimitOn + a.ProfileTab + a.MasterAxis + a.PulseMode, 6);
    EXPECT_EQ(a.AxisOn + a.AutoUpdtOn + a.BrkMode, 0);
    // The mask is the one axis field checked here that keeps the value set before the call.
    EXPECT_EQ(a.IntrMask, 0x21);
}

// The file mixes a comment, CRLF line ends, padded keys, an unknown key and a last line without a
// line end, and all of that must survive byte for byte outside the three rewritten lines.
TEST_F(Settings, SaveStartOptionsChangesOnlyItsThreeKeys) {
    const std::string before =
        "; QVCmd settings\r\n"
        "[START OPTION]\r\n"
        "DlgStart = 1\r\n"
        "NewDocument=1\r\n"
        "  Compiler select=1\r\n"
        "Extra=kept\r\n"
        "\r\n"
        "[CARD0]\r\n"
        "Address=0x300\r\n"
        "SampleTime = 162.0 \r\n"
        "[User Machine Parameters]\r\n"
        "K1=100";
    Load(before);
    // Changed after loading, so the 2 expected in the file can come only from CompilerSelect, as
    // StartCompilerSelect still holds the 1 that was read.
    wb.CompilerSelect = qvcmd::GCode;
    qvcmd::SaveStartOptions(wb, qvcmd::IoPanel, false);
    // The flag passed to the save is also stored in the workbench, not just written to the file.
    EXPECT_EQ(wb.NewDocument, 0);
    std::string expected = before;
    // A rewritten line loses its indentation and the spaces around the equals sign, but keeps its
    // place and its CRLF. Each searched text occurs once in the file, so find hits the intended
    // line.
    for (auto [from, to] : {std::pair{"DlgStart = 1", "DlgStart=3"}, std::pair{"NewDocument=1", "NewDocument=0"},
                            std::pair{"  Compiler select=1", "Compiler select=2"}})
        expected.replace(expected.find(from), std::string(from).size(), to);
    EXPECT_EQ(Get(), expected);
}

TEST_F(Settings, SaveStartOptionsAddsTheSectionToAFileWithoutIt) {
    Load("[CARD0]\nAddress=0x300\n");
    qvcmd::SaveStartOptions(wb, qvcmd::NoPanel, true);
    EXPECT_EQ(wb.NewDocument, 1);
    // The new section goes after the existing text with its keys in a fixed order. No start
    // section was read, so the compiler value is the default 1.
    EXPECT_EQ(Get(), "[CARD0]\nAddress=0x300\n[START OPTION]\nDlgStart=0\nNewDocument=1\nCompiler select=1\n");
}

TEST_F(Settings, SaveStartOptionsReportsAFileThatCannotBeWritten) {
    // A directory cannot be opened for writing even by root, whereas a read-only file mode would
    // not stop root.
    fs::create_directory(File());
    // Must come before the save, which takes no directory argument and has only wb to learn it
    // from. Reading a directory in the file's place must not throw.
    qvcmd::LoadSettings(wb, dialogs, Dir());
    EXPECT_THROW(qvcmd::SaveStartOptions(wb, 1, false), w32::IniFileError);
}

// A pipe in the file's place has no writer to wait for: it reads as no file and refuses the
// write, instead of blocking the program at start or at the end.
TEST_F(Settings, ASettingsFileThatIsAPipeReadsAsMissingAndIsNotWritten) {
    // Mode 0600 lets the owner read and write, so file permissions are not what makes the save
    // below fail.
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    qvcmd::InitDefaultParams(wb);
    qvcmd::LoadSettings(wb, dialogs, Dir());
    EXPECT_EQ(wb.Card().Address, 768);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_THROW(qvcmd::SaveStartOptions(wb, 1, false), w32::IniFileError);
}

}  // namespace
