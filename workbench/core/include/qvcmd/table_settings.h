#pragma once
// The XY table's settings record and its file XYTable.ini, read once when the XY table
// window is created; the settings generator writes the file and the record.
#include "qvcmd/dialog_service.h"
#include "qvcmd/edition.h"
#include "qvcmd/settings.h"

#include <array>
#include <cstdint>
#include <string>

namespace qvcmd {

struct TableAxisSettings {
    uint16_t Kp = 0, Ki = 0, Kd = 0, AccelerationFeedforward = 0, SpeedFeedforward = 0;
    int32_t IntegralLimit = 0, MotorLimit = 0, MotorBias = 0, PositionErrorLimit = 0;
    double AccelerationLimit = 0;
    double Equivalent = 0;  // offset in pulses passed with the axis's scale to QV_MapAxis
};

// Zero-filled until read.
struct TableSettings {
    uint8_t LimitSense = 0;
    uint8_t EncoderSense = 0;
    double ServoCycle = 0;  // microseconds
    uint8_t CardType = 0;
    int32_t Address = 0;
    int32_t Irq = 0;
    double RapidSpeed = 0;                 // mm/min
    double CutSpeed = 0;                   // mm/min
    std::array<double, kAxisCount> Map{};  // pulses per mm of axes 1..4
    int32_t TableAxes = 0;                 // 2 (X, Y) or 3 (X, Y, Z)
    std::array<TableAxisSettings, kAxisCount> Axis{};
};

// Reads programDir/XYTable.ini (missing keys and values that do not convert give the
// defaults); an unknown card type gives type 1 and one warning box, a table-axis count other
// than 2 or 3 gives 2. The file's mode is left as it is.
TableSettings LoadTableSettings(DialogService& dialogs, Edition edition,
                                const std::string& programDir = ExecutableDir());

}  // namespace qvcmd
