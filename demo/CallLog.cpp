/*
 * Turns the result of a library call and its arguments into one line of text and picks the log by
 * the result. The LogCall functions differ in how they turn their arguments into texts; all of
 * them end in Log, which sends a result of 0 to the command log and any other to the status log.
 * ShowCardError stands apart: it takes a bare result and answers with a box, from a second table
 * of texts.
 */
#include "CallLog.h"

#include "DemoDialogs.h"
#include "Language.h"

#include "cmdline/command_spec.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

struct Explanation {
    CmdResult code;
    Text text;
};

// Each begins with a blank: it follows the failed call on its line.
constexpr Explanation kExplanations[] = {
    {-1, {" error message", " 运动控制器通讯出错"}},
    {1,
     {" command error,please call QV_GetCmdSts() to check the error",
      " 命令出错,调用QV_GetCmdSts()命令,确定出错原因,予以改正"}},
    {2, {" parameter error", " 圆弧插补半径不正确"}},
    {3, {" parameter error", " 直线插补长度为零或超出控制器处理范围"}},
    {4, {" parameter error", " 速度或加速度为零或为负数或超出控制器处理范围。"}},
    {5, {" parameter error", " 圆弧终点或半径描述错误"}},
    {6, {" map is error", " 映射错误"}},
    {7, {" parameter error", " 一般参数错误"}},
};

// These texts stand alone in a box, so they have no leading blank. The order of the entries is
// free, since Find compares codes.
constexpr Explanation kCardErrors[] = {
    {1, {"Command Error", "命令出错,调用QV_GetCmdSts()命令，确定出错原因，予以改正"}},
    {2, {"Parameter error", "参数错误"}},
    {3, {"Parameter error", "参数错误"}},
    {4, {"Parameter error", "参数错误"}},
    {5, {"Parameter error", "参数错误"}},
    {7, {"Parameter error", "参数错误"}},
    {6, {"Map is error", "映射错误"}},
    {-1, {"Communciation Error", "运动控制器通讯出错"}},
};

constexpr Text kCardErrorCaption = {"Error Message", "板卡错误信息"};

// The pointer leads into a table of static storage, so it stays valid after the call; null tells
// the caller that the code has no text.
template <size_t N>
const Text* Find(const Explanation (&table)[N], CmdResult code) {
    for (const Explanation& e : table)
        if (e.code == code) return &e.text;
    return nullptr;
}

QString Real(double value) { return QString::fromStdString(cmdline::FormatReal(value)); }

QStringList Reals(std::initializer_list<double> values) {
    QStringList texts;
    for (double v : values) texts << Real(v);
    return texts;
}

}  // namespace

CallLog::CallLog(QPlainTextEdit& cmdMemo, QPlainTextEdit& cmdStsMemo, QTabWidget& statusPages, DemoDialogs& dialogs)
    : cmdMemo_(cmdMemo), cmdStsMemo_(cmdStsMemo), statusPages_(statusPages), dialogs_(dialogs) {}

void CallLog::Log(CmdResult result, const char* name, const QStringList& args) {
    const QString call = QString::fromLatin1(name) + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    if (result == 0) {
        cmdMemo_.appendPlainText(call);
        return;
    }
    // A result of 7 for a function F with the integer 3 gives "7=F(3) parameter error" in English;
    // a result of 8 has no entry and gives "8=F(3)".
    cmdStsMemo_.appendPlainText(AppendErrorText(result, QString::number(result) + QLatin1Char('=') + call));
    statusPages_.setCurrentIndex(kStatusPage);
}

void CallLog::LogCall0(CmdResult result, const char* name) { Log(result, name, {}); }

void CallLog::LogCallInt(CmdResult result, const char* name, int32_t value) {
    Log(result, name, {QString::number(value)});
}

void CallLog::LogCallReal(CmdResult result, const char* name, double a) { Log(result, name, Reals({a})); }

void CallLog::LogCallReal2(CmdResult result, const char* name, double a, double b) { Log(result, name, Reals({a, b})); }

void CallLog::LogCallReal3(CmdResult result, const char* name, double a, double b, double c) {
    Log(result, name, Reals({a, b, c}));
}

void CallLog::LogCallReal3Int(CmdResult result, const char* name, double a, double b, double c, int32_t d) {
    // The integer joins the list as plain digits and does not pass through FormatReal.
    Log(result, name, Reals({a, b, c}) << QString::number(d));
}

void CallLog::LogCallReal4(CmdResult result, const char* name, double a, double b, double c, double d) {
    Log(result, name, Reals({a, b, c, d}));
}

void CallLog::LogCallReal5(CmdResult result, const char* name, double a, double b, double c, double d, double e) {
    Log(result, name, Reals({a, b, c, d, e}));
}

QString CallLog::AppendErrorText(CmdResult result, const QString& line) {
    const Text* text = Find(kExplanations, result);
    return text ? line + InLanguage(*text) : line;
}

void CallLog::ShowCardError(CmdResult result) {
    if (const Text* text = Find(kCardErrors, result))
        dialogs_.ShowBox({BoxIcon::None, BoxButtons::Ok, InLanguage(kCardErrorCaption), InLanguage(*text)});
}
