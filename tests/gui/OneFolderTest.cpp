// Two programs on one program folder: the instance guard lets only the first window
// run, and two settings objects on one file keep each other's keys.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>

#include "shell/ui/InstanceGuard.h"
#include "shell/ui/SettingsFile.h"
#include "tests/gui/OffscreenApp.h"

namespace bazi::shell::ui::test {
namespace {

namespace fs = std::filesystem;

class OneFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureOffscreenApp();
        ASSERT_TRUE(temp_.isValid());
        fs::create_directories(folder_ / "dat");
    }
    QTemporaryDir temp_;
    fs::path folder_ = fs::path(temp_.path().toStdString()) / "program";
};

TEST_F(OneFolderTest, ASecondGuardOnTheFolderHandsOverAndTheFirstComesForward) {
    InstanceGuard first(folder_);
    int asked = 0;
    QObject::connect(&first, &InstanceGuard::ActivationRequested, [&] { ++asked; });
    ASSERT_FALSE(first.HandOverToRunning());
    EXPECT_TRUE(first.IsListening());

    // The same folder by another spelling, and through a link to it.
    fs::create_directory_symlink(folder_, folder_.parent_path() / "link");
    for (const fs::path& same : {folder_ / "dat" / "..", folder_.parent_path() / "link"}) {
        InstanceGuard second(same);
        EXPECT_TRUE(second.HandOverToRunning()) << same;
        EXPECT_FALSE(second.IsListening());
    }
    EXPECT_EQ(asked, 2);

    // Another folder has a guard of its own.
    InstanceGuard other(folder_ / "dat");
    EXPECT_FALSE(other.HandOverToRunning());
    EXPECT_TRUE(other.IsListening());
    EXPECT_EQ(asked, 2);
}

TEST_F(OneFolderTest, TheFolderIsFreeAgainWhenTheFirstGuardEnds) {
    {
        InstanceGuard first(folder_);
        ASSERT_FALSE(first.HandOverToRunning());
    }
    InstanceGuard next(folder_);
    EXPECT_FALSE(next.HandOverToRunning());
    EXPECT_TRUE(next.IsListening());
}

TEST_F(OneFolderTest, ANameLeftByACrashedProgramDoesNotBlockTheStart) {
    // What a program that died leaves behind: a socket file nobody listens on.
    const QString path = QDir(QDir::tempPath()).filePath(InstanceGuard::ServerName(folder_));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    ASSERT_LT(static_cast<std::size_t>(bytes.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(bytes.toStdString()));

    InstanceGuard guard(folder_);
    EXPECT_FALSE(guard.HandOverToRunning(500));
    EXPECT_TRUE(guard.IsListening());
    InstanceGuard second(folder_);
    EXPECT_TRUE(second.HandOverToRunning());
}

TEST_F(OneFolderTest, TwoSettingsObjectsOnOneFileKeepEachOthersKeys) {
    SettingsFile first(folder_);
    SettingsFile second(folder_);

    // The first window chooses a skin and a font; the second one closes later and
    // writes its window keys and the font it still has, which it never changed.
    ASSERT_TRUE(first.WriteSkin(true, "墨夜"));
    ReportFontSettings font;
    font.fname = "文泉驿等宽微米黑";
    font.fsize = 14;
    ASSERT_TRUE(first.WriteReportFont(font));
    WindowSettings w = second.ReadWindow();
    w.sheng = 3;
    w.shi = 2;
    w.width = 900;
    ASSERT_TRUE(second.WriteWindow(w, true));
    ASSERT_TRUE(second.WriteReportFont(second.ReadReportFont()));
    // The prediction settings of the first window's dialog.
    ASSERT_TRUE(first.Ini().WriteString("set", "jp1", "10101010"));

    const SettingsFile reread(folder_);
    const WindowSettings r = reread.ReadWindow();
    EXPECT_TRUE(r.skined);
    EXPECT_EQ(r.skinname, "墨夜");
    EXPECT_EQ(r.sheng, 3);
    EXPECT_EQ(r.shi, 2);
    EXPECT_EQ(r.width, 900);
    EXPECT_EQ(reread.ReadReportFont().fname, "文泉驿等宽微米黑");
    EXPECT_EQ(reread.ReadReportFont().fsize, 14);
    EXPECT_EQ(reread.Ini().ReadString("set", "jp1"), "10101010");
    // Each object holds what the file held at its last write.
    EXPECT_EQ(second.ReadWindow().skinname, "墨夜");

    // A value both windows changed: the later write wins.
    font.fsize = 10;
    ASSERT_TRUE(second.WriteReportFont(font));
    EXPECT_EQ(SettingsFile(folder_).ReadReportFont().fsize, 10);
}

}  // namespace
}  // namespace bazi::shell::ui::test
