// The chart engine as a caller uses it: refusals, settings, the prepared dates,
// the derived facts and relations, the header's layout and the accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "../text/TempFolder.h"
#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/CBaZiEx.h"
#include "chart/ChartFacts.h"
#include "chart/Strength.h"
#include "text/GbCodec.h"

namespace bazi::chart {
namespace {

using calendar::MakeCalendarDate;
using text::test::TempFolder;

BirthInput Birth(int y, int m, int d, int h, int mi, bool male = true) {
    BirthInput in;
    in.name = "测试";
    in.year = static_cast<std::int16_t>(y);
    in.month = static_cast<std::int16_t>(m);
    in.day = static_cast<std::int16_t>(d);
    in.hour = static_cast<std::int16_t>(h);
    in.minute = static_cast<std::int16_t>(mi);
    in.male = male ? 1 : 0;
    in.place = "未知";
    return in;
}

BirthInput Lunar(int y, int m, int d, int h, int mi, bool leap) {
    BirthInput in = Birth(y, m, d, h, mi);
    in.lunar = 1;
    in.leap = leap ? 1 : 0;
    return in;
}

std::string PairText(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

// The line of the report that starts with `prefix`.
std::string LineStarting(const std::string& text, const std::string& prefix) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        if (line.starts_with(prefix)) return line;
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return {};
}

class ChartEngineTest : public ::testing::Test {
  protected:
    void WriteSettings(const std::string& body) {
        std::filesystem::create_directories(folder_ / "dat");
        std::string error;
        ASSERT_TRUE(text::WriteGbFile(folder_ / "dat" / "bzinit.ini", body, &error)) << error;
    }
    TempFolder folder_;
};

TEST_F(ChartEngineTest, RefusesWithTheSystemsMessages) {
    CBaZiEx engine(folder_.path());
    struct Case {
        BirthInput input;
        const char* message;
    };
    const Case cases[] = {
        {Birth(2101, 1, 1, 0, 0), calendar::CYiDate::kMsgYearRange},
        {Birth(-850, 1, 1, 0, 0), calendar::CYiDate::kMsgYearRange},
        {Birth(1582, 10, 10, 12, 0), calendar::CYiDate::kMsgMissingDays},
        {Birth(2001, 2, 29, 12, 0), calendar::CYiDate::kMsgNoSuchDate},
        {Lunar(2021, 4, 1, 12, 0, true), "此年没有闰4月,请重新确定月份！"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(engine.Compute(c.input)) << c.message;
        EXPECT_EQ(engine.ErrorText(), c.message);
    }
    EXPECT_FALSE(engine.HasChart());
}

TEST_F(ChartEngineTest, RefusedRequestKeepsThePreviousChart) {
    CBaZiEx engine(folder_.path());
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const ChartRecord before = engine.Record();
    const std::string report = engine.BaseReportText();
    EXPECT_FALSE(engine.Compute(Lunar(2021, 4, 1, 12, 0, true)));
    EXPECT_FALSE(engine.Compute(Birth(2001, 2, 29, 12, 0)));
    EXPECT_EQ(engine.Record().birthInput.year, 1984);
    EXPECT_EQ(engine.Record().solarDate, before.solarDate);
    EXPECT_EQ(engine.Record().lunarDate, before.lunarDate);
    EXPECT_EQ(engine.Record().pillars, before.pillars);
    EXPECT_EQ(engine.BaseReportText(), report);
    EXPECT_TRUE(engine.HasChart());
}

TEST_F(ChartEngineTest, SettingsAreReadAtEveryComputation) {
    CBaZiEx engine(folder_.path());
    // No file: every default, all 25 sections on.
    ASSERT_TRUE(engine.Compute(Birth(2000, 1, 3, 23, 30)));
    EXPECT_FALSE(engine.Record().settings.zishi);
    EXPECT_TRUE(engine.Record().settings.biange);
    EXPECT_TRUE(engine.Record().settings.dst);
    for (int n = 0; n < kSectionFlagCount; ++n) EXPECT_TRUE(engine.Record().settings.SectionOn(n));
    EXPECT_EQ(PairText(engine.Record().pillars[chart::Pillar::Day]), "辛酉");

    WriteSettings("[set]\r\nzishi=1\r\njp1=00000000\r\njp2=\r\ndst=0\r\n");
    ASSERT_TRUE(engine.Compute(Birth(2000, 1, 3, 23, 30)));
    const auto& s = engine.Record().settings;
    EXPECT_TRUE(s.zishi);
    EXPECT_FALSE(s.dst);
    EXPECT_EQ(PairText(engine.Record().pillars[chart::Pillar::Day]), "庚申");
    // jp2 empty: the 25 characters shift, flags 1 and 3 stay on unless '0'.
    EXPECT_EQ(s.sectionFlags, "00000000111111111");
    EXPECT_FALSE(s.SectionOn(0));
    EXPECT_FALSE(s.SectionOn(1));
    EXPECT_TRUE(s.SectionOn(8));
    EXPECT_FALSE(s.SectionOn(17));
    EXPECT_EQ(engine.BaseReportText().find("终身卦"), std::string::npos);
    EXPECT_EQ(engine.BaseReportText().find("吉神凶煞"), std::string::npos);

    // Overrides take the place of the file's values.
    engine.SetSettingOverrides({{"zishi", "0"}, {"jp1", "11111111"}});
    ASSERT_TRUE(engine.Compute(Birth(2000, 1, 3, 23, 30)));
    EXPECT_EQ(PairText(engine.Record().pillars[chart::Pillar::Day]), "辛酉");
    EXPECT_NE(engine.BaseReportText().find("终身卦"), std::string::npos);
}

TEST(ChartSettingsTest, FlagsOneAndThreeCountUnlessZero) {
    ChartSettings s;
    s.sectionFlags = "x2x2x";
    EXPECT_FALSE(s.SectionOn(0));
    EXPECT_TRUE(s.SectionOn(1));
    EXPECT_FALSE(s.SectionOn(2));
    EXPECT_TRUE(s.SectionOn(3));
    EXPECT_FALSE(s.SectionOn(4));
    s.sectionFlags = "";
    EXPECT_TRUE(s.SectionOn(1));
    EXPECT_TRUE(s.SectionOn(3));
    EXPECT_FALSE(s.SectionOn(24));
    EXPECT_FALSE(s.SectionOn(25));
    EXPECT_FALSE(s.SectionOn(-1));
}

TEST_F(ChartEngineTest, PreparedDates) {
    CBaZiEx engine(folder_.path());
    // 23:30 without zishi: the next day's lunar date; the solar date stays.
    ASSERT_TRUE(engine.Compute(Birth(2000, 1, 3, 23, 30)));
    EXPECT_EQ(engine.Record().solarDate, MakeCalendarDate(2000, 1, 3, 23, 30));
    calendar::CalendarDate lunarNext;
    calendar::CYiDate::SolarToLunar(MakeCalendarDate(2000, 1, 4, 23, 30), lunarNext);
    EXPECT_EQ(engine.Record().lunarDate, lunarNext);

    // Lunar input: the leap flag comes back from the conversion.
    ASSERT_TRUE(engine.Compute(Lunar(2020, 4, 10, 8, 0, true)));
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(2020, 6, 1, 8, 0));
    EXPECT_EQ(engine.Record().birthInput.leap, 1);
    EXPECT_NE(LineStarting(engine.BaseReportText(), "出生农历：").find(" 闰四月 初十日"),
              std::string::npos);

    // True solar time moves the solar date, not the Beijing date or the moment.
    engine.SetSettingOverrides({{"idate", "1"}});
    BirthInput west = Birth(2000, 6, 1, 0, 20);
    west.longitude = 87.6f;  // two hours west of the zone's meridian
    ASSERT_TRUE(engine.Compute(west));
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(2000, 6, 1, 0, 20));
    EXPECT_EQ(engine.Record().solarDate.day, 31);
    EXPECT_DOUBLE_EQ(engine.Record().birthMoment,
                     calendar::CYiDate::JulianDayOf(MakeCalendarDate(2000, 6, 1, 0, 20)));
}

TEST_F(ChartEngineTest, HeaderLayouts) {
    CBaZiEx engine(folder_.path());
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const std::string& h = engine.BaseReportText();
    EXPECT_EQ(LineStarting(h, "乾造"),
              "乾造  甲子        丙寅        己巳        己巳 (日空戌、亥)");
    EXPECT_EQ(LineStarting(h, "出生农历："), "出生农历：甲子年 正月 初四日 巳时。");
    EXPECT_EQ(LineStarting(h, "节气："),
              "节气：立春:1984年2月4日23时19分，惊蛰:1984年3月5日17时25分。");
    EXPECT_EQ(LineStarting(h, "起大运周岁："),
              "起大运周岁：9岁 9个月 4天，每一交大运年 11月 9日起运(公历)。");

    engine.SetSettingOverrides({{"pai", "1"}});
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30, false)));
    const std::string& v = engine.BaseReportText();
    EXPECT_EQ(LineStarting(v, "坤造"), "坤造  甲          丙          己          己 (日空戌、亥)");
    const auto at = v.find("坤造");
    const auto next = v.find("\r\n", at) + 2;
    EXPECT_EQ(v.substr(next, v.find("\r\n", next) - next),
              "      子          寅          巳          巳");
}

