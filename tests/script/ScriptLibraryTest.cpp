// The script library: slots in script.ini and the page's commands on the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "script/CParser.h"
#include "script/MBaZiParser.h"
#include "script/MScriptManage.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace fs = std::filesystem;
using bazi::script::MScriptManage;
using bazi::text::test::readBytes;
using bazi::text::test::TempFolder;
using bazi::text::test::writeBytes;

namespace {

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string Gb(std::string_view utf8) {
    return bazi::text::Utf8ToGb(utf8).value();
}

using Names = std::vector<std::string>;

class ScriptLibrary : public ::testing::Test {
  protected:
    void SetUp() override { Reopen(); }

    void Reopen() {
        std::string error;
        library = MScriptManage();
        ASSERT_TRUE(library.OpenLibrary(folder(), &error)) << error;
    }

    fs::path folder() const { return tmp.path() / "script"; }

    // The listed slots as "number:name".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& slot : library.Scripts())
            rows.push_back(std::to_string(slot.number) + ":" + slot.name);
        return rows;
    }

    int Add(std::string_view name) {
        std::string error;
        const auto slot = library.AddScript(name, &error);
        EXPECT_TRUE(slot.has_value()) << error;
        return slot.value_or(-1);
    }

    void WriteIni(std::string_view utf8) {
        fs::create_directories(folder());
        writeBytes(folder() / "script.ini", Gb(utf8));
        Reopen();
    }

    TempFolder tmp;
    MScriptManage library;
};

// ---- slots -----------------------------------------------------------------------------

TEST_F(ScriptLibrary, SlotsAreAddedDeletedAndTheFirstDeletedIsReused) {
    EXPECT_EQ(library.SlotCount(), 0);
    EXPECT_EQ(Add("甲"), 1);
    EXPECT_EQ(Add("乙"), 2);
    EXPECT_EQ(Add("丙"), 3);
    EXPECT_EQ(Add("丁"), 4);

    ASSERT_TRUE(library.DeleteSlot(3));
    ASSERT_TRUE(library.DeleteSlot(2));
    EXPECT_EQ(library.DeletedCount(), 2);
    EXPECT_FALSE(library.ReadSlot(2).has_value());
    EXPECT_FALSE(library.ReadSlot(3).has_value());
    EXPECT_EQ(Rows(), (Names{"1:甲", "4:丁"}));

    // Reuse takes the lowest deleted slot, not the last deleted one.
    EXPECT_EQ(Add("戊"), 2);
    EXPECT_EQ(library.DeletedCount(), 1);
    EXPECT_EQ(Add("己"), 3);
    EXPECT_EQ(library.DeletedCount(), 0);
    EXPECT_EQ(Add("庚"), 5);
    EXPECT_EQ(library.SlotCount(), 5);

    // Everything was on disk at once.
    Reopen();
    EXPECT_EQ(Rows(), (Names{"1:甲", "2:戊", "3:己", "4:丁", "5:庚"}));
    const auto slot = library.ReadSlot(3);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->index, 3);
    const auto ini = bazi::text::IniFile::Open(folder() / "script.ini");
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->ReadString("t3", "del"), "0");
    EXPECT_EQ(ini->ReadString("head", "dcount"), "0");
}

TEST_F(ScriptLibrary, FileLayoutOfANewLibrary) {
    Add("测试");
    EXPECT_EQ(readBytes(folder() / "script.ini"),
              Gb("[head]\r\ncount=1\r\n[t1]\r\nname=测试\r\nindex=1\r\ndel=0\r\n"));
}

TEST_F(ScriptLibrary, DeletedCountWithoutADeletedSlotGivesZero) {
    WriteIni("[head]\ncount=2\ndcount=1\n[t1]\nname=甲\nindex=1\ndel=0\n[t2]\nname=乙\n");
    EXPECT_EQ(Add("丙"), 0);
    EXPECT_EQ(library.DeletedCount(), 0);
    EXPECT_EQ(library.SlotCount(), 2);
    EXPECT_EQ(Rows(), (Names{"1:甲", "2:乙"}));

    // The command behind 新建 recovers by appending.
    WriteIni("[head]\ncount=2\ndcount=3\n[t1]\nname=甲\n[t2]\nname=乙\n");
    const auto made = library.NewScript("丙");
    ASSERT_TRUE(made.ok) << made.message;
    EXPECT_EQ(made.slot, 3);
    EXPECT_EQ(library.DeletedCount(), 0);
    EXPECT_EQ(Rows(), (Names{"1:甲", "2:乙", "3:丙"}));
}

