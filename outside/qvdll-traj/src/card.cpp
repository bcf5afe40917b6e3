// Opening, closing and resetting the card, and the fixed tie of X, Y, Z to axes 1, 2, 3.
#include "QVDllTraj.h"

#include "edition.h"
#include "exported.h"
#include "library.h"
#include "shared_state.h"

namespace traj {
namespace {

// Names the shared block before any function can attach it.
const bool kOwnSharedBlock = (qv::SetSharedStateName(kSharedStateName, kSharedStateVariable), true);

CmdResult ThenMapped(CmdResult result) { return result == ResultOk ? MapCoordinatesToAxes() : result; }

}  // namespace

CmdResult MapCoordinatesToAxes() {
    for (int32_t axis = kFirstAxis; axis <= kLastAxis; ++axis) {
        double map[5] = {};  // MapX, MapY, MapZ, MapA, MapC
        map[axis - kFirstAxis] = 1.0;
        if (CmdResult result = qv::QV_MapAxis(static_cast<int16_t>(axis), map); result != ResultOk) return result;
    }
    return ResultOk;
}

}  // namespace traj

CmdResult QV_Open(int32_t address, int32_t irq) {
    return traj::Exported([&] { return traj::ThenMapped(qv::QV_Open(address, irq)); });
}
CmdResult QV_Close(void) {
    return traj::Exported([&] { return qv::QV_Close(); });
}
CmdResult QV_Reset(void) {
    return traj::Exported([&] { return traj::ThenMapped(qv::QV_Reset()); });
}

// Always 0, as the main library's; the maps are sent again for the card's fresh state.
CmdResult QV_HardRst(void) {
    return traj::Exported([&] {
        qv::QV_HardRst();
        traj::MapCoordinatesToAxes();
        return ResultOk;
    });
}
