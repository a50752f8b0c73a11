// The report driver: section order and flags, the two knowledge sections, the
// closing line and file, and the style spans.
#include <gtest/gtest.h>

#include <string>

#include "../text/TempFolder.h"
#include "chart/CBaZiEx.h"
#include "chart/Strength.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"
#include "resources/Strings.h"
#include "text/GbCodec.h"

namespace bazi::report {
namespace {

using text::test::TempFolder;

chart::BirthInput Birth(int y, int m, int d, int h, int mi, bool male = true) {
    chart::BirthInput in;
    in.name = "张三";
    in.year = static_cast<std::int16_t>(y);
    in.month = static_cast<std::int16_t>(m);
    in.day = static_cast<std::int16_t>(d);
    in.hour = static_cast<std::int16_t>(h);
    in.minute = static_cast<std::int16_t>(mi);
    in.male = male ? 1 : 0;
    in.place = "未知";
    return in;
}

class ReportDriverTest : public ::testing::Test {
  protected:
    chart::CBaZiEx& Engine(chart::SettingOverrides settings = {}) {
        engine_ = std::make_unique<chart::CBaZiEx>(folder_.path());
        engine_->SetLocalClock([] { return calendar::MakeCalendarDate(2026, 12, 21, 10, 0); });
        engine_->SetSettingOverrides(std::move(settings));
        return *engine_;
    }
    TempFolder folder_;
    std::unique_ptr<chart::CBaZiEx> engine_;
};

TEST_F(ReportDriverTest, AllFlagsOffLeavesHeaderAndClosingLineButScores) {
    auto& engine = Engine({{"jp1", "00000000"}, {"jp2", "00000000"}, {"jp3", "000000000"}});
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const std::string& text = WriteReport(engine);
    EXPECT_TRUE(text.starts_with(engine.BaseReportText()));
    EXPECT_EQ(text.substr(engine.BaseReportText().size()), std::string(kClosingLine));
    int scored = 0;
    for (const auto s : engine.Record().fortune.yearScore) scored += s > 0;
    EXPECT_GT(scored, 80);
}

TEST(ReportSectionsTest, EveryFlagOnceInOrderInItsBox) {
    const auto& sections = ReportSections();
    ASSERT_EQ(sections.size(), static_cast<std::size_t>(chart::kSectionFlagCount));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const ReportSection& s = sections[i];
        EXPECT_EQ(s.flag, static_cast<int>(i));
        const SectionBox box = s.flag < 8    ? SectionBox::Chart
                               : s.flag < 16 ? SectionBox::Reading
                                             : SectionBox::Luck;
        EXPECT_EQ(s.box, box) << s.name;
        EXPECT_TRUE(s.heading.starts_with(s.name)) << s.name;
        // The engine writes flags 0 and 1, the luck years 16..24; the driver the rest.
        EXPECT_EQ(s.write != nullptr, s.flag >= 2 && s.flag <= 15) << s.name;
    }
    EXPECT_EQ(SectionsOf(SectionBox::Chart).size(), 8u);
    EXPECT_EQ(SectionsOf(SectionBox::Reading).size(), 8u);
    EXPECT_EQ(SectionsOf(SectionBox::Luck).size(), 9u);
}

TEST_F(ReportDriverTest, AnOverrideIsWrittenFromTheSameBase) {
    auto& engine = Engine();
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const std::string before = WriteReport(engine);
    chart::YongOverride o = chart::OverrideFromChart(engine.Record());
    o[15] = 0;  // 从旺
    std::string message;
    ASSERT_TRUE(engine.ApplyYongOverride(o, &message)) << message;
    const std::string after = WriteReport(engine);
    EXPECT_TRUE(after.starts_with(engine.BaseReportText()));
    EXPECT_NE(after.find("日元极旺"), std::string::npos);
    EXPECT_NE(after, before);
    // Writing is a pure function of the chart: twice gives the same text.
    EXPECT_EQ(WriteReport(engine), after);
}

TEST_F(ReportDriverTest, FlagThreeCountsUnlessZeroFlagTwoOnlyWhenOne) {
    auto& engine = Engine({{"jp1", "00x2x000"}, {"jp2", "00000000"}, {"jp3", "000000000"}});
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    EXPECT_NE(WriteReport(engine).find("三命通会论断："), std::string::npos);
    EXPECT_EQ(WriteReport(engine).find("命局生克制化："), std::string::npos);
    EXPECT_EQ(WriteReport(engine).find("穷通宝鉴"), std::string::npos);
    EXPECT_NE(WriteReport(engine).find(HintLine(902)), std::string::npos);
}

TEST_F(ReportDriverTest, SanMingBlockOfTheDayAndHour) {
    const auto lines = KnowledgeLines("sanming");
    ASSERT_GE(lines.size(), 840u);
    // 2000-01-06 is a 癸亥 day; 22:00 is the 亥 hour: block (10, 12) at line 833, the day
    // line 833 + 6.
    auto& engine = Engine();
    ASSERT_TRUE(engine.Compute(Birth(2000, 1, 6, 22, 0)));
    const std::string expected = "三命通会论断：\r\n  ◆" + std::string(lines[833]) + "\r\n  ◆" +
                                 std::string(lines[839]) + "\r\n\r\n" + HintLine(902);
    EXPECT_NE(WriteReport(engine).find(expected), std::string::npos);
    // The first block opens with 甲日甲子时; day and hour pillar openings line up.
    EXPECT_TRUE(lines[0].starts_with("甲日甲子时"));
    EXPECT_TRUE(lines[833].starts_with("癸日癸亥时"));
    EXPECT_TRUE(lines[839].starts_with("癸亥日癸亥时"));
}

TEST_F(ReportDriverTest, QiongTongSectionOfTheDayStemAndMonth) {
    // Every key of both texts is there once, each section closed by [end].
    for (const auto* name : {"qt01", "qt02"}) {
        const auto lines = KnowledgeLines(name);
        int keys = 0, ends = 0;
        for (const auto line : lines) {
            if (line == "[end]") {
                ++ends;
            } else if (line.starts_with("[")) {
                ++keys;
            }
        }
        EXPECT_EQ(keys, std::string(name) == "qt01" ? 72 : 48) << name;
        EXPECT_EQ(ends, keys) << name;
    }
    // 1984-02-05 is a 己 day (stem 6) in the 寅 month (branch 3): key [63] of qt02.
    auto& engine = Engine();
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const auto lines = KnowledgeLines("qt02");
    std::string body;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "[63]") ++i;
    ASSERT_LT(i, lines.size());
    for (++i; lines[i] != "[end]"; ++i) body += std::string(lines[i]) + "\r\n";
    EXPECT_NE(
        WriteReport(engine).find("\r\n穷通宝鉴-调侯用神参考：\r\n" + body + "\r\n" + HintLine(903)),
        std::string::npos);
}

