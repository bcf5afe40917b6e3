#pragma once
// Where the running program lies: the files that belong to it (its settings, the libraries it
// loads by name) are looked for there, not wherever the process was started from.
#include <string>

namespace plat {

// The directory of the running program's executable, without a final "/"; "." when the
// system does not tell.
std::string ProgramDir();

}  // namespace plat
