#pragma once
// A notch of the mouse wheel over a combo box, a tab bar or a spin box changes it in Qt, with
// or without the focus, wherever the user only meant to scroll or was typing elsewhere. A
// choice whose change reaches the card is made with a click or a key only: the wheel passes
// such a control by, on to what lies under it (a scrolling area scrolls).
class QWidget;

namespace gui {

// The control takes no wheel.
void RefuseWheel(QWidget& control);
// Every combo box, tab bar and spin box inside the window takes no wheel.
void RefuseWheelOnChoices(QWidget& window);

}  // namespace gui
