#include "app/program_main.h"

#include <QApplication>
#include <memory>

#include "app/dialogs/ini_form.h"
#include "app/dialogs/progr_form.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/single_instance.h"

namespace mv {

std::unique_ptr<TIniForm> StartApplication() {
    auto splash = std::make_unique<TIniForm>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    QApplication::setWindowIcon(ProgramIcon());
    InstallHelpKey();
    // The interface starts in Russian, and so do Qt's own buttons and dialogs.
    UseQtTranslations(0);
    return splash;
}

void ConnectSingleInstance(SingleInstanceServer& server, TMainMorvenkalForm& window) {
    QObject::connect(
        &server, &SingleInstanceServer::OpenRequested, &window,
        [&window](const QByteArray& tail) { window.WMOpenRequest(tail.toStdString()); });
    QObject::connect(&server, &SingleInstanceServer::ForegroundRequested, &window,
                     [&window] { BringWindowToFront(&window); });
}

int ProgramMain(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    // The arguments as they are, never joined into one line and split again: the program's own
    // path may hold quotes and blanks.
    SetProcessArguments(AbsoluteFileArguments(std::move(args)));

    // A running instance takes the command tail over and this process ends at once.
    if (HandOverToRunningInstance(GetCmdLineArgs()) == HandOverResult::HandedOver) return 0;

    std::unique_ptr<TIniForm> splash = StartApplication();

    // The windows in their order of creation: the main window first, before any other exists.
    auto mainWindow = std::make_unique<TMainMorvenkalForm>();
    auto progrForm = std::make_unique<TProgrForm>(mainWindow.get());
    mainWindow->AttachProgressDialog(progrForm.get());
    mainWindow->SetSplash(std::move(splash));

    SingleInstanceServer server;
    ConnectSingleInstance(server, *mainWindow);
    server.Listen();

    mainWindow->show();
    const int code = application.exec();
    mainWindow->AttachProgressDialog(nullptr);
    progrForm.reset();
    mainWindow.reset();
    return code;
}

} // namespace mv
