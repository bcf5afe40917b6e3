#pragma once
// The texts that the windowing platform draws itself: the standard buttons of its message
// boxes (OK, Cancel, Yes, No) and its own dialogs (the file dialogs). A Chinese edition shows
// them in Chinese, as the original's did on a Chinese system.
namespace gui {

enum class PlatformLanguage { English, Chinese };

// Installs the platform's Chinese texts, or removes them for English. Call it once the
// application object exists and before the first window is shown.
void UsePlatformLanguage(PlatformLanguage language);

}  // namespace gui
