/*
 * Carries a signal from its handler into the Qt event loop: the handler sets the end request and
 * writes a byte to a socket pair, whose notifier then runs onSignal_.
 */
#include "TerminationSignal.h"

#include "plat/end_request.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int) {
    plat::RequestEnd();
    const char byte = 1;
    // write may be called in a signal handler; Qt calls and memory allocation may not.
    [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);
}

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)), notifier_(nullptr) {
    plat::ClearEndRequest();
    // Without the socket pair no handler is installed, and the signals keep their previous effect.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] ssize_t n = read(g_pipe[0], &byte, 1);
        plat::ClearEndRequest();
        onSignal_();
    });
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationSignal::Pending() { return plat::EndRequested(); }

TerminationSignal::~TerminationSignal() {
    // The default actions return before the sockets close, so OnSignal cannot write to a closed
    // descriptor.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    plat::ClearEndRequest();
    if (g_pipe[0] >= 0) {
        close(g_pipe[0]);
        close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}
