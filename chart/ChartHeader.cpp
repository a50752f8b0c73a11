// The header of the report: who and where, the birth moment in the calendars, the
// pillar table, the sectional terms around the birth, the luck start and the luck
// and yearly tables, the womb pillar and the life palace. Widths count GB bytes.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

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

// Appends pieces to the header without building temporary strings: the header is
// some two hundred pieces, written for every chart.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    Writer& operator<<(std::string_view s) {
        out_.append(s);
        return *this;
    }
    Writer& operator<<(int v) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
        return *this;
    }
    Writer& Blanks(std::size_t n) {
        out_.append(n, ' ');
        return *this;
    }
    // Appends what `write` writes, then blanks until it is `width` GB bytes wide.
    template <class F>
    Writer& Padded(std::size_t width, F write) {
        const std::size_t start = out_.size();
        write(*this);
        const std::size_t have = text::gbWidth(std::string_view(out_).substr(start));
        if (have < width) out_.append(width - have, ' ');
        return *this;
    }
    Writer& Pair(int cycle) {
        return *this << nm::StemName(nm::CycleStem(cycle))
                     << nm::BranchName(nm::CycleBranch(cycle));
    }
    // A year in historical numbering.
    Writer& Year(int astronomical) {
        return *this << calendar::AstronomicalToHistorical(astronomical);
    }
    // "%d年%d月%d日%d时%d分"
    Writer& Moment(const CalendarDate& d) {
        return Year(d.year) << "年" << int{d.month} << "月" << int{d.day} << "日" << int{d.hour}
                            << "时" << int{d.minute} << "分";
    }
    // Degrees and minutes of an angle; a minute tie rounds down.
    Writer& DegreesMinutes(float value) {
        const double v = static_cast<double>(value);
        const double whole = std::floor(v);
        const int minutes = static_cast<int>(std::ceil((v - whole) * 60.0 - 0.5));
        return *this << static_cast<int>(whole) << "度" << minutes << "分";
    }

  private:
    std::string& out_;
};

}  // namespace

