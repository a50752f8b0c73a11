// The header of the report: who and where, the birth moment in the calendars, the
// pillar table, the sectional terms around the birth, the luck start and the luck
// and yearly tables, the womb pillar and the life palace. Widths count GB bytes.
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/CBaZiEx.h"
#include "chart/ChartFacts.h"
#include "chart/TextWriter.h"

namespace bazi::chart {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;
namespace nm = calendar;

// The cells of the pillar and luck tables whose texts are names: the hidden stems of
// each branch, the growth stages and the sound elements, padded with blanks.
constexpr std::size_t kPillarCell = 12;  // GB bytes of a cell of the pillar table
constexpr std::size_t kLuckCell = 6;     // GB bytes of a cell of the luck table

constexpr auto kHiddenStemCells = [] {
    std::array<Cell, nm::kBranches> cells{};
    for (std::size_t b = 0; b < cells.size(); ++b) {
        std::array<char, 9> names{};
        std::size_t n = 0;
        for (const char c : nm::detail::kHiddenStems[b]) {
            for (const char byte : nm::kStemText.substr(3 * static_cast<std::size_t>(c - '0'), 3)) {
                names[n++] = byte;
            }
        }
        cells[b] = detail::PaddedCell(std::string_view(names.data(), n), kPillarCell);
    }
    return cells;
}();
constexpr auto kStageCells = PaddedCells(nm::detail::kStageNames, kPillarCell);
constexpr auto kLuckStageCells = PaddedCells(nm::detail::kStageNames, kLuckCell);
constexpr auto kNayinCells = PaddedCells(nm::detail::kNayinNames, kPillarCell);

// Bytes a header usually takes, with a name and a place.
constexpr std::size_t kHeaderBytes = 3072;

// The header's moments and angles, written in place out of line: a header has four or
// five moments.
constexpr std::size_t kMomentBytes = 5 * 11 + 5 * 3;  // five numbers, five characters

// "%d年%d月%d日%d时%d分", the year in historical numbering.
[[gnu::noinline]] char* WriteMoment(char* at, const CalendarDate& d) {
    at = TextWriter::PutNumber(at, calendar::AstronomicalToHistorical(d.year));
    at = TextWriter::Put(at, "年");
    at = TextWriter::PutNumber(at, d.month);
    at = TextWriter::Put(at, "月");
    at = TextWriter::PutNumber(at, d.day);
    at = TextWriter::Put(at, "日");
    at = TextWriter::PutNumber(at, d.hour);
    at = TextWriter::Put(at, "时");
    at = TextWriter::PutNumber(at, d.minute);
    return TextWriter::Put(at, "分");
}

// Degrees and minutes of an angle, "%d度%d分"; a minute tie rounds down.
[[gnu::noinline]] char* WriteDegreesMinutes(char* at, float value) {
    const double v = static_cast<double>(value);
    const double whole = std::floor(v);
    const int minutes = static_cast<int>(std::ceil((v - whole) * 60.0 - 0.5));
    at = TextWriter::PutNumber(at, static_cast<int>(whole));
    at = TextWriter::Put(at, "度");
    at = TextWriter::PutNumber(at, minutes);
    return TextWriter::Put(at, "分");
}

class HeaderWriter : public TextWriter {
  public:
    using TextWriter::TextWriter;
    HeaderWriter& Moment(const CalendarDate& d) {
        Formatted(kMomentBytes, [&d](char* at) { return WriteMoment(at, d); });
        return *this;
    }
    HeaderWriter& DegreesMinutes(float value) {
        Formatted(2 * 11 + 2 * 3, [value](char* at) { return WriteDegreesMinutes(at, value); });
        return *this;
    }
};

}  // namespace

std::string ComposeHeader(const ChartRecord& r, const PillarResult& pr) {
    std::string text;
    text.reserve(4096);
    AppendHeader(r, pr, text);
    return text;
}

