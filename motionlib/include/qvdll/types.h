#pragma once
/* Result codes and the value types that cross the motion library's interface. */
#include <stdint.h>

/* Signed 16-bit result of every export but QV_ReadData, IN_inport, IN_outport, ChangeFlag,
 * GetFlag, QV_GetCurrentCardNo and dspsts. */
typedef int16_t CmdResult;

#ifdef __cplusplus
#define QV_RESULT(name, value) inline constexpr CmdResult name = value;
#else
#define QV_RESULT(name, value) enum { name = value };
#endif

QV_RESULT(ResultOk, 0)                /* success */
QV_RESULT(ResultCardRejected, 1)      /* the card answered 0; also a bad axis or ADC channel */
QV_RESULT(ResultCommError, -1)        /* driver failure, no valid answer, or card number outside 0..15 */
QV_RESULT(ResultArcRadius, 2)         /* arc radius or chord below 1e-12 */
QV_RESULT(ResultZeroLength, 3)        /* line length below 1e-12; output bit outside 0..15 */
QV_RESULT(ResultZeroValue, 4)         /* zero or out-of-range velocity, acceleration, limit or bound */
QV_RESULT(ResultArcEnd, 5)            /* arc end farther from the start than the diameter */
QV_RESULT(ResultMapError, 6)          /* the axis map cannot be solved */
QV_RESULT(ResultParamError, 7)        /* argument out of range */
QV_RESULT(ResultNoFile, -2)           /* a DSP program file cannot be opened */
QV_RESULT(ResultStub, -7)             /* QV_AxisI */
QV_RESULT(ResultCloseFailed, -9)      /* QV_Close could not close the device */
QV_RESULT(ResultBadDevice, 0x10)      /* QV_SetDeviceIndex with a card number above 3 */
QV_RESULT(ResultIsaOpenFailed, 0x400) /* no ISA device could be opened */
#undef QV_RESULT
