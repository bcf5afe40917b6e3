/*
 * Loads the motion library from the program's folder and fills the function table by name,
 * gathering all missing names into one message.
 */
#include "TrajApi.h"

#include "plat/program_dir.h"

#include <dlfcn.h>

std::string TrajLibraryPath() { return plat::ProgramDir() + "/" + kTrajLibraryFile; }

std::string BindTrajApi(const char* libraryFile, TrajApi& api) {
    // The library stays loaded for the life of the program.
    void* library = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, from which a std::string must not be built.
        const char* reason = dlerror();
        return std::string("the motion library ") + libraryFile + " cannot be loaded: " + (reason ? reason : "");
    }
    std::string missing;
// Expanded once per entry of the .def list; a miss does not stop the binding.
#define QVTRAJ_FUNCTION(name)                                               \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, #name)); \
    if (!api.name) missing += missing.empty() ? #name : ", " #name;
#include "QVDllTraj.def"
#undef QVTRAJ_FUNCTION
    if (missing.empty()) return {};
    return std::string("the motion library ") + libraryFile + " lacks the function(s) " + missing;
}
