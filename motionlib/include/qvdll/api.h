#pragma once
/* Export decoration of the motion library. Windows widths are kept: long is int32_t. */
#include <stdint.h>

#if defined(__cplusplus)
#define QV_EXTERN_C extern "C"
#else
#define QV_EXTERN_C
#endif
#define QVDLL_API QV_EXTERN_C __attribute__((visibility("default")))
