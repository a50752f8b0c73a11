// bazi lookup / calendar: every birth hour of four pillars, and one month of the
// perpetual calendar.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/BirthLookup.h"
#include "chart/MonthCalendar.h"
#include "cli/Commands.h"
#include "cli/DateArgs.h"
#include "cli/Json.h"

namespace bazi::cli {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;
using chart::Pillar;

constexpr const char* kLookupHelp =
    "用法: bazi lookup 年柱 月柱 日柱 时柱 [--from YEAR] [--to YEAR] [--zishi] [--json]\n"
    "  列出公元前850年到2100年间四柱正是这四柱的每一个时辰（北京时间），按时间先后：\n"
    "  时辰所属的日子、时辰在该月内的第一分钟与最后一分钟。\n"
    "  --from/--to 只列第一分钟落在这些年份（含）里的时辰；公元前的年份用负数。\n"
    "  --zishi 表示晚子时（23点）仍算当日，与预测设置的“早晚子时”相同。\n"
    "  例: bazi lookup 甲子 丙寅 甲子 甲子 --from 1900\n";
constexpr const char* kCalendarHelp =
    "用法: bazi calendar YYYY-MM [--json]\n"
    "  万年历：一个公历月的每一天（星期、农历、节气、日柱）和本月的节与中气。\n"
    "  年份在1900-2050之间。\n";
constexpr const char* kCalendarYears = "年份在1900-2050之间";

std::string PairName(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

// A pillar typed as its two characters: the stem and the branch, as indexes.
bool ReadPillar(const std::string& text, int& stem, int& branch) {
    if (text.size() != 6) return false;
    const std::size_t s = calendar::kStemText.find(text.substr(0, 3));
    const std::size_t b = calendar::kBranchText.find(text.substr(3, 3));
    if (s == std::string_view::npos || b == std::string_view::npos || s % 3 || b % 3) return false;
    stem = static_cast<int>(s / 3);
    branch = static_cast<int>(b / 3);
    return true;
}

int Usage(std::ostream& err, const std::string& problem, const char* text) {
    if (!problem.empty()) err << problem << "\n";
    err << text;
    return kExitUsage;
}

std::string MomentText(const CalendarDate& d) {
    return FormatDate(d, true);
}

}  // namespace

int RunLookup(const Args& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    chart::LookupRange range;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kLookupHelp;
            return kExitOk;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--zishi") {
            range.zishi = true;
        } else if (a == "--from" || a == "--to") {
            if (i + 1 >= args.size()) return Usage(err, a + " 需要一个年份", kLookupHelp);
            const auto year = ParseTypedYear(args[++i]);
            if (!year) return Usage(err, TypedYearError(args[i]), kLookupHelp);
            if (*year < CYiDate::kMinYear || *year > CYiDate::kMaxYear) {
                err << CYiDate::kMsgYearRange << "\n";
                return kExitRefused;
            }
            (a == "--from" ? range.fromYear : range.toYear) = *year;
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage(err, "未知的选项 " + a, kLookupHelp);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 4) return Usage(err, "需要四柱：年柱 月柱 日柱 时柱", kLookupHelp);
    chart::PerPillar<int> stems, branches;
    for (const Pillar p : chart::kPillars) {
        const std::string& text = positional[chart::PillarIndex(p)];
        if (!ReadPillar(text, stems[p], branches[p]))
            return Usage(err, "“" + text + "”不是一个干支（如 甲子）", kLookupHelp);
    }
    const std::optional<Pillar> impossible = chart::ImpossiblePillar(stems, branches, range.zishi);
    if (impossible) {
        err << "不存在这个" << chart::PillarName(*impossible) << "柱！\n";
        return kExitRefused;
    }
    chart::PerPillar<std::int16_t> pillars;
    for (const Pillar p : chart::kPillars)
        pillars[p] = static_cast<std::int16_t>(calendar::CycleOf(stems[p], branches[p]));
    const std::vector<chart::BirthMoment> found = chart::FindBirthMoments(pillars, range);