TEST_F(ChartEngineTest, LunarDayNumerals) {
    CBaZiEx engine(folder_.path());
    struct Case {
        int day;
        const char* text;
    };
    const Case cases[] = {{10, " 初十日 "}, {20, " 二十日 "}, {21, " 廿一日 "}};
    for (const auto& c : cases) {
        ASSERT_TRUE(engine.Compute(Lunar(2020, 3, c.day, 12, 0, false)));
        EXPECT_NE(LineStarting(engine.BaseReportText(), "出生农历：").find(c.text),
                  std::string::npos)
            << c.day;
    }
    // The first lunar month of 2020 with 30 days prints 三十日.
    bool found = false;
    for (int m = 1; m <= 12 && !found; ++m) {
        if (!engine.Compute(Lunar(2020, m, 30, 12, 0, false))) continue;
        found = true;
        EXPECT_NE(LineStarting(engine.BaseReportText(), "出生农历：").find("三十日"),
                  std::string::npos);
    }
    EXPECT_TRUE(found);
}

TEST_F(ChartEngineTest, YearsBeforeOneAdPrintHistorically) {
    CBaZiEx engine(folder_.path());
    // Typed -6 is astronomical -5.
    ASSERT_TRUE(engine.Compute(Birth(-5, 6, 15, 12, 0)));
    const auto& r = engine.Record();
    EXPECT_EQ(LineStarting(engine.BaseReportText(), "出生公历：").substr(0, 29),
              "出生公历：-6年6月15日");
    const int y0 = r.birthYear + r.startAge - 1;
    const std::string years = LineStarting(engine.BaseReportText(), "年份 ");
    auto historical = [](int y) { return std::to_string(y < 1 ? y - 1 : y); };
    EXPECT_TRUE(years.starts_with("年份 " + historical(y0))) << years;
    const std::string first = LineStarting(engine.BaseReportText(), "始于 ");
    EXPECT_TRUE(first.starts_with("始于 " + PairText(YearPillarOf(y0)))) << first;
}

