#pragma once
// A choice among the sixteen standard colours, each item showing its colour beside its name.
// The list cannot be typed into.
#include <QComboBox>
#include <QRgb>

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    QRgb color() const;
    // Chooses the item of that colour; a colour not in the list is added to it.
    void setColor(QRgb color);
};
