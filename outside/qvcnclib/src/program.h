#pragma once
// A precompiled G-code program: the translator's records turned into the steps the card runs.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qvcnc {

using Point3 = std::array<double, 3>;  // X, Y, Z

// Arc planes by the coordinates that span them, first toward second (angles grow that way).
enum class Plane : uint8_t { XY, YZ, ZX };

struct Step {
    enum class Kind : uint8_t { Line, Arc, SetZero, Dwell };
    Kind kind = Kind::Line;
    Point3 end{};     // program coordinates; SetZero: the program point that becomes here
    Point3 centre{};  // arcs: absolute centre
    Plane plane = Plane::XY;
    bool clockwise = false;
    double feed = 0.0;  // mm/min
    double dwellSeconds = 0.0;
    int32_t line = 0;
};

struct Program {
    std::vector<Step> steps;
};

struct CompileError {
    std::string message;
    uint32_t line = 0;
};

// False with `error` filled when the file cannot be read or holds a move the card cannot run.
// `feed` (mm/min, 0 for none) is the feed rate in force when the file begins; on success it is
// the one in force at its end.
bool CompileFile(const std::filesystem::path& path, bool dryRun, double& feed, Program& program, CompileError& error);

// True when the points lie within `tolerance` of each other in every coordinate.
bool Near(const Point3& a, const Point3& b, double tolerance);

// The two coordinates of an arc's plane, first and second, and the one normal to it.
struct PlaneAxes {
    int first, second, normal;
};
PlaneAxes AxesOf(Plane plane);

// Signed sweep in degrees from `start` to `end` about the step's centre, as the arc's direction
// runs; coinciding points make a whole circle.
double ArcSweepDegrees(const Step& arc, const Point3& start);

// Why the card cannot run the arc from `start` (a text of messages.h), or nullptr.
const char* ArcFault(const Step& arc, const Point3& start);

}  // namespace qvcnc