// Facts derived from given pillars alone.
ChartRecord Derived(PerPillar<std::int16_t> pillars) {
    ChartRecord r;
    PillarResult p;
    p.pillars = pillars;
    DeriveChartFacts(r, p);
    return r;
}

std::int16_t Cycle(const char* stem, const char* branch) {
    int s = 0, b = 0;
    for (int i = 0; i < 10; ++i) {
        if (calendar::StemName(i) == stem) s = i;
    }
    for (int i = 0; i < 12; ++i) {
        if (calendar::BranchName(i) == branch) b = i;
    }
    return static_cast<std::int16_t>(calendar::CycleOf(s, b));
}

TEST(ChartFactsTest, DayPillarStemHasNoTenGodButItsBranchHas) {
    const auto r =
        Derived({{Cycle("甲", "子"), Cycle("丙", "寅"), Cycle("己", "巳"), Cycle("己", "巳")}});
    EXPECT_EQ(r.stemFacts[chart::Pillar::Day].tenGod, kNone8);
    EXPECT_EQ(r.stemFacts[chart::Pillar::Day].group, kNone8);
    EXPECT_NE(r.branchFacts[chart::Pillar::Day].tenGod, kNone8);
    // 子 holds one hidden stem: the other slots stay none.
    EXPECT_NE(r.branchFacts[chart::Pillar::Year].hiddenGod[0], kNone8);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Year].hiddenGod[1], kNone8);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Year].hiddenGroup[2], kNone8);
    // Three stems counted, four branches, every hidden stem.
    int stems = 0, branches = 0, hidden = 0;
    for (auto c : r.stemGodCount) stems += c;
    for (auto c : r.branchGodCount) branches += c;
    for (auto c : r.hiddenGodCount) hidden += c;
    EXPECT_EQ(stems, 3);
    EXPECT_EQ(branches, 4);
    EXPECT_EQ(hidden, 1 + 3 + 3 + 3);
    // 胎元 of a 丙寅 month: 丁巳.
    EXPECT_EQ(PairText(r.wombPillar), "丁巳");
}

