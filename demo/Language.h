#pragma once
// The demo holds the texts of both its languages; LanguageMode chooses them: 1 the Chinese
// ones, any other value the English ones. Each edition sets it once at start.
#include <QString>

extern int LanguageMode;

// Sets LanguageMode for the edition, and the platform's own texts (standard buttons, file
// dialogs) in the same language; before any window is shown.
void StartInLanguage(int mode);

struct Text {
    const char* english;
    const char* chinese;
};

// The text in the language of LanguageMode.
QString InLanguage(const Text& text);
