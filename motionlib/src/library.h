#pragma once
// The library's functions as the core implements them: plain C++ functions in namespace qv,
// hidden in every library that links the core. libQVDll.so exports them under their own
// names; the trajectory edition builds its exports on them.
#include "qvdll/types.h"

#include <cstdint>

struct SpyItem;

namespace qv {

#define QVDLL_FUNCTION(result, name, parameters, arguments) result name parameters;
#include "library_functions.def"
#undef QVDLL_FUNCTION

}  // namespace qv
