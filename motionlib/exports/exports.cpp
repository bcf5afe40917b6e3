// The exports of libQVDll.so: each a C function that forwards to the core's function of the
// same name, so that the library's code stays one C++ core that other editions link too.
#include "QVDll.h"
#include "export_guard.h"
#include "library.h"

#define QVDLL_FUNCTION(result, name, parameters, arguments)                      \
    result name parameters {                                                     \
        return qv::AtExportBoundary<result>([&] { return qv::name arguments; }); \
    }
#include "library_functions.def"
#undef QVDLL_FUNCTION