// Flattened, as a writer of a whole section (see TextWriter).
[[gnu::flatten]] void AppendHeader(const ChartRecord& r, const PillarResult& pr,
                                   std::string& text) {
    const auto& in = r.birthInput;
    const auto& set = r.settings;
    const int d = nm::CycleStem(r.pillars[Pillar::Day]);
    HeaderWriter h(text, kHeaderBytes);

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
    // Only a birth whose clock time was read back from daylight-saving time says so.
    if (r.dstSeconds != 0) {
        h << "夏令时：出生时间按夏令时校正为" << static_cast<int>(r.beijingDate.hour) << "时"
          << static_cast<int>(r.beijingDate.minute) << "分。\r\n";
    }

    // 3. The lunar line.
    h << "出生农历：";
    h.Pair(r.pillars[Pillar::Year]) << "年";
    const std::string month =
        r.lunarDate.month == 1 ? std::string("正") : CYiDate::LunarNumberText(r.lunarDate.month);
    h << (in.leap ? " 闰" : " ") << month << "月 ";
    h << CYiDate::LunarDayText(r.lunarDate.day) << "日";
    int hour = r.lunarDate.hour;
    if (hour % 2 == 1) hour = (hour + 1) % 24;
    h << " " << name::Branch((hour / 2 + 1) % 12) << "时。\r\n\r\n";

    // 4-5. The ten gods of the stems.
    h.Blanks(6);
    for (const Pillar i : kPillars) {
        if (i == Pillar::Day) {
            h << "日元";
            h.Blanks(8);
        } else {
            h << name::TenGodShort(r.stemFacts[i].tenGod);
            h.Blanks(10);
        }
    }

    // 6. The pillars.
    const auto voids = DayVoidBranches(r.pillars[Pillar::Day]);
    auto voidText = [&] {
        h << " (日空" << name::Branch(voids[0]) << "、" << name::Branch(voids[1]) << ")\r\n";
    };
    h << "\r\n" << (in.male ? "乾造  " : "坤造  ");
    if (set.pai == 1) {
        for (const Pillar i : kPillars) {
            if (i != Pillar::Year) h.Blanks(10);
            h << name::Stem(nm::CycleStem(r.pillars[i]));
        }
        voidText();
        h.Blanks(6);
        for (const Pillar i : kPillars) {
            if (i != Pillar::Year) h.Blanks(10);
            h << name::Branch(nm::CycleBranch(r.pillars[i]));
        }
        h << "\r\n";
    } else {
        for (const Pillar i : kPillars) {
            if (i != Pillar::Year) h.Blanks(8);
            h.Pair(r.pillars[i]);
        }
        voidText();
    }

    // 7-9. Hidden stems with their ten gods, growth stages, sound elements.
    h << "藏干  ";
    for (const Pillar i : kPillars) {
        h.CellOf(kHiddenStemCells, nm::CycleBranch(r.pillars[i]), kPillarCell);
    }
    h << "\r\n";
    h.Blanks(6);
    for (const Pillar i : kPillars) {
        h.Padded(kPillarCell, [&](TextWriter& w) {
            for (const auto god : r.branchFacts[i].hiddenGod) {
                if (god != kNone8) w << name::TenGodShort(god);
            }
        });
    }
    h << "\r\n地势  ";
    for (const Pillar i : kPillars) {
        h.CellOf(kStageCells, nm::GrowthStage(d, nm::CycleBranch(r.pillars[i])), kPillarCell);
    }
    h << "\r\n纳音  ";
    for (const Pillar i : kPillars) {
        h.CellOf(kNayinCells, nm::NayinOf(r.pillars[i]), kPillarCell);
    }
    h << "\r\n\r\n";

    // 10. The sectional terms around the birth, named from the month branch.
    const int b = nm::CycleBranch(r.pillars[Pillar::Month]);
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
    // Each luck pillar is one pair on from the one before, in the luck direction.
    std::array<int, 8> luck{};
    luck[0] = LuckPillar(r.pillars[Pillar::Month], pr.direction, 1);
    for (std::size_t k = 1; k < 8; ++k) {
        const int next = (luck[k - 1] + pr.direction) % nm::kCycle;
        luck[k] = next < 0 ? next + nm::kCycle : next;
    }
    h << "排大运：\r\n";
    h.Blanks(5);
    for (const int p : luck) {
        h << name::TenGodShort(nm::TenGodOf(d, nm::CycleStem(p)));
        h.Blanks(4);
    }
    h << "\r\n大运 ";
    h.PairCells<8>(luck[0], pr.direction);
    h << "\r\n";
    h.Blanks(5);
    for (const int p : luck) {
        h.CellOf(kLuckStageCells, nm::GrowthStage(d, nm::CycleBranch(p)), kLuckCell);
    }
    h << "\r\n岁数 ";
    for (int k = 0; k < 8; ++k) h.PaddedNumber(6, startAge + 10 * k);
    h << "\r\n年份 ";
    const int y0 = r.birthYear + startAge - 1;
    for (int k = 0; k < 8; ++k) h.PaddedNumber(6, calendar::AstronomicalToHistorical(y0 + 10 * k));
    h << "\r\n排流年：\r\n";

    // 14. The yearly pillars, ten rows of eight columns ten years apart, and the
    // closing row.
    const int firstYearPillar = YearPillarOf(y0);  // each row a year on
    for (int row = 0; row < 10; ++row) {
        if (row == 0) {
            h << "始于 ";
        } else {
            h << row;
            h.Blanks(4);
        }
        h.DecadeRow((firstYearPillar + row) % nm::kCycle);
        h << "\r\n";
    }
    h << "止于 ";
    for (int k = 0; k < 8; ++k) {
        h.PaddedNumber(6, calendar::AstronomicalToHistorical(y0 + 10 * k + 9));
    }

    // 15. Womb pillar and life palace.
    h << "\r\n\r\n※胎元：";
    h.Pair(r.wombPillar) << "(" << nm::NayinName(nm::NayinOf(r.wombPillar)) << ")  命宫：";
    h.Pair(r.lifePalace) << "(" << nm::NayinName(nm::NayinOf(r.lifePalace)) << ")\r\n\r\n";
}

}  // namespace bazi::chart
