#pragma once
// SIGTERM and SIGINT close the main window as the user would, so that the normal shutdown
// runs (documents asked, start options written, card reset and closed).
#include <QObject>

#include <functional>

class QSocketNotifier;

class TerminationSignal : public QObject {
    Q_OBJECT
public:
    // onSignal runs in the event loop, never inside the signal handler.
    explicit TerminationSignal(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignal() override;

    // True from the signal until onSignal has run: work that keeps the event loop from running
    // (a command-file run, a wait on the host within it) looks at it and ends early.
    static bool Pending();

private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_;
};
