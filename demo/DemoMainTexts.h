#pragma once
// The main window's texts in both languages: the captions that XChangeLanguage sets on its
// controls (the buttons of each motion page and the status rows among them, which the window
// is built from), and the texts of its boxes.
#include "Language.h"

#include <span>

// A control's caption; for a page control, the caption of one of its pages.
struct Caption {
    const char* control;  // object name
    int page;             // page of a page control, else -1
    Text text;
};

// A status row: its caption label, the bit of the status word it shows, its caption.
struct StatusRow {
    const char* control;
    int bit;
    Text text;
};

inline constexpr int kMotionPages = 5;

// Pages, groups, labels and the file and log buttons.
std::span<const Caption> MainCaptions();
// The buttons of motion page 0..4, in their order on the page.
std::span<const Caption> PageButtons(int page);
// The rows of the axis status page (bits of AxisSts) and of the coordinate status page (CrdSts).
std::span<const StatusRow> AxisStatusRows();
std::span<const StatusRow> CrdStatusRows();

extern const Text kDemoTitle;
extern const Text kCloseQuestion;
