// Card-wide settings, the segment list, segments, velocities and points: the main library's
// functions, with integers in 32-bit slots and the points as this edition gives them.
#include "QVDllTraj.h"

#include "edition.h"
#include "exported.h"
#include "library.h"
#include "shared_state.h"

#include <cstring>

// A mask must lie in 0 to 0xFFFF, or the call gives ResultParamError and the main library is not
// called. Without the check, 0x10005 would be cut to 5 and set a mask nobody asked for.
CmdResult QV_LmtSns(int32_t mask) {
    return traj::Exported([&] {
        const auto word = traj::CardWord(mask);
        return word ? qv::QV_LmtSns(*word) : ResultParamError;
    });
}

// The same range rule as in QV_LmtSns: 0xFFFF is the largest value passed on, while -1 and 0x10000
// are refused rather than cut to 0xFFFF and 0.
CmdResult QV_ExOpt(int32_t outputs) {
    return traj::Exported([&] {
        const auto word = traj::CardWord(outputs);
        return word ? qv::QV_ExOpt(*word) : ResultParamError;
    });
}

// clang-format off
CmdResult QV_ExInpt(uint16_t* inputs) { return traj::Exported([&] { return qv::QV_ExInpt(inputs); }); }
// The pointer is handed on as it comes; the refusal of a null one is left to the main library's
// function.
CmdResult QV_GetCmdSts(uint16_t* commandStatus) {
    return traj::Exported([&] { return qv::QV_GetCmdSts(commandStatus); });
}
CmdResult QV_GetLmtSwt(uint16_t* switches) { return traj::Exported([&] { return qv::QV_GetLmtSwt(switches); }); }

CmdResult QV_StrtList(void) { return traj::Exported([&] { return qv::QV_StrtList(); }); }
CmdResult QV_EndList(void) { return traj::Exported([&] { return qv::QV_EndList(); }); }
CmdResult QV_AddList(void) { return traj::Exported([&] { return qv::QV_AddList(); }); }
CmdResult QV_StrtMtn(void) { return traj::Exported([&] { return qv::QV_StrtMtn(); }); }
CmdResult QV_StpMtn(void) { return traj::Exported([&] { return qv::QV_StpMtn(); }); }
CmdResult QV_EStpMtn(void) { return traj::Exported([&] { return qv::QV_EStpMtn(); }); }

CmdResult QV_LnXY(double x, double y) { return traj::Exported([&] { return qv::QV_LnXY(x, y); }); }
CmdResult QV_LnXYZ(double x, double y, double z) { return traj::Exported([&] { return qv::QV_LnXYZ(x, y, z); }); }
CmdResult QV_MvXY(double x, double y, double vel, double acc) {
    return traj::Exported([&] { return qv::QV_MvXY(x, y, vel, acc); });
}
CmdResult QV_MvXYZ(double x, double y, double z, double vel, double acc) {
    return traj::Exported([&] { return qv::QV_MvXYZ(x, y, z, vel, acc); });
}
CmdResult QV_ArcXY(double xCentre, double yCentre, double angle) {
    return traj::Exported([&] { return qv::QV_ArcXY(xCentre, yCentre, angle); });
}
CmdResult QV_ArcYZ(double yCentre, double zCentre, double angle) {
    return traj::Exported([&] { return qv::QV_ArcYZ(yCentre, zCentre, angle); });
}
CmdResult QV_ArcZX(double zCentre, double xCentre, double angle) {
    return traj::Exported([&] { return qv::QV_ArcZX(zCentre, xCentre, angle); });
}

// Only +1 and -1 are directions; anything else is refused before it could pass as one in the
// main library's 16-bit argument.
CmdResult QV_ArcXYP(double x, double y, double radius, int32_t dir) {
    return traj::Exported([&] {
        // The test is made on the full 32-bit value, before the cast: 65537 is 0x10001 and would
        // become 1 in sixteen bits, and 65535 would become -1.
        return dir == 1 || dir == -1 ? qv::QV_ArcXYP(x, y, radius, static_cast<int16_t>(dir)) : ResultParamError;
    });
}
CmdResult QV_ArcYZP(double y, double z, double radius, int32_t dir) {
    return traj::Exported([&] {
        return dir == 1 || dir == -1 ? qv::QV_ArcYZP(y, z, radius, static_cast<int16_t>(dir)) : ResultParamError;
    });
}
// The planes run XY, YZ, ZX, so Z comes before X in the arguments here. A caller that passes x
// first gets its end point with the coordinates exchanged.
CmdResult QV_ArcZXP(double z, double x, double radius, int32_t dir) {
    return traj::Exported([&] {
        return dir == 1 || dir == -1 ? qv::QV_ArcZXP(z, x, radius, static_cast<int16_t>(dir)) : ResultParamError;
    });
}

CmdResult QV_SetSynVel(double velocity) { return traj::Exported([&] { return qv::QV_SetSynVel(velocity); }); }
CmdResult QV_SetSynAcc(double acceleration) { return traj::Exported([&] { return qv::QV_SetSynAcc(acceleration); }); }
CmdResult QV_Override(double factor) { return traj::Exported([&] { return qv::QV_Override(factor); }); }

CmdResult QV_GetCrdSts(uint16_t* status) { return traj::Exported([&] { return qv::QV_GetCrdSts(status); }); }
CmdResult QV_GetMtnNm(uint16_t* number) { return traj::Exported([&] { return qv::QV_GetMtnNm(number); }); }
// clang-format on

CmdResult QV_GetPrfPnt(int32_t* positions) {
    // Checked here because the main library's function is given the local array below and never
    // sees the caller's pointer.
    if (!positions) return ResultParamError;
    return traj::Exported([&] {
        // The main library fills in a position for each of its kAxisCount axes, more than this
        // edition's callers make room for, so the read goes to a local array first.
        int32_t all[qv::kAxisCount];
        CmdResult result = qv::QV_GetAxPrflPnt(all);
        // Copies (3 - 1 + 1) * 4 = 12 bytes, the positions of axes 1 to 3, from the front of the
        // array. On failure the caller's array keeps its old contents.
        if (result == ResultOk) std::memcpy(positions, all, (traj::kLastAxis - traj::kFirstAxis + 1) * sizeof *all);
        return result;
    });
}

// The caller's buffer must hold four doubles, 32 bytes. FourDoublesInto refuses a null one before
// it calls the main library, and copies only after a successful read.
CmdResult QV_GetBrkPnt(void* point) {
    return traj::Exported([&] { return traj::FourDoublesInto(point, qv::QV_GetBrkPnt); });
}
