#pragma once
/* Coordinate segments: lines, arcs (by centre and angle, or by end point and radius) and
 * point-to-point moves, in the coordinate system X, Y, Z, A. Angles are in degrees and grow
 * from the plane's first coordinate toward its second (X-Y, Y-Z, Z-X). */
#include "qvdll/api.h"
#include "qvdll/types.h"

QVDLL_API CmdResult QV_LnXY(double x, double y);
QVDLL_API CmdResult QV_LnXYZ(double x, double y, double z);
QVDLL_API CmdResult QV_LnXYZA(double x, double y, double z, double a);

QVDLL_API CmdResult QV_ArcXY(double xCentre, double yCentre, double angle);
QVDLL_API CmdResult QV_ArcYZ(double yCentre, double zCentre, double angle);
QVDLL_API CmdResult QV_ArcZX(double zCentre, double xCentre, double angle);

/* ArcDir: +1 puts the centre to the left of the chord from start to end, -1 to the right; a
 * negative radius takes the long arc. */
QVDLL_API CmdResult QV_ArcXYP(double x, double y, double radius, int16_t dir);
QVDLL_API CmdResult QV_ArcYZP(double y, double z, double radius, int16_t dir);
QVDLL_API CmdResult QV_ArcZXP(double z, double x, double radius, int16_t dir);

/* The screw forms run the plain arc; their extra value is not used. */
QVDLL_API CmdResult QV_ScrewXY(double xCentre, double yCentre, double angle, double unused);
QVDLL_API CmdResult QV_ScrewYZ(double yCentre, double zCentre, double angle, double unused);
QVDLL_API CmdResult QV_ScrewZX(double zCentre, double xCentre, double angle, double unused);
QVDLL_API CmdResult QV_ScrewXYP(double x, double y, double radius, int16_t dir, double unused);
QVDLL_API CmdResult QV_ScrewYZP(double y, double z, double radius, int16_t dir, double unused);
QVDLL_API CmdResult QV_ScrewZXP(double z, double x, double radius, int16_t dir, double unused);

/* Point-to-point move, sent now and started by QV_StrtMtn. */
QVDLL_API CmdResult QV_MvXY(double x, double y, double vel, double acc);
QVDLL_API CmdResult QV_MvXYZ(double x, double y, double z, double vel, double acc);
QVDLL_API CmdResult QV_MvXYZA(double x, double y, double z, double a, double vel, double acc);
QVDLL_API CmdResult QV_StrtMtn(void);
