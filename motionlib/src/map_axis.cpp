// Axis maps and the axis commands that keep the host's coordinate point in step with them.
#include "qvdll/map.h"

#include "coord_state.h"
#include "coord_words.h"
#include "library.h"
#include "map_solve.h"
#include "qv720/coord_commands.h"
#include "qvdll/coord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

constexpr double kLargestAccLimit = 16384.0;
constexpr int kMapC = 4;  // the caller's map: MapX, MapY, MapZ, MapA, then MapC

auto& Records() { return Shared().axisMap; }

bool Mapped(int axis) { return Shared().mapped[axis] != 0; }

CmdResult Solve(MapVector& point) {
    return IN_SolveAxisMap(Records(), point, Shared().solveIndex) ? ResultOk : ResultMapError;
}

// The coordinate acceleration limits: the maps solved for the axes' own limits; a coordinate
// that no axis limits keeps the largest.
CmdResult SolveAccLimits(MapVector& limits) {
    for (int axis = 0; axis < kAxisCount; ++axis)
        if (Mapped(axis)) Records()[axis][kMapRhs] = Shared().accLimits[axis];
    if (CmdResult result = Solve(limits); result != ResultOk) return result;
    for (double& limit : limits)
        if (std::fabs(limit) < kTiny) limit = kLargestAccLimit;
    return ResultOk;
}

// MapC rounded half away from zero, when it is a usable 32-bit offset.
bool RoundOffset(double mapC, double* rounded) {
    double r = std::round(mapC);
    if (!(std::numeric_limits<int32_t>::min() <= r && r <= std::numeric_limits<int32_t>::max())) return false;
    *rounded = r;
    return true;
}

CmdResult SendMap(int axis, const double* map, const MapVector& point, const MapVector& limits) {
    return WordList()
        .Word(static_cast<uint16_t>(axis))
        .Floats(map, kAxisCount)
        .Long(static_cast<int32_t>(map[kMapC]))
        .Floats(point.data(), kAxisCount)
        .Floats(limits.data(), kAxisCount)
        .Send(qv720::kCmdMapAxis);
}

// Solves and sends the new map of `axis`; the caller restores the record on failure.
CmdResult MapWithRecord(int axis, const double* map, const double (&positions)[kAxisCount]) {
    auto& record = Records()[axis];
    std::copy(map, map + kAxisCount, record);
    record[kMapOffset] = map[kMapC];
    record[kMapRhs] = positions[axis] - map[kMapC];
    for (int other = 0; other < kAxisCount; ++other)
        if (Mapped(other)) Records()[other][kMapRhs] = positions[other] - Records()[other][kMapOffset];
    MapVector point, limits;
    if (CmdResult result = Solve(point); result != ResultOk) return result;
    record[kMapRhs] = Shared().accLimits[axis];
    if (CmdResult result = SolveAccLimits(limits); result != ResultOk) return result;
    if (CmdResult result = SendMap(axis, map, point, limits); result != ResultOk) return result;
    std::copy(point.begin(), point.end(), Shared().endPoint);
    return ResultOk;
}

// An axis position command: the coordinate point re-solved with the current axis at
// `position` travels along when the axis is mapped.
CmdResult SendAxisPosition(uint16_t code, int32_t position, bool withPosition) {
    const int current = Shared().currentAxis;
    WordList words = WordList::Counted();
    if (withPosition) words.Long(position);
    if (current >= kAxisCount || !Mapped(current)) return words.Send(code);
    double positions[kAxisCount];
    if (CmdResult result = QV_GetAxPnt(positions); result != ResultOk) return result;
    positions[current] = position;
    for (int axis = 0; axis < kAxisCount; ++axis)
        Records()[axis][kMapRhs] = positions[axis] - Records()[axis][kMapOffset];
    MapVector point;
    if (CmdResult result = Solve(point); result != ResultOk) return result;
    CmdResult result = words.Floats(point.data(), kAxisCount).Send(code);
    if (result == ResultOk && InListMode()) std::copy(point.begin(), point.end(), Shared().endPoint);
    return result;
}

}  // namespace

CmdResult QV_MapAxis(int16_t axisNumber, double* map) {
    if (!(1 <= axisNumber && axisNumber <= kAxisCount) || !map) return ResultParamError;
    double offset = 0;
    if (!AllFinite({map[0], map[1], map[2], map[3], map[kMapC]}) || !RoundOffset(map[kMapC], &offset))
        return ResultParamError;
    map[kMapC] = offset;
    double positions[kAxisCount];
    if (CmdResult result = QV_GetAxPnt(positions); result != ResultOk) return result;
    const int axis = axisNumber - 1;
    // A map that does not take keeps the axis's previous record: a row left behind by a failed
    // map would take part in every later solve.
    double previous[6];
    std::copy(Records()[axis], Records()[axis] + 6, previous);
    CmdResult result = MapWithRecord(axis, map, positions);
    if (result == ResultOk)
        Shared().mapped[axis] = 1;
    else
        std::copy(previous, previous + 6, Records()[axis]);
    return result;
}

CmdResult QV_SetAccLmt(double limit) {
    if (!std::isfinite(limit)) return ResultParamError;
    if (!(kTiny <= limit && limit <= kLargestAccLimit)) return ResultZeroValue;
    const int current = Shared().currentAxis;
    if (current < kAxisCount) Shared().accLimits[current] = limit;
    WordList words = WordList::Counted();
    words.Fix16(limit);
    if (current >= kAxisCount || !Mapped(current)) return words.Send(qv720::kCmdAccLimit);
    MapVector limits;
    if (CmdResult result = SolveAccLimits(limits); result != ResultOk) return result;
    return words.Floats(limits.data(), kAxisCount).Send(qv720::kCmdAccLimit);
}

CmdResult QV_SetAtlPos(int32_t position) { return SendAxisPosition(qv720::kCmdSetActualPos, position, true); }

CmdResult QV_ZeroPos(void) { return SendAxisPosition(qv720::kCmdZeroPos, 0, true); }

CmdResult QV_SynchPos(void) {
    // After the card has synchronised it, the axis stands at its actual position: that is the
    // position the coordinate point is re-solved with.
    const int current = Shared().currentAxis;
    int32_t actual[kAxisCount] = {};
    if (current < kAxisCount && Mapped(current)) {
        if (CmdResult result = QV_GetAxAtlPnt(actual); result != ResultOk) return result;
    }
    return SendAxisPosition(qv720::kCmdSynchPos, current < kAxisCount ? actual[current] : 0, false);
}

}  // namespace qv
