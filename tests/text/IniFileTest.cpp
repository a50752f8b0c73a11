#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace bazi::text {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;
using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, std::string>>;

std::string gb(std::string_view utf8) {
    return Utf8ToGb(utf8).value();
}

IniFile parse(std::string_view utf8) {
    std::string error;
    std::optional<IniFile> ini = IniFile::FromBytes(gb(utf8), "memory.ini", &error);
    EXPECT_TRUE(ini) << error;
    return std::move(ini).value();
}

// Runs `body` in a child process, so that it may change the process (user, limits)
// without touching the test program; gives the child's exit status, -1 if it died.
int runInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) std::_Exit(body());
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class IniFileTest : public ::testing::Test {
  protected:
    IniFile open() {
        std::string error;
        std::optional<IniFile> ini = IniFile::Open(path_, &error);
        EXPECT_TRUE(ini) << error;
        return std::move(ini).value();
    }

    TempFolder folder_;
    std::filesystem::path path_ = folder_ / "bzinit.ini";
    std::string error_;
};

// ---- reading ------------------------------------------------------------------------

TEST_F(IniFileTest, ReadsAHandWrittenGb2312File) {
    writeBytes(path_,
               "; \xC9\xE8\xD6\xC3\r\n"  // ; 设置
               "[set]\r\n"
               "name=\xB0\xCB\xD7\xD6\r\n"        // name=八字
               "[\xB0\xCB\xD7\xD6]\r\n"           // [八字]
               "\xC4\xEA=\xBC\xD7\xD7\xD3\r\n");  // 年=甲子
    const IniFile ini = open();
    EXPECT_EQ(ini.ReadString("set", "name"), "八字");
    EXPECT_EQ(ini.ReadString("八字", "年"), "甲子");
    EXPECT_EQ(ini.ReadSections(), (Names{"set", "八字"}));
    EXPECT_EQ(ini.Text(), "; 设置\r\n[set]\r\nname=八字\r\n[八字]\r\n年=甲子\r\n");
}

TEST(IniFile, KeepsSectionsAndKeysInFileOrder) {
    const IniFile ini = parse("[window]\nTop=1\nLeft=2\n[set]\nzz=a\naa=b\n[classes]\n");
    EXPECT_EQ(ini.ReadSections(), (Names{"window", "set", "classes"}));
    EXPECT_EQ(ini.ReadSection("set"), (Names{"zz", "aa"}));
    EXPECT_EQ(ini.ReadSectionValues("window"), (Values{{"Top", "1"}, {"Left", "2"}}));
    EXPECT_TRUE(ini.ReadSection("classes").empty());
    EXPECT_TRUE(ini.SectionExists("classes"));  // a header alone is a section
    EXPECT_FALSE(ini.SectionExists("edit"));
}

TEST(IniFile, ValuesAreReadWithoutTheBlanksAroundThem) {
    struct Case {
        std::string line;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"k=v", "k", "v"},
        {"k = v", "k", "v"},
        {"  k\t=\t v  w \t", "k", "v  w"},
        {"k=a=b", "k", "a=b"},
        {"k=\"quoted\"", "k", "\"quoted\""},
        {"k=a ; not a comment", "k", "a ; not a comment"},
        {"k=", "k", ""},
        {"k=\u3000甲\u3000", "k", "\u3000甲\u3000"},  // ideographic blanks are content
        {"path=C:\\bazi\\dat", "path", "C:\\bazi\\dat"},
        {"名 称 = 值", "名 称", "值"},
    };
    for (const Case& c : cases) {
        for (const std::string& text : {"[s]\r\n" + c.line + "\r\n", "[s]\n" + c.line}) {
            EXPECT_EQ(parse(text).ReadString("s", c.key, "<none>"), c.value) << c.line;
        }
    }
}

TEST(IniFile, LinesThatAreNoKeysAreNotRead) {
    const IniFile ini = parse(
        "k=before any section\n"
        "[s]\n"
        ";k=commented\n"
        "=no key\n"
        "[broken header\n"
        "just words\n");
    EXPECT_TRUE(ini.ReadSection("s").empty());
    EXPECT_EQ(ini.ReadSections(), Names{"s"});
}

