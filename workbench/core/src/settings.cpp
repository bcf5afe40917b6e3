/*
 * Fills the workbench's start options, card records, interrupt masks and machine parameters from
 * the program's INI file, and writes the start options back. LoadSettings also stores the program
 * folder, from which SaveStartOptions builds its path, so loading must come before saving.
 * InitDefaultParams resets the axis records but keeps the masks, which come from the file, so it
 * may run after loading.
 */
#include "qvcmd/settings.h"

#include "plat/program_dir.h"
#include "w32/profile.h"

namespace qvcmd {
namespace {

constexpr char kStartSection[] = "START OPTION";
constexpr char kMachineSection[] = "User Machine Parameters";

constexpr EditionText kBadCardTypeText{
    "The cardtype setting in QVCmd.ini is invalid, now the cardtype is set to default value QV720-R1",
    "QVCmd.ini中卡型设置值非法，当前卡型已经设置为默认值QV720-R1卡",
};

std::string Numbered(const char* name, int n) { return name + std::to_string(n); }

void LoadCard(const w32::IniFile& ini, int number, CardSettings& card, std::array<AxisSettings, kAxisCount>& axes,
              Edition edition, DialogService& dialogs) {
    // Card sections count from 0 but axis keys from 1: card 0, axis 1 is Axis1IntrMask in CARD0
    // and lands in axes[0].
    const std::string section = Numbered("CARD", number);
    const CardSettings defaults;
    card.LimitSense = uint8_t(ini.ReadInteger(section, "LimitSense", defaults.LimitSense));
    card.EncoderSense = uint8_t(ini.ReadInteger(section, "EncoderSense", defaults.EncoderSense));
    card.IntrTime = ini.ReadInteger(section, "IntrTime", defaults.IntrTime);
    card.SampleTime = ini.ReadFloat(section, "SampleTime", defaults.SampleTime);
    card.CardType = uint8_t(ini.ReadInteger(section, "CardType", defaults.CardType));
    if (!IsKnownCardType(card.CardType)) {
        // One box for each card with an unknown type. The replacement stays in memory, so the file
        // keeps its value and the box comes again at the next load.
        dialogs.ShowMessage({MessageIcon::Warning, MessageButtons::Ok, std::string(kBadCardTypeText.In(edition))});
        card.CardType = kServoCardType;
    }
    card.Address = ini.ReadInteger(section, "Address", defaults.Address);
    card.Irq = ini.ReadInteger(section, "Irq", defaults.Irq);
    for (int axis = 1; axis <= kAxisCount; ++axis)
        axes[size_t(axis - 1)].IntrMask = ini.ReadInteger(section, "Axis" + std::to_string(axis) + "IntrMask", 0);
    // These two do not come from the file; each load sets them to the same values.
    card.TimeIntr = 0;
    card.CrdAutoStop = 1;
}

void LoadMachine(const w32::IniFile& ini, MachineParams& m) {
    const MachineParams defaults;
    for (int axis = 1; axis <= kAxisCount; ++axis) {
        size_t i = size_t(axis - 1);
        m.K[i] = ini.ReadFloat(kMachineSection, Numbered("K", axis), defaults.K[i]);
        m.VelocityLimit[i] = ini.ReadFloat(kMachineSection, Numbered("VelocityLimit", axis), defaults.VelocityLimit[i]);
        m.AccelerationLimit[i] =
            ini.ReadFloat(kMachineSection, Numbered("AccelerationLimit", axis), defaults.AccelerationLimit[i]);
        m.TravelLimit[i] = ini.ReadFloat(kMachineSection, Numbered("TravelLimit", axis), defaults.TravelLimit[i]);
    }
    m.ManualVel = ini.ReadFloat(kMachineSection, "ManualVel", defaults.ManualVel);
    m.ManualAcc = ini.ReadFloat(kMachineSection, "ManualAcc", defaults.ManualAcc);
    m.PIDTuningTestCycleTimeLimit =
        ini.ReadFloat(kMachineSection, "PIDTuningTestCycleTimeLimit", defaults.PIDTuningTestCycleTimeLimit);
    m.PIDTuningTestCycleTimeMin =
        ini.ReadFloat(kMachineSection, "PIDTuningTestCycleTimeMin", defaults.PIDTuningTestCycleTimeMin);
    // A missing key counts as in use; a number other than 0 does too.
    for (int axis = 1; axis <= kAxisCount; ++axis)
        m.AxisInUse[size_t(axis - 1)] = ini.ReadInteger(kMachineSection, Numbered("AxisInUse", axis), 1) != 0;
}

}  // namespace

std::string ExecutableDir() { return ProgramFilePath(plat::ProgramDir(), ""); }

// An empty file name gives the folder itself with its closing slash, which LoadSettings needs
// because it appends the file name directly: "/a/b" and "/a/b/" both give "/a/b/". An empty folder
// gives "/", the root.
std::string ProgramFilePath(const std::string& programDir, std::string_view fileName) {
    std::string path = programDir;
    if (path.empty() || path.back() != '/') path += '/';
    return path.append(fileName);
}

void InitDefaultParams(Workbench& wb) {
    wb.ActivePanel = AxisPanel;
    wb.AxisPageShown = true;
    wb.CurrentCard = 0;
    wb.IoPanelShown = false;
    for (CardSettings& card : wb.cards) card.CurrentAxis = 1;
    for (auto& cardAxes : wb.axes)
        for (AxisSettings& axis : cardAxes) {
            // Assigning a fresh record would wipe the mask read from the file, so it is carried
            // across.
            int32_t mask = axis.IntrMask;
            axis = AxisSettings{};
            axis.IntrMask = mask;
        }
}

void LoadSettings(Workbench& wb, DialogService& dialogs, const std::string& programDir) {
    wb.ProgramDir = ProgramFilePath(programDir, "");
    const w32::IniFile ini(wb.ProgramDir + kSettingsFileName);
    wb.DlgStart = ini.ReadInteger(kStartSection, "DlgStart", NoPanel);
    wb.NewDocument = ini.ReadInteger(kStartSection, "NewDocument", 0);
    // Both start from the file's value; SaveStartOptions later writes CompilerSelect.
    wb.CompilerSelect = wb.StartCompilerSelect = ini.ReadInteger(kStartSection, "Compiler select", CommandLanguage);
    for (int n = 0; n < kCardRecordCount; ++n)
        LoadCard(ini, n, wb.cards[size_t(n)], wb.axes[size_t(n)], wb.edition, dialogs);
    LoadMachine(ini, wb.machine);
}

// The start choice goes to the file alone and reaches DlgStart at the next load, while NewDocument
// changes in the workbench at once.
void SaveStartOptions(Workbench& wb, int checkedStartChoice, bool newDocumentChecked) {
    w32::IniFile ini(wb.ProgramDir + kSettingsFileName);
    wb.NewDocument = newDocumentChecked ? 1 : 0;
    ini.WriteInteger(kStartSection, "DlgStart", checkedStartChoice);
    ini.WriteInteger(kStartSection, "NewDocument", wb.NewDocument);
    ini.WriteInteger(kStartSection, "Compiler select", wb.CompilerSelect);
}

}  // namespace qvcmd
