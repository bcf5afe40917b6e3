// The library's one export.
#include "pathxlat.h"

#include "pathxlat/translator.hpp"
#include "plat/export_boundary.h"

using pathxlat::Result;
static_assert(static_cast<int32_t>(Result::kOk) == PATHXLAT_OK);
static_assert(static_cast<int32_t>(Result::kCannotOpen) == PATHXLAT_CANNOT_OPEN);
static_assert(static_cast<int32_t>(Result::kReadError) == PATHXLAT_READ_ERROR);
static_assert(static_cast<int32_t>(Result::kWriteError) == PATHXLAT_WRITE_ERROR);
static_assert(static_cast<int32_t>(Result::kInternalError) == PATHXLAT_INTERNAL_ERROR);

extern "C" int32_t CNC_GY2_A(const char* source, const char* target, int32_t blockDelete) {
    if (source == nullptr || target == nullptr) return PATHXLAT_CANNOT_OPEN;
    return plat::AtExportBoundary(
        [&] {
            pathxlat::Options options;
            options.blockDelete = (blockDelete & 0xFF) != 0;  // a BOOL of which only the low byte counts
            return static_cast<int32_t>(pathxlat::translateFile(source, target, options));
        },
        [] { return int32_t{PATHXLAT_INTERNAL_ERROR}; });  // e.g. no memory for the path strings
}
