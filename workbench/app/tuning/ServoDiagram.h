#pragma once
// The picture of the servo loop (Image1): the position error passes the error limit and then
// the proportional, integral and derivative branches; the commanded velocity and acceleration
// pass their feed-forward gains; the five terms and the bias are summed and pass the output
// limit to the motor. Each of the nine parameter fields lies on its block of the picture.
#include <QWidget>

#include <array>

class QLineEdit;

class ServoDiagram : public QWidget {
    Q_OBJECT
public:
    // The blocks, in the order of Fields().
    enum Block { Kp, Ki, Kd, Kaff, Kvff, ILmt, ELmt, OutLmt, Bias, BlockCount };

    explicit ServoDiagram(QWidget* parent = nullptr);

    QLineEdit* Field(Block block) const { return fields_[size_t(block)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect BoxOf(Block block) const;

    std::array<QLineEdit*, BlockCount> fields_{};
};
