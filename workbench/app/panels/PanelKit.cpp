/*
 * Turns the text of number fields into checked values, and the outcome of a library call into user
 * feedback and a recorded command line. Readers and range checks report a refusal themselves and
 * return false, so a caller only has to stop. The LogCall recorders format their arguments as
 * texts and pass them to Log, which writes the status bar first and then either shows an error box
 * or hands the line to recordLine_. The caller makes the library call beforehand; only its result
 * arrives here. The dialogs and the status bar are held by reference and must outlive the kit.
 */
#include "PanelKit.h"

#include "common/MainStatusBar.h"
#include "common/WorkbenchDialogs.h"

#include "cmdline/command_spec.h"

#include <QLineEdit>

#include <cmath>

using qvcmd::MessageIcon;

namespace {

QStringList Reals(std::initializer_list<double> values) {
    QStringList texts;
    for (double v : values) texts << PanelKit::FormatReal(v);
    return texts;
}

}  // namespace

PanelKit::PanelKit(WorkbenchDialogs& dialogs, MainStatusBar& statusBar, std::function<void(const QString&)> recordLine)
    : dialogs_(dialogs), statusBar_(statusBar), recordLine_(std::move(recordLine)) {}

QString PanelKit::FormatReal(double value) { return QString::fromStdString(cmdline::FormatReal(value)); }

// The assignment happens only after convert has returned, so a conversion that throws leaves value
// as it was. Only ConversionError counts as a bad number; another exception passes through to the
// caller.
template <typename T, typename Convert>
bool PanelKit::ReadEdit(QLineEdit* edit, T& value, Convert convert) {
    try {
        value = convert(edit->text().toStdString());
        return true;
    } catch (const cmdline::ConversionError&) {
        RefuseNumber(edit);
        return false;
    }
}

void PanelKit::RefuseNumber(QLineEdit* edit) {
    dialogs_.Show(edit, MessageIcon::None, tr("Please input correct number"));
    edit->setFocus();
}

bool PanelKit::ReadEditInt(QLineEdit* edit, int32_t& value) {
    return ReadEdit(edit, value, [](const std::string& text) { return cmdline::ConvertInteger(text); });
}

bool PanelKit::ReadEditFloat(QLineEdit* edit, double& value) {
    return ReadEdit(edit, value, [](const std::string& text) { return cmdline::ConvertReal(text); });
}

bool PanelKit::ReadEditPositive(QLineEdit* edit, double& value) {
    double read = 0;
    if (!ReadEditFloat(edit, read)) return false;
    // Infinity and NaN are refused like unreadable text, and so is zero. Reading into a local
    // keeps value untouched in those cases.
    if (!(std::isfinite(read) && read > 0)) {
        RefuseNumber(edit);
        return false;
    }
    value = read;
    return true;
}

bool PanelKit::CheckIntRange(int32_t low, int32_t high, int32_t value) {
    if (low <= value && value <= high) return true;
    dialogs_.Show(MessageIcon::None, tr("Please input value between %1 and %2").arg(low).arg(high));
    return false;
}

// Both bounds are allowed, and NaN is refused because its comparisons are false. The field is not
// known here, so the caller moves the focus.
bool PanelKit::CheckFloatRange(double low, double high, double value) {
    if (low <= value && value <= high) return true;
    dialogs_.Show(MessageIcon::None, tr("Please input value between %1 and %2").arg(FormatReal(low), FormatReal(high)));
    return false;
}

namespace {

QString Call(const char* name, const QStringList& args) {
    return QString::fromLatin1(name) + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

QString PanelKit::CallText(int16_t result, const char* name, const QStringList& args) {
    return QString::number(result) + QLatin1Char('=') + Call(name, args);
}

void PanelKit::ShowCallError(int16_t result, const char* name, const QStringList& args) {
    dialogs_.Show(MessageIcon::Error, tr("Command executing error ") + CallText(result, name, args));
}

void PanelKit::Log(int16_t result, const char* name, const QStringList& args, const QString& readValue) {
    // A null readValue means that nothing was read. Reading 1500 gives "0=QV_GetCapt():1500" here,
    // while the recorded line below is "QV_GetCapt()".
    const QString status =
        CallText(result, name, args) + (readValue.isNull() ? QString() : QLatin1Char(':') + readValue);
    statusBar_.SetText(MainStatusBar::MessagePanel, status);
    // A nonzero result counts as failure, and returning here keeps the failed call out of the
    // recorded lines.
    if (result != 0) {
        dialogs_.Show(MessageIcon::Error, tr("Command executing error ") + status);
        return;
    }
    recordLine_(Call(name, args));
}

void PanelKit::LogCall0(int16_t result, const char* name) { Log(result, name, {}); }

void PanelKit::LogCallInt(int16_t result, const char* name, int32_t value) {
    Log(result, name, {QString::number(value)});
}

void PanelKit::LogCallReal(int16_t result, const char* name, double a) { Log(result, name, Reals({a})); }

void PanelKit::LogCallReal2(int16_t result, const char* name, double a, double b) { Log(result, name, Reals({a, b})); }

void PanelKit::LogCallReal3(int16_t result, const char* name, double a, double b, double c) {
    Log(result, name, Reals({a, b, c}));
}

void PanelKit::LogCallReal4(int16_t result, const char* name, double a, double b, double c, double d) {
    Log(result, name, Reals({a, b, c, d}));
}

void PanelKit::LogCallReal5(int16_t result, const char* name, double a, double b, double c, double d, double e) {
    Log(result, name, Reals({a, b, c, d, e}));
}

void PanelKit::LogCallReal6(int16_t result, const char* name, double a, double b, double c, double d, double e,
                            double f) {
    Log(result, name, Reals({a, b, c, d, e, f}));
}

void PanelKit::LogCallIntReal5(int16_t result, const char* name, int32_t axis, double a, double b, double c, double d,
                               double e) {
    // The axis is written as a plain integer in front of the reals, so it does not pass through
    // FormatReal.
    Log(result, name, QStringList{QString::number(axis)} + Reals({a, b, c, d, e}));
}

void PanelKit::LogCallGetInt(int16_t result, const char* name, int32_t value) {
    Log(result, name, {}, QString::number(value));
}
