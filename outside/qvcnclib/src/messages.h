/*
 * Holds the fixed error texts for compiling and feeding programs, as static arrays, so ArcFault
 * can return one as a plain pointer.
 */
#pragma once
// The texts GetErrorInfo reports.
namespace qvcnc::text {

inline constexpr char kCannotOpen[] = "cannot open the G-code file";
inline constexpr char kCannotRead[] = "cannot read the G-code file";
inline constexpr char kBadMode[] = "unknown run mode";
inline constexpr char kUnknownWord[] = "unknown word ";  // followed by the word
inline constexpr char kNoFeed[] = "feed rate (F) not above 0 for a cutting move";
inline constexpr char kDwellTooLong[] = "dwell longer than an hour";
// Chosen when an arc's end and start differ along the axis normal to its plane.
inline constexpr char kHelix[] = "helical arcs are not supported";
inline constexpr char kNoRadius[] = "arc centre lies on its start point";
inline constexpr char kOffCircle[] = "arc end point is not on its circle";
inline constexpr char kCardSilent[] = "the card does not answer";
// The feeder appends the card's result number, hence the trailing space.
inline constexpr char kCardRefused[] = "the card refused the segment, result ";
inline constexpr char kOutOfMemory[] = "out of memory";
inline constexpr char kInternalError[] = "internal error";

}  // namespace qvcnc::text
