#include "report/TenGodPositions.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// First string resource of the position verdicts: 5101 + 4 × god + position, position 0
// the year pillar, 1 the month pillar, 2 the day branch, 3 the hour pillar.
constexpr int kPositionVerdicts = 5101;
// First string resource of the pair verdicts: 8500 + 10 × stem god + branch god.
constexpr int kPairVerdicts = 8500;

std::string_view PositionVerdict(int god, Pillar position) {
    return resources::StringResource(kPositionVerdicts + 4 * god +
                                     static_cast<int>(chart::PillarIndex(position)));
}

// Ten god of a pillar's stem and of its branch's main stem, read from the pillars (the day
// stem is 比肩 to itself).
int TenGodOfStem(const R& r, Pillar pillar) {
    return cal::TenGodOf(DayStem(r), StemAt(r, pillar));
}
int TenGodOfBranch(const R& r, Pillar pillar) {
    return cal::TenGodOf(DayStem(r), cal::MainStemOfBranch(BranchAt(r, pillar)));
}

}  // namespace

void GodInfo(const chart::ChartRecord& record, int god, GodInfoResult& result) {
    const int day = DayStem(record);
    int visible = 0;
    int hidden = 0;
    bool tomb = false;
    for (const std::int16_t pillar : record.pillars) {
        if (cal::TenGodOf(day, cal::CycleStem(pillar)) == god) ++visible;
        const int branch = cal::CycleBranch(pillar);
        for (const char digit : cal::HiddenStems(branch)) {
            if (cal::TenGodOf(day, digit - '0') != god) continue;
            ++hidden;
            if (IsTombBranch(branch)) tomb = true;
        }
    }
    result.visible = static_cast<std::uint8_t>(result.visible + visible);
    result.hidden = static_cast<std::uint8_t>(result.hidden + hidden);
    if (tomb) result.tomb = 1;

    // In season when the month (the element of the month branch's main stem) is of the
    // god's element or generates it.
    const int element = (cal::StemElement(day) + cal::TenGodGroup(god)) % cal::kElements;
    const int month = cal::StemElement(cal::MainStemOfBranch(BranchAt(record, kMonth)));
    const int k = ((month - element) % cal::kElements + cal::kElements) % cal::kElements;
    const std::string_view season = k == 0 || k == 4 ? "得时而旺。" : "失时无力。";

    std::string& t = result.text;
    t = "  ★";
    t += cal::TenGodName(god);
    t += "信息：";
    if (visible == 0) {
        t += "天干不透。";
    } else {
        t += "天干 " + std::to_string(visible) + "透，";
        t += season;
    }
    if (hidden == 0) {
        t += "地支不藏。";
    } else {
        t += "地支 " + std::to_string(hidden) + "藏，";
        t += season;
        if (tomb) t += "暗藏入库。";
    }
}

void WriteTenGodPositions(const chart::ChartRecord& record, std::string& text) {
    text += "十神定位论断：\r\n  ★";
    for (const Pillar position : kPillars) {
        const int gs = TenGodOfStem(record, position);
        const int gb = TenGodOfBranch(record, position);
        const std::string_view pillar = chart::PillarName(position);
        if (position == kDay) {
            text += "日支为";
            text += cal::TenGodName(gb);
            text += "，";
            text += PositionVerdict(gb, position);
        } else if (gs == gb) {
            text += pillar;
            text += "干和";
            text += pillar;
            text += "支都是";
            text += cal::TenGodName(gs);
            text += "，";
            text += PositionVerdict(gs, position);
        } else {
            text += pillar;
            text += "干为";
            text += cal::TenGodName(gs);
            text += "，";
            text += PositionVerdict(gs, position);
            text += pillar;
            text += "支为";
            text += cal::TenGodName(gb);
            text += "，";
            text += PositionVerdict(gb, position);
        }
        text += "\r\n";
        if (position != kHour) text += "  ★";
    }

    // The pair verdict of the year, month and hour pillars, each pair once.
    std::array<bool, 100> printed{};
    for (const Pillar p : kGodStems) {
        const int gs = Index(StemGod(record, p));
        const int gb = Index(BranchGod(record, p));
        if (gs > 9 || gb > 9) continue;  // not derived
        const auto n = static_cast<std::size_t>(10 * gs + gb);
        if (printed[n]) continue;
        printed[n] = true;
        text += "  ☆";
        text += resources::StringResource(kPairVerdicts + static_cast<int>(n));
        text += "\r\n";
    }
    text += "\r\n";
}

}  // namespace bazi::report
