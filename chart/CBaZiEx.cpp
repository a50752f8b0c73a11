#include "chart/CBaZiEx.h"

#include <chrono>
#include <ctime>
#include <string_view>
#include <utility>

#include "calendar/CYiDate.h"
#include "calendar/DaylightSaving.h"
#include "calendar/Names.h"
#include "chart/CLiuYaomp.h"
#include "chart/Fortune.h"
#include "chart/Spirits.h"
#include "chart/Strength.h"

namespace bazi::chart {

namespace {

using calendar::CalendarDate;
using calendar::CYiDate;
namespace nm = calendar;

// Bytes reserved for the header, hexagram and spirits: some five thousand.
constexpr std::size_t kBaseReserve = 8192;

std::uint8_t U8(int v) {
    return static_cast<std::uint8_t>(v);
}
std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}
int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}
bool YearInRange(int year) {
    return year >= CYiDate::kMinYear && year <= CYiDate::kMaxYear;
}

// The time zone of a birthplace, from the province part of its place text ("省-市"):
// Hong Kong, Macau and Taiwan keep their own; every other province lies in the
// mainland's. An unknown place (or none) has no zone.
const char* TimeZoneOfPlace(std::string_view place) {
    const std::string_view province = place.substr(0, place.find('-'));
    if (province.empty() || province == "未知" || province == "未知地") return nullptr;
    if (province == "香港") return "Asia/Hong_Kong";
    if (province == "澳门") return "Asia/Macau";
    if (province == "台湾省" || province == "台湾") return "Asia/Taipei";
    return "Asia/Shanghai";
}

std::string SkippedClockMessage(const CalendarDate& d) {
    return "出生时间" + std::to_string(d.year) + "年" + std::to_string(d.month) + "月" +
           std::to_string(d.day) + "日" + std::to_string(d.hour) + "时" + std::to_string(d.minute) +
           "分在当地不存在：这一天开始实行夏令时，时钟拨快，跳过了这段时间。请核对出生时间，"
           "或关闭夏令时校正（预测设置中的“夏令时校正”，命令行的 --dst 0）。";
}

CalendarDate SystemUtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    return calendar::MakeCalendarDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min);
}

void RelationsOf(ChartFacts& f) {
    for (auto& s : f.stemFacts) s.combination = kNone16;
    for (auto& b : f.branchFacts) {
        b.clash = b.punishment = b.harm = b.sixCombination = kNone16;
        b.threeCombination = b.halfCombination = b.threeMeeting = b.threePunishment = kNone16;
    }
    PerPillar<int> s{}, b{};
    for (const Pillar p : kPillars) {
        s[p] = nm::CycleStem(f.pillars[p]);
        b[p] = nm::CycleBranch(f.pillars[p]);
    }
    for (const auto& [i, k] : kPillarPairs) {
        const int stems = nm::StemCombination(s[i], s[k]);
        if (stems >= 0) f.stemFacts[i].combination = f.stemFacts[k].combination = I16(stems);

        auto& bi = f.branchFacts[i];
        auto& bk = f.branchFacts[k];
        const int self = b[i] == b[k] ? nm::Punishment(b[i], b[k]) : -1;
        if (self >= 0) {
            bi.punishment = bk.punishment = I16(self);
        } else if (const int c = nm::SixClash(b[i], b[k]); c >= 0) {
            bi.clash = bk.clash = I16(c);
        } else if (const int six = nm::SixCombination(b[i], b[k]); six >= 0) {
            bi.sixCombination = bk.sixCombination = I16(six);
        } else if (const int h = nm::SixHarm(b[i], b[k]); h >= 0) {
            bi.harm = bk.harm = I16(h);
        } else if (const int half = nm::HalfCombination(b[i], b[k]); half >= 0) {
            bi.halfCombination = bk.halfCombination = I16(half);
        } else if (b[i] != b[k] && nm::Punishment(b[i], b[k]) == 1) {
            bi.punishment = bk.punishment = 1;
        }
    }
    for (const auto& t : kPillarTriples) {
        const int b1 = b[t[0]], b2 = b[t[1]], b3 = b[t[2]];
        if (const int e = nm::ThreeCombination(b1, b2, b3); e >= 0) {
            for (const auto i : t) f.branchFacts[i].threeCombination = I16(e);
        }
        if (const int e = nm::ThreeMeeting(b1, b2, b3); e >= 0) {
            for (const auto i : t) f.branchFacts[i].threeMeeting = I16(e);
        }
        if (const int p = nm::ThreePunishment(b1, b2, b3); p >= 0) {
            for (const auto i : t) f.branchFacts[i].threePunishment = I16(p);
        }
    }
    if (const int e =
            nm::EarthMeeting(b[Pillar::Year], b[Pillar::Month], b[Pillar::Day], b[Pillar::Hour]);
        e >= 0) {
        for (auto& bf : f.branchFacts) bf.threeMeeting = I16(e);
    }
}

