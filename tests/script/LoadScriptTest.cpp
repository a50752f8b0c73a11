// Loading script files: bytes that begin no token and files beyond the size limit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "script/CParser.h"
#include "tests/script/ParserTestCallback.h"
#include "tests/text/TempFolder.h"

namespace bs = bazi::script;

namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool LastMessageIs(const bs::test::TestCallback& cb, const std::string& text) {
    return !cb.messages.empty() && cb.messages.back() == text;
}

}  // namespace

TEST(LoadScript, ALone0x80BeginsNoTokenButTrailBytesStayInTheirCharacter) {
    bazi::text::test::TempFolder tmp;
    bs::test::TestCallback cb;
    bs::CParser parser(cb);
    // 解释程序(){ <0x80>x = 1; }: the lone byte is an unknown token, so the statement fails.
    const std::string head = "\xBD\xE2\xCA\xCD\xB3\xCC\xD0\xF2(){ ";
    WriteBytes(tmp / "lone.txt", head + "\x80x = 1; }");
    ASSERT_TRUE(parser.LoadScript(tmp / "lone.txt"));
    parser.Tokenize();
    EXPECT_FALSE(parser.Compile());
    EXPECT_TRUE(LastMessageIs(cb, "语法检查失败...")) << cb.messages.back();
    EXPECT_EQ(cb.messages[cb.messages.size() - 2], "语句错误。");

    // 0x80 as the second byte of a two-byte character (GBK 亞 is 0x81 0x80) is part of it.
    WriteBytes(tmp / "trail.txt", head + "}\n//\x81\x80\n");
    ASSERT_TRUE(parser.LoadScript(tmp / "trail.txt"));
    parser.Tokenize();
    EXPECT_TRUE(parser.Compile());
}

TEST(LoadScript, AFileBeyondTheLimitIsReportedAsTooLarge) {
    bazi::text::test::TempFolder tmp;
    bs::test::TestCallback cb;
    bs::CParser parser(cb);
    WriteBytes(tmp / "big.txt", std::string(bs::kMaxScriptBytes + 1, ' '));
    EXPECT_FALSE(parser.LoadScript(tmp / "big.txt"));
    EXPECT_TRUE(LastMessageIs(cb, "脚本超过1048576字节")) << cb.messages.back();
    EXPECT_FALSE(parser.LoadScript(tmp / "missing.txt"));
    EXPECT_TRUE(LastMessageIs(cb, "找不到脚本文件: " + (tmp / "missing.txt").string()));
}
