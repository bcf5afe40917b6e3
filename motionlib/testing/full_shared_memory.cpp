#include "full_shared_memory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtesting {
namespace {

// The child's exit status when it could not set up its /dev/shm.
constexpr int kNoMountNamespace = 125;

// No allocation between the fork and the exec: the parent's other threads may hold the heap.
bool WriteFile(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const size_t length = strlen(text);
    const bool written = write(fd, text, length) == ssize_t(length);
    close(fd);
    return written;
}

// A mount namespace of the child's own: as the superuser directly, else inside a user
// namespace in which the caller is root.
bool OwnMountNamespace(const char* uidMap, const char* gidMap) {
    if (unshare(CLONE_NEWNS) == 0) return true;
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return WriteFile("/proc/self/setgroups", "deny") && WriteFile("/proc/self/uid_map", uidMap) &&
           WriteFile("/proc/self/gid_map", gidMap);
}

bool FillSharedMemory() {
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=1777") != 0) return false;
    const int fd = open("/dev/shm/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const char page[4096] = {};
    while (write(fd, page, sizeof page) > 0) {}
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

}  // namespace

std::optional<ProgramRun> RunWithFullSharedMemory(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& settings) {
    // Everything the child needs is made before the fork.
    const std::string uidMap = "0 " + std::to_string(getuid()) + " 1";
    const std::string gidMap = "0 " + std::to_string(getgid()) + " 1";
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> environment;
    for (const std::string& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
    for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
    environment.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        if (!OwnMountNamespace(uidMap.c_str(), gidMap.c_str()) || !FillSharedMemory()) _exit(kNoMountNamespace);
        dup2(out[1], 1);
        dup2(out[1], 2);
        execve(args[0], args.data(), environment.data());
        _exit(127);
    }
    close(out[1]);
    ProgramRun run;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        run.output.append(buffer, size_t(n));
    }
    close(out[0]);
    if (child < 0 || waitpid(child, &run.status, 0) != child) return std::nullopt;
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kNoMountNamespace) return std::nullopt;
    return run;
}

}  // namespace qvtesting
