#pragma once
// A short animation drawn in code, played once up to its last frame. It stands where the
// original showed a video clip from a file beside the program: a drawn clip needs no file and
// no video codec, and shows the same thing, a card's axis turning.
#include <QTimer>
#include <QWidget>

class ClipAnimation : public QWidget {
    Q_OBJECT
public:
    explicit ClipAnimation(QWidget* parent = nullptr);
    // The frame at which the clip stops.
    void setStopFrame(int frame) { stopFrame_ = frame; }
    int frame() const { return frame_; }
    bool active() const { return timer_.isActive(); }
    void Play();
    QSize sizeHint() const override { return {64, 64}; }

public slots:
    void NextFrame();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer timer_;
    int frame_ = 0;
    int stopFrame_ = 180;
};
