#pragma once
// What every control panel uses: readers of number fields, range checks, and the recorders
// that report one library call in the status bar, show an error box when it failed and
// otherwise append it as a command line to the active document.
#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <functional>

class QLineEdit;
class MainStatusBar;
class WorkbenchDialogs;

class PanelKit {
    Q_DECLARE_TR_FUNCTIONS(PanelKit)
public:
    // recordLine: appends a recorded command line to the active document, if there is one.
    PanelKit(WorkbenchDialogs& dialogs, MainStatusBar& statusBar, std::function<void(const QString&)> recordLine);

    // The field's text as a number; on failure a message, the focus back to the field, false
    // and the value unchanged.
    bool ReadEditInt(QLineEdit* edit, int32_t& value);
    bool ReadEditFloat(QLineEdit* edit, double& value);
    // A real greater than 0 (a length, a speed): anything else is no correct number.
    bool ReadEditPositive(QLineEdit* edit, double& value);
    // low <= value <= high, else a message naming the bounds.
    bool CheckIntRange(int32_t low, int32_t high, int32_t value);
    bool CheckFloatRange(double low, double high, double value);

    void LogCall0(int16_t result, const char* name);
    void LogCallInt(int16_t result, const char* name, int32_t value);
    void LogCallReal(int16_t result, const char* name, double a);
    void LogCallReal2(int16_t result, const char* name, double a, double b);
    void LogCallReal3(int16_t result, const char* name, double a, double b, double c);
    void LogCallReal4(int16_t result, const char* name, double a, double b, double c, double d);
    void LogCallReal5(int16_t result, const char* name, double a, double b, double c, double d, double e);
    void LogCallReal6(int16_t result, const char* name, double a, double b, double c, double d, double e, double f);
    void LogCallIntReal5(int16_t result, const char* name, int32_t axis, double a, double b, double c, double d,
                         double e);
    // A read: the status text shows the value, the recorded line does not.
    void LogCallGetInt(int16_t result, const char* name, int32_t value);

    // The error box of a failed call (its arguments as the recorders write them), without
    // recording anything.
    void ShowCallError(int16_t result, const char* name, const QStringList& args);

    // A real as the recorders write it, which the interpreter reads back.
    static QString FormatReal(double value);

private:
    template <typename T, typename Convert>
    bool ReadEdit(QLineEdit* edit, T& value, Convert convert);
    // The message of a field that is no correct number; the focus back to the field.
    void RefuseNumber(QLineEdit* edit);
    void Log(int16_t result, const char* name, const QStringList& args, const QString& readValue = {});
    static QString CallText(int16_t result, const char* name, const QStringList& args);

    WorkbenchDialogs& dialogs_;
    MainStatusBar& statusBar_;
    std::function<void(const QString&)> recordLine_;
};
