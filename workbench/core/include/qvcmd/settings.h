#pragma once
// The workbench's card, axis and machine records, its start options and shared state, and
// QVCmd.ini, which fills them at start and takes the start options back at the end.
#include "qvcmd/dialog_service.h"
#include "qvcmd/edition.h"

#include <array>
#include <cstdint>
#include <string>

namespace qvcmd {

inline constexpr int kCardRecordCount = 16;
inline constexpr int kAxisCount = 4;
inline constexpr char kSettingsFileName[] = "QVCmd.ini";
inline constexpr char kTableSettingsFileName[] = "XYTable.ini";

// Card types 1..4; anything else read from a settings file falls back to the first.
inline constexpr uint8_t kServoCardType = 1;
inline constexpr bool IsKnownCardType(int type) { return type >= 1 && type <= 4; }

// One card; the initial values are the defaults of QVCmd.ini.
struct CardSettings {
    uint8_t LimitSense = 0;
    uint8_t EncoderSense = 0;  // only its low 8 bits are kept
    int32_t IntrTime = 1000;
    double SampleTime = 162.0;  // microseconds
    uint8_t CardType = kServoCardType;
    uint8_t CurrentAxis = 1;  // the axis the panels act on; not in the file
    int32_t Address = 768;
    int32_t Irq = 0;
    uint8_t TimeIntr = 0;  // 1 time interrupt, 0 event interrupt
    uint8_t CrdAutoStop = 1;
};

// The last values the axis panel sent for one axis; the initial values are the defaults
// InitDefaultParams sets (IntrMask comes from QVCmd.ini).
struct AxisSettings {
    double Kp = 0, Ki = 0, Kd = 0, Kaff = 0, Kvff = 0;
    int32_t ILmt = 32767, MtrLmt = 32767, MtrBias = 0, PosErr = 32767, ActlPos = 0;
    double AccLmt = 16384.0;
    int32_t BrkCn = 0;
    int32_t IntrMask = 0;  // its low 16 bits are sent
    uint8_t AxisOn = 0, LoopClosed = 1, AutoStopOn = 1, AutoUpdtOn = 0, LimitOn = 1;
    uint8_t BrkMode = 0;     // 0 off, 1 positive, 2 negative, 3 home, 4 motion done
    uint8_t ProfileTab = 1;  // 1 T, 2 S, 3 V, 4 G
    int32_t TgtPosT = 0;
    double VelT = 0, AccT = 0;
    int32_t TgtPosS = 0;
    double VelS = 0, AccMaxS = 0, JerkS = 0;
    double VelV = 0, AccV = 0;
    uint8_t MasterAxis = 1;
    double Ratio = 0;
    uint8_t PulseMode = 1;  // 1 pulse/pulse, 0 step/direction
    int32_t CtrlMode = 0;   // 0 servo motor, 1 step motor
};

// Section [User Machine Parameters]; per-axis values are indexed by axis - 1 and stored under
// their name followed by the axis number ("K1", "AxisInUse4").
struct MachineParams {
    std::array<double, kAxisCount> K{100.0, 100.0, 100.0, 100.0};  // pulses per mm
    std::array<double, kAxisCount> VelocityLimit{100.0, 100.0, 100.0, 100.0};
    std::array<double, kAxisCount> AccelerationLimit{2000.0, 2000.0, 2000.0, 2000.0};
    std::array<double, kAxisCount> TravelLimit{200.0, 200.0, 200.0, 200.0};
    double PIDTuningTestCycleTimeLimit = 5.0;
    double PIDTuningTestCycleTimeMin = 0.02;
    double ManualVel = 20.0;
    double ManualAcc = 200.0;
    std::array<bool, kAxisCount> AxisInUse{true, true, true, true};
};

// The panel the start-up step opens (DlgStart) and the one opened last (ActivePanel).
enum PanelChoice : int { NoPanel = 0, AxisPanel = 1, CoordPanel = 2, IoPanel = 3, TableWindow = 4 };
// The language of a run and the filter index of the file dialogs.
enum CompilerChoice : int { CommandLanguage = 1, GCode = 2 };

// Every record, start option and piece of shared state of the workbench.
struct Workbench {
    Edition edition = Edition::English;

    std::array<CardSettings, kCardRecordCount> cards{};
    std::array<std::array<AxisSettings, kAxisCount>, kCardRecordCount> axes{};
    MachineParams machine{};

    int DlgStart = NoPanel;
    int NewDocument = 0;
    int CompilerSelect = CommandLanguage;  // key "Compiler select"
    int StartCompilerSelect = CommandLanguage;
    uint8_t CurrentCard = 0;  // always 0: [CARD0] is the card driven
    int ActivePanel = AxisPanel;
    bool AxisPageShown = true;
    bool IoPanelShown = false;
    bool TableWindowOpen = false;
    bool AppClosing = false;
    bool CardOpenedAtStart = false;
    int ScreenWidth = 0;
    std::string ProgramDir;  // ends with "/"

    CardSettings& Card() { return cards[CurrentCard]; }
    AxisSettings& Axis(int axis) { return axes[CurrentCard][size_t(axis - 1)]; }
};

// The directory of the running program, ending with "/".
std::string ExecutableDir();
// A file in the program's directory (given with or without its final "/").
std::string ProgramFilePath(const std::string& programDir, std::string_view fileName);

// Sets the shared state and every axis record to their defaults (axis interrupt masks kept).
void InitDefaultParams(Workbench& wb);

// Reads programDir/QVCmd.ini over the records; a missing file or key, or a value that does
// not convert, leaves the default. A card section with an unknown card type gets type 1 and
// one warning box.
void LoadSettings(Workbench& wb, DialogService& dialogs, const std::string& programDir = ExecutableDir());

// Writes the three start options into QVCmd.ini and nothing else: DlgStart the option
// dialog's checked start choice (0 for none), NewDocument its "Create A New File" box (also
// kept in wb), Compiler select the current choice. Throws w32::IniFileError when the file
// cannot be written.
void SaveStartOptions(Workbench& wb, int checkedStartChoice, bool newDocumentChecked);

}  // namespace qvcmd
