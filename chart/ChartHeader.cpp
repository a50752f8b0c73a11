// The header of the report: who and where, the birth moment in the calendars, the
// pillar table, the sectional terms around the birth, the luck start and the luck
// and yearly tables, the womb pillar and the life palace. Widths count GB bytes.
#include <charconv>
#include <cmath>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/CBaZiEx.h"
#include "chart/ChartFacts.h"
#include "text/GbText.h"

namespace bazi::chart {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;
namespace nm = calendar;

std::string Num(int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string YearText(int astronomical) {
    return Num(calendar::AstronomicalToHistorical(astronomical));
}
std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}
std::string Pad(const std::string& s, std::size_t width) {
    return text::padGb(s, width);
}
std::string PairName(int cycle) {
    return std::string(nm::StemName(nm::CycleStem(cycle))) +
           std::string(nm::BranchName(nm::CycleBranch(cycle)));
}
// "%d年%d月%d日%d时%d分"
std::string Moment(const CalendarDate& d) {
    return YearText(d.year) + "年" + Num(d.month) + "月" + Num(d.day) + "日" + Num(d.hour) + "时" +
           Num(d.minute) + "分";
}
// Degrees and minutes of an angle; a minute tie rounds down.
std::string DegreesMinutes(float value) {
    const double v = static_cast<double>(value);
    const double whole = std::floor(v);
    const int minutes = static_cast<int>(std::ceil((v - whole) * 60.0 - 0.5));
    return Num(static_cast<int>(whole)) + "度" + Num(minutes) + "分";
}
}  // namespace

