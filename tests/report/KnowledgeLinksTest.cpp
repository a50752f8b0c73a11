// The links from a report to the knowledge book: over the charts of the golden files
// (both layouts, the three time kinds, the late 子 hour), each link covers exactly the
// word it is for, the words that every report has are all linked, and the words of
// particular births only where the report has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../chart/GoldenCharts.h"
#include "../text/TempFolder.h"
#include "chart/CBaZiEx.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"
#include "text/GbCodec.h"

namespace bazi::report {
namespace {

// Each linked word and the entry it opens.
const std::map<std::string, std::string> kTargets = {
    {"真太阳时", "time.html#zhentaiyang"},
    {"地方时", "time.html#difang"},
    {"子时", "time.html#zishi"},
    {"日元", "shishen.html"},
    {"乾造", "ganzhi.html#jiazi"},
    {"坤造", "ganzhi.html#jiazi"},
    {"藏干", "changsheng.html#canggan"},
    {"地势", "changsheng.html#changsheng"},
    {"纳音", "changsheng.html#nayin"},
    {"节气", "time.html#jieqi"},
    {"起大运周岁", "luck.html#dayun"},
    {"排大运", "luck.html#dayun"},
    {"排流年", "luck.html#liunian"},
    {"吉神凶煞", "shensha.html"},
    {"命局生克制化", "strength.html#wangshuai"},
    {"五行个数", "ganzhi.html#wuxing"},
    {"日主综合得分", "strength.html#yongshen"},
    {"此命局", "patterns.html"},
    {"天干", "relations.html"},
    {"穷通宝鉴-调侯用神参考", "strength.html#yongshen"},
    {"十神定位论断", "shishen.html"},
    {"未交大运前的运势", "luck.html#xiaoyun"},
    {"小运", "luck.html#xiaoyun"},
};

// Words every report of these charts links, once each.
const char* const kEveryReport[] = {
    "日元",        "藏干",         "地势",   "纳音",     "节气",
    "起大运周岁",  "排大运",       "排流年", "吉神凶煞", "命局生克制化",
    "五行个数",    "日主综合得分", "此命局", "天干",     "穷通宝鉴-调侯用神参考",
    "十神定位论断"};

TEST(KnowledgeLinksTest, EachLinkCoversItsWordInEveryGoldenReport) {
    text::test::TempFolder folder;
    std::set<std::string> seen;  // over all the charts
    for (const auto& chart : chart::golden::Charts()) {
        SCOPED_TRACE(chart.file);
        chart::CBaZiEx engine(folder.path());
        engine.SetLocalClock([] { return calendar::MakeCalendarDate(2026, 12, 21, 10, 0); });
        engine.SetSettingOverrides(chart.settings);
        ASSERT_TRUE(engine.Compute(chart.input)) << engine.ErrorText();
        const std::string report = WriteReport(engine);
        const std::string gb = *text::Utf8ToGb(report);
        const auto links = KnowledgeLinks(report, engine.Record().startAge);

        std::map<std::string, int> count;
        int years = 0;
        std::size_t end = 0;
        for (const KnowledgeLink& link : links) {
            EXPECT_GE(link.start, end) << "links overlap or are out of order";
            end = link.start + link.length;
            ASSERT_LE(end, gb.size());
            const std::string word = *text::GbToUtf8(gb.substr(link.start, link.length));
            if (word.ends_with("岁流年")) {
                ++years;
                EXPECT_EQ(link.target, "luck.html#liunian");
                EXPECT_EQ(gb.substr(link.start - 2, 2), *text::Utf8ToGb("【"));
                continue;
            }
            if (word.starts_with("第") && word.ends_with("步大运")) {
                EXPECT_EQ(link.target, "luck.html#dayun");
                ++count["第N步大运"];
                continue;
            }
            ASSERT_TRUE(kTargets.count(word)) << "a link over " << word;
            EXPECT_EQ(link.target, kTargets.at(word)) << word;
            ++count[word];
            seen.insert(word);
        }
        for (const char* word : kEveryReport) EXPECT_EQ(count[word], 1) << word;
        EXPECT_EQ(count["乾造"] + count["坤造"], 1);
        EXPECT_EQ(count[chart.input.male ? "乾造" : "坤造"], 1);
        EXPECT_EQ(count["第N步大运"], 8);

        // Every year heading and its 小运, and the section before the first luck pillar.
        std::size_t headings = 0;
        for (std::size_t at = report.find("岁流年："); at != std::string::npos;
             at = report.find("岁流年：", at + 1))
            ++headings;
        EXPECT_EQ(years, static_cast<int>(headings));
        EXPECT_EQ(count["小运"], years);
        EXPECT_EQ(count["未交大运前的运势"],
                  report.find("\r\n未交大运前的运势：") != std::string::npos ? 1 : 0);

        // The corrected time and the 子 hour only where the birth lines say them.
        const std::string lunarLine = report.substr(report.find("出生农历："));
        const bool ziHour = lunarLine.substr(0, lunarLine.find("\r\n")).ends_with("子时。");
        EXPECT_EQ(count["子时"], ziHour ? 1 : 0);
        EXPECT_EQ(count["真太阳时"], report.find("(真太阳时)") != std::string::npos ? 1 : 0);
        EXPECT_EQ(count["地方时"], report.find("(地方时)") != std::string::npos ? 1 : 0);
    }
    // The charts give every word of the table somewhere.
    for (const auto& [word, target] : kTargets) EXPECT_TRUE(seen.count(word)) << word;
}

}  // namespace
}  // namespace bazi::report