TEST_F(ScriptLibrary, DefaultsAndSlotsThatAreNotListed) {
    WriteIni("[head]\ncount=4\n[t1]\ndel=0\n[t3]\nname=a/b\n[t4]\nname=丁\ndel=1\n");
    const auto first = library.ReadSlot(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "脚本");
    EXPECT_EQ(first->index, 1);
    // Slot 2 has no section at all: only the slots present are listed.
    for (int n : {0, -1, 2, 3, 4, 5}) EXPECT_FALSE(library.ReadSlot(n).has_value()) << n;
    // An unusable name is not listed and its slot cannot be changed.
    EXPECT_FALSE(library.RenameSlot(3, "好"));
    EXPECT_FALSE(library.DeleteSlot(3));
    // Deleting a deleted slot again does not count it twice.
    std::string error;
    EXPECT_FALSE(library.DeleteSlot(4, &error));
    EXPECT_EQ(error, "没有这个脚本，请重新启动软件。");
    EXPECT_EQ(library.DeletedCount(), 0);
}

TEST_F(ScriptLibrary, CountIsBoundedByTheSlotsPresent) {
    struct Case {
        const char* ini;
        int count;
        Names rows;
    };
    const Case cases[] = {
        {"[head]\ncount=65535\n[t1]\nname=甲\n[t2]\nname=乙\n", 2, {"1:甲", "2:乙"}},
        {"[head]\ncount=2147483647\n[t3]\nname=丙\n", 3, {"3:丙"}},
        {"[head]\ncount=1\n[t1]\nname=甲\n[t2]\nname=乙\n", 1, {"1:甲"}},
        {"[head]\ncount=9\n[t01]\nname=甲\n[tx]\nname=乙\n[t99999]\nname=丙\n", 0, {}},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        EXPECT_EQ(library.SlotCount(), c.count) << c.ini;
        EXPECT_EQ(Rows(), c.rows) << c.ini;
    }
    // A new script takes the slot after the last one present.
    WriteIni("[head]\ncount=65535\n[t1]\nname=甲\n");
    EXPECT_EQ(Add("乙"), 2);
    EXPECT_EQ(Rows(), (Names{"1:甲", "2:乙"}));
}

TEST_F(ScriptLibrary, ADamagedLibraryFileIsKeptAsideAndItsScriptsOffered) {
    fs::create_directories(folder());
    writeBytes(folder() / "甲.txt", Gb("解释程序() {}"));
    writeBytes(folder() / "乙.txt", Gb("解释程序() {}"));
    writeBytes(folder() / "note.md", "not a script");
    // Damaged ways: bytes that are no GB text, a file beyond the reader's size limit,
    // a directory.
    const auto damageBytes = [&](const fs::path& ini) {
        writeBytes(ini, std::string("\x81\x20\xff", 3));
    };
    const auto damageSize = [&](const fs::path& ini) {
        writeBytes(ini, std::string(
                            static_cast<std::size_t>(bazi::text::IniFile::kMaxFileBytes) + 1, 'x'));
    };
    const auto damageDirectory = [&](const fs::path& ini) { fs::create_directories(ini / "x"); };
    int round = 0;
    for (const auto& damage : {std::function<void(const fs::path&)>(damageBytes),
                               std::function<void(const fs::path&)>(damageSize),
                               std::function<void(const fs::path&)>(damageDirectory)}) {
        ++round;
        const fs::path ini = folder() / "script.ini";
        damage(ini);
        Reopen();
        const fs::path aside =
            folder() / (round == 1 ? "script.ini.bad" : "script.ini.bad" + std::to_string(round));
        EXPECT_EQ(library.KeptAs(), aside) << round;
        EXPECT_TRUE(fs::exists(aside)) << round;
        EXPECT_FALSE(library.LoadError().empty()) << round;
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(library.UnlistedScripts(),
                  (std::vector<fs::path>{folder() / "乙.txt", folder() / "甲.txt"}));
        // The next change writes a fresh file; the damaged one stays where it was put.
        ASSERT_EQ(Add("甲"), 1);
        EXPECT_EQ(library.UnlistedScripts(), (std::vector<fs::path>{folder() / "乙.txt"}));
        Reopen();
        EXPECT_TRUE(library.KeptAs().empty());
        EXPECT_EQ(Rows(), (Names{"1:甲"}));
        fs::remove(ini);
    }
}

