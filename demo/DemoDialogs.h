#pragma once
// Every message box, file dialog and modal window of the demo goes through this service: the
// program shows real ones (QtDemoDialogs), window tests install a recorder that keeps what was
// asked and gives the answer. Before any of them takes the user's input, the service ends what
// a held button started (a box swallows the release of the mouse button).
#include <QString>

#include <functional>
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

    BoxAnswer ShowBox(const Box& box);
    // Shows the window modally; true when it closed with OK.
    bool ShowModal(QDialog& window);
    // The save dialog with filters of the form "Description|pattern;pattern|..." and the first
    // one chosen; nothing when cancelled.
    std::optional<ChosenFile> AskSaveFile(const QString& filters);
    // The open dialog with filters of the same form; the chosen name, nothing when cancelled.
    std::optional<QString> AskOpenFile(const QString& filters);

    // A plain box with an OK button and the application's title.
    void ShowPlain(const QString& text);
    // The application's error box, as the platform shows an error it raised.
    void ShowPlatformError(const QString& text);

    // Runs before every box, dialog and modal window opens; an empty function for none.
    void SetBeforeModal(std::function<void()> interrupt) { beforeModal_ = std::move(interrupt); }

protected:
    virtual BoxAnswer DoShowBox(const Box& box) = 0;
    virtual bool DoShowModal(QDialog& window) = 0;
    virtual std::optional<ChosenFile> DoAskSaveFile(const QString& filters) = 0;
    virtual std::optional<QString> DoAskOpenFile(const QString& filters) = 0;

private:
    void BeforeModal();

    std::function<void()> beforeModal_;
};

// The application's title, the caption of its plain boxes.
inline constexpr char kApplicationTitle[] = "qvdemo";
