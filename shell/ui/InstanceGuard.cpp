#include "shell/ui/InstanceGuard.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>
#include <system_error>

namespace bazi::shell::ui {

namespace {
constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "ok\n";
}  // namespace

InstanceGuard::InstanceGuard(const std::filesystem::path& programFolder, QObject* parent)
    : QObject(parent), name_(ServerName(programFolder)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceGuard::OnNewConnection);
}

QString InstanceGuard::ServerName(const std::filesystem::path& programFolder) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(programFolder, ec);
    if (ec) folder = std::filesystem::absolute(programFolder, ec);
    // A short hash keeps the socket's path within the length the system allows.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(folder.lexically_normal().string()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return QStringLiteral("bazi-gui-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

// Waits in a local event loop rather than blocking, so that a guard of this same
// thread (the tests have two) can answer.
bool InstanceGuard::AskRunning(int timeoutMs) {
    QLocalSocket socket;
    QEventLoop loop;
    bool answered = false;
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(kRequest); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (!socket.canReadLine()) return;
        // The answer says that a window took the request, not merely that a socket
        // was open.
        answered = socket.readLine() == kAnswer;
        loop.quit();
    });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, [&] { loop.quit(); });
    connect(&socket, &QLocalSocket::disconnected, &loop, [&] { loop.quit(); });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToServer(name_);
    if (socket.state() != QLocalSocket::UnconnectedState && !answered) loop.exec();
    return answered;
}

bool InstanceGuard::HandOverToRunning(int timeoutMs) {
    // Two attempts: a second start may find the name taken by a third one that began
    // listening between this one's question and its own listen.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (AskRunning(timeoutMs)) return true;
        // Nobody answered: what is left under the name is stale.
        QLocalServer::removeServer(name_);
        if (server_.listen(name_)) return false;
        if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
    }
    return false;
}

void InstanceGuard::BringForward(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void InstanceGuard::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) return;
            if (socket->readLine() == kRequest) {
                socket->write(kAnswer);
                socket->flush();
                emit ActivationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace bazi::shell::ui
