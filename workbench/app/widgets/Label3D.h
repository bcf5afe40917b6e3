#pragma once
// A label whose text stands out of the window: drawn over a dark shadow and a light edge.
#include <QLabel>

class Label3D : public QLabel {
    Q_OBJECT
public:
    explicit Label3D(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
