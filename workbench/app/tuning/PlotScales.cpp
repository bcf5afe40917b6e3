/*
 * Picks which captured signals are traced and gives each the range of values it is plotted over.
 * Later traces are painted over earlier ones, so the order of the list decides which line shows
 * where two cross.
 */
#include "PlotScales.h"

std::vector<Signal> DrawOrder(uint16_t spyMask) {
    static constexpr Signal kDrawOrder[] = {Signal::ActualPos,  Signal::ActualVel,  Signal::ProfilePos,
                                            Signal::ProfileVel, Signal::ProfileAcc, Signal::ActualErr};
    std::vector<Signal> traces;
    for (Signal s : kDrawOrder)
        if (HasSignal(spyMask, s)) traces.push_back(s);
    return traces;
}

TraceScale ScaleOf(Signal s, const PlotScale& scale) {
    switch (s) {
    case Signal::ActualPos:
    case Signal::ProfilePos: return {double(scale.PosMin), double(scale.PosMax)};
    case Signal::ActualVel:
    case Signal::ProfileVel: return {scale.VelMin, scale.VelMax};
    case Signal::ProfileAcc: return {scale.AccMin, scale.AccMax};
    case Signal::ActualErr: break;
    }
    // Reached by the error signal: a fixed -1500 to 1500, whatever the test.
    return {-kErrorScale, kErrorScale};
}

PlotScale CardScale(const CardUnits& units, double velMin, double velMax, double accMin, double accMax, double travel) {
    // PosMin stays at its default 0; if PosMax came out 0 too, the scale would be flat and its
    // traces draw nothing.
    PlotScale scale;
    scale.VelMin = units.Velocity(velMin);
    scale.VelMax = units.Velocity(velMax);
    scale.AccMin = units.Acceleration(accMin);
    scale.AccMax = units.Acceleration(accMax);
    scale.PosMax = units.Pulses(travel);
    return scale;
}
