// The desktop program: starts Qt, decides the program folder and shows the main window.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <string>

#include "shell/ProgramFolder.h"
#include "shell/ui/InstanceGuard.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/WindowKit.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane八字v6.0"));
    QApplication::setDesktopFileName(QStringLiteral("bazi"));
    QIcon fallback;
    fallback.addFile(QStringLiteral(":/bazi/bazi-256.png"));
    fallback.addFile(QStringLiteral(":/bazi/bazi-48.png"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("bazi"), fallback));

    const bazi::shell::ProgramFolderResult folder =
        bazi::shell::DecideProgramFolder(bazi::shell::CurrentProgramFolderInputs(std::nullopt));
    std::string error;
    if (!bazi::shell::PrepareProgramFolder(folder, &error)) {
        bazi::shell::ui::ShowMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("错误"),
                                        QString::fromStdString(error), QMessageBox::Ok);
        return 1;
    }
    // One window per program folder: a second start brings the first one forward.
    bazi::shell::ui::InstanceGuard guard(folder.folder);
    if (guard.HandOverToRunning()) return 0;
    bazi::shell::ui::TFrmMain window(folder.folder);
    QObject::connect(&guard, &bazi::shell::ui::InstanceGuard::ActivationRequested, &window,
                     [&window] { bazi::shell::ui::InstanceGuard::BringForward(window); });
    window.show();
    return QApplication::exec();
}
