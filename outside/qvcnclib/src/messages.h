#pragma once
// The texts GetErrorInfo reports.
namespace qvcnc::text {

inline constexpr char kCannotOpen[] = "cannot open the G-code file";
inline constexpr char kBadMode[] = "unknown run mode";
inline constexpr char kNoFeed[] = "no feed rate (F) programmed for a cutting move";
inline constexpr char kHelix[] = "helical arcs are not supported";
inline constexpr char kNoRadius[] = "arc centre lies on its start point";
inline constexpr char kCardSilent[] = "the card does not answer";
inline constexpr char kCardRefused[] = "the card refused the segment, result ";

}  // namespace qvcnc::text
