// XYTable.ini: the defaults, the storage widths, the two validated keys and their warning.
#include "card_session.h"
#include "qvcmd/table_settings.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using qvcmd::TableSettings;

// LoadTableSettings returns its result by value, so nothing read by one Load carries over to the
// next. Only the recorded dialogs and the files in the directory build up within a test.
class TableSettingsFile : public ::testing::Test {
protected:
    TableSettings Load(const std::string& text, qvcmd::Edition edition = qvcmd::Edition::English) {
        dir_.Put("XYTable.ini", text);
        return qvcmd::LoadTableSettings(dialogs, edition, Dir());
    }
    std::string Dir() const { return dir_.path().string(); }

    qvtest::ScratchDir dir_;
    qvtest::RecordingDialogs dialogs;
};

TEST_F(TableSettingsFile, NoFileMeansTheDefaults) {
    TableSettings t = qvcmd::LoadTableSettings(dialogs, qvcmd::Edition::English, Dir());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(fs::exists(dir_.path() / "XYTable.ini"));
    EXPECT_EQ(t.CardType, 1);
    EXPECT_EQ(t.Address, 768);
    EXPECT_EQ(t.Irq, 0);
    // Both fields hold values from 0 to 255, so a sum of zero means that both are zero.
    EXPECT_EQ(t.LimitSense + t.EncoderSense, 0);
    EXPECT_EQ(t.ServoCycle, 200.0);
    EXPECT_EQ(t.RapidSpeed, 2000.0);
    EXPECT_EQ(t.CutSpeed, 1000.0);
    EXPECT_EQ(t.TableAxes, 2);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.Map[i], 50.0);
        const qvcmd::TableAxisSettings& a = t.Axis[i];
        EXPECT_EQ(a.Kp, 20);
        EXPECT_EQ(a.Ki + a.Kd + a.SpeedFeedforward + a.AccelerationFeedforward + a.MotorBias, 0);
        EXPECT_EQ(a.IntegralLimit, 32767);
        EXPECT_EQ(a.MotorLimit, 32767);
        EXPECT_EQ(a.PositionErrorLimit, 32767);
        EXPECT_EQ(a.AccelerationLimit, 0.08);
        EXPECT_EQ(a.Equivalent, 0.0);
    }
}

// Reading, from the program's directory or the current one, leaves a read-only file (and the
// file a link in its place points to) read-only.
TEST_F(TableSettingsFile, ReadingNeverChangesTheFilesMode) {
    dir_.Put("real.ini", "[Initial]\nCard Type=3\n");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir_.path() / "real.ini", readOnly);
    // The relative target is resolved from the link's own directory, so the link works whatever
    // the current directory is.
    fs::create_symlink("real.ini", dir_.path() / "XYTable.ini");
    const fs::path previous = fs::current_path();
    // Makes the current directory and the program's directory the same place, so a lookup through
    // either one reaches the link.
    fs::current_path(dir_.path());
    const TableSettings t = qvcmd::LoadTableSettings(dialogs, qvcmd::Edition::English, Dir());
    // The current directory belongs to the whole process. It is restored before the checks so that
    // later tests do not run inside this scratch directory.
    fs::current_path(previous);
    EXPECT_EQ(t.CardType, 3);
    EXPECT_EQ(fs::status(dir_.path() / "real.ini").permissions(), readOnly);
    // Also catches a reader that replaces the link with a regular copy, which the mode check on
    // real.ini would miss.
    EXPECT_TRUE(fs::is_symlink(dir_.path() / "XYTable.ini"));
}