// The life palace (命宫) from the month position and the hour branch.
int LifePalaceOf(const ChartRecord& r) {
    const int yearStem = nm::CycleStem(r.pillars[Pillar::Year]);
    const int monthBranch = nm::CycleBranch(r.pillars[Pillar::Month]);
    const int hourBranch = nm::CycleBranch(r.pillars[Pillar::Hour]);
    int p = monthBranch;
    if (r.settings.mgong == 1) {
        CalendarDate term;
        const int t = CYiDate::MonthTerm(r.beijingDate.year, r.beijingDate.month, 0, term);
        if (t != 0) {
            p = t + 2;
            if (r.birthMoment < CYiDate::JulianDayOf(term)) p -= 1;
            if (p < 0) p += 12;
        }
    }
    int n = p - 2;
    if (n < 1) n += 12;
    const int a = Mod(2 - n, 12);
    const int h = Mod(4 - hourBranch, 12);
    const int palace = (a + h) % 12;
    const int y = yearStem > 4 ? yearStem - 5 : yearStem;
    const int stem = Mod(2 * y + Mod(palace - 3, 12) + 1, 10);
    return nm::CycleOf(stem, palace);
}

}  // namespace

void DeriveChartFacts(ChartRecord& r, const PillarResult& pr) {
    static_cast<ChartFacts&>(r) = ChartFacts{};
    r.pillars = pr.pillars;
    const int d = nm::CycleStem(r.pillars[Pillar::Day]);
    const int monthElement = nm::BranchElement(nm::CycleBranch(r.pillars[Pillar::Month]));
    for (const Pillar i : kPillars) {
        const int s = nm::CycleStem(r.pillars[i]);
        const int b = nm::CycleBranch(r.pillars[i]);
        auto& sf = r.stemFacts[i];
        sf.stage = U8(nm::GrowthStage(s, b));
        sf.seasonState = U8(nm::SeasonStateOf(nm::StemElement(s), monthElement));
        if (i == Pillar::Day) {
            sf.tenGod = sf.group = kNone8;
        } else {
            const int god = nm::TenGodOf(d, s);
            sf.tenGod = U8(god);
            sf.group = U8(god / 2);
            ++r.stemGodCount[static_cast<std::size_t>(god)];
            ++r.stemGroupCount[static_cast<std::size_t>(god / 2)];
        }
        auto& bf = r.branchFacts[i];
        const int main = nm::TenGodOf(d, nm::MainStemOfBranch(b));
        bf.tenGod = U8(main);
        bf.group = U8(main / 2);
        ++r.branchGodCount[static_cast<std::size_t>(main)];
        ++r.branchGroupCount[static_cast<std::size_t>(main / 2)];
        bf.seasonState = U8(nm::SeasonStateOf(nm::BranchElement(b), monthElement));
        bf.hiddenGod.fill(kNone8);
        bf.hiddenGroup.fill(kNone8);
        const auto hidden = nm::HiddenStems(b);
        for (std::size_t k = 0; k < hidden.size() && k < 3; ++k) {
            const int god = nm::TenGodOf(d, hidden[k] - '0');
            bf.hiddenGod[k] = U8(god);
            bf.hiddenGroup[k] = U8(god / 2);
            ++r.hiddenGodCount[static_cast<std::size_t>(god)];
            ++r.hiddenGroupCount[static_cast<std::size_t>(god / 2)];
        }
        r.nayinElement[i] = U8(nm::NayinElement(nm::NayinOf(r.pillars[i])));
    }
    const int monthStem = nm::CycleStem(r.pillars[Pillar::Month]);
    const int monthBranch = nm::CycleBranch(r.pillars[Pillar::Month]);
    r.wombPillar = U8(nm::CycleOf((monthStem + 1) % 10, (monthBranch + 3) % 12));
    r.lifePalace = U8(LifePalaceOf(r));
    r.startAgeByte = U8(pr.startAge);
    r.birthYear = pr.birthYear;
    r.luckStartDate = pr.luckStartDate;
    RelationsOf(r);
}

