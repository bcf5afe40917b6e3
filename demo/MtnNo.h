#pragma once
// TGetMtnNo (module MtnNo): the number of the buffered segment being run, read again every
// 70 ms while the window is shown.
#include "DialogParts.h"

#include <QSize>
#include <cstdint>

class QLineEdit;
class QLabel;
class QTimer;
struct DemoState;
struct TrajApi;

class TGetMtnNo : public PreparedDialog {
    Q_OBJECT
public:
    TGetMtnNo(const TrajApi& api, DemoState& state, QWidget* parent = nullptr);

    // The window's own size, whatever the fonts.
    static constexpr QSize kSize{282, 159};

    void FormShow() override;
    void Timer1Timer();

    QLineEdit* Edit1;
    QTimer* Timer1;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    const TrajApi& api_;
    DemoState& state_;
    uint16_t number_ = 0;  // a failed read leaves the number read last
    QLabel* Label1;
    DialogButtons buttons_;  // Button1
};
