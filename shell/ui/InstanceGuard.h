#pragma once
// One running window per program folder. Two windows on one folder would each keep
// their own copy of the settings and of the case tree, so a second start on a folder
// that already has a window asks that window to come forward and ends.
//
// The guard of the running window listens on a local socket whose name comes from the
// canonical path of the program folder (and the user), so that a folder reached
// through a link or a relative path is the same folder. A name left behind by a
// program that crashed answers no connection; it is removed and taken over.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QWidget>
#include <filesystem>

namespace bazi::shell::ui {

class InstanceGuard : public QObject {
    Q_OBJECT
  public:
    explicit InstanceGuard(const std::filesystem::path& programFolder, QObject* parent = nullptr);

    // The socket name of a program folder.
    static QString ServerName(const std::filesystem::path& programFolder);

    // Asks a running window on the folder to come forward: true when one answered
    // (this start should end). Otherwise this guard starts listening and becomes the
    // folder's running instance; false. When listening is impossible the program runs
    // unguarded (IsListening() false), which is no reason to refuse a start.
    bool HandOverToRunning(int timeoutMs = 2000);
    bool IsListening() const { return server_.isListening(); }

    // Shows the window in front, restored when it was minimised.
    static void BringForward(QWidget& window);

  signals:
    // A later start on the same folder asked this window to come forward.
    void ActivationRequested();

  private:
    bool AskRunning(int timeoutMs);
    void OnNewConnection();

    QString name_;
    QLocalServer server_;
};

}  // namespace bazi::shell::ui
