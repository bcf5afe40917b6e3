/*
 * Forks a child to run a check and carries its text back through a pipe, so process-wide changes
 * end with the child.
 */
#include "child_process.h"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

std::string InChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string report = body();
        for (size_t done = 0; done < report.size();) {
            const ssize_t n = ::write(pipeEnds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[256];
    // Drains the pipe to end of file before waitpid: a report larger than the pipe holds would
    // otherwise leave the child blocked in write and the parent waiting for it.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        report.append(buffer, size_t(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "the child was lost";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
    return report;
}

bool BecomeUnprivileged() {
    if (::geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    // Groups go first and the user last, because once setuid gives up the superuser the other two
    // calls would be refused.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace qvtest
