// The verdict book: how many lines a topic shows, what they say, and the book that
// ships with the program.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/VerdictBook.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace {

using bazi::shell::kMaxVerdicts;
using bazi::shell::kVerdictTopics;
using bazi::shell::VerdictLineCount;
using bazi::shell::VerdictTopicText;
using bazi::text::IniFile;

IniFile Book(const std::string& utf8) {
    auto book = IniFile::FromBytes(*bazi::text::Utf8ToGb(utf8), "bzpingyu.dat");
    EXPECT_TRUE(book);
    return *book;
}

TEST(VerdictBook, TopicsAreTheThirteenInTheirOrder) {
    ASSERT_EQ(bazi::shell::kVerdictTopicCount, 13);
    EXPECT_EQ(kVerdictTopics[0], "性格");
    EXPECT_EQ(kVerdictTopics[7], "父母兄姐");
    EXPECT_EQ(kVerdictTopics[12], "僧佛艺术");
    EXPECT_EQ(bazi::shell::VerdictBookPath("/p"), std::filesystem::path("/p/dat/bzpingyu.dat"));
}

TEST(VerdictBook, TopicTexts) {
    const struct {
        const char* what;
        const char* section;  // the lines of the topic's section
        const char* text;
    } cases[] = {
        {"three sentences", "tol=3\r\n1=甲\r\n2=乙\r\n3=丙\r\n", "1:甲\n2:乙\n3:丙\n"},
        {"no section", nullptr, ""},
        {"tol 0", "tol=0\r\n1=甲\r\n", ""},
        {"no tol", "1=甲\r\n2=乙\r\n", ""},
        {"negative tol", "tol=-2\r\n1=甲\r\n", ""},
        {"tol not a number", "tol=三\r\n1=甲\r\n", ""},
        {"tol beyond int", "tol=99999999999\r\n1=甲\r\n", ""},
        {"a gap", "tol=5\r\n1=甲\r\n2=乙\r\n4=丁\r\n5=戊\r\n", "1:甲\n2:乙\n3: \n4:丁\n5:戊\n"},
        {"fewer keys than tol", "tol=3\r\n1=甲\r\n", "1:甲\n2: \n3: \n"},
        {"more keys than tol", "tol=1\r\n1=甲\r\n2=乙\r\n", "1:甲\n"},
        {"an empty value", "tol=2\r\n1=\r\n2=乙\r\n", "1:\n2:乙\n"},
        {"keys out of order", "tol=2\r\n2=乙\r\n1=甲\r\n", "1:甲\n2:乙\n"},
        {"a key written twice", "tol=1\r\n1=甲\r\n1=乙\r\n", "1:甲\n"},
        {"a leading zero is another key", "tol=2\r\n01=甲\r\n2=乙\r\n", "1: \n2:乙\n"},
        {"huge tol", "tol=2147483647\r\n1=甲\r\n3=丙\r\n", "1:甲\n2: \n3:丙\n"},
        {"huge tol, no sentence", "tol=2147483647\r\n", ""},
        {"huge tol, keys past the cap", "tol=20000\r\n2=乙\r\n10001=丙\r\n99999=丁\r\n",
         "1: \n2:乙\n"},
    };
    for (const auto& c : cases) {
        std::string file = "[职业]\r\ntol=1\r\n1=别的\r\n";
        if (c.section) file += std::string("[性格]\r\n") + c.section;
        const IniFile book = Book(file);
        EXPECT_EQ(VerdictTopicText(book, "性格"), c.text) << c.what;
    }
}

TEST(VerdictBook, TolUpToTheCapIsACount) {
    const IniFile book = Book("[性格]\r\ntol=" + std::to_string(kMaxVerdicts) + "\r\n1=甲\r\n");
    EXPECT_EQ(VerdictLineCount(book, "性格"), kMaxVerdicts);
    const std::string text = VerdictTopicText(book, "性格");
    EXPECT_EQ(text.rfind("1:甲\n2: \n", 0), 0u);
    EXPECT_TRUE(text.ends_with("\n" + std::to_string(kMaxVerdicts) + ": \n"));
}

TEST(VerdictBook, ALongTopicIsReadWhole) {
    std::string file = "[学业]\r\ntol=2000000000\r\n";
    for (int n = 1; n <= 20000; ++n) file += std::to_string(n) + "=句\r\n";
    const IniFile book = Book(file);
    EXPECT_EQ(VerdictLineCount(book, "学业"), kMaxVerdicts);
    EXPECT_TRUE(VerdictTopicText(book, "学业").ends_with("\n10000:句\n"));
}

// The book the build writes into the program folder: every topic holds at least 40
// sentences, numbered without a gap, none of them blank or repeated.
TEST(VerdictBook, TheShippedBookFillsEveryTopic) {
    const auto path = bazi::shell::VerdictBookPath(BAZI_BINARY_DIR);
    std::string error;
    const auto book = IniFile::Open(path, &error);
    ASSERT_TRUE(book && std::filesystem::exists(path)) << path << " " << error;
    EXPECT_EQ(book->ReadSections().size(), 13u);
    std::set<std::string> sentences;
    for (const auto topic : kVerdictTopics) {
        const int count = VerdictLineCount(*book, topic);
        EXPECT_GE(count, 40) << topic;
        EXPECT_EQ(book->ReadSection(topic).size(), static_cast<std::size_t>(count) + 1) << topic;
        for (int n = 1; n <= count; ++n) {
            const std::string sentence = book->ReadString(topic, std::to_string(n));
            EXPECT_TRUE(sentence.ends_with("。")) << topic << " " << n << " " << sentence;
            EXPECT_TRUE(sentences.insert(sentence).second) << topic << " " << n << " " << sentence;
        }
    }
}

}  // namespace