TEST(IniFile, NamesMatchWithoutAsciiCaseOnly) {
    const IniFile ini = parse("[Window]\nLeft=10\n[Ａ]\nx=1\n");
    EXPECT_EQ(ini.ReadInteger("WINDOW", "left", 0), 10);
    EXPECT_TRUE(ini.ValueExists("window", "LEFT"));
    EXPECT_TRUE(ini.ValueExists("Ａ", "X"));
    EXPECT_FALSE(ini.SectionExists("ａ"));  // full-width letters are compared as they are
}

TEST(IniFile, NumbersAndFlags) {
    const IniFile ini = parse(
        "[n]\na=12\nb=-5\nc=+7\nd=0x1F\ne=$ff\nf=12abc\ng=\nh=99999999999\ni=--1\n"
        "t=1\nz=0\nw=2\ny=yes\np=116.4\nq=-3e2\nr=abc\ns=nan\n");
    const std::pair<const char*, int> integers[] = {
        {"a", 12}, {"b", -5}, {"c", 7},  {"d", 31}, {"e", 255},
        {"f", 42}, {"g", 42}, {"h", 42}, {"i", 42}, {"missing", 42},
    };
    for (const auto& [key, value] : integers)
        EXPECT_EQ(ini.ReadInteger("n", key, 42), value) << key;

    EXPECT_TRUE(ini.ReadBool("n", "t", false));
    EXPECT_FALSE(ini.ReadBool("n", "z", true));
    EXPECT_TRUE(ini.ReadBool("n", "w", false));
    for (const char* key : {"y", "missing"}) {
        EXPECT_TRUE(ini.ReadBool("n", key, true)) << key;
        EXPECT_FALSE(ini.ReadBool("n", key, false)) << key;
    }

    const std::pair<const char*, double> floats[] = {
        {"p", 116.4}, {"q", -300.0}, {"a", 12.0}, {"r", 0.5}, {"s", 0.5}, {"missing", 0.5},
    };
    for (const auto& [key, value] : floats) EXPECT_EQ(ini.ReadFloat("n", key, 0.5), value) << key;
}

TEST(IniFile, WhereANameAppearsTwiceTheFirstIsRead) {
    const IniFile ini = parse("[a]\nk=1\nk=2\n[A]\nk=3\nm=4\n");
    EXPECT_EQ(ini.ReadString("a", "k"), "1");
    EXPECT_EQ(ini.ReadSection("a"), (Names{"k", "m"}));
    EXPECT_EQ(ini.ReadSectionValues("A"), (Values{{"k", "1"}, {"m", "4"}}));
    EXPECT_EQ(ini.ReadSections(), Names{"a"});
    // Keys that differ only in ASCII case are one key, spelt as it first appears.
    const IniFile cased = parse("[a]\nKey=1\nkEY=2\n[A]\nKEY=3\nn=4\n");
    EXPECT_EQ(cased.ReadSectionValues("a"), (Values{{"Key", "1"}, {"n", "4"}}));
}

TEST_F(IniFileTest, OpenRefusesFilesItCannotRead) {
    writeBytes(path_, "[a]\r\nk=\xFF\r\n");
    EXPECT_FALSE(IniFile::Open(path_, &error_));
    EXPECT_NE(error_.find("编码"), std::string::npos) << error_;
    EXPECT_NE(error_.find(path_.string()), std::string::npos) << error_;

    EXPECT_FALSE(IniFile::Open(folder_.path(), &error_));
    EXPECT_NE(error_.find(folder_.path().string()), std::string::npos) << error_;

    std::filesystem::resize_file(path_, IniFile::kMaxFileBytes + 1);
    EXPECT_FALSE(IniFile::Open(path_, &error_));
    EXPECT_NE(error_.find("文件过大"), std::string::npos) << error_;
}

// ---- writing ------------------------------------------------------------------------

