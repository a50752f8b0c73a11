#include <gtest/gtest.h>

#include <fstream>

#include "shell/ProgramFolder.h"
#include "tests/text/TempFolder.h"

namespace fs = std::filesystem;
using bazi::shell::DecideProgramFolder;
using bazi::shell::PrepareProgramFolder;
using bazi::shell::ProgramFolderInputs;
using bazi::text::test::TempFolder;

namespace {

void Touch(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ProgramFolder, RootOptionWins) {
    TempFolder tmp;
    ProgramFolderInputs in;
    in.root = tmp.path() / "mine";
    in.executable = tmp.path() / "bin" / "bazi";
    const auto r = DecideProgramFolder(in);
    EXPECT_EQ(r.folder, tmp.path() / "mine");
    EXPECT_FALSE(r.installed);
}

TEST(ProgramFolder, PortableCopyKeepsDataBesideTheProgram) {
    TempFolder tmp;
    ProgramFolderInputs in;
    in.executable = tmp.path() / "bazi";
    in.home = (tmp.path() / "home").string();
    const auto r = DecideProgramFolder(in);
    EXPECT_EQ(r.folder, tmp.path());
    EXPECT_FALSE(r.installed);
}

TEST(ProgramFolder, InstalledProgramUsesTheUserDataFolderSeededFromDefaults) {
    TempFolder tmp;
    Touch(tmp / "prefix/share/bazi/dat/dili.ini", "[北京]\r\n");
    Touch(tmp / "prefix/share/bazi/script/script.ini", "default\r\n");
    ProgramFolderInputs in;
    in.executable = tmp.path() / "prefix" / "bin" / "bazi";
    in.home = (tmp.path() / "home").string();

    auto r = DecideProgramFolder(in);
    EXPECT_TRUE(r.installed);
    EXPECT_EQ(r.folder, tmp.path() / "home" / ".local" / "share" / "bazi");
    EXPECT_EQ(r.defaults, tmp.path() / "prefix" / "share" / "bazi");

    // What the user already has is never overwritten.
    Touch(r.folder / "script/script.ini", "mine\r\n");
    std::string error;
    ASSERT_TRUE(PrepareProgramFolder(r, &error)) << error;
    EXPECT_EQ(Content(r.folder / "dat/dili.ini"), "[北京]\r\n");
    EXPECT_EQ(Content(r.folder / "script/script.ini"), "mine\r\n");
    EXPECT_TRUE(fs::is_directory(r.folder / "bazi_f"));
    EXPECT_TRUE(fs::is_directory(r.folder / "skins"));

    in.xdgDataHome = (tmp.path() / "xdg").string();
    r = DecideProgramFolder(in);
    EXPECT_EQ(r.folder, tmp.path() / "xdg" / "bazi");
    in.xdgDataHome = "relative/ignored";
    EXPECT_EQ(DecideProgramFolder(in).folder, tmp.path() / "home" / ".local" / "share" / "bazi");
}

TEST(ProgramFolder, PreparingReportsAFolderThatCannotBeMade) {
    TempFolder tmp;
    Touch(tmp / "file", "x");
    bazi::shell::ProgramFolderResult r;
    r.folder = tmp.path() / "file" / "below";
    std::string error;
    EXPECT_FALSE(PrepareProgramFolder(r, &error));
    EXPECT_NE(error.find("无法创建文件夹"), std::string::npos) << error;
}
