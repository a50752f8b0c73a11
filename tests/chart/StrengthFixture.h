#pragma once
// A chart record made from four pillars alone, with the per-pillar facts and the
// relations the strength steps read (stem and branch facts, the stem counts, the
// combination and meeting codes) derived the way the chart engine derives them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/Names.h"
#include "chart/ChartRecord.h"
#include "chart/Strength.h"

namespace bazi::chart::strength_fixture {

namespace cal = bazi::calendar;

// Index of a one-character name in a name table, or -1.
template <class NameOf>
int IndexOfName(std::string_view name, int count, NameOf nameOf) {
    for (int i = 0; i < count; ++i) {
        if (nameOf(i) == name) return i;
    }
    return -1;
}

// "甲子 丙寅 己巳 辛未" (blanks optional): year, month, day and hour pillars.
inline PerPillar<std::int16_t> ParsePillars(std::string_view text) {
    PerPillar<std::int16_t> pillars{};
    std::size_t at = 0;
    for (auto& pillar : pillars) {
        while (at < text.size() && text[at] == ' ') ++at;
        const int stem = IndexOfName(text.substr(at, 3), cal::kStems, cal::StemName);
        const int branch = IndexOfName(text.substr(at + 3, 3), cal::kBranches, cal::BranchName);
        const int cycle = cal::CycleOf(stem, branch);
        EXPECT_GE(cycle, 0) << "not a pillar: " << text.substr(at, 6);
        pillar = static_cast<std::int16_t>(cycle < 0 ? 0 : cycle);
        at += 6;
    }
    return pillars;
}

// The record of a chart with these pillars: stem facts, branch facts, their counts
// and the relations, every relation field none unless a relation sets it.
inline ChartRecord MakeChart(std::string_view pillarText, bool biange = true) {
    ChartRecord r;
    r.settings.biange = biange;
    r.pillars = ParsePillars(pillarText);
    std::array<int, 4> s{}, b{};
    for (std::size_t i = 0; i < 4; ++i) {
        s[i] = cal::CycleStem(r.pillars[PillarAt(i)]);
        b[i] = cal::CycleBranch(r.pillars[PillarAt(i)]);
    }
    const int d = s[2];
    const int m = cal::BranchElement(b[1]);
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };

    for (std::size_t i = 0; i < 4; ++i) {
        StemFacts& sf = r.stemFacts[PillarAt(i)];
        sf.stage = u8(cal::GrowthStage(s[i], b[i]));
        sf.seasonState = u8(cal::SeasonStateOf(cal::StemElement(s[i]), m));
        sf.combination = kNone16;
        if (i == 2) {
            sf.tenGod = sf.group = kNone8;
        } else {
            const int g = cal::TenGodOf(d, s[i]);
            sf.tenGod = u8(g);
            sf.group = u8(g / 2);
            ++r.stemGodCount[static_cast<std::size_t>(g)];
            ++r.stemGroupCount[static_cast<std::size_t>(g / 2)];
        }

        BranchFacts& bf = r.branchFacts[PillarAt(i)];
        const int g = cal::TenGodOf(d, cal::MainStemOfBranch(b[i]));
        bf.tenGod = u8(g);
        bf.group = u8(g / 2);
        ++r.branchGodCount[static_cast<std::size_t>(g)];
        ++r.branchGroupCount[static_cast<std::size_t>(g / 2)];
        bf.seasonState = u8(cal::SeasonStateOf(cal::BranchElement(b[i]), m));
        bf.hiddenGod.fill(kNone8);
        bf.hiddenGroup.fill(kNone8);
        const std::string_view hidden = cal::HiddenStems(b[i]);
        for (std::size_t k = 0; k < hidden.size(); ++k) {
            const int h = cal::TenGodOf(d, hidden[k] - '0');
            bf.hiddenGod[k] = u8(h);
            bf.hiddenGroup[k] = u8(h / 2);
            ++r.hiddenGodCount[static_cast<std::size_t>(h)];
            ++r.hiddenGroupCount[static_cast<std::size_t>(h / 2)];
        }
        bf.clash = bf.punishment = bf.harm = bf.sixCombination = kNone16;
        bf.threeCombination = bf.halfCombination = bf.threeMeeting = bf.threePunishment = kNone16;
    }

    auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t k = i + 1; k < 4; ++k) {
            if (const int c = cal::StemCombination(s[i], s[k]); c >= 0) {
                r.stemFacts[PillarAt(i)].combination = r.stemFacts[PillarAt(k)].combination =
                    i16(c);
            }
            BranchFacts& x = r.branchFacts[PillarAt(i)];
            BranchFacts& y = r.branchFacts[PillarAt(k)];
            const int bi = b[i], bk = b[k];
            if (bi == bk && (bi == 5 || bi == 7 || bi == 10 || bi == 0)) {
                x.punishment = y.punishment = i16(bi);
            } else if (const int c1 = cal::SixClash(bi, bk); c1 >= 0) {
                x.clash = y.clash = i16(c1);
            } else if (const int c2 = cal::SixCombination(bi, bk); c2 >= 0) {
                x.sixCombination = y.sixCombination = i16(c2);
            } else if (const int c3 = cal::SixHarm(bi, bk); c3 >= 0) {
                x.harm = y.harm = i16(c3);
            } else if (const int c4 = cal::HalfCombination(bi, bk); c4 >= 0) {
                x.halfCombination = y.halfCombination = i16(c4);
            } else if (cal::Punishment(bi, bk) == 1) {
                x.punishment = y.punishment = 1;
            }
        }
    }
    static constexpr std::array<std::array<std::size_t, 3>, 4> kTriples = {
        {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
    for (const auto& t : kTriples) {
        const int b1 = b[t[0]], b2 = b[t[1]], b3 = b[t[2]];
        for (const std::size_t p : t) {
            BranchFacts& f = r.branchFacts[PillarAt(p)];
            if (const int c = cal::ThreeCombination(b1, b2, b3); c >= 0)
                f.threeCombination = i16(c);
            if (const int c = cal::ThreeMeeting(b1, b2, b3); c >= 0) f.threeMeeting = i16(c);
            if (const int c = cal::ThreePunishment(b1, b2, b3); c >= 0) f.threePunishment = i16(c);
        }
    }
    if (cal::EarthMeeting(b[0], b[1], b[2], b[3]) >= 0) {
        for (auto& f : r.branchFacts) f.threeMeeting = 3;
    }
    return r;
}

// A chart analysed as the report driver does in automatic mode.
inline ChartRecord Analyse(std::string_view pillarText, bool biange = true) {
    ChartRecord r = MakeChart(pillarText, biange);
    ComputeStrengths(r);
    ComputeUsefulGod(r, true);
    ClassifyPillars(r);
    return r;
}

}  // namespace bazi::chart::strength_fixture
