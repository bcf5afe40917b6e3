/* pathxlat: translates a G-code program into a file of 64-byte block records.
 *
 * The library exports one function, CNC_GY2_A. In-process C++ callers use the interface in
 * <pathxlat/translator.hpp> instead (the static library pathxlat_core), which hands the records
 * over one by one without a second file.
 *
 * Values that a program can use before it sets them start as follows:
 *   return mode G98 (return to the Z before the cycle); D/H number 0; F, Q, R and the hole
 *   bottom 0.0; S 1000.0; T 0; position 0.0; G00; G17; G90; G49; no drilling cycle.
 *
 * Drilling cycles G73 and G83 need Q > 0. With Q missing, zero or negative, or so small that a
 * hole would take more than PATHXLAT_MAX_PECKS pecks, the hole is drilled without pecking:
 * approach, one feed to the bottom, return.
 *
 * A number word keeps its first PATHXLAT_WORD_DIGITS digits and decimal points; the rest of the
 * word is passed over. Likewise a line keeps its first PATHXLAT_MAX_LINE_BYTES (1 MiB) and the
 * rest of it is passed over, so a source without line feeds cannot exhaust memory.
 *
 * Argument widths are those of the original interface: BOOL is int32_t.
 */
#ifndef PATHXLAT_H
#define PATHXLAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of CNC_GY2_A. */
#define PATHXLAT_OK 0 /* the whole source was translated */
#define PATHXLAT_CANNOT_OPEN \
    10 /* the source cannot be opened for reading (a directory counts as
                                     such), or the target cannot be created, is not a regular
                                     file (a FIFO, a device, a directory: refused at once) or is
                                     the source itself (by name or through a link); nothing is
                                     written, and
                                     an existing target is left as it was when the source is
                                     the one that failed or the target is the source */
#define PATHXLAT_READ_ERROR \
    11 /* reading the source failed after both files were open; the
                                     target keeps the records written before the failure */
#define PATHXLAT_WRITE_ERROR \
    12 /* writing the target failed (disk full, ...); it keeps what
                                     reached it */
#define PATHXLAT_INTERNAL_ERROR \
    13 /* out of memory or another fault inside the library; the
                                     target keeps what reached it */

#define PATHXLAT_MAX_PECKS 10000
#define PATHXLAT_WORD_DIGITS 19
#define PATHXLAT_MAX_LINE_BYTES 1048576

/* Translates the G-code file `source` into the block-record file `target` (created, or emptied
 * when it exists). When the low byte of `blockDelete` is non-zero, lines are cut at "/".
 * Both files are closed on return. Null paths give PATHXLAT_CANNOT_OPEN. Never throws. */
__attribute__((visibility("default"))) int32_t CNC_GY2_A(const char* source, const char* target, int32_t blockDelete);

#ifdef __cplusplus
}
#endif

#endif