TEST_F(IniFileTest, AMissingFileIsEmptyUntilTheFirstWrite) {
    IniFile ini = open();
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_EQ(ini.ReadString("set", "save", "1"), "1");
    EXPECT_TRUE(folder_.names().empty());

    ASSERT_TRUE(ini.WriteString("八字", "年", "甲子", &error_)) << error_;
    EXPECT_EQ(readBytes(path_), "[\xB0\xCB\xD7\xD6]\r\n\xC4\xEA=\xBC\xD7\xD7\xD3\r\n");
    EXPECT_EQ(folder_.names(), Names{"bzinit.ini"});
}

TEST_F(IniFileTest, RewriteKeepsEveryLineItDidNotChange) {
    writeBytes(path_,
               gb("; 八字 settings\n[a]\n; note\nx = 1\nno equals sign here\n\n[b]\n  y = 2"));
    IniFile ini = open();
    ASSERT_TRUE(ini.WriteString("a", "x", "5", &error_)) << error_;
    ASSERT_TRUE(ini.WriteString("A", "new", "n", &error_)) << error_;
    ASSERT_TRUE(ini.WriteString("c", "z", "1", &error_)) << error_;
    EXPECT_EQ(readBytes(path_), gb("; 八字 settings\r\n[a]\r\n; note\r\nx=5\r\nnew=n\r\n"
                                   "no equals sign here\r\n\r\n[b]\r\n  y = 2\r\n[c]\r\nz=1\r\n"));
}

TEST_F(IniFileTest, NamesKeepTheirFirstSpelling) {
    writeBytes(path_, "[Window]\r\nLeft=10\r\n");
    IniFile ini = open();
    ASSERT_TRUE(ini.WriteInteger("window", "LEFT", 20, &error_)) << error_;
    ASSERT_TRUE(ini.WriteInteger("WINDOW", "Top", 5, &error_)) << error_;
    EXPECT_EQ(readBytes(path_), "[Window]\r\nLeft=20\r\nTop=5\r\n");
}

TEST_F(IniFileTest, WrittenValuesReadBackByteForByte) {
    const std::string values[] = {
        "a=b;c",
        "\"x\"",
        "1,2,3",
        "C:\\dat\\x.ini",
        "八字 命稿",
        "€\U00020000",
        "",
        "[not a section]",
        "; no comment",
        "tab\tinside",
        "\u3000全角\u3000",
    };
    {
        IniFile ini = open();
        ASSERT_TRUE(ini.Update([&](IniFile& f) {
            for (std::size_t i = 0; i < std::size(values); ++i) {
                EXPECT_TRUE(f.WriteString("v", "k" + std::to_string(i), values[i]));
            }
        }));
    }
    const IniFile reread = open();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(reread.ReadString("v", "k" + std::to_string(i), "<none>"), values[i]);
    }
}

TEST_F(IniFileTest, BlanksAroundAWrittenValueAreDropped) {
    IniFile ini = open();
    ASSERT_TRUE(ini.WriteString("s", "k", "  v w \t", &error_)) << error_;
    EXPECT_EQ(ini.ReadString("s", "k"), "v w");
    EXPECT_EQ(open().ReadString("s", "k"), "v w");
}