// Card Type=257 is 0x101 and is cut to 1 before validation, so it raises no warning. Kp=70000
// wraps at 16 bits to 70000 - 65536 = 4464. TableAxes accepts 3, while 1 and 4 silently become 2;
// unlike a bad card type, a bad axis count shows no box.
TEST_F(TableSettingsFile, EachKeyReachesItsField) {
    struct Case {
        const char* file;
        std::function<bool(const TableSettings&)> holds;
    } const cases[] = {
        {"[Initial]\nCard Type=257\n", [](const TableSettings& t) { return t.CardType == 1; }},
        {"[Initial]\nCard Type=3\nLimit Sense=511\nEncoder Sense=0x0F\nAddress=0x310\nIrq=11\n",
         [](const TableSettings& t) {
             // The sense fields keep the low byte: 511 is 0x1FF and gives 255, while 0x0F fits and
             // gives 15.
             return t.CardType == 3 && t.LimitSense == 255 && t.EncoderSense == 15 && t.Address == 0x310 && t.Irq == 11;
         }},
        {"[XYZorXY]\nTableAxes=3\n", [](const TableSettings& t) { return t.TableAxes == 3; }},
        {"[XYZorXY]\nTableAxes=4\n", [](const TableSettings& t) { return t.TableAxes == 2; }},
        {"[XYZorXY]\nTableAxes=1\n", [](const TableSettings& t) { return t.TableAxes == 2; }},
        {"[Axis 1]\nKp=20.5\n", [](const TableSettings& t) { return t.Axis[0].Kp == 20; }},
        {"[Axis 2]\nKp=70000\nMotor Bias=-100\n",
         [](const TableSettings& t) { return t.Axis[1].Kp == 70000 % 65536 && t.Axis[1].MotorBias == -100; }},
        {"[Initial]\nServo Cycle=162\n", [](const TableSettings& t) { return t.ServoCycle == 200.0; }},
        {"[Default Parameters]\nServo Cycle=162\nRapid Speed=1500\nCut Speed=1,5\n",
         [](const TableSettings& t) {
             // Servo Cycle counts only in this section; the case above puts the same key under
             // [Initial] and still gets 200. The comma makes Cut Speed unreadable, so it stays at
             // 1000.
             return t.ServoCycle == 162.0 && t.RapidSpeed == 1500.0 && t.CutSpeed == 1000.0;
         }},
        {"[axis 2]\nmap_b=80.5\n[AXIS 4]\nMap_d=1E3\nMap_a=7\n",
         [](const TableSettings& t) { return t.Map[1] == 80.5 && t.Map[3] == 1000.0 && t.Map[0] == 50.0; }},
        {"[Axis 3]\nAcceleration Limit=0.5\nEquivalent=-12.5\nSpeed Feedforward=3\nAcceleration Feedforward=4\n",
         [](const TableSettings& t) {
             // [Axis 3] is index 2. The map keys also carry a letter for their axis: Map_b is read
             // from [Axis 2] and Map_d from [Axis 4], so Map_a placed under [AXIS 4] is ignored
             // and Map[0] stays 50.
             const auto& a = t.Axis[2];
             return a.AccelerationLimit == 0.5 && a.Equivalent == -12.5 && a.SpeedFeedforward == 3 &&
                    a.AccelerationFeedforward == 4;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case is judged on a freshly returned result, so the order of the table does not
        // matter.
        EXPECT_TRUE(c.holds(Load(c.file)));
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(TableSettingsFile, UnknownCardTypeWarnsAndTheRestIsStillRead) {
    for (const char* type : {"0", "5"}) {
        // Load only adds to the recorder, so the second type would otherwise count two boxes.
        dialogs.shown.clear();
        TableSettings t = Load(std::string("[Initial]\nCard Type=") + type + "\nAddress=0x310\n");
        EXPECT_EQ(t.CardType, 1);
        // The address follows the rejected key in the same section, so reading it shows that a bad
        // card type does not end the load.
        EXPECT_EQ(t.Address, 0x310);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].icon, qvcmd::MessageIcon::Warning);
        EXPECT_EQ(dialogs.shown[0].text,
                  "The cardtype setting in XYTable.ini is invalid, now the cardtype is set to default value QV720-R1");
    }
    dialogs.shown.clear();
    // Here the edition is an argument of the load, not a field of a workbench, and it selects the
    // language of the warning.
    Load("[Initial]\nCard Type=9\n", qvcmd::Edition::Chinese);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QV720-R1卡");
}

}  // namespace
