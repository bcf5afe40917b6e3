#pragma once
/* QVCNCLib: the G-code library of the card's maker, as the workbench binds it. It precompiles a
 * G-code file into segments, hands them to the card's segment list call by call, and homes the
 * table's axes. Windows widths are kept: long is int32_t, short int16_t.
 *
 * What a program may hold: G00 and G01 lines (with drilling cycles expanded into them), G02 and
 * G03 arcs in the plane of G17, G18 or G19, F in mm/min (it stays in force for the programs that
 * follow, until QVInit), G04 dwells (X in seconds, P in milliseconds; the card waits), G92 (the
 * table's point becomes the given program point until QVInit), M02 and M30 (the rest of the file
 * is not read). Other functions (the M codes of spindle and coolant among them) are passed over;
 * helical arcs and cutting moves before any F are refused. A dry run moves everything at the
 * rapid rate. Program coordinates are absolute, in the units of the coordinate system (mm on a
 * mapped table). */
#include <stdint.h>

#if defined(__cplusplus)
#define QVCNC_API extern "C" __attribute__((visibility("default")))
#else
#define QVCNC_API
#endif

/* Run modes of PreCompile. */
enum {
    QVCNC_LOAD_RUN = 1,      /* feeds as programmed */
    QVCNC_SIMULATION_RUN = 2, /* the same motion: the card cannot tell a load from a simulation */
    QVCNC_DRY_RUN = 3        /* every segment at the rapid rate */
};

/* ReadCurrent results besides "more to come" (any other value). */
enum { QVCNC_FED = 0, QVCNC_FEED_ERROR = -1 };

/* The last error of PreCompile or ReadCurrent. The text stays valid until the next call. */
typedef struct QVCNCErrorInfo {
    const char* message;
    uint32_t line; /* source line of the G-code file, counting from 1; 0 when none applies */
} QVCNCErrorInfo;

/* Forgets the program, the error, the program zero and the feed rate. Always 0. */
QVCNC_API int16_t QVInit(void);
/* Non-zero: the program is ready for ReadCurrent; 0: refused, GetErrorInfo tells why. */
QVCNC_API int16_t PreCompile(const char* path, uint8_t mode);
/* -1 error; 0 the card has received every segment (and has run them); else more to come. */
QVCNC_API int16_t ReadCurrent(int16_t unused);
QVCNC_API void GetErrorInfo(QVCNCErrorInfo* info);
QVCNC_API void FreeNodes(void);
/* Homing of one axis: +1/-1 X toward positive/negative, +2/-2 Y, +3/-3 Z, until the axis reports
 * its limit tripped (the switches must be enabled). Returns when the move has ended: 0, 7 for
 * another code, or the failing motion-library result. While the table travels, the calling
 * thread's window messages are processed, so that its windows can stop the motion. */
QVCNC_API int16_t Retract(int32_t code);
