// bazi-picture: the pictures of `bazi picture`, drawn with Qt's GUI module without a
// screen. bazi hands the command over to this program, which lies beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <iostream>

#include "cli/picture/PictureCommand.h"

int main(int argc, char** argv) {
    // No window is shown: draw offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session (a terminal over ssh, a cron job) Qt falls back to a private
    // runtime folder of its own and warns about it; make that folder quietly instead.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray folder = "/tmp/runtime-" + QByteArray::number(::getuid());
        ::mkdir(folder.constData(), 0700);
        struct stat st {};
        if (::stat(folder.constData(), &st) == 0 && st.st_uid == ::getuid() &&
            (st.st_mode & 0777) == 0700)
            qputenv("XDG_RUNTIME_DIR", folder);
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // Called by bazi as "bazi-picture picture KIND …" or "bazi-picture chart … --pdf FILE".
    bazi::cli::Args args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "chart") {
        args.erase(args.begin());
        return bazi::cli::RunChartPdf(args, std::cout, std::cerr);
    }
    if (!args.empty() && args.front() == "picture") args.erase(args.begin());
    return bazi::cli::RunPicture(args, std::cout, std::cerr);
}