TEST(ChartFactsTest, Relations) {
    // Two combining stem pairs: every stem ends with the code of the last pair.
    auto r =
        Derived({{Cycle("甲", "子"), Cycle("己", "丑"), Cycle("甲", "寅"), Cycle("己", "卯")}});
    for (const auto& s : r.stemFacts) EXPECT_EQ(s.combination, calendar::StemCombination(1, 6));
    // 子丑 six-combination, 子卯 punishment, 寅卯 nothing.
    EXPECT_EQ(r.branchFacts[chart::Pillar::Year].sixCombination, calendar::SixCombination(1, 2));
    EXPECT_EQ(r.branchFacts[chart::Pillar::Year].punishment, 1);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Hour].punishment, 1);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Day].clash, kNone16);

    // Four identical 午: all pairs self-punishments, nothing else.
    r = Derived({{Cycle("甲", "午"), Cycle("庚", "午"), Cycle("丙", "午"), Cycle("壬", "午")}});
    for (const auto& b : r.branchFacts) {
        EXPECT_EQ(b.punishment, 7);
        EXPECT_EQ(b.clash, kNone16);
        EXPECT_EQ(b.threeCombination, kNone16);
    }

    // 寅午戌 three-combination and 辰戌丑未 earth meeting.
    r = Derived({{Cycle("甲", "寅"), Cycle("庚", "午"), Cycle("丙", "戌"), Cycle("壬", "子")}});
    EXPECT_EQ(r.branchFacts[chart::Pillar::Year].threeCombination, 2);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Hour].threeCombination, kNone16);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Month].clash, calendar::SixClash(7, 1));  // 午子
    r = Derived({{Cycle("甲", "辰"), Cycle("丙", "戌"), Cycle("丁", "丑"), Cycle("己", "未")}});
    for (const auto& b : r.branchFacts) EXPECT_EQ(b.threeMeeting, 3);
    // 丑未戌 three-punishment.
    EXPECT_EQ(r.branchFacts[chart::Pillar::Month].threePunishment, 2);
    EXPECT_EQ(r.branchFacts[chart::Pillar::Year].threePunishment, kNone16);
}

TEST(ChartFactsTest, DayVoid) {
    struct Case {
        const char* day;
        const char* branches;
    };
    const Case cases[] = {{"甲子", "戌亥"}, {"癸酉", "戌亥"}, {"甲戌", "申酉"},
                          {"癸亥", "子丑"}, {"甲寅", "子丑"}, {"甲辰", "寅卯"}};
    for (const auto& c : cases) {
        const std::string day = c.day;
        const auto v = DayVoidBranches(Cycle(day.substr(0, 3).c_str(), day.substr(3).c_str()));
        EXPECT_EQ(std::string(calendar::BranchName(v[0])) + std::string(calendar::BranchName(v[1])),
                  c.branches)
            << c.day;
    }
}

TEST_F(ChartEngineTest, LifePalaceByMiddleTerm) {
    CBaZiEx engine(folder_.path());
    // 雨水 1984-02-19 19:16. Before it both methods count the 寅 month; after it the
    // middle-term method counts the next month, which moves the palace back a branch.
    auto palace = [&](int day, const char* mgong) {
        engine.SetSettingOverrides({{"mgong", mgong}});
        EXPECT_TRUE(engine.Compute(Birth(1984, 2, day, 10, 0)));
        return calendar::CycleBranch(engine.Record().lifePalace);
    };
    EXPECT_EQ(palace(10, "0"), palace(10, "1"));
    EXPECT_EQ(palace(25, "1"), (palace(25, "0") + 11) % 12);
}

