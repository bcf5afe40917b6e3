/*
 * Reads the system's link to the running executable and drops the file name from it.
 */
#include "plat/program_dir.h"

#include <filesystem>
#include <system_error>

namespace plat {

std::string ProgramDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

}  // namespace plat
