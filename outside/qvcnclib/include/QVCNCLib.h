#pragma once
/* QVCNCLib: the G-code library of the card's maker, as the workbench binds it. It precompiles a
 * G-code file into segments, hands them to the card's segment list call by call, and homes the
 * table's axes. Windows widths are kept: long is int32_t, short int16_t.
 *
 * What a program may hold: G00 and G01 lines (with drilling cycles G73, G81 and G83 expanded
 * into them, G80, G98 and G99), G02 and G03 arcs in the plane of G17, G18 or G19 (by I, J, K or
 * by R), F in mm/min (it stays in force for the programs that follow, until QVInit; cutting moves
 * before any F run at QVCNC_DEFAULT_FEED), G04 dwells (X in seconds, P in milliseconds, at most
 * QVCNC_LONGEST_DWELL seconds; the card waits), G92 (the table's point becomes the given program
 * point until QVInit), M02 and M30 (the rest of the file is not read), line numbers N, comments
 * in parentheses, and these words that change nothing on a table: G21, G40, G49, G54, G90, G94
 * (the modes it always works in), M01, M03 to M09, S, T, D and H. Any other word (G77, A10, a
 * letter without its number such as "Xq", a number longer than the translator keeps) is refused
 * by PreCompile with its line; so are helical arcs, arcs whose end point lies off their circle by
 * more than 0.01, and feeds not above 0. A line keeps its first MiB. A dry run moves everything at
 * the rapid rate. Program coordinates are absolute, in the units of the coordinate system (mm on
 * a mapped table). */
#include <stdint.h>

#if defined(__cplusplus)
#define QVCNC_API extern "C" __attribute__((visibility("default")))
#else
#define QVCNC_API
#endif

/* Run modes of PreCompile. */
enum {
    QVCNC_LOAD_RUN = 1,       /* feeds as programmed */
    QVCNC_SIMULATION_RUN = 2, /* goes through the program from the table's point, with every check
                                 of a load run, and sends nothing that moves; it leaves the feed
                                 rate and the program zero as it found them */
    QVCNC_DRY_RUN = 3         /* every segment at the rapid rate */
};

#define QVCNC_DEFAULT_FEED 1000.0  /* mm/min */
#define QVCNC_LONGEST_DWELL 3600.0 /* seconds */

/* ReadCurrent results besides "more to come" (any other value). */
enum { QVCNC_FED = 0, QVCNC_FEED_ERROR = -1 };

/* Retract's result when the axis ran its whole travel without finding its switch. */
enum { QVCNC_NO_SWITCH = 0x100 };

/* The last error of PreCompile or ReadCurrent: never an empty text. The text stays valid until
 * the next call. */
typedef struct QVCNCErrorInfo {
    const char* message;
    uint32_t line; /* source line of the G-code file, counting from 1; 0 only when the file cannot
                      be opened or the run mode is unknown */
} QVCNCErrorInfo;

/* Forgets the program, the error and the program zero; the feed rate is QVCNC_DEFAULT_FEED
 * again. Always 0. */
QVCNC_API int16_t QVInit(void);
/* Non-zero: the program is ready for ReadCurrent; 0: refused, GetErrorInfo tells why. */
QVCNC_API int16_t PreCompile(const char* path, uint8_t mode);
/* -1 error; 0 the card has received every segment (and has run them); else more to come. */
QVCNC_API int16_t ReadCurrent(int16_t unused);
QVCNC_API void GetErrorInfo(QVCNCErrorInfo* info);
QVCNC_API void FreeNodes(void);
/* Homing of one axis: +1/-1 X toward positive/negative, +2/-2 Y, +3/-3 Z, until the axis reports
 * its limit tripped (the switches must be enabled). Returns when the move has ended: 0 at the
 * switch or when the motion was stopped from outside, QVCNC_NO_SWITCH when the axis ran its whole
 * travel (2000) without finding the switch, 7 for another code, or the failing motion-library
 * result. While the table travels, the calling thread's window messages are processed, so that
 * its windows can stop the motion. */
QVCNC_API int16_t Retract(int32_t code);
