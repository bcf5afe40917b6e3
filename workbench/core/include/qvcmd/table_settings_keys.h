/*
 * Holds the text of the section and key names of the XY table's INI file as compile-time
 * constants, and builds the per-axis section names from an axis number.
 */
#pragma once
// The sections and keys of XYTable.ini, for the reader and for the settings generator that
// writes the file: one list, so the two can never disagree.
#include <array>
#include <string>

namespace qvcmd::xytable {

inline constexpr char kInitial[] = "Initial";
inline constexpr char kDefaults[] = "Default Parameters";
inline constexpr char kTableAxesSection[] = "XYZorXY";
// Axes count from 1, so AxisSection(2) gives "Axis 2", with a blank before the number.
inline std::string AxisSection(int axis) { return "Axis " + std::to_string(axis); }

inline constexpr char kLimitSense[] = "Limit Sense";
inline constexpr char kEncoderSense[] = "Encoder Sense";
inline constexpr char kCardType[] = "Card Type";
inline constexpr char kAddress[] = "Address";
inline constexpr char kIrq[] = "Irq";
inline constexpr char kRapidSpeed[] = "Rapid Speed";
inline constexpr char kCutSpeed[] = "Cut Speed";
inline constexpr char kServoCycle[] = "Servo Cycle";
inline constexpr char kTableAxes[] = "TableAxes";

inline constexpr char kKp[] = "Kp";
inline constexpr char kKi[] = "Ki";
inline constexpr char kKd[] = "Kd";
inline constexpr char kIntegralLimit[] = "Integral Limit";
inline constexpr char kSpeedFeedforward[] = "Speed Feedforward";
inline constexpr char kAccelerationFeedforward[] = "Acceleration Feedforward";
inline constexpr char kMotorLimit[] = "Motor Limit";
inline constexpr char kMotorBias[] = "Motor Bias";
inline constexpr char kPositionErrorLimit[] = "Position Error Limit";
inline constexpr char kAccelerationLimit[] = "Acceleration Limit";
inline constexpr char kEquivalent[] = "Equivalent";
// Indexed by axis minus 1: axis 3 takes its scale from Map_c in section "Axis 3". The reader's
// loop runs to kAxisCount, so the list needs an entry for each axis up to it.
inline constexpr std::array<const char*, 4> kMapKeys{"Map_a", "Map_b", "Map_c", "Map_d"};

}  // namespace qvcmd::xytable