CBaZiEx::CBaZiEx(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)),
      settingsFile_(programFolder_),
      utcNow_(&SystemUtcNow) {}

bool CBaZiEx::Compute(const BirthInput& input) {
    // The request is checked and its dates are found first; the engine's own record
    // and texts change only after that, when nothing can be refused any more.
    const ChartSettings& settings = settingsFile_.Read(overrides_);
    auto fail = [this](std::string message) {
        errorText_ = std::move(message);
        return false;
    };
    if (!YearInRange(input.year)) return fail(CYiDate::kMsgYearRange);
    if (!input.lunar && input.year == 1582 && input.month == 10 && input.day >= 5 &&
        input.day <= 14) {
        return fail(CYiDate::kMsgMissingDays);
    }
    errorText_.clear();
    const CalendarDate typed =
        calendar::MakeCalendarDate(input.year, input.month, input.day, input.hour, input.minute);
    CalendarDate beijing;
    if (input.lunar) {
        std::string message;
        if (!CYiDate::LunarToSolar(typed, input.leap ? 1 : 0, beijing, message)) {
            return fail(message);
        }
        if (!YearInRange(beijing.year)) return fail(CYiDate::kMsgLunarOutOfRange);
    } else {
        if (!CYiDate::IsValidSolarDate(typed)) return fail(CYiDate::kMsgNoSuchDate);
        beijing = typed;
    }
    // Daylight-saving time first: the clock time goes back to standard time, on which
    // every other correction and the term comparisons stand.
    int dstSeconds = 0;
    if (settings.dst) {
        if (const char* zone = TimeZoneOfPlace(input.place)) {
            const calendar::StandardTime read = calendar::ReadClockTime(zone, beijing);
            if (read.reading == calendar::ClockReading::Skipped) {
                return fail(SkippedClockMessage(beijing));
            }
            beijing = read.standard;
            dstSeconds = read.savingSeconds;
            if (!YearInRange(beijing.year)) return fail(CYiDate::kMsgCorrectedOutOfRange);
        }
    }
    const double birthMoment = CYiDate::JulianDayOf(beijing);
    CalendarDate solar = beijing;
    if (settings.idate != 0) CYiDate::CorrectBirthTime(input.longitude, solar, settings.idate);
    CalendarDate dayOfBirth = solar;
    if (dayOfBirth.hour == 23 && !settings.zishi) CYiDate::NextDay(dayOfBirth);
    if (!YearInRange(dayOfBirth.year)) return fail(CYiDate::kMsgCorrectedOutOfRange);

    // Accepted: the record is rewritten in place. Its dates and settings are all set
    // here, the derived facts by DeriveChartFacts; the scores and the override of the
    // previous chart are cleared.
    const bool male = input.male != 0;  // `input` may be the record's own request
    ChartRecord& r = record_;
    r.birthInput = input;
    r.settings = settings;
    r.beijingDate = beijing;
    r.birthMoment = birthMoment;
    r.dstSeconds = dstSeconds;
    r.solarDate = solar;
    r.birthInput.leap = U8(CYiDate::SolarToLunar(dayOfBirth, r.lunarDate));
    r.fortune = FortuneScores{};
    r.yongOverride = YongOverride{};

    PillarInput pin;
    pin.beijing = r.beijingDate;
    pin.beijingJd = r.birthMoment;
    pin.corrected = r.solarDate;
    pin.lunar = r.lunarDate;
    pin.male = male;
    pin.zishi = r.settings.zishi;
    pin.yundate = r.settings.yundate;
    pillarResult_ = ComputePillars(pin);
    const PillarResult& pillars = pillarResult_;
    r.startAge = pillars.startAge;
    DeriveChartFacts(r, pillars);

    // The base text is written into the buffer the previous chart's text leaves.
    std::string& text = baseReportText_;
    text.clear();
    text.reserve(kBaseReserve);
    AppendHeader(r, pillars, text);
    if (r.settings.SectionOn(0)) {
        AppendLifelongHexagram(r.pillars, r.lunarDate, r.settings.selgua, text);
    }
    if (r.settings.SectionOn(1)) AppendSpiritsBlock(r, text);

    autoMode_ = true;
    ComputeStrengthFacts();
    hasChart_ = true;
    return true;
}

