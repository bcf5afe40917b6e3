#pragma once
// Window tests: the demo's own windows on the offscreen platform against the trajectory
// edition (bound by name, as the program binds it) and the simulated card on the manual
// clock, with the recording dialog service and every library call recorded.
#include "DemoApp.h"
#include "RecordingDemoDialogs.h"
#include "TrajApi.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class QDialog;
class QLineEdit;
class QPlainTextEdit;

// The edition's functions as the test's windows call them (recorded).
const TrajApi& Api();

class DemoTest : public ::testing::Test {
protected:
    // The simulated machine the test starts with.
    virtual std::string Setting() const { return "isa:0x300,pci:0"; }
    virtual int Language() const { return 0; }

    void SetUp() override;
    void TearDown() override;

    Tdemoform& Main() { return app->Main(); }
    DemoState& State() { return app->State(); }
    // Clicks a button of the main window.
    void Click(const char* button);
    // One tick of the status refresh, with the refresh left stopped.
    void StatusTick();
    // What "the user" does in the next modal windows, one step per window; a window without a
    // step is cancelled.
    void Then(std::function<void(QDialog&)> step);
    // Opens the card through the open button with the dialog's defaults, and forgets the calls.
    void OpenCard();
    QStringList Calls() const;
    void ForgetCalls();
    // The lines of a log.
    static QStringList Lines(const QPlainTextEdit& memo);
    // The text in the test's language.
    QString Text(const char* english, const char* chinese) const;

    RecordingDemoDialogs dialogs;
    std::unique_ptr<DemoApp> app;

private:
    std::deque<std::function<void(QDialog&)>> steps_;
};

// The same tests in both languages.
class BothLanguages : public DemoTest, public ::testing::WithParamInterface<int> {
protected:
    int Language() const override { return GetParam(); }
};
std::string LanguageName(const ::testing::TestParamInfo<int>& info);
#define QVDEMO_BOTH_LANGUAGES(suite) INSTANTIATE_TEST_SUITE_P(Languages, suite, ::testing::Values(0, 1), LanguageName)

// What the user does inside a dialog: the field gets the focus and the text is typed key by
// key (through the key filter); Leave presses Tab; Ok and Cancel click the dialog's buttons.
void Type(QLineEdit& field, const QString& text);
void Leave(QLineEdit& field);
void Ok(QDialog& dialog);
void Cancel(QDialog& dialog);

// gtest prints QStrings readably.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& texts, std::ostream* os);