TEST_F(IniFileTest, NumbersAndFlagsAreWrittenAsText) {
    IniFile ini = open();
    const double sum = 0.1 + 0.2;
    ASSERT_TRUE(ini.WriteInteger("n", "i", -5));
    ASSERT_TRUE(ini.WriteBool("n", "t", true));
    ASSERT_TRUE(ini.WriteBool("n", "f", false));
    ASSERT_TRUE(ini.WriteFloat("n", "x", 116.4));
    ASSERT_TRUE(ini.WriteFloat("n", "sum", sum));
    EXPECT_FALSE(ini.WriteFloat("n", "bad", std::nan(""), &error_));
    EXPECT_FALSE(error_.empty());
    EXPECT_EQ(readBytes(path_),
              "[n]\r\ni=-5\r\nt=1\r\nf=0\r\nx=116.4\r\nsum=0.30000000000000004\r\n");
    EXPECT_EQ(open().ReadFloat("n", "sum", 0), sum);
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatCannotBeStored) {
    struct Case {
        std::string section;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"", "k", "v"},   {"a]b", "k", "v"},        {" a", "k", "v"},      {"a\nb", "k", "v"},
        {"s", "", "v"},   {"s", "k=1", "v"},        {"s", "[k", "v"},      {"s", ";k", "v"},
        {"s", "k ", "v"}, {"s", "k", "one\r\ntwo"}, {"s", "k", "bad\xFF"}, {"s", "bad\xFF", "v"},
    };
    IniFile ini = open();
    for (const Case& c : cases) {
        error_.clear();
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value, &error_)) << c.section << c.key;
        EXPECT_FALSE(error_.empty());
        EXPECT_TRUE(ini.ReadSections().empty());
    }
    EXPECT_TRUE(folder_.names().empty());
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection) {
    writeBytes(path_, "[a]\r\nk=1\r\nk=2\r\nm=2\r\n[b]\r\nn=3\r\n[B]\r\no=4\r\n");
    IniFile ini = open();
    ASSERT_TRUE(ini.DeleteKey("A", "K", &error_)) << error_;  // every line of the key
    EXPECT_FALSE(ini.ValueExists("a", "k"));
    EXPECT_TRUE(ini.DeleteKey("a", "absent"));
    EXPECT_EQ(readBytes(path_), "[a]\r\nm=2\r\n[b]\r\nn=3\r\n[B]\r\no=4\r\n");

    ASSERT_TRUE(ini.EraseSection("b", &error_)) << error_;  // both of its blocks
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.EraseSection("none"));
    EXPECT_EQ(readBytes(path_), "[a]\r\nm=2\r\n");
}

TEST_F(IniFileTest, ABatchWritesTheFileAtItsEnd) {
    writeBytes(path_, "[window]\r\nLeft=1\r\n");
    IniFile ini = open();
    ini.BeginUpdate();
    EXPECT_TRUE(ini.WriteInteger("window", "Left", 2));
    ini.BeginUpdate();
    EXPECT_TRUE(ini.WriteInteger("window", "Top", 3));
    EXPECT_TRUE(ini.EndUpdate());  // inner: nothing written yet
    EXPECT_EQ(readBytes(path_), "[window]\r\nLeft=1\r\n");
    EXPECT_EQ(ini.ReadInteger("window", "Top", 0), 3);
    ASSERT_TRUE(ini.EndUpdate(&error_)) << error_;
    EXPECT_FALSE(ini.InUpdate());
    EXPECT_EQ(readBytes(path_), "[window]\r\nLeft=2\r\nTop=3\r\n");

    EXPECT_FALSE(ini.EndUpdate(&error_));  // without BeginUpdate
    ASSERT_TRUE(ini.Update(
        [](IniFile& f) {
            f.WriteString("classes", "0", "默认");
            f.DeleteKey("window", "Top");
        },
        &error_))
        << error_;
    EXPECT_EQ(readBytes(path_), gb("[window]\r\nLeft=2\r\n[classes]\r\n0=默认\r\n"));
}

// ---- two writers on one file --------------------------------------------------------

TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersKeys) {
    writeBytes(path_, "; kept\r\n[window]\r\nleft=1\r\n[classes]\r\ncount=1\r\n1=a\r\n");
    IniFile first = open();
    IniFile second = open();
    ASSERT_TRUE(first.WriteInteger("window", "left", 5, &error_)) << error_;
    ASSERT_TRUE(second.WriteInteger("window", "top", 7, &error_)) << error_;
    // The second object took the first one's write along and now holds it.
    EXPECT_EQ(second.ReadInteger("window", "left", 0), 5);
    ASSERT_TRUE(first.Update(
        [](IniFile& f) {
            f.WriteString("minggao", "fname", "宋体");
            f.WriteInteger("minggao", "fsize", 12);
        },
        &error_))
        << error_;
    // A removal reaches what the file holds, even where this object held nothing.
    ASSERT_TRUE(second.DeleteKey("minggao", "fsize", &error_)) << error_;
    ASSERT_TRUE(first.Update(
        [](IniFile& f) {
            f.EraseSection("classes");
            f.WriteInteger("classes", "count", 0);
        },
        &error_))
        << error_;
    EXPECT_EQ(readBytes(path_), gb("; kept\r\n[window]\r\nleft=5\r\ntop=7\r\n"
                                   "[minggao]\r\nfname=宋体\r\n[classes]\r\ncount=0\r\n"));
    EXPECT_EQ(first.Text(), open().Text());
    EXPECT_EQ(folder_.names(), Names{"bzinit.ini"});
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceLoseNoKey) {
    constexpr int kWriters = 4;
    constexpr int kKeys = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::optional<IniFile> ini = IniFile::Open(path_);
            for (int k = 0; k < kKeys; ++k) {
                if (!ini || !ini->WriteInteger("w" + std::to_string(w), std::to_string(k), k))
                    std::_Exit(1);
            }
            std::_Exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniFile result = open();
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(result.ReadSection("w" + std::to_string(w)).size(), std::size_t{kKeys}) << w;
    }
}