TEST_F(ChartEngineTest, Accessors) {
    CBaZiEx engine(folder_.path());
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30, false)));
    const auto& r = engine.Record();
    const auto bytes = engine.PillarBytes();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], r.pillars[chart::PillarAt(i)]);
    const auto palace = engine.PalaceInput();
    EXPECT_EQ(palace[0], 0);
    EXPECT_EQ(palace[1], r.pillars[chart::Pillar::Year]);
    EXPECT_EQ(palace[5], r.lifePalace % 12);
    EXPECT_EQ(palace[6], 1984);
    EXPECT_EQ(palace[7], 2);
    EXPECT_EQ(palace[10], 30);
    const auto script = engine.CopyScriptData();
    EXPECT_EQ(script.pillars, r.pillars);
    EXPECT_FALSE(script.birthInput.male);
    EXPECT_EQ(script.dayScore, r.dayScore);
    EXPECT_EQ(script.roleElement, r.roleElement);

    // The month of the daily curve: now, unless that lies before the birth month (or
    // is the birth month itself with a birth after the 1st).
    struct Case {
        calendar::CalendarDate now;
        int year, month;
    };
    const Case cases[] = {{MakeCalendarDate(2026, 12, 20), 2026, 12},
                          {MakeCalendarDate(1984, 2, 20), 1984, 3},
                          {MakeCalendarDate(1983, 7, 1), 1984, 3}};
    for (const auto& c : cases) {
        engine.SetUtcClock([&] { return c.now; });
        const auto ym = engine.CurrentOrBirthMonth();
        EXPECT_EQ(ym.year, c.year);
        EXPECT_EQ(ym.month, c.month);
    }
    ASSERT_TRUE(engine.Compute(Birth(1984, 12, 1, 10, 30)));
    engine.SetUtcClock([] { return MakeCalendarDate(1984, 12, 5); });
    EXPECT_EQ(engine.CurrentOrBirthMonth().month, 12);
    ASSERT_TRUE(engine.Compute(Birth(1984, 12, 2, 10, 30)));
    EXPECT_EQ(engine.CurrentOrBirthMonth().year, 1985);
    EXPECT_EQ(engine.CurrentOrBirthMonth().month, 1);
}

TEST_F(ChartEngineTest, TheRecordIsCompleteWhenComputeReturns) {
    CBaZiEx engine(folder_.path());
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    const ChartRecord& r = engine.Record();
    // Strengths, roles and the fortune scores of every scored age, with no report written.
    EXPECT_GT(r.dayScore, 0);
    EXPECT_NE(r.roleElement[0], r.roleElement[2]);
    const int last = std::min(r.startAge + 79, kScoredAges);
    for (int age = 1; age <= last; ++age) {
        const auto at = static_cast<std::size_t>(age - 1);
        EXPECT_GE(r.fortune.yearScore[at], 3) << age;
        EXPECT_LE(r.fortune.yearScore[at], 97) << age;
        EXPECT_GE(r.fortune.actualScore[at], 3) << age;
    }
    for (int k = 0; k < kLuckHalfDecades; ++k) {
        EXPECT_GE(r.fortune.luckPeriodScore[static_cast<std::size_t>(k)], 3) << k;
    }
    // The copy for scripts carries them too.
    EXPECT_EQ(engine.CopyScriptData().yearScore, r.fortune.yearScore);
}

TEST_F(ChartEngineTest, OverrideRecomputesTheFactsThatFollowTheRoles) {
    CBaZiEx engine(folder_.path());
    std::string message;
    EXPECT_FALSE(engine.ApplyYongOverride(YongOverride{}, &message));
    EXPECT_EQ(message, "请先排一个正确的盘");

    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    EXPECT_TRUE(engine.AutoMode());
    YongOverride o = OverrideFromChart(engine.Record());
    o[15] = 0;  // 从旺
    EXPECT_TRUE(engine.ApplyYongOverride(o, &message)) << message;
    EXPECT_FALSE(engine.AutoMode());
    EXPECT_EQ(engine.Record().strengthLevel, 6);
    // Roles swapped: 用神 becomes 忌神, so every score of a pillar mirrors around 50.
    YongOverride swapped = OverrideFromChart(engine.Record());
    std::swap(swapped[10], swapped[12]);
    std::swap(swapped[11], swapped[13]);
    const FortuneScores before = engine.Record().fortune;
    ASSERT_TRUE(engine.ApplyYongOverride(swapped, &message)) << message;
    EXPECT_NE(engine.Record().fortune.yearScore, before.yearScore);
    EXPECT_EQ(engine.Record().roleGroup[0], static_cast<std::uint8_t>(o[12]));

    YongOverride small = o;
    for (int g = 0; g < 10; ++g) small[static_cast<std::size_t>(g)] = g == 0 ? 35 : 0;
    EXPECT_FALSE(engine.ApplyYongOverride(small, &message));
    EXPECT_EQ(message, "十神之和不能小于36");

    // The next computation is automatic again.
    ASSERT_TRUE(engine.Compute(Birth(1984, 2, 5, 10, 30)));
    EXPECT_TRUE(engine.AutoMode());
}

