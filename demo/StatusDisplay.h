#pragma once
// The main window's status display: the status tick shows the status bits of the shown page
// and, while the card is open, the profile positions of the three axes.
#include <QLabel>

#include <array>
#include <cstdint>
#include <vector>

class Tdemoform;
struct DemoState;
struct TrajApi;

class StatusDisplay {
public:
    StatusDisplay(Tdemoform& form, const TrajApi& api, DemoState& state);

    void GetStsTimerTimer();

private:
    // An indicator for one bit: red for 1, gray for 0.
    struct Indicator {
        QLabel* label;
        int bit;
    };
    static void ShowStatusBit(const Indicator& indicator, uint16_t word);

    Tdemoform& form_;
    const TrajApi& api_;
    DemoState& state_;
    std::array<std::vector<Indicator>, 3> axisIndicators_;  // per axis 1..3
    std::vector<Indicator> crdIndicators_;
};
