// QVCmd, the workbench of the QV720 cards; QVCMD_CHINESE builds the Chinese edition.
#include "Edition.h"
#include "QtDialogs.h"
#include "TerminationSignal.h"
#include "UnitMain.h"
#include "UnitStart.h"
#include "common/Forms.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The program ends when its main window has closed, whatever other window is still shown.
    QApplication::setQuitOnLastWindowClosed(false);
#ifdef QVCMD_CHINESE
    constexpr qvcmd::Edition kEdition = qvcmd::Edition::Chinese;
#else
    constexpr qvcmd::Edition kEdition = qvcmd::Edition::English;
#endif
    InstallEdition(kEdition);

    auto splash = std::make_unique<TStartForm>();
    splash->ShowNow();
    QtDialogs dialogs;
    WorkbenchApp workbench(kEdition, dialogs, qvcmd::ExecutableDir());
    workbench.CreateForms();
    splash.reset();

    TMainForm& main = *workbench.forms.MainForm;
    QObject::connect(&main, &TMainForm::ShutdownDone, &application,
                     [&workbench] { QCoreApplication::exit(workbench.wb.CardOpenedAtStart ? 0 : 1); });
    TerminationSignal termination([&main] { main.close(); });
    main.showMaximized();
    return QApplication::exec();
}