TEST_F(ScriptLibrary, AFailedWriteIsReportedAndChangesNothing) {
    ASSERT_EQ(Add("甲"), 1);
    // The folder becomes a plain file: no file can be written inside it.
    fs::remove_all(folder());
    writeBytes(folder(), "x");
    std::string error;
    EXPECT_FALSE(library.AddScript("乙", &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(library.DeleteSlot(1));
    EXPECT_FALSE(library.RenameSlot(1, "丙"));
    EXPECT_EQ(library.SlotCount(), 1);
    EXPECT_EQ(library.DeletedCount(), 0);
    EXPECT_EQ(Rows(), (Names{"1:甲"}));
    const auto made = library.NewScript("乙");
    EXPECT_FALSE(made.ok);
    EXPECT_FALSE(made.message.empty());
}

// ---- names -----------------------------------------------------------------------------

TEST_F(ScriptLibrary, NameRule) {
    const std::string length = "脚本名长度在1-30个汉字之间。";
    const std::string chars(bazi::script::kNameCharsMessage);
    struct Case {
        std::string name;
        std::string problem;  // empty: accepted
    } cases[] = {
        {Repeat("汉", 30), ""},
        {Repeat("汉", 31), length},
        {Repeat("a", 60), ""},
        {Repeat("a", 61), length},
        {"a" + Repeat("汉", 30), length},  // 61 bytes
        {"", length},
        {"   ", length},
        {"  命局  ", ""},  // stored as 命局
        {"a/b", chars},
        {"a\\b", chars},
        {"..", chars},
        {".", chars},
        {"上..下", chars},
        {"C:甲", chars},
        {"a*b", chars},
        {"a?b", chars},
        {"a\"b", chars},
        {"a<b>", chars},
        {"a|b", chars},
        {"a\tb", chars},
        {std::string("a\0b", 3), chars},
        {"a\x7f", chars},
        {"\xff\xfe", chars},  // not UTF-8
        {"v1.2 流年", ""},
    };
    for (const auto& c : cases) {
        const auto made = library.NewScript(c.name);
        if (c.problem.empty()) {
            EXPECT_TRUE(made.ok) << c.name << ": " << made.message;
            EXPECT_TRUE(fs::exists(library.FileOf(made.name))) << c.name;
        } else {
            EXPECT_FALSE(made.ok) << c.name;
            EXPECT_EQ(made.message, c.problem) << c.name;
        }
    }
    EXPECT_EQ(Rows(),
              (Names{"1:" + Repeat("汉", 30), "2:" + Repeat("a", 60), "3:命局", "4:v1.2 流年"}));
    // Only the accepted names left files behind.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder())) files += entry.is_regular_file();
    EXPECT_EQ(files, 5u);  // four scripts and script.ini
}

// ---- the commands --------------------------------------------------------------------------

TEST_F(ScriptLibrary, NewScriptWritesTheTemplate) {
    const auto made = library.NewScript("新的脚本");
    ASSERT_TRUE(made.ok) << made.message;
    EXPECT_EQ(made.slot, 1);
    EXPECT_EQ(made.name, "新的脚本");
    std::string expected =
        Gb("//变量定义区\r\n"
           "\r\n"
           "//变量定义区\r\n"
           "解释程序()\r\n"
           "{\r\n"
           "//程序从这里开始写\r\n"
           "}\r\n");
    expected.push_back('\0');
    EXPECT_EQ(readBytes(folder() / "新的脚本.txt"), expected);

    // The template is a valid empty script.
    bazi::script::MBaZiParser callback;
    bazi::script::CParser parser(callback);
    ASSERT_TRUE(parser.LoadScript(folder() / "新的脚本.txt"));
    parser.Tokenize();
    EXPECT_TRUE(parser.Compile());

    // A second script of that name, or of any existing file's name, is refused.
    for (const char* name : {"新的脚本", "孤儿"}) {
        if (std::string(name) == "孤儿") writeBytes(folder() / "孤儿.txt", "x");
        const auto again = library.NewScript(name);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.message, "已有这个脚本文件名，请另起一个名");
        EXPECT_EQ(again.title, "重复");
    }
    EXPECT_EQ(library.SlotCount(), 1);
    EXPECT_EQ(readBytes(folder() / "孤儿.txt"), "x");
}

TEST_F(ScriptLibrary, RenameMovesTheFileAndTheSlot) {
    ASSERT_TRUE(library.NewScript("甲").ok);
    ASSERT_TRUE(library.NewScript("乙").ok);
    writeBytes(folder() / "甲.txt", Gb("解释程序() { 输出(\"甲\"); }"));
    const std::string content = readBytes(folder() / "甲.txt");

    const auto renamed = library.RenameScript(1, " 丙 ");
    ASSERT_TRUE(renamed.ok) << renamed.message;
    EXPECT_EQ(renamed.name, "丙");
    EXPECT_FALSE(fs::exists(folder() / "甲.txt"));
    EXPECT_EQ(readBytes(folder() / "丙.txt"), content);
    EXPECT_EQ(Rows(), (Names{"1:丙", "2:乙"}));

    // Onto an existing file, with a bad name, or of an unlisted slot: nothing changes.
    const auto taken = library.RenameScript(1, "乙");
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.message, "已有这个脚本文件名，请另起一个名");
    EXPECT_EQ(library.RenameScript(1, "../丁").message, bazi::script::kNameCharsMessage);
    EXPECT_EQ(library.RenameScript(1, Repeat("汉", 31)).message, "脚本名长度在1-30个汉字之间。");
    EXPECT_FALSE(library.RenameScript(7, "丁").ok);
    EXPECT_EQ(readBytes(folder() / "丙.txt"), content);
    EXPECT_EQ(Rows(), (Names{"1:丙", "2:乙"}));

    // A file that is gone cannot be renamed; the slot keeps its name.
    fs::remove(folder() / "乙.txt");
    EXPECT_FALSE(library.RenameScript(2, "戊").ok);
    EXPECT_FALSE(fs::exists(folder() / "戊.txt"));
    EXPECT_EQ(Rows(), (Names{"1:丙", "2:乙"}));
}