TEST_F(IniFileTest, AFileThatNoLongerReadsAsSettingsIsLeftAlone) {
    writeBytes(path_, "[set]\r\nsave=1\r\n");
    IniFile ini = open();
    const std::string damaged = "[set]\r\nsave=\xFF\r\n";  // not GB18030
    writeBytes(path_, damaged);
    EXPECT_FALSE(ini.WriteString("set", "save", "0", &error_));
    EXPECT_FALSE(error_.empty());
    EXPECT_EQ(ini.ReadString("set", "save"), "1");
    EXPECT_EQ(readBytes(path_), damaged);
}

// ---- failed writes ----------------------------------------------------------------

TEST_F(IniFileTest, AFailedWriteLeavesTheObjectAsItWas) {
    const auto path = folder_ / "missing" / "bzinit.ini";
    std::optional<IniFile> ini = IniFile::Open(path, &error_);
    ASSERT_TRUE(ini) << error_;
    EXPECT_FALSE(ini->WriteString("set", "save", "1", &error_));
    EXPECT_NE(error_.find("无法写入文件: " + path.string()), std::string::npos) << error_;
    EXPECT_FALSE(ini->SectionExists("set"));

    ini->BeginUpdate();
    ini->WriteString("set", "save", "1");
    ini->WriteString("window", "Left", "1");
    EXPECT_FALSE(ini->EndUpdate(&error_));
    EXPECT_TRUE(ini->ReadSections().empty());  // back to where the batch began

    std::filesystem::create_directory(folder_ / "missing");
    ASSERT_TRUE(ini->WriteString("set", "save", "1", &error_)) << error_;
    EXPECT_EQ(readBytes(path), "[set]\r\nsave=1\r\n");
}

TEST_F(IniFileTest, WritingIntoAnUnwritableFolderKeepsTheOldFile) {
    const std::string old = "[set]\r\nsave=1\r\n";
    writeBytes(path_, old);
    const IniFile opened = open();
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
    constexpr int kCannotDropPrivileges = 10;
    const int status = runInChild([&] {
        // Folder permissions do not hold back root: become an ordinary user first.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return kCannotDropPrivileges;
        }
        IniFile ini = opened;
        std::string error;
        if (ini.WriteString("set", "save", "0", &error)) return 1;
        if (error.find("无法写入文件: " + path_.string()) == std::string::npos) return 2;
        if (ini.ReadString("set", "save") != "1") return 3;
        return 0;
    });
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0700), 0);
    if (status == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to an ordinary user";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(path_), old);
    EXPECT_EQ(folder_.names(), Names{"bzinit.ini"});
}

TEST_F(IniFileTest, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string old = "[set]\r\nsave=1\r\n";
    writeBytes(path_, old);
    const IniFile opened = open();
    const int status = runInChild([&] {
        // A file size limit makes write() fail part way through the temporary file.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        limit.rlim_cur = 64;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        IniFile ini = opened;
        std::string error;
        if (ini.WriteString("set", "note", std::string(1000, 'x'), &error)) return 1;
        if (error.find("无法写入文件: " + path_.string()) == std::string::npos) return 2;
        if (ini.ValueExists("set", "note")) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(path_), old);
    EXPECT_EQ(folder_.names(), Names{"bzinit.ini"});
}

}  // namespace
}  // namespace bazi::text
