#pragma once
// The about box: the program's version and the maker's links; a double-click on the
// "since" line offers the two picture windows.
#include <QDialog>

class ClipAnimation;
class QLabel;
class QPushButton;
class ScrollingText;
struct Forms;
class WorkbenchDialogs;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    TAboutForm(WorkbenchDialogs& dialogs, const Forms& forms);

    QLabel* Lb_VersionInfo() const { return Lb_VersionInfo_; }
    ScrollingText* ScrollText() const { return scrollText_; }

public slots:
    void Label1DblClick();
    void FlatButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkbenchDialogs& dialogs_;
    const Forms& forms_;  // the picture windows are created after this box
    QLabel* Lb_VersionInfo_;
    QLabel* Label1_;
    ClipAnimation* Animate1_;
    ScrollingText* scrollText_;
    QPushButton* FlatButton1_;
};
