#pragma once
// Every message box, file dialog and modal window of the demo goes through this service: the
// program shows real ones (QtDemoDialogs), window tests install a recorder that keeps what was
// asked and gives the answer.
#include <QString>

#include <optional>

class QDialog;

enum class BoxIcon { None, Information, Warning, Error };
enum class BoxButtons { Ok, OkCancel, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

struct Box {
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    QString caption;
    QString text;
};

struct ChosenFile {
    QString name;
    int filterIndex = 1;  // 1 for the first filter
};

class DemoDialogs {
public:
    virtual ~DemoDialogs() = default;

    virtual BoxAnswer ShowBox(const Box& box) = 0;
    // Shows the window modally; true when it closed with OK.
    virtual bool ShowModal(QDialog& window) = 0;
    // The save dialog with filters of the form "Description|pattern;pattern|..." and the first
    // one chosen; nothing when cancelled.
    virtual std::optional<ChosenFile> AskSaveFile(const QString& filters) = 0;
    // The open dialog with filters of the same form; the chosen name, nothing when cancelled.
    virtual std::optional<QString> AskOpenFile(const QString& filters) = 0;

    // A plain box with an OK button and the application's title.
    void ShowPlain(const QString& text);
    // The application's error box, as the platform shows an error it raised.
    void ShowPlatformError(const QString& text);
};

// The application's title, the caption of its plain boxes.
inline constexpr char kApplicationTitle[] = "qvdemo";
