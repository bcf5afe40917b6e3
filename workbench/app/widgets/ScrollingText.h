#pragma once
// A line of text that scrolls from right to left through its box, one step per tick.
#include <QTimer>
#include <QWidget>

class ScrollingText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingText(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setTextColor(const QColor& color);
    // Steps of one pixel, every interval ms while shown.
    void setInterval(int ms) { timer_.setInterval(ms); }
    int offset() const { return offset_; }

public slots:
    void Step();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QString text_;
    QColor color_ = Qt::yellow;
    int offset_ = 0;
    QTimer timer_;
};