TEST_F(ScriptLibrary, DeleteRemovesTheFileAndFreesTheSlot) {
    ASSERT_TRUE(library.NewScript("甲").ok);
    ASSERT_TRUE(library.NewScript("乙").ok);
    ASSERT_TRUE(library.NewScript("丙").ok);
    const auto deleted = library.DeleteScript(2);
    ASSERT_TRUE(deleted.ok) << deleted.message;
    EXPECT_EQ(deleted.message, "已删除！");
    EXPECT_FALSE(fs::exists(folder() / "乙.txt"));
    EXPECT_EQ(Rows(), (Names{"1:甲", "3:丙"}));
    EXPECT_FALSE(library.DeleteScript(2).ok);

    // A script whose file is already gone is still removed from the list.
    fs::remove(folder() / "丙.txt");
    EXPECT_TRUE(library.DeleteScript(3).ok);
    EXPECT_EQ(library.DeletedCount(), 2);

    // A new script takes the first freed number.
    const auto made = library.NewScript("丁");
    ASSERT_TRUE(made.ok);
    EXPECT_EQ(made.slot, 2);
    EXPECT_EQ(Rows(), (Names{"1:甲", "2:丁"}));

    EXPECT_EQ(bazi::script::DeleteConfirmQuestion("丁"), "确定要删除\"丁\"这个脚本吗？");
}

TEST_F(ScriptLibrary, ImportCopiesUnderTheCutName) {
    TempFolder outside;
    const std::string content = Gb("解释程序() { 输出(\"导入\"); }");
    const std::string longName = "a" + Repeat("长", 40);  // 81 bytes before the extension
    for (const std::string& file :
         {std::string("测试.txt"), longName + ".TXT", std::string("说明.doc"),
          std::string("a:b.txt"), std::string(".txt")})
        writeBytes(outside / file, content);

    const auto imported = library.ImportScript(outside / "测试.txt");
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(imported.message, "成功导入！");
    EXPECT_EQ(imported.name, "测试");
    EXPECT_EQ(readBytes(folder() / "测试.txt"), content);

    // Cut to 68 bytes between characters: "a" and 33 characters make 67.
    const auto cut = library.ImportScript(outside / (longName + ".TXT"));
    ASSERT_TRUE(cut.ok) << cut.message;
    EXPECT_EQ(cut.name, "a" + Repeat("长", 33));
    EXPECT_EQ(readBytes(library.FileOf(cut.name)), content);
    EXPECT_EQ(Rows(), (Names{"1:测试", "2:" + cut.name}));

    const auto twice = library.ImportScript(outside / "测试.txt");
    EXPECT_FALSE(twice.ok);
    EXPECT_EQ(twice.message,
              "导入的文件名和已存在的一个脚本同名，请修改这个文件名字，再重新导入。");
    EXPECT_EQ(twice.title, "导入失败");

    struct Refused {
        const char* file;
        std::string_view message;
    } refused[] = {
        {"说明.doc", bazi::script::kImportExtensionMessage},
        {"a:b.txt", bazi::script::kNameCharsMessage},
        {".txt", bazi::script::kNameLengthMessage},
    };
    for (const auto& r : refused) {
        const auto result = library.ImportScript(outside / r.file);
        EXPECT_FALSE(result.ok) << r.file;
        EXPECT_EQ(result.message, r.message) << r.file;
    }
    // A file that cannot be read is not listed.
    EXPECT_FALSE(library.ImportScript(outside / "没有.txt").ok);
    EXPECT_FALSE(fs::exists(folder() / "没有.txt"));
    EXPECT_EQ(library.SlotCount(), 2);
}

}  // namespace
