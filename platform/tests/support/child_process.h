#pragma once
// Checks that must change what a whole process is (its user, its limits, its mounts) run in a
// child of the test program, which reports back what failed.
#include <functional>
#include <string>

namespace qvtest {

// Runs `body` in a forked child: its text, empty when every check in it held, or why the child
// ended without one.
std::string InChild(const std::function<std::string()>& body);

// In a child: takes the user nobody (65534) when the process is the superuser, who may write
// any file and create files in any folder; any other user is left as it is. False when that
// user cannot be taken.
bool BecomeUnprivileged();

}  // namespace qvtest
