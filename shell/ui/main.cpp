// The desktop program: reads its command line, starts Qt with its Chinese
// translations, decides the program folder and shows the main window.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <iostream>
#include <string>

#include "shell/ProgramFolder.h"
#include "shell/ui/InstanceGuard.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/WindowKit.h"

namespace ui = bazi::shell::ui;

int main(int argc, char* argv[]) {
    // The usage needs no display: it is printed before the windowing system opens.
    if (ui::AsksForHelp(argc, argv)) {
        std::cout << ui::kGuiUsage;
        return 0;
    }
    QApplication app(argc, argv);
    ui::InstallQtTranslations();
    QApplication::setApplicationName(QString::fromUtf8(ui::kApplicationName));
    QApplication::setDesktopFileName(QStringLiteral("bazi"));
    QIcon fallback;
    fallback.addFile(QStringLiteral(":/bazi/bazi-256.png"));
    fallback.addFile(QStringLiteral(":/bazi/bazi-48.png"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("bazi"), fallback));

    // Qt has taken its own options (-platform, -style, ...) out of argv by now.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const ui::StartArguments parsed = ui::ParseStartArguments(arguments);
    if (!parsed.error.isEmpty()) {
        std::cerr << parsed.error.toLocal8Bit().constData() << "\n" << ui::kGuiUsage;
        return 2;
    }

    const bazi::shell::ProgramFolderResult folder =
        bazi::shell::DecideProgramFolder(bazi::shell::CurrentProgramFolderInputs(parsed.root));
    std::string error;
    if (!bazi::shell::PrepareProgramFolder(folder, &error)) {
        ui::ShowMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("错误"),
                           QString::fromStdString(error), QMessageBox::Ok);
        return 1;
    }
    // One window per program folder: a second start brings the first one forward.
    ui::InstanceGuard guard(folder.folder);
    if (guard.HandOverToRunning()) return 0;
    ui::TFrmMain window(folder.folder);
    QObject::connect(&guard, &ui::InstanceGuard::ActivationRequested, &window,
                     [&window] { ui::InstanceGuard::BringForward(window); });
    window.show();
    if (const auto notice = ui::MissingPlacesNotice(folder.folder)) {
        // Once, over the window that shows the empty lists.
        QTimer::singleShot(0, &window, [&window, text = *notice] {
            ui::ShowMessageBox(&window, QMessageBox::Warning, QStringLiteral("提示"), text,
                               QMessageBox::Ok);
        });
    }
    return QApplication::exec();
}
