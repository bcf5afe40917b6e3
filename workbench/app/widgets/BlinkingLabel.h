#pragma once
// A label that shows its text for one period and hides it for the next, while blinking.
#include <QLabel>
#include <QTimer>

class BlinkingLabel : public QLabel {
    Q_OBJECT
public:
    explicit BlinkingLabel(const QString& text = {}, QWidget* parent = nullptr);
    // ms: how long the text is shown and how long it is hidden.
    void setBlinkInterval(int ms) { timer_.setInterval(ms); }
    void setBlinking(bool on);
    bool blinking() const { return timer_.isActive(); }
    bool textShown() const { return shown_; }

public slots:
    void Toggle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    bool shown_ = true;
};
