#pragma once
// The assistant's files: "Dump to File" writes the samples of the last capture to
// DumpData.txt, and the two-axis capture test (Button1 starts it, Button2 saves it) gathers
// two values a sample into value1.txt and value2.txt. All in the current directory.
#include "TwoAxisCapture.h"

#include <QObject>
#include <QTimer>

#include <functional>

class PidCapture;
class QPushButton;
class WorkbenchDialogs;

class PidDumps : public QObject {
    Q_OBJECT
public:
    static constexpr int kReadMs = 20;

    struct Window {
        QPushButton* dump = nullptr;      // FlatButton1
        QPushButton* button1 = nullptr;   // shows the samples of the last read while the test runs
        std::function<void()> stopTests;  // ends a test motion that runs, as Stop does
    };

    PidDumps(WorkbenchDialogs& dialogs, PidCapture& capture, Window window);

    // The two-axis test's reader.
    QTimer Timer1;
    const TwoAxisCapture& TwoAxis() const { return twoAxis_; }

    void FlatButton1Click();
    void Button1Click();
    void Timer1Timer();
    void Button2Click();

private:
    WorkbenchDialogs& dialogs_;
    PidCapture& capture_;
    Window win_;
    TwoAxisCapture twoAxis_;
};
