#pragma once
// A window of the workbench created once at start and shown and hidden by the main window:
// the control panels, the option dialog and the other tool windows. It tells the main window
// when it closes, so that the toolbar item that opened it is released.
//
// Its keys are those of the original windows, not of a Qt dialog: no button is a default
// button (Enter in a field presses nothing; Enter on a focused button presses that button), and
// Escape does not close it: a window closes through its close box or its own buttons, which
// run its close handlers.
#include <QDialog>

class QLayout;

class PanelForm : public QDialog {
    Q_OBJECT
public:
    // stayOnTop: the panels that float over the documents.
    PanelForm(const QString& objectName, const QString& caption, bool stayOnTop);

signals:
    void Closed();

protected:
    // Closing and a hide in code both end here.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Whether the event takes the focus from a field to another control of the same panel: a box
// or another window taking the focus does not leave the field.
bool LeavesField(const QEvent& event);

// A left-button press on a control, also the second press of a double click, which Qt delivers
// as a double-click event of its own.
bool IsLeftPress(const QEvent& event);
// A key going down or up.
bool IsKey(const QEvent& event);

// Tight spacing and margins, for panels whose many controls must fit their fixed size.
void Compact(QLayout& layout);

// A number as a field shows it: the shortest text that reads back as the same value.
QString Shortest(double value);

// The size the axis, coordinate and I/O panels take each time they are shown.
inline constexpr int kPanelWidth = 554;
inline constexpr int kPanelHeight = 470;

// Sets the window's size. The size is the window's own, whatever the fonts: its layout fits the
// controls into it and never grows the window past it.
void SetWindowSize(QWidget& window, int width, int height);

// Places a panel by the screen width measured at start: below 800 pixels at (0, 0), exactly
// 800 at (0, 70), 1024 or more at (100, 145); other widths leave it where it was.
void PlaceByScreenWidth(QWidget& panel, int screenWidth);