    if (json) {
        std::vector<std::string> items;
        for (const chart::BirthMoment& m : found) {
            JsonObject o;
            o.Add("day", FormatDate(m.day, false))
                .Add("first", MomentText(m.first))
                .Add("last", MomentText(m.last))
                .Add("onDay", MomentText(m.onDay));
            items.push_back(o.Str());
        }
        std::string names[4];
        for (const Pillar p : chart::kPillars)
            names[chart::PillarIndex(p)] = JsonObject::Quoted(PairName(pillars[p]));
        JsonObject j;
        j.AddRaw("pillars", JsonObject::Array(names, 4))
            .Add("from", calendar::AstronomicalToHistorical(range.fromYear))
            .Add("to", calendar::AstronomicalToHistorical(range.toYear))
            .Add("zishi", range.zishi)
            .Add("count", static_cast<int>(found.size()))
            .AddRaw("matches", JsonObject::Array(items.data(), items.size()));
        out << j.Str() << "\n";
        return kExitOk;
    }
    const std::string hour(calendar::BranchName(calendar::CycleBranch(pillars[Pillar::Hour])));
    for (const chart::BirthMoment& m : found) {
        out << FormatDate(m.day, false) << " " << hour << "时  " << MomentText(m.first) << " 至 "
            << MomentText(m.last) << "\n";
    }
    if (found.empty())
        out << "没有符合的八字。\n";
    else
        out << "共" << found.size() << "个时辰。\n";
    return kExitOk;
}

int RunCalendar(const Args& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << kCalendarHelp;
            return kExitOk;
        }
        if (a == "--json")
            json = true;
        else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9'))
            return Usage(err, "未知的选项 " + a, kCalendarHelp);
        else
            positional.push_back(a);
    }
    if (positional.size() != 1) return Usage(err, "", kCalendarHelp);
    // YYYY-MM
    const std::string& text = positional[0];
    const std::size_t dash = text.find('-', 1);
    int year = 0;
    int month = 0;
    const auto whole = [](std::string_view s, int& v) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    if (dash == std::string::npos || !whole(std::string_view(text).substr(0, dash), year) ||
        !whole(std::string_view(text).substr(dash + 1), month) || month < 1 || month > 12 ||
        text.size() - dash - 1 > 2)
        return Usage(err, "“" + text + "”不是一个年月（如 2000-02）", kCalendarHelp);
    const std::optional<chart::CalendarMonth> m = chart::CalendarMonthOf(year, month);
    if (!m) {
        err << kCalendarYears << "\n";
        return kExitRefused;
    }
    auto termMoment = [](const chart::CalendarTerm& t) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d日%d时%d分", t.moment.day, t.moment.hour,
                      t.moment.minute);
        return std::string(buf);
    };
    if (json) {
        std::vector<std::string> days;
        for (const chart::CalendarDay& d : m->days) {
            const CalendarDate date = calendar::MakeCalendarDate(year, month, d.day);
            JsonObject o;
            o.Add("day", d.day)
                .Add("weekday", CYiDate::WeekdayOf(date))
                .Add("lunarMonth", d.lunarMonth)
                .Add("lunarDay", d.lunarDay)
                .Add("leap", d.leap)
                .Add("lunar", d.lunarText)
                .Add("term", d.term)
                .Add("dayPillar", PairName(CYiDate::DayPairOf(date)));
            days.push_back(o.Str());
        }
        auto term = [](const chart::CalendarTerm& t) {
            JsonObject o;
            o.Add("name", t.name).Add("moment", t.name.empty() ? "" : FormatDate(t.moment, true));
            return o.Str();
        };
        JsonObject j;
        j.Add("year", year)
            .Add("month", month)
            .Add("length", static_cast<int>(m->days.size()))
            .Add("firstColumn", m->firstColumn)
            .AddRaw("sectional", term(m->sectional))
            .AddRaw("middle", term(m->middle))
            .AddRaw("days", JsonObject::Array(days.data(), days.size()));
        out << j.Str() << "\n";
        return kExitOk;
    }
    out << year << "年" << month << "月\n";
    for (const chart::CalendarTerm* t : {&m->sectional, &m->middle})
        if (!t->name.empty()) out << t->name << " " << termMoment(*t) << "\n";
    out << "\n 一 二 三 四 五 六 日\n";
    int column = 0;
    for (; column < m->firstColumn; ++column) out << "   ";
    for (const chart::CalendarDay& d : m->days) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%3d", d.day);
        out << cell;
        if (++column == 7) {
            out << "\n";
            column = 0;
        }
    }
    if (column != 0) out << "\n";
    out << "\n";
    for (const chart::CalendarDay& d : m->days) {
        const CalendarDate date = calendar::MakeCalendarDate(year, month, d.day);
        out << FormatDate(date, false) << " 星期" << calendar::WeekdayName(CYiDate::WeekdayOf(date))
            << " " << d.lunarText << " " << PairName(CYiDate::DayPairOf(date)) << "日";
        if (!d.term.empty()) out << " " << d.term;
        out << "\n";
    }
    return kExitOk;
}

}  // namespace bazi::cli
