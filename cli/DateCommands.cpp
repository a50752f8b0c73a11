// bazi date / terms / lunar: the calendar facts of a moment, the solar terms of a
// year and lunar-to-Gregorian conversion.
#include <cstdio>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "cli/Commands.h"
#include "cli/DateArgs.h"
#include "cli/Json.h"

namespace bazi::cli {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;

struct Options {
    bool json = false;
    bool leap = false;
    bool help = false;
    std::vector<std::string> positional;
    std::string unknown;
};

Options ParseOptions(const Args& args) {
    Options o;
    for (const std::string& a : args) {
        if (a == "--json")
            o.json = true;
        else if (a == "--leap")
            o.leap = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a.size() > 2 && a.rfind("--", 0) == 0 && o.unknown.empty())
            o.unknown = a;
        else
            o.positional.push_back(a);
    }
    return o;
}

std::string PairName(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

const char* KindName(int kind) {
    if (kind == 1) return "格里历";
    if (kind == 0) return "儒略历";
    return "不存在的日期";
}

std::string LunarText(const CalendarDate& lunar, int leap) {
    char year[16];
    std::snprintf(year, sizeof year, "%d", calendar::AstronomicalToHistorical(lunar.year));
    return std::string(year) + "年" + (leap ? "闰" : "") + CYiDate::LunarMonthText(lunar.month) +
           CYiDate::LunarDayText(lunar.day);
}

// Year pair of a chart: the year changes at the exact moment of 立春, not on 1 January.
int ChartYearPair(const CalendarDate& date) {
    const bool beforeSpring = CYiDate::JulianDayOf(date) < CYiDate::TermJulianDay(date.year, 3);
    return CYiDate::YearPairOf(beforeSpring ? date.year - 1 : date.year);
}

int Usage(std::ostream& err, const char* text) {
    err << text;
    return kExitUsage;
}

// A usage error that first says what is wrong.
int Usage(std::ostream& err, const std::string& problem, const char* text) {
    err << problem << "\n";
    return Usage(err, text);
}

constexpr const char* kDateHelp =
    "用法: bazi date YYYY-MM-DD[THH:MM] [--json]\n"
    "  打印一个公历时刻的历法资料：儒略日、星期、历法、日柱、年柱、二十八宿、农历。\n"
    "  公元前的年份用负数，如 -120-03-01 表示公元前120年，没有公元0年。\n";
constexpr const char* kTermsHelp =
    "用法: bazi terms YEAR [--json]\n"
    "  打印一年二十四节气的时刻（北京时间，精确到秒）。\n";
constexpr const char* kLunarHelp =
    "用法: bazi lunar YYYY-MM-DD[THH:MM] [--leap] [--json]\n"
    "  把农历日期换算成公历；--leap 表示闰月。\n";

}  // namespace

int RunDate(const Args& args, std::ostream& out, std::ostream& err) {
    const Options o = ParseOptions(args);
    if (o.help) {
        out << kDateHelp;
        return kExitOk;
    }
    if (!o.unknown.empty() || o.positional.size() != 1) return Usage(err, kDateHelp);
    const auto parsed = ParseTypedDate(o.positional[0]);
    if (!parsed) return Usage(err, TypedDateError(o.positional[0], true), kDateHelp);
    const CalendarDate date = *parsed;
    if (date.year < CYiDate::kMinYear || date.year > CYiDate::kMaxYear) {
        err << CYiDate::kMsgYearRange << "\n";
        return kExitRefused;
    }
    if (CYiDate::CalendarKindOf(date.year, date.month, date.day) < 0) {
        err << CYiDate::kMsgMissingDays << "\n";
        return kExitRefused;
    }
    if (!CYiDate::IsValidSolarDate(date)) {
        err << CYiDate::kMsgNoSuchDate << "\n";
        return kExitRefused;
    }

    const double jd = CYiDate::JulianDayOf(date);
    const int weekday = CYiDate::WeekdayOf(date);
    const int kind = CYiDate::CalendarKindOf(date.year, date.month, date.day);
    const int dayPair = CYiDate::DayPairOf(date);
    const int yearPair = CYiDate::YearPairOf(date.year);
    const int chartYearPair = ChartYearPair(date);
    const int mansion = CYiDate::MansionOf(date);
    CalendarDate lunar;
    const int leap = CYiDate::SolarToLunar(date, lunar);

    if (o.json) {
        JsonObject lunarJson;
        lunarJson.Add("year", calendar::AstronomicalToHistorical(lunar.year))
            .Add("month", static_cast<int>(lunar.month))
            .Add("day", static_cast<int>(lunar.day))
            .Add("leap", leap != 0)
            .Add("text", LunarText(lunar, leap));
        JsonObject j;
        j.Add("date", FormatDate(date, true))
            .Add("julianDay", jd)
            .Add("weekday", weekday)
            .Add("weekdayName", std::string("星期") + std::string(calendar::WeekdayName(weekday)))
            .Add("calendarKind", kind)
            .Add("dayPair", dayPair)
            .Add("dayPairName", PairName(dayPair))
            .Add("yearPair", yearPair)
            .Add("yearPairName", PairName(yearPair))
            .Add("chartYearPair", chartYearPair)
            .Add("chartYearPairName", PairName(chartYearPair))
            .Add("mansion", mansion)
            .Add("mansionName", calendar::MansionName(mansion))
            .AddRaw("lunar", lunarJson.Str());
        out << j.Str() << "\n";
        return kExitOk;
    }

    char jdText[32];
    std::snprintf(jdText, sizeof jdText, "%.6f", jd);
    out << "公历：" << FormatDate(date, true) << "\n"
        << "儒略日：" << jdText << "\n"
        << "星期：星期" << calendar::WeekdayName(weekday) << "\n"
        << "历法：" << KindName(kind) << "\n"
        << "日柱：" << PairName(dayPair) << "（" << dayPair << "）\n"
        << "年干支：" << PairName(yearPair) << "（" << yearPair << "），以立春为界："
        << PairName(chartYearPair) << "\n"
        << "二十八宿：" << calendar::MansionName(mansion) << "\n"
        << "农历：" << LunarText(lunar, leap) << (leap ? "（闰月）" : "") << "\n";
    return kExitOk;
}

