#include "Language.h"

int LanguageMode = 0;

QString InLanguage(const Text& text) { return QString::fromUtf8(LanguageMode == 1 ? text.chinese : text.english); }
