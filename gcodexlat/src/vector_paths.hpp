// Whether the translator takes its SSE2 paths. Internal to the translator.
//
// They are taken where the compiler targets SSE2; PATHXLAT_NO_VECTOR_PATHS turns them off, so
// that the code for machines without SSE2 is built and tested everywhere (the test build
// pathxlat_portable_tests).
#pragma once

#if defined(__SSE2__) && !defined(PATHXLAT_NO_VECTOR_PATHS)
#define PATHXLAT_VECTOR_PATHS 1
#include <emmintrin.h>
#else
#define PATHXLAT_VECTOR_PATHS 0
#endif
