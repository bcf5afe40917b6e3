// Every export of the edition that takes a pointer, called with a null one: the parameter
// error, and nothing sent (not even the axis selection of an axis function).
#include "null_arguments.h"
#include "traj_fixture.h"

#include <functional>
#include <vector>

namespace {

struct Export {
    const char* name;
    bool takesPointer;
    std::function<int()> callWithNulls;
};

class TrajNullPointers : public trajtest::TrajTest {};

TEST_F(TrajNullPointers, AreRefusedWithTheParameterErrorBeforeAnythingIsSent) {
    const std::vector<Export> exports = {
#define QVTRAJ_FUNCTION(name) {#name, qvtest::TakesPointer(&::name), [] { return qvtest::CallWithNulls(&::name); }},
#include "QVDllTraj.def"
#undef QVTRAJ_FUNCTION
    };
    sim::Card& card = OpenPci();
    int seen = 0;
    for (const Export& e : exports) {
        if (!e.takesPointer) continue;
        ++seen;
        SCOPED_TRACE(e.name);
        Take(card);
        EXPECT_EQ(e.callWithNulls(), ResultParamError);
        EXPECT_TRUE(Take(card).empty());
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
