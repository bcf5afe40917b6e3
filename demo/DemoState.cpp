/*
 * Resets by building a fresh object, copying the two kept arrays into it and assigning it over the
 * old one.
 */
#include "DemoState.h"

void RememberedValues::Reset() {
    RememberedValues fresh;
    fresh.OutputModeState = OutputModeState;
    fresh.AlarmState = AlarmState;
    *this = fresh;
}
