// Translation into a record file from any byte source. Internal to the translator.
#pragma once

#include <filesystem>

#include "line_reader.hpp"
#include "pathxlat/translator.hpp"

namespace pathxlat::detail {

// Translates the source into a new (or emptied) record file. A read or write error stops the
// translation; the file keeps the records made before it.
Result translateToFile(ByteSource& source, const std::filesystem::path& target, const Options& options);

}  // namespace pathxlat::detail
