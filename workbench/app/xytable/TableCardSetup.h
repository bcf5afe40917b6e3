#pragma once
// What the XY table's settings send to the card: the settings generator sends the whole of
// them, and the XY table window sets the card up for the table when it opens, which takes the
// part of them that its own reset of the card undoes.
#include "qvcmd/table_settings.h"

#include <cstdint>

// The pause between closing the card and opening it again.
inline constexpr uint32_t kReopenPauseMs = 200;
// The pause after a drive is switched on.
inline constexpr uint32_t kAxisOnPauseMs = 20;
// The synthesized acceleration of every jog and step, in mm per servo cycle squared.
inline constexpr double kTableAcceleration = 0.00001;

// One axis of a servo card: selected, interrupts masked, the servo filter and the acceleration
// limit, then updated. Stops at the first call the card refuses (false).
bool SendServoAxis(int16_t axis, const qvcmd::TableAxisSettings& settings);
// One axis of a step/direction card: selected, interrupts masked, the acceleration limit.
bool SendStepperAxis(int16_t axis, const qvcmd::TableAxisSettings& settings);
// Table axis 1..3 (X, Y, Z) mapped onto the card's axis of the same number: axis = scale *
// coordinate + Equivalent. The offset the library rounds and writes back is not kept.
bool MapTableAxis(int16_t axis, const qvcmd::TableSettings& table);

// The window's card set-up: the card closed and opened again at the table's address and IRQ,
// reset, and its senses, interrupt masks, drives and status set for the table; then the G-code
// library initialised. False when the open or the reset failed: nothing follows them then.
bool OpenTableCard(const qvcmd::TableSettings& table);
// The status of the four axes cleared again, axis 1 selected.
void ClearTableStatus();
// What the card's reset took from the table and the table needs to move: the axes of the
// table configured as the settings generator configures them (the servo filter on a servo
// card), their drives and limit switches on, the table's axes mapped, and the synthesized
// acceleration of single segments. No result is tested.
void ConfigureTableAxes(const qvcmd::TableSettings& table);
