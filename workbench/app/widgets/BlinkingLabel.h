#pragma once
// A label that, while blinking, shows its text for one period and hides it for the next; the
// two periods may differ.
#include <QLabel>
#include <QTimer>

class BlinkingLabel : public QLabel {
    Q_OBJECT
public:
    explicit BlinkingLabel(const QString& text = {}, QWidget* parent = nullptr);
    // ms: how long the text is shown and how long it is hidden.
    void setBlinkInterval(int ms) { setBlinkPeriods(ms, ms); }
    void setBlinkPeriods(int shownMs, int hiddenMs);
    // Blinking starts from the state the text is in; stopping leaves the text shown.
    void setBlinking(bool on);
    bool blinking() const { return timer_.isActive(); }
    bool textShown() const { return shown_; }
    // How long the text stays in its present state while blinking.
    int blinkPeriod() const { return PeriodOfState(); }
    // Whether the text is shown now (the state blinking starts from).
    void setTextShown(bool shown);

public slots:
    void Toggle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PeriodOfState() const { return shown_ ? shownMs_ : hiddenMs_; }

    QTimer timer_;
    bool shown_ = true;
    int shownMs_ = 800;
    int hiddenMs_ = 800;
};
