#pragma once
// Runs a program on a machine whose shared-memory file system is full, as another local user
// can make it: the program gets a /dev/shm of its own (a mount namespace), a tmpfs of one page
// that is filled before the program starts. Needs the right to make a mount namespace: the
// superuser's, or an unprivileged user namespace where the system allows one.
#include <optional>
#include <string>
#include <vector>

namespace qvtesting {

struct ProgramRun {
    int status = 0;      // as waitpid gives it
    std::string output;  // standard output and standard error, interleaved
};

// The program with this process's environment and `settings` ("NAME=value") added; nullopt
// when this machine does not let the process make such a /dev/shm.
std::optional<ProgramRun> RunWithFullSharedMemory(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& settings = {});

}  // namespace qvtesting