TEST_F(ChartEngineTest, DaylightSavingTimeGoesBackToStandardTimeFirst) {
    CBaZiEx engine(folder_.path());
    BirthInput beijing = Birth(1988, 6, 1, 11, 30);
    beijing.place = "北京市-北京";
    // On by default: 11:30 by the clock was 10:30 standard time, the hour of 巳.
    ASSERT_TRUE(engine.Compute(beijing));
    const ChartRecord& r = engine.Record();
    EXPECT_EQ(r.beijingDate, MakeCalendarDate(1988, 6, 1, 10, 30));
    EXPECT_DOUBLE_EQ(r.birthMoment,
                     calendar::CYiDate::JulianDayOf(MakeCalendarDate(1988, 6, 1, 10, 30)));
    EXPECT_EQ(r.dstSeconds, 3600);
    EXPECT_EQ(PairText(r.pillars[Pillar::Hour]), "乙巳");
    const std::string& h = engine.BaseReportText();
    EXPECT_EQ(LineStarting(h, "夏令时："), "夏令时：出生时间按夏令时校正为10时30分。");
    // The line follows the birth line, before the lunar one.
    EXPECT_LT(h.find("星期"), h.find("夏令时："));
    EXPECT_LT(h.find("夏令时："), h.find("出生农历："));

    // True solar time starts from the standard time.
    engine.SetSettingOverrides({{"idate", "2"}});
    beijing.longitude = 116.4f;
    ASSERT_TRUE(engine.Compute(beijing));
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(1988, 6, 1, 10, 30));
    EXPECT_EQ(engine.Record().solarDate, MakeCalendarDate(1988, 6, 1, 10, 15, 36));
    EXPECT_EQ(LineStarting(engine.BaseReportText(), "夏令时："),
              "夏令时：出生时间按夏令时校正为10时30分。");

    // dst 0, an unknown place, or a time outside the periods: unchanged, and no line.
    for (const auto& [override, place, month] :
         {std::tuple{"0", "北京市-北京", 6}, std::tuple{"1", "未知", 6},
          std::tuple{"1", "北京市-北京", 12}}) {
        engine.SetSettingOverrides({{"dst", override}});
        BirthInput in = Birth(1988, month, 1, 11, 30);
        in.place = place;
        ASSERT_TRUE(engine.Compute(in));
        EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(1988, month, 1, 11, 30)) << place;
        EXPECT_EQ(engine.Record().dstSeconds, 0);
        EXPECT_EQ(PairText(engine.Record().pillars[Pillar::Hour]).substr(3), "午");
        EXPECT_EQ(engine.BaseReportText().find("夏令时"), std::string::npos) << place;
    }

    // The zone follows the province: Hong Kong kept summer time in 1970, the mainland not.
    engine.SetSettingOverrides({});
    BirthInput hk = Birth(1970, 7, 1, 12, 0);
    hk.place = "香港-香港";
    ASSERT_TRUE(engine.Compute(hk));
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(1970, 7, 1, 11, 0));
    hk.place = "广东省-广州";
    ASSERT_TRUE(engine.Compute(hk));
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(1970, 7, 1, 12, 0));

    // A lunar date is converted first, then read as a clock time.
    BirthInput lunar = Lunar(1988, 4, 17, 11, 30, false);
    lunar.place = "北京市-北京";
    ASSERT_TRUE(engine.Compute(lunar));
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(1988, 6, 1, 10, 30));
}

TEST_F(ChartEngineTest, AClockTimeTheSpringChangeSkippedIsRefused) {
    CBaZiEx engine(folder_.path());
    BirthInput in = Birth(1988, 6, 1, 11, 30);
    in.place = "北京市-北京";
    ASSERT_TRUE(engine.Compute(in));
    BirthInput skipped = Birth(1988, 4, 17, 2, 30);
    skipped.place = "北京市-北京";
    EXPECT_FALSE(engine.Compute(skipped));
    EXPECT_EQ(engine.ErrorText(),
              "出生时间1988年4月17日2时30分在当地不存在：这一天开始实行夏令时，时钟拨快，"
              "跳过了这段时间。请核对出生时间，或关闭夏令时校正（预测设置中的“夏令时校正”，"
              "命令行的 --dst 0）。");
    // The previous chart stays; without the correction the time is taken as it is.
    EXPECT_EQ(engine.Record().beijingDate, MakeCalendarDate(1988, 6, 1, 10, 30));
    engine.SetSettingOverrides({{"dst", "0"}});
    EXPECT_TRUE(engine.Compute(skipped));
}

}  // namespace
}  // namespace bazi::chart
