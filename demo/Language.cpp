/*
 * Holds the language choice in one global read at each InLanguage call, so captions already set do
 * not change with it.
 */
#include "Language.h"

#include "gui/platform_texts.h"

int LanguageMode = 0;

QString InLanguage(const Text& text) { return QString::fromUtf8(LanguageMode == 1 ? text.chinese : text.english); }

void StartInLanguage(int mode) {
    LanguageMode = mode;
    gui::UsePlatformLanguage(mode == 1 ? gui::PlatformLanguage::Chinese : gui::PlatformLanguage::English);
}
