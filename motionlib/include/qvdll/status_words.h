#pragma once
/* The names of the card's status words, apart from the functions that read them, so that
 * both editions of the library (this one and the trajectory edition, whose reads take the
 * axis as an argument) share them. */

/* AxisSts: the status word of an axis; each name is its bit's mask. */
enum AxisSts {
    MtnDone = 0x0001,         /* motion done */
    ServoAlm = 0x0002,        /* servo (drive) alarm */
    BrkReached = 0x0004,      /* break point reached */
    Captured = 0x0008,        /* position captured */
    MtnErr = 0x0010,          /* motion error */
    PosLmtTriggered = 0x0020, /* positive limit tripped */
    NegLmtTriggered = 0x0040, /* negative limit tripped */
    HostCmdErr = 0x0080,      /* host command error */
    LoopClosed = 0x0100,      /* servo loop closed */
    AxisOn = 0x0200,          /* drive enabled */
    InMtn = 0x0400,           /* axis in motion */
    LmtOn = 0x0800,           /* limit switches enabled */
    AxisField = 0x3000,       /* the two-bit field QV_GetAxis returns */
    HomeCapt = 0x4000,        /* home capture */
    IndexCapt = 0x8000        /* index capture */
};

/* CrdSts: the coordinate status word; each name is its bit's mask. */
enum CrdSts {
    CrdMtnDone = 0x0001,   /* all motion done, or no interpolation command */
    CrdListEnd = 0x0002,   /* buffered interpolation programming finished (no list open) */
    CrdSmplTmErr = 0x0004, /* sample (servo) period too small */
    CrdCmdErr = 0x0008,    /* coordinate-system command error */
    CrdSegDone = 0x0010,   /* single segment finished */
    CrdAccErr = 0x0020,    /* acceleration limit exceeded */
    CrdAuStp = 0x0040,     /* automatic stop on error enabled */
    CrdImmediate = 0x0080, /* immediate interpolation state */
    CrdNoMap = 0x0100,     /* no axis-map command given yet */
    CrdAxisErr = 0x0200,   /* error of an axis in the coordinate system */
    CrdMtnErr = 0x0400     /* coordinate motion error */
};