int RunTerms(const Args& args, std::ostream& out, std::ostream& err) {
    const Options o = ParseOptions(args);
    if (o.help) {
        out << kTermsHelp;
        return kExitOk;
    }
    if (!o.unknown.empty() || o.positional.size() != 1) return Usage(err, kTermsHelp);
    const auto year = ParseTypedYear(o.positional[0]);
    if (!year) return Usage(err, TypedYearError(o.positional[0]), kTermsHelp);
    if (*year < CYiDate::kMinYear || *year > CYiDate::kMaxYear) {
        err << CYiDate::kMsgYearRange << "\n";
        return kExitRefused;
    }
    std::string items[24];
    std::string text;
    for (int n = 1; n <= 24; ++n) {
        const CalendarDate moment = CYiDate::TermDate(*year, n);
        const std::string name(calendar::SolarTermName(n - 1));
        const std::string when = FormatMoment(moment);
        if (o.json) {
            JsonObject t;
            t.Add("index", n - 1).Add("name", name).Add("moment", when);
            items[n - 1] = t.Str();
        } else {
            text += name + "  " + when + "\n";
        }
    }
    if (o.json) {
        JsonObject j;
        j.Add("year", calendar::AstronomicalToHistorical(*year))
            .AddRaw("terms", JsonObject::Array(items, 24));
        out << j.Str() << "\n";
    } else {
        out << text;
    }
    return kExitOk;
}

int RunLunar(const Args& args, std::ostream& out, std::ostream& err) {
    const Options o = ParseOptions(args);
    if (o.help) {
        out << kLunarHelp;
        return kExitOk;
    }
    if (!o.unknown.empty() || o.positional.size() != 1) return Usage(err, kLunarHelp);
    const auto parsed = ParseTypedDate(o.positional[0]);
    if (!parsed) return Usage(err, TypedDateError(o.positional[0], true), kLunarHelp);
    const CalendarDate lunar = *parsed;
    if (lunar.year < CYiDate::kMinYear || lunar.year > CYiDate::kMaxYear) {
        err << CYiDate::kMsgYearRange << "\n";
        return kExitRefused;
    }
    CalendarDate solar;
    std::string message;
    if (!CYiDate::LunarToSolar(lunar, o.leap ? 1 : 0, solar, message)) {
        err << message << "\n";
        return kExitRefused;
    }
    if (solar.year < CYiDate::kMinYear || solar.year > CYiDate::kMaxYear) {
        err << CYiDate::kMsgLunarOutOfRange << "\n";
        return kExitRefused;
    }
    if (o.json) {
        JsonObject j;
        j.Add("lunar", LunarText(lunar, o.leap ? 1 : 0))
            .Add("leap", o.leap)
            .Add("solar", FormatDate(solar, true))
            .Add("weekday", CYiDate::WeekdayOf(solar));
        out << j.Str() << "\n";
    } else {
        out << "农历：" << LunarText(lunar, o.leap ? 1 : 0) << "\n"
            << "公历：" << FormatDate(solar, true) << "，星期"
            << calendar::WeekdayName(CYiDate::WeekdayOf(solar)) << "\n";
    }
    return kExitOk;
}

}  // namespace bazi::cli
