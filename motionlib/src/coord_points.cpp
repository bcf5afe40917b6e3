// Coordinate status, segment number and the points of the coordinate system and the axes.
#include "qvdll/coord.h"

#include "encodings.h"
#include "library.h"
#include "qv720/coord_commands.h"
#include "shared_state.h"
#include "export_guard.h"

namespace qv {

CmdResult QV_GetCrdSts(uint16_t* status) { return ReadWord(qv720::kReadCrdStatus, status); }

CmdResult QV_GetMtnNm(uint16_t* number) { return ReadWord(qv720::kReadMotionNumber, number); }

namespace {

CmdResult ReadPoint(uint16_t code, double* point) {
    // A null pointer is refused before anything is asked of the card.
    if (!point) return ResultParamError;
    return Guarded([&] { return IN_Get4CardFloat(code, point); });
}

CmdResult ReadPositions(uint16_t code, int32_t* positions) {
    if (!positions) return ResultParamError;
    return Guarded([&] { return IN_Get4Long(code, positions); });
}

}  // namespace

// SegmentStart uses this for the start of a segment outside list mode and hands its result on, so
// a failed read ends that call.
CmdResult QV_GetPrfPnt(double* point) { return ReadPoint(qv720::kReadProfilePoint, point); }

CmdResult QV_GetBrkPnt(double* point) { return ReadPoint(qv720::kReadBreakPoint, point); }

CmdResult QV_GetAxPnt(double* positions) {
    if (!positions) return ResultParamError;
    return Guarded([&] {
        // Positions are written only after the whole read has succeeded, so a failure leaves the
        // caller's array as it was.
        if (IN_Read(qv720::kReadAxisPoint, 12) != ResultOk) return ResultCommError;
        // An axis takes three words: index 0 uses words 0 to 2, and index 3 uses words 9 to 11,
        // the end of the twelve read.
        for (int i = 0; i < kAxisCount; ++i) positions[i] = Fix48Of(ResultWords() + 3 * i);
        return ResultOk;
    });
}

CmdResult QV_GetAxAtlPnt(int32_t* positions) { return ReadPositions(qv720::kReadAxisActualPoint, positions); }

CmdResult QV_GetAxPrflPnt(int32_t* positions) { return ReadPositions(qv720::kReadAxisProfilePoint, positions); }

CmdResult QV_GetPrflPos(int32_t* positions) { return ReadPositions(qv720::kReadProfilePositions, positions); }

CmdResult QV_GetEndPoint(void*) { return ResultOk; }

}  // namespace qv