std::string ComposeHeader(const ChartRecord& r, const PillarResult& pr) {
    const auto& in = r.birthInput;
    const auto& set = r.settings;
    const int d = nm::CycleStem(r.pillars[2]);
    std::string text;
    text.reserve(4096);
    Writer h(text);

    // 1-2. Who, where and when.
    h << "命主姓名:" << in.name << "  出生地:";
    if (set.idate != 0) {
        h << in.place << ",";
        h << "经度:";
        h.DegreesMinutes(in.longitude) << ",纬度:";
        h.DegreesMinutes(in.latitude) << "。\r\n";
        h << "出生公历：";
        h.Moment(r.beijingDate) << "(北京时间)。\r\n";
        h << "出生公历：";
        h.Moment(r.solarDate) << (set.idate == 1 ? "(真太阳时)，" : "(地方时)，");
    } else {
        h << in.place << "。\r\n";
        h << "出生公历：";
        h.Moment(r.solarDate) << "(北京时间)，";
    }
    h << "星期" << nm::WeekdayName(CYiDate::WeekdayOf(r.solarDate)) << "。\r\n";

    // 3. The lunar line.
    h << "出生农历：";
    h.Pair(r.pillars[0]) << "年";
    const std::string month =
        r.lunarDate.month == 1 ? std::string("正") : CYiDate::LunarNumberText(r.lunarDate.month);
    h << (in.leap ? " 闰" : " ") << month << "月 ";
    h << CYiDate::LunarDayText(r.lunarDate.day) << "日";
    int hour = r.lunarDate.hour;
    if (hour % 2 == 1) hour = (hour + 1) % 24;
    h << " " << nm::BranchName((hour / 2 + 1) % 12) << "时。\r\n\r\n";

    // 4-5. The ten gods of the stems.
    h.Blanks(6);
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == 2) {
            h << "日元";
            h.Blanks(8);
        } else {
            h << nm::TenGodShortName(r.stemFacts[i].tenGod);
            h.Blanks(10);
        }
    }

    // 6. The pillars.
    const auto voids = DayVoidBranches(r.pillars[2]);
    auto voidText = [&] {
        h << " (日空" << nm::BranchName(voids[0]) << "、" << nm::BranchName(voids[1]) << ")\r\n";
    };
    h << "\r\n" << (in.male ? "乾造  " : "坤造  ");
    if (set.pai == 1) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) h.Blanks(10);
            h << nm::StemName(nm::CycleStem(r.pillars[i]));
        }
        voidText();
        h.Blanks(6);
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) h.Blanks(10);
            h << nm::BranchName(nm::CycleBranch(r.pillars[i]));
        }
        h << "\r\n";
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) h.Blanks(8);
            h.Pair(r.pillars[i]);
        }
        voidText();
    }

    // 7-9. Hidden stems with their ten gods, growth stages, sound elements.
    h << "藏干  ";
    for (std::size_t i = 0; i < 4; ++i) {
        h.Padded(12, [&](Writer& w) {
            for (const char c : nm::HiddenStems(nm::CycleBranch(r.pillars[i]))) {
                w << nm::StemName(c - '0');
            }
        });
    }
    h << "\r\n";
    h.Blanks(6);
    for (std::size_t i = 0; i < 4; ++i) {
        h.Padded(12, [&](Writer& w) {
            for (const auto god : r.branchFacts[i].hiddenGod) {
                if (god != kNone8) w << nm::TenGodShortName(god);
            }
        });
    }
    h << "\r\n地势  ";
    for (std::size_t i = 0; i < 4; ++i) {
        h.Padded(12, [&](Writer& w) {
            w << nm::StageName(nm::GrowthStage(d, nm::CycleBranch(r.pillars[i])));
        });
    }
    h << "\r\n纳音  ";
    for (std::size_t i = 0; i < 4; ++i) {
        h.Padded(12, [&](Writer& w) { w << nm::NayinName(nm::NayinOf(r.pillars[i])); });
    }
    h << "\r\n\r\n";

    // 10. The sectional terms around the birth, named from the month branch.
    const int b = nm::CycleBranch(r.pillars[1]);
    int previousNumber = b - 1;
    if (previousNumber < 1) previousNumber += 12;
    const int nextNumber = b == 0 ? 12 : b;
    h << "节气：" << nm::SectionalTermName(previousNumber) << ":";
    h.Moment(pr.previousTerm) << "，" << nm::SectionalTermName(nextNumber) << ":";
    h.Moment(pr.nextTerm) << "。\r\n";

    // 11. The luck start.
    h << "起大运周岁：" << pr.span.years << "岁 " << pr.span.months << "个月 " << pr.span.days
      << "天，";
    h << "每一交大运年 " << int{r.luckStartDate[1]} << "月 " << int{r.luckStartDate[2]} << "日起运"
      << (set.yundate == 1 ? "(农历)。\r\n" : "(公历)。\r\n");

    // 12-13. The luck pillars.
    const int startAge = r.startAge;
    std::array<int, 8> luck{};
    for (std::size_t k = 0; k < 8; ++k) {
        luck[k] = LuckPillar(r.pillars[1], pr.direction, static_cast<int>(k) + 1);
    }
    h << "排大运：\r\n";
    h.Blanks(5);
    for (const int p : luck) {
        h << nm::TenGodShortName(nm::TenGodOf(d, nm::CycleStem(p)));
        h.Blanks(4);
    }
    h << "\r\n大运 ";
    for (const int p : luck) {
        h.Pair(p);
        h.Blanks(2);
    }
    h << "\r\n";
    h.Blanks(5);
    for (const int p : luck) {
        h.Padded(6, [&](Writer& w) { w << nm::StageName(nm::GrowthStage(d, nm::CycleBranch(p))); });
    }
    h << "\r\n岁数 ";
    for (int k = 0; k < 8; ++k) h.Padded(6, [&](Writer& w) { w << startAge + 10 * k; });
    h << "\r\n年份 ";
    const int y0 = r.birthYear + startAge - 1;
    for (int k = 0; k < 8; ++k) h.Padded(6, [&](Writer& w) { w.Year(y0 + 10 * k); });
    h << "\r\n排流年：\r\n";

    // 14. The yearly pillars, ten rows of eight columns and the closing row.
    for (int row = 0; row < 10; ++row) {
        if (row == 0) {
            h << "始于 ";
        } else {
            h << row;
            h.Blanks(4);
        }
        for (int k = 0; k < 8; ++k) {
            h.Pair(YearPillarOf(y0 + row + 10 * k));
            h.Blanks(2);
        }
        h << "\r\n";
    }
    h << "止于 ";
    for (int k = 0; k < 8; ++k) h.Padded(6, [&](Writer& w) { w.Year(y0 + 10 * k + 9); });

    // 15. Womb pillar and life palace.
    h << "\r\n\r\n※胎元：";
    h.Pair(r.wombPillar) << "(" << nm::NayinName(nm::NayinOf(r.wombPillar)) << ")  命宫：";
    h.Pair(r.lifePalace) << "(" << nm::NayinName(nm::NayinOf(r.lifePalace)) << ")\r\n\r\n";
    return text;
}

}  // namespace bazi::chart
