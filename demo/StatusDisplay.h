#pragma once
// The main window's status display: the status tick shows the status bits of the shown page
// and, while the card is open, the profile positions of the three axes.
#include <QLabel>

#include <array>
#include <cstdint>
#include <optional>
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
    // The indicators of one status word, and the word they show (none before the first tick).
    struct Word {
        std::vector<Indicator> indicators;
        std::optional<uint16_t> shown;
    };
    // A new style sheet restyles a label: only the indicators whose bit changed get one, and a
    // tick that reads what the last one read looks at none.
    static void ShowWord(Word& word, uint16_t value);

    Tdemoform& form_;
    const TrajApi& api_;
    DemoState& state_;
    std::array<Word, 3> axisWords_;  // per axis 1..3
    Word crdWord_;
};
