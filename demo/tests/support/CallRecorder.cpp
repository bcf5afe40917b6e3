/*
 * Swaps the function pointers of a TrajApi table for static functions that add the call as text to
 * one shared list and then pass it on. RecordCalls expands the function list in QVDllTraj.def
 * through a macro, so each entry gets its own Recorder instantiation, with its own saved pointer
 * and name.
 */
#include "CallRecorder.h"

#include "TrajApi.h"

#include "cmdline/command_spec.h"

#include <type_traits>

namespace {

QString Argument(double value) { return QString::fromStdString(cmdline::FormatReal(value)); }
QString Argument(int32_t value) { return QString::number(value); }
template <class T>
QString Argument(T*) {
    return QStringLiteral("*");  // a buffer the library writes
}

template <auto Member>
struct Recorder;

template <class R, class... A, R (*TrajApi::*Member)(A...)>
struct Recorder<Member> {
    static inline R (*original)(A...) = nullptr;
    static inline const char* name = nullptr;

    static R Call(A... args) {
        const QStringList texts{Argument(args)...};
        RecordedCalls() << QString::fromLatin1(name) + QLatin1Char('(') + texts.join(QLatin1Char(',')) +
                               QLatin1Char(')');
        return original(args...);
    }

    static void Install(TrajApi& api, const char* functionName) {
        // Must be saved before the entry is overwritten. A second install on the same table would
        // save Call itself, which would then call itself without end.
        original = api.*Member;
        name = functionName;
        api.*Member = &Call;
    }
};

}  // namespace

QStringList& RecordedCalls() {
    static QStringList calls;
    return calls;
}

void RecordCalls(TrajApi& api) {
#define QVTRAJ_FUNCTION(function) Recorder<&TrajApi::function>::Install(api, #function);
#include "QVDllTraj.def"
#undef QVTRAJ_FUNCTION
}