void CBaZiEx::ComputeStrengthFacts() {
    if (autoMode_) ComputeStrengths(record_);
    ComputeUsefulGod(record_, autoMode_);
    ClassifyPillars(record_);
    ComputeFortuneScores(record_);
}

bool CBaZiEx::ApplyYongOverride(const YongOverride& override, std::string* message) {
    std::string why;
    if (!hasChart_) {
        why = "请先排一个正确的盘";
    } else if (!ValidateYongOverride(override, why)) {
        // why is set
    } else {
        ImposeYongOverride(record_, override);
        autoMode_ = false;
        ComputeStrengthFacts();
        replaceReport = true;
        return true;
    }
    if (message) *message = why;
    return false;
}

std::array<std::uint8_t, 4> CBaZiEx::PillarBytes() const {
    const auto& p = record_.pillars;
    using enum Pillar;
    return {U8(p[Year]), U8(p[Month]), U8(p[Day]), U8(p[Hour])};
}

std::array<std::int16_t, 11> CBaZiEx::PalaceInput() const {
    const auto& r = record_;
    const auto& p = r.pillars;
    using enum Pillar;
    return {I16(r.birthInput.male),
            p[Year],
            p[Month],
            p[Day],
            p[Hour],
            I16(r.lifePalace % 12),
            r.birthYear,
            r.beijingDate.month,
            r.beijingDate.day,
            r.beijingDate.hour,
            r.beijingDate.minute};
}

CurveInputData CBaZiEx::CurveInput() const {
    return {record_.beijingDate, record_.pillars, record_.roleElement, record_.roleGroup};
}

script::ScriptChartData CBaZiEx::CopyScriptData() const {
    const auto& r = record_;
    script::ScriptChartData d;
    d.solarDate = r.solarDate;
    d.lunarDate = r.lunarDate;
    d.birthInput.name = r.birthInput.name;
    d.birthInput.leap = r.birthInput.leap != 0;
    d.birthInput.male = r.birthInput.male != 0;
    d.pillars = r.pillars;
    d.elementCount = r.elementCount;
    d.elementCountHidden = r.elementCountHidden;
    d.dayScore = r.dayScore;
    d.tenGodStrength = r.tenGodStrength;
    d.elementStrength = r.elementStrength;
    d.groupStrength = r.groupStrength;
    d.yinStrength = r.yinStrength;
    d.yangStrength = r.yangStrength;
    d.strengthLevel = r.strengthLevel;
    d.lifePalace = r.lifePalace;
    d.wombPillar = r.wombPillar;
    d.startAge = r.startAgeByte;
    d.roleElement = r.roleElement;
    d.roleGroup = r.roleGroup;
    d.luckPeriodScore = r.fortune.luckPeriodScore;
    d.yearScore = r.fortune.yearScore;
    d.minorLuckScore = r.fortune.minorLuckScore;
    d.actualScore = r.fortune.actualScore;
    return d;
}

calendar::CalendarDate CBaZiEx::LocalNow() const {
    if (localNow_) return localNow_();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    return calendar::MakeCalendarDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min);
}

YearMonth CBaZiEx::CurrentOrBirthMonth() const {
    const CalendarDate now = utcNow_ ? utcNow_() : SystemUtcNow();
    const auto& b = record_.beijingDate;
    const bool before = now.year < b.year || (now.year == b.year && now.month < b.month);
    const bool sameAfterFirst = now.year == b.year && now.month == b.month && b.day > 1;
    if (!before && !sameAfterFirst) return {now.year, now.month};
    if (b.month == 12) return {b.year + 1, 1};
    return {b.year, b.month + 1};
}

}  // namespace bazi::chart
