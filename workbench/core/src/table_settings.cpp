/*
 * Builds the XY table's record in one pass over its INI file: general settings, map scales,
 * table-axis count, then the control values of each axis. Defaults are the literals beside the
 * keys, not the zeros of the record's members. The card type and the axis count are checked after
 * reading and replaced when out of their set.
 */
#include "qvcmd/table_settings.h"
#include "qvcmd/table_settings_keys.h"

#include "w32/profile.h"

namespace qvcmd {
namespace {

constexpr EditionText kBadCardTypeText{
    "The cardtype setting in XYTable.ini is invalid, now the cardtype is set to default value QV720-R1",
    "XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QV720-R1卡",
};

using namespace xytable;

// Each value falls back by itself, so a section holding just Kp=30 gives Kp 30, Ki 0 and an
// integral limit of 32767.
void LoadAxis(const w32::IniFile& ini, int axis, TableAxisSettings& a) {
    const std::string section = AxisSection(axis);
    a.Kp = uint16_t(ini.ReadInteger(section, kKp, 20));
    a.Ki = uint16_t(ini.ReadInteger(section, kKi, 0));
    a.Kd = uint16_t(ini.ReadInteger(section, kKd, 0));
    a.IntegralLimit = ini.ReadInteger(section, kIntegralLimit, 32767);
    a.SpeedFeedforward = uint16_t(ini.ReadInteger(section, kSpeedFeedforward, 0));
    a.AccelerationFeedforward = uint16_t(ini.ReadInteger(section, kAccelerationFeedforward, 0));
    a.MotorLimit = ini.ReadInteger(section, kMotorLimit, 32767);
    a.MotorBias = ini.ReadInteger(section, kMotorBias, 0);
    a.PositionErrorLimit = ini.ReadInteger(section, kPositionErrorLimit, 32767);
    a.AccelerationLimit = ini.ReadFloat(section, kAccelerationLimit, 0.08);
    a.Equivalent = ini.ReadFloat(section, kEquivalent, 0.0);
}

}  // namespace

TableSettings LoadTableSettings(DialogService& dialogs, Edition edition, const std::string& programDir) {
    // Reading never changes the file's mode: a read-only file stays read-only (its write is
    // refused when the generator comes to it), whatever a link in its place points to.
    const w32::IniFile ini(ProgramFilePath(programDir, kTableSettingsFileName));
    TableSettings t;
    t.LimitSense = uint8_t(ini.ReadInteger(kInitial, kLimitSense, 0));
    t.EncoderSense = uint8_t(ini.ReadInteger(kInitial, kEncoderSense, 0));
    t.CardType = uint8_t(ini.ReadInteger(kInitial, kCardType, kServoCardType));
    if (!IsKnownCardType(t.CardType)) {
        dialogs.ShowMessage({MessageIcon::Warning, MessageButtons::Ok, std::string(kBadCardTypeText.In(edition))});
        // The correction is made in the record; the file keeps its value.
        t.CardType = kServoCardType;
    }
    t.Address = ini.ReadInteger(kInitial, kAddress, 768);
    t.Irq = ini.ReadInteger(kInitial, kIrq, 0);
    t.RapidSpeed = ini.ReadFloat(kDefaults, kRapidSpeed, 2000.0);
    t.CutSpeed = ini.ReadFloat(kDefaults, kCutSpeed, 1000.0);
    t.ServoCycle = ini.ReadFloat(kDefaults, kServoCycle, 200.0);
    // The key differs by axis as well as the section: axis 2 reads Map_b from "Axis 2" into
    // Map[1].
    for (int axis = 1; axis <= kAxisCount; ++axis)
        t.Map[size_t(axis - 1)] = ini.ReadFloat(AxisSection(axis), kMapKeys[size_t(axis - 1)], 50.0);
    t.TableAxes = ini.ReadInteger("XYZorXY", kTableAxes, 2);
    // A count of 4, say, becomes 2 without a box.
    if (t.TableAxes != 2 && t.TableAxes != 3) t.TableAxes = 2;
    // All axes are read even when the table has two, so the record is filled whole.
    for (int axis = 1; axis <= kAxisCount; ++axis) LoadAxis(ini, axis, t.Axis[size_t(axis - 1)]);
    return t;
}

}  // namespace qvcmd
