#pragma once
// The functions of the trajectory edition of the motion library, bound by name when the
// program starts: the demo calls the card only through this table.
#include "QVDllTraj.h"

#include <string>

struct TrajApi {
#define QVTRAJ_FUNCTION(name) decltype(&::name) name = nullptr;
#include "QVDllTraj.def"
#undef QVTRAJ_FUNCTION
};

// The edition's file, which lies beside the program.
inline constexpr char kTrajLibraryFile[] = "libQVDllTraj.so";
// Its path beside the running program. The program names the file itself rather than have the
// loader search for it: under the sanitizers the loading is done by their runtime, whose
// search does not include the program's folder.
std::string TrajLibraryPath();

// Loads the library and binds every function of the table. Empty on success; otherwise what
// is missing, a text for the user (the table is then not to be used).
std::string BindTrajApi(const char* libraryFile, TrajApi& api);