TEST_F(ReportDriverTest, ClosingFileOnlyWithTheSwitch) {
    std::filesystem::create_directories(folder_.path() / "dat");
    std::string error;
    ASSERT_TRUE(
        text::WriteGbFile(folder_.path() / "dat" / "EndInfo.txt", "第一行\r\n 第二行\r\n", &error));
    auto& off = Engine();
    ASSERT_TRUE(off.Compute(Birth(1984, 2, 5, 10, 30)));
    EXPECT_TRUE(WriteReport(off).ends_with(kClosingLine));
    auto& on = Engine({{"endinfo", "1"}});
    ASSERT_TRUE(on.Compute(Birth(1984, 2, 5, 10, 30)));
    EXPECT_TRUE(WriteReport(on).ends_with(std::string(kClosingLine) + "第一行\r\n 第二行\r\n"));
    // Switched on without a file: the report ends with the closing line.
    std::filesystem::remove(folder_.path() / "dat" / "EndInfo.txt");
    auto& missing = Engine({{"endinfo", "1"}});
    ASSERT_TRUE(missing.Compute(Birth(1984, 2, 5, 10, 30)));
    EXPECT_TRUE(WriteReport(missing).ends_with(kClosingLine));
}

TEST_F(ReportDriverTest, StyleSpansAtHandCountedPositions) {
    auto& engine = Engine();
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const auto style = StyleReport(WriteReport(engine), engine.Record().startAge, 24);
    EXPECT_EQ(style.firstLineIndent, 24);
    // Lines 1..3 are 30 + 52 + 39 bytes, the ten-god row 56: "乾造" starts at 177 and
    // the pillar row is 61 bytes, so the red stretch is [177, 238).
    ASSERT_GE(style.spans.size(), 2u);
    EXPECT_EQ(style.spans[1], (StyleSpan{177, 61, true, kRed, false, 0}));
    // The womb-pillar line and everything after it two points smaller.
    const auto gb = *text::Utf8ToGb(WriteReport(engine));
    const auto womb = gb.find(*text::Utf8ToGb("※胎元："));
    EXPECT_EQ(style.spans[0], (StyleSpan{womb, gb.size() - womb, false, kBlack, false, -2}));
    // 排大运 blue and bold, 8 bytes; the headings of both boxes.
    const auto luck = gb.find(*text::Utf8ToGb("排大运"));
    EXPECT_EQ(style.spans[2], (StyleSpan{luck, 8, true, kBlue, true, 0}));
    bool sawBalance = false;
    const auto balance = gb.find(*text::Utf8ToGb("命局生克制化："));
    for (const auto& s : style.spans) {
        if (s.start == balance) {
            sawBalance = true;
            EXPECT_EQ(s, (StyleSpan{balance, 14, true, kBlue, true, 0}));
        }
    }
    EXPECT_TRUE(sawBalance);
    // Every span ends on a character boundary of the GB text.
    for (const auto& s : style.spans) {
        std::size_t at = 0;
        while (at < s.start + s.length && at < gb.size()) {
            at += static_cast<unsigned char>(gb[at]) < 0x80 ? std::size_t{1} : std::size_t{2};
        }
        EXPECT_EQ(at, std::min(s.start + s.length, gb.size()));
    }
    const std::string ansi = AnsiReport(WriteReport(engine), style);
    EXPECT_NE(ansi.find("\x1b[0;38;2;255;0;0m"), std::string::npos);
    EXPECT_EQ(ansi.find("\r\n"), std::string::npos);
    // One position table shared by both gives the same.
    const std::string report = WriteReport(engine);
    const ReportPositions positions(report);
    EXPECT_EQ(positions.Size(), gb.size());
    const auto shared = StyleReport(positions, engine.Record().startAge, 24);
    EXPECT_EQ(shared.spans, style.spans);
    EXPECT_EQ(AnsiReport(positions, shared), ansi);
}

}  // namespace
}  // namespace bazi::report
