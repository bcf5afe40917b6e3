#pragma once
// Where the demo reports its calls into the library: a successful call goes to the command
// log as a command line that a run can replay, a failed one to the status log with its result
// code and an explanation, and the status page comes to the front.
#include "qvdll/types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class DemoDialogs;
class QPlainTextEdit;
class QTabWidget;

class CallLog {
public:
    CallLog(QPlainTextEdit& cmdMemo, QPlainTextEdit& cmdStsMemo, QTabWidget& statusPages, DemoDialogs& dialogs);

    // name: the function's full name, as the interpreter knows it.
    void LogCall0(CmdResult result, const char* name);
    void LogCallInt(CmdResult result, const char* name, int32_t value);
    void LogCallReal(CmdResult result, const char* name, double a);
    void LogCallReal2(CmdResult result, const char* name, double a, double b);
    void LogCallReal3(CmdResult result, const char* name, double a, double b, double c);
    void LogCallReal3Int(CmdResult result, const char* name, double a, double b, double c, int32_t d);
    void LogCallReal4(CmdResult result, const char* name, double a, double b, double c, double d);
    void LogCallReal5(CmdResult result, const char* name, double a, double b, double c, double d, double e);

    // The line with the explanation of the result code appended in the build language; codes
    // without one append nothing.
    static QString AppendErrorText(CmdResult result, const QString& line);
    // A box for the result codes that have one; nothing for the others (0 among them).
    void ShowCardError(CmdResult result);

    // The status page among the right-hand pages.
    static constexpr int kStatusPage = 2;

private:
    void Log(CmdResult result, const char* name, const QStringList& args);

    QPlainTextEdit& cmdMemo_;
    QPlainTextEdit& cmdStsMemo_;
    QTabWidget& statusPages_;
    DemoDialogs& dialogs_;
};
