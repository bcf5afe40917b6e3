// qvdemo, the trajectory demo of the QV720 cards; QVDEMO_LANGUAGE_MODE 1 builds the Chinese
// edition. The trajectory edition of the motion library is bound before any window is shown:
// without it, or without one of its functions, the program says so and ends.
#include "DemoApp.h"
#include "Language.h"
#include "QtDemoDialogs.h"
#include "TrajApi.h"

#include <QApplication>

#include <cstdio>

#ifndef QVDEMO_LANGUAGE_MODE
#define QVDEMO_LANGUAGE_MODE 0
#endif

int main(int argc, char** argv) {
    TrajApi api;
    if (const std::string missing = BindTrajApi(TrajLibraryPath().c_str(), api); !missing.empty()) {
        std::fprintf(stderr, "qvdemo cannot start: %s\n", missing.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    StartInLanguage(QVDEMO_LANGUAGE_MODE);
    QtDemoDialogs dialogs;
    DemoApp demo(api, dialogs);
    demo.Main().show();
    return QApplication::exec();
}
