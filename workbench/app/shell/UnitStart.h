#pragma once
// The splash window shown while the workbench creates its windows.
#include <QWidget>

class QLabel;

class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget* parent = nullptr);
    // Shows the window centred on the screen and paints it before the caller goes on.
    void ShowNow();

private:
    QLabel* Image1_;
    QLabel* Label1_;
};