std::string ComposeHeader(const ChartRecord& r, const PillarResult& pr) {
    const auto& in = r.birthInput;
    const auto& set = r.settings;
    const int d = nm::CycleStem(r.pillars[2]);
    std::string h;
    h.reserve(4096);

    // 1-2. Who, where and when.
    h += "命主姓名:" + in.name + "  出生地:";
    if (set.idate != 0) {
        h += in.place + ",";
        h += "经度:" + DegreesMinutes(in.longitude) + ",";
        h += "纬度:" + DegreesMinutes(in.latitude) + "。\r\n";
        h += "出生公历：" + Moment(r.beijingDate) + "(北京时间)。\r\n";
        h += "出生公历：" + Moment(r.solarDate);
        h += set.idate == 1 ? "(真太阳时)，" : "(地方时)，";
    } else {
        h += in.place + "。\r\n";
        h += "出生公历：" + Moment(r.solarDate) + "(北京时间)，";
    }
    h += "星期" + std::string(nm::WeekdayName(CYiDate::WeekdayOf(r.solarDate))) + "。\r\n";

    // 3. The lunar line.
    h += "出生农历：" + PairName(r.pillars[0]) + "年";
    const std::string month =
        r.lunarDate.month == 1 ? std::string("正") : CYiDate::LunarNumberText(r.lunarDate.month);
    h += in.leap ? " 闰" + month + "月 " : " " + month + "月 ";
    h += CYiDate::LunarDayText(r.lunarDate.day) + "日";
    int hour = r.lunarDate.hour;
    if (hour % 2 == 1) hour = (hour + 1) % 24;
    h += " " + std::string(nm::BranchName((hour / 2 + 1) % 12)) + "时。";
    h += "\r\n\r\n";

    // 4-5. The ten gods of the stems.
    h += Blanks(6);
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == 2) {
            h += "日元" + Blanks(8);
        } else {
            h += std::string(nm::TenGodShortName(r.stemFacts[i].tenGod)) + Blanks(10);
        }
    }

    // 6. The pillars.
    const auto voids = DayVoidBranches(r.pillars[2]);
    const std::string voidText = " (日空" + std::string(nm::BranchName(voids[0])) + "、" +
                                 std::string(nm::BranchName(voids[1])) + ")\r\n";
    h += "\r\n";
    h += in.male ? "乾造  " : "坤造  ";
    if (set.pai == 1) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) h += Blanks(10);
            h += nm::StemName(nm::CycleStem(r.pillars[i]));
        }
        h += voidText;
        h += Blanks(6);
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) h += Blanks(10);
            h += nm::BranchName(nm::CycleBranch(r.pillars[i]));
        }
        h += "\r\n";
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) h += Blanks(8);
            h += PairName(r.pillars[i]);
        }
        h += voidText;
    }

    // 7-9. Hidden stems with their ten gods, growth stages, sound elements.
    h += "藏干  ";
    for (std::size_t i = 0; i < 4; ++i) {
        std::string names;
        for (const char c : nm::HiddenStems(nm::CycleBranch(r.pillars[i]))) {
            names += nm::StemName(c - '0');
        }
        h += Pad(names, 12);
    }
    h += "\r\n" + Blanks(6);
    for (std::size_t i = 0; i < 4; ++i) {
        std::string gods;
        for (const auto god : r.branchFacts[i].hiddenGod) {
            if (god != kNone8) gods += nm::TenGodShortName(god);
        }
        h += Pad(gods, 12);
    }
    h += "\r\n地势  ";
    for (std::size_t i = 0; i < 4; ++i) {
        h += Pad(std::string(nm::StageName(nm::GrowthStage(d, nm::CycleBranch(r.pillars[i])))), 12);
    }
    h += "\r\n纳音  ";
    for (std::size_t i = 0; i < 4; ++i) {
        h += Pad(std::string(nm::NayinName(nm::NayinOf(r.pillars[i]))), 12);
    }
    h += "\r\n\r\n";

    // 10. The sectional terms around the birth, named from the month branch.
    const int b = nm::CycleBranch(r.pillars[1]);
    int previousNumber = b - 1;
    if (previousNumber < 1) previousNumber += 12;
    const int nextNumber = b == 0 ? 12 : b;
    h += "节气：" + std::string(nm::SectionalTermName(previousNumber)) + ":" +
         Moment(pr.previousTerm) + "，";
    h += std::string(nm::SectionalTermName(nextNumber)) + ":" + Moment(pr.nextTerm) + "。\r\n";

    // 11. The luck start.
    h += "起大运周岁：" + Num(pr.span.years) + "岁 " + Num(pr.span.months) + "个月 " +
         Num(pr.span.days) + "天，";
    h += "每一交大运年 " + Num(r.luckStartDate[1]) + "月 " + Num(r.luckStartDate[2]) + "日起运";
    h += set.yundate == 1 ? "(农历)。\r\n" : "(公历)。\r\n";

    // 12-13. The luck pillars.
    const int startAge = r.startAge;
    std::array<int, 8> luck{};
    for (std::size_t k = 0; k < 8; ++k) {
        luck[k] = LuckPillar(r.pillars[1], pr.direction, static_cast<int>(k) + 1);
    }
    h += "排大运：\r\n" + Blanks(5);
    for (const int p : luck)
        h += std::string(nm::TenGodShortName(nm::TenGodOf(d, nm::CycleStem(p)))) + Blanks(4);
    h += "\r\n大运 ";
    for (const int p : luck) h += PairName(p) + Blanks(2);
    h += "\r\n" + Blanks(5);
    for (const int p : luck)
        h += Pad(std::string(nm::StageName(nm::GrowthStage(d, nm::CycleBranch(p)))), 6);
    h += "\r\n岁数 ";
    for (int k = 0; k < 8; ++k) h += Pad(Num(startAge + 10 * k), 6);
    h += "\r\n年份 ";
    const int y0 = r.birthYear + startAge - 1;
    for (int k = 0; k < 8; ++k) h += Pad(YearText(y0 + 10 * k), 6);
    h += "\r\n排流年：\r\n";

    // 14. The yearly pillars, ten rows of eight columns and the closing row.
    for (int row = 0; row < 10; ++row) {
        h += row == 0 ? std::string("始于 ") : Num(row) + Blanks(4);
        for (int k = 0; k < 8; ++k) h += PairName(YearPillarOf(y0 + row + 10 * k)) + Blanks(2);
        h += "\r\n";
    }
    h += "止于 ";
    for (int k = 0; k < 8; ++k) h += Pad(YearText(y0 + 10 * k + 9), 6);

    // 15. Womb pillar and life palace.
    h += "\r\n\r\n※胎元：" + PairName(r.wombPillar) + "(" +
         std::string(nm::NayinName(nm::NayinOf(r.wombPillar))) + ")  ";
    h += "命宫：" + PairName(r.lifePalace) + "(" +
         std::string(nm::NayinName(nm::NayinOf(r.lifePalace))) + ")";
    h += "\r\n\r\n";
    return h;
}

}  // namespace bazi::chart
