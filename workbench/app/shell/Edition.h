#pragma once
// Which edition runs: the English texts are the program's own, the Chinese edition installs
// its translation, and the platform's own texts in Chinese, before any window is created.
#include "qvcmd/edition.h"

// Installs the translator of the edition (and removes that of the other).
void InstallEdition(qvcmd::Edition edition);
