// Every export that takes a pointer, called with a null one: it returns the parameter error
// and sends nothing, except where a null pointer is one of the values the call takes.
#include "card_fixture.h"
#include "dsp_test_support.h"
#include "null_arguments.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using qvtest::CallWithNulls;
using qvtest::TakesPointer;

struct Export {
    const char* name;
    bool takesPointer;
    std::function<int()> callWithNulls;
};

const std::vector<Export>& Exports() {
    static const std::vector<Export> all = {
#define QVDLL_FUNCTION(result, name, parameters, arguments) \
    {#name, TakesPointer(&::name), [] { return CallWithNulls(&::name); }},
#include "library_functions.def"
#undef QVDLL_FUNCTION
    };
    return all;
}

// Where a null pointer is a value the call takes: the result it gives then.
const std::map<std::string, int> kNullTaken = {
    {"QV_SetBgCommandSet", 0},  // a null set has size 0
    {"QV_SetIntSyncEvent", 0},  // a handle, never read through
    {"QV_GetEndPoint", 0},      // not used
    {"download_", 1},           // the file name is not used; the loader is a stub
};

class NullPointers : public qvtest::CardTest {};

TEST_F(NullPointers, AreRefusedWithTheParameterErrorBeforeAnythingIsSent) {
    sim::Card& card = OpenPci();
    int seen = 0;
    for (const Export& e : Exports()) {
        if (!e.takesPointer) continue;
        ++seen;
        SCOPED_TRACE(e.name);
        Take(card);
        qvtest::TakePortTrace(card);
        const auto taken = kNullTaken.find(e.name);
        if (taken != kNullTaken.end()) {
            EXPECT_EQ(e.callWithNulls(), taken->second);
            continue;
        }
        // A word count, not a result code: no word was taken.
        EXPECT_EQ(e.callWithNulls(), std::string(e.name) == "QV_ReadData" ? 0 : ResultParamError);
        EXPECT_TRUE(Take(card).empty());
        EXPECT_TRUE(qvtest::TakePortTrace(card).empty());
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
