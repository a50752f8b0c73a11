/*
 * Builds the health section of a chart report by testing fixed rules against the computed chart
 * record and appending a Chinese text line for each one that holds. WriteHealth is the entry
 * point: it writes the heading, a line for the day master's strength, the texts on the weakest and
 * strongest elements, then the rule tables in number order. Most tables hold conditions on the
 * whole chart, while a few are tested pillar by pillar or stem pair by stem pair and go through
 * AppendFirstMatches. The conditions share the small predicates at the top, which read the record
 * and change nothing, so the output depends on the record and the string resources alone.
 */
#include "report/Health.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "calendar/Names.h"
#include "report/RuleNames.h"
#include "report/SectionRules.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace named;
using chart::ChartRecord;

// The index 0 is water, which has its own id below, so the sum starts at 7011; a weakest element
// of index 3 gives 7013.
constexpr int kWeakestTextId = 7010;       // + ElementIndex of the weakest element, [7011, 7014]
constexpr int kWeakestWaterTextId = 7015;  // the weakest element is water
constexpr int kPairTextId = 8150;          // + ElementIndex of the feeding element, [8150, 8154]

// ---- facts of the chart -------------------------------------------------------------------
// Counts and strengths by element.
int ElementCount(R r, Element element) {
    return At(r.elementCount, element.index);
}
int Strength(R r, Element element) {
    return At(r.elementStrength, element.index);
}

// The group is the group of the 用神 or the 喜神.
bool GroupFavoured(R r, int group) {
    // Takes a plain index so that FavouredVirtue can pass the group stored on a pillar's stem;
    // FavouredGroup is the same test for a group written by name.
    return r.roleGroup[kYong] == group || r.roleGroup[kXi] == group;
}
bool FavouredGroup(R r, Group group) {
    return GroupFavoured(r, group.index);
}
// The group, or the element, is that of the 忌神 or the 仇神.
bool ShunnedGroup(R r, Group group) {
    return r.roleGroup[kJi] == group.index || r.roleGroup[kChou] == group.index;
}
bool ShunnedElement(R r, Element element) {
    return r.roleElement[kJi] == element.index || r.roleElement[kChou] == element.index;
}

bool HasStem(R r, Stem stem) {
    for (int p = 0; p < 4; ++p) {
        if (StemAt(r, p) == stem.index) return true;
    }
    return false;
}
bool HasBranch(R r, Branch branch) {
    for (int p = 0; p < 4; ++p) {
        if (BranchAt(r, p) == branch.index) return true;
    }
    return false;
}
bool BranchIn(R r, int pillar, std::initializer_list<Branch> branches) {
    for (const Branch b : branches) {
        if (BranchAt(r, pillar) == b.index) return true;
    }
    return false;
}
// The two branches are `a` and `b`, in either order.
bool BranchesAre(R r, int p, int q, Branch a, Branch b) {
    const int x = BranchAt(r, p), y = BranchAt(r, q);
    return (x == a.index && y == b.index) || (x == b.index && y == a.index);
}
// The four branches are the four given, one each.
bool FourBranchesAre(R r, std::array<Branch, 4> branches) {
    // Each given branch must be found exactly once, so with four different branches the four
    // pillars are used up and none can hold anything else. Pillars 亥 亥 巳 午 fail against 亥 子 巳 午,
    // because 亥 counts 2. The order of the pillars does not matter.
    for (const Branch b : branches) {
        int n = 0;
        for (int p = 0; p < 4; ++p) n += BranchAt(r, p) == b.index;
        if (n != 1) return false;
    }
    return true;
}
// How many pillars satisfy `test`.
template <typename Test>
int PillarsWhere(Test test) {
    int n = 0;
    for (int p = 0; p < 4; ++p) n += test(p) ? 1 : 0;
    return n;
}
bool Carries(R r, int pillar, int slot) {
    return SpiritOn(r, pillar, slot) > 0;
}
// Counts pillars, not occurrences: a pillar whose value for the spirit is above 1 still adds one,
// so the result stays within 0 to 4.
int PillarsCarrying(R r, int slot) {
    return PillarsWhere([&r, slot](int p) { return Carries(r, p, slot); });
}
bool SoundElementIs(R r, Element element) {
    return r.nayinElement[kYear] == element.index;
}

// ---- lines tested place by place -----------------------------------------------------------
// A line tested pillar by pillar (or stem pair by stem pair): it is written at the first
// place where it holds and never again, so the lines of a list come out in the order of
// the places on which they first hold.
struct PlaceLine {
    bool (*when)(R r, int place);
    std::string_view text;
};

// The outer loop runs over places and the inner one over lines, and this fixes the order of the
// text. If the second line holds at pillar 0 and the first line only at pillar 2, the second is
// written first; at the same place the list order decides. Swapping the loops would reorder the
// report.
void AppendFirstMatches(R r, int places, std::span<const PlaceLine> lines, std::string& text) {
    // One flag for each line, fresh on every call, so a line that holds on several pillars is
    // still written once.
    std::vector<bool> written(lines.size());
    for (int place = 0; place < places; ++place) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (written[k] || !lines[k].when(r, place)) continue;
            written[k] = true;
            text += lines[k].text;
        }
    }
}

// The stem pairs (year, month) and (month, hour), in this order.
constexpr std::array<std::array<int, 2>, 2> kStemPairs = {{{kYear, kMonth}, {kMonth, kHour}}};

// The two stems of pair `place` are the ten gods `a` and `b`, in either order.
bool PairIs(R r, int place, God a, God b) {
    // The place is an index into kStemPairs and must be 0 or 1; the caller passes the table's size
    // as the number of places. The day stem is in neither pair, and year with hour is not tested.
    const auto [p, q] = kStemPairs[static_cast<std::size_t>(place)];
    // Both orders are accepted: for 食神 and 偏印, a 偏印 month with a 食神 hour matches at place 1
    // through the second half. When both gods are the same, the two halves are one test.
    return (StemIs(r, p, a) && StemIs(r, q, b)) || (StemIs(r, p, b) && StemIs(r, q, a));
}

// ---- the rule list -------------------------------------------------------------------------
// The pillar carries 天德 or 月德 and its stem's group is that of the 用神 or the 喜神.
bool FavouredVirtue(R r, int p) {
    return (Carries(r, p, chart::kTianDe) || Carries(r, p, chart::kYueDe)) &&
           GroupFavoured(r, StemOf(r, p).group);
}

// Rules 1 to 9.
constexpr RuleLine kFirstRules[] = {
    // 1
    {[](R r) { return GodCount(r, "比肩") > 2 && FavouredGroup(r, "比劫"); },
     "  ★比肩叠叠为喜用，一生少病。\r\n"},
    // 2
    {[](R r) {
         // Rules 2 to 5 share one shape: the controlling element is at 150 or more, the controlled
         // one is below 40 yet present. The count test keeps out a chart in which the controlled
         // element is not counted at all, however low its strength.
         return Strength(r, "火") > 149 && Strength(r, "金") < 40 && ElementCount(r, "金") > 0;
     },
     "  ◆金弱遇火旺，血疾无疑，主酒色成疾。\r\n"},
    // 3
    {[](R r) {
         return Strength(r, "木") > 149 && Strength(r, "土") < 40 && ElementCount(r, "土") > 0;
     },
     "  ◆土虚木旺之乡，定伤脾胃。\r\n"},
    // 4
    {[](R r) {
         return Strength(r, "金") > 149 && Strength(r, "木") < 40 && ElementCount(r, "木") > 0;
     },
     "  ◆木被金伤，筋骨腰肋疼痛。\r\n"},
    // 5
    {[](R r) {
         return Strength(r, "水") > 149 && Strength(r, "火") < 40 && ElementCount(r, "火") > 0;
     },
     "  ◆火遭水克，眼目昏暗。\r\n"},
    // 6
    {[](R r) { return StemOf(r, kDay).stage == 0; },  // 长生
     "  ★日坐长生，身健少病。\r\n"},
    // 7: the year pillar's sound element and the month branch (one of the five at most).
    {[](R r) {
         return SoundElementIs(r, "木") && BranchIn(r, kMonth, {"寅", "卯", "辰"});
     },
     "  ★木命春生，体健聪明。\r\n"},
    {[](R r) {
         return SoundElementIs(r, "火") && BranchIn(r, kMonth, {"巳", "午", "未"});
     },
     "  ★火命夏生，体健聪明。\r\n"},
    {[](R r) {
         // Fire and earth share the months 巳, 午 and 未, but the year pillar has a single sound
         // element, so the two summer lines cannot both appear.
         return SoundElementIs(r, "土") && BranchIn(r, kMonth, {"巳", "午", "未"});
     },
     "  ★土命夏生，体健聪明。\r\n"},
    {[](R r) {
         return SoundElementIs(r, "金") && BranchIn(r, kMonth, {"申", "酉", "戌"});
     },
     "  ★金命秋生，体健聪明。\r\n"},
    {[](R r) {
         return SoundElementIs(r, "水") && BranchIn(r, kMonth, {"亥", "子", "丑"});
     },
     "  ★水命冬生，体健聪明。\r\n"},
    // 8
    {[](R r) {
         // Unlike rules 2 to 5 there is no count test here, so a winter chart with no fire at all
         // is not excluded.
         return BranchIn(r, kMonth, {"亥", "子", "丑"}) && Strength(r, "火") < 10;
     },
     "  ◆冬生无火，下肢寒冷。\r\n"},
    // 9
    {[](R r) {
         // The spirit may sit on the day or the hour pillar; on the year or month pillar it does
         // not count for this rule.
         return (Carries(r, kDay, chart::kJinShen) || Carries(r, kHour, chart::kJinShen)) &&
                ElementCount(r, "水") > 0;
     },
     "  ◆金神遇水，贫寒带疾之人。\r\n"},
};

// Rule 10, pillar by pillar.
constexpr PlaceLine kVirtueLines[] = {
    // 10
    {[](R r, int p) { return FavouredVirtue(r, p); }, "  ★柱临天月二德且为喜用，终生少病。\r\n"},
    {[](R r, int p) { return StemIs(r, p, "正印") && Carries(r, p, chart::kYangRen); },
     "  ◆羊刃逢印，终贵有病。\r\n"},
    {[](R r, int p) { return Woman(r) && FavouredVirtue(r, p); },
     "  ★妇逢天月二德且为喜用，无产厄。\r\n"},
};

// Rule 21 (the condition is this system's own): the line says "天干有庚或辛，同时又有丙或
// 丁", so it is written when the four stems hold at least one metal stem 庚 or 辛 and at
// least one fire stem 丙 or 丁, whatever the other stems are.
bool MetalWithFireStems(R r) {
    return (HasStem(r, "庚") || HasStem(r, "辛")) && (HasStem(r, "丙") || HasStem(r, "丁"));
}

// Rules 11 to 39.
constexpr RuleLine kMiddleRules[] = {
    // 11
    {[](R r) {
         // Needs 偏印 on a stem, at least three in the chart, and its group shunned. A chart that
         // meets this also meets rule 23, which asks for the count alone, so both lines are
         // written.
         return StemGodCount(r, "偏印") > 0 && GodCount(r, "偏印") > 2 && ShunnedGroup(r, "印枭");
     },
     "  ◆枭神重重为忌，多得肺病。\r\n"},
    // 12
    {[](R r) { return StemIs(r, kMonth, "正印") && !StemUnfavourable(r, kMonth); },
     "  ★月干为正印，心地仁慈善良，聪颖健康，一生少病安全。\r\n"},
    // 13
    {[](R r) {
         for (int p = 0; p < 4; ++p) {
             // The three conditions must meet on the same pillar, hence the loop. Rule 10 has a
             // line for the same stem and spirit without the favour test, so a chart that passes
             // here gets that line too.
             if (StemIs(r, p, "正印") && Carries(r, p, chart::kYangRen) &&
                 BranchOf(r, p).branchFavour != kFavourable) {
                 return true;
             }
         }
         return false;
     },
     "  ◆正印坐羊刃，身心多伤害。\r\n"},
    // 14
    {[](R r) { return Strength(r, "金") < 40 && Strength(r, "水") < 40; },
     "  ◆金水枯伤，肾必虚。\r\n"},
    // 15
    {[](R r) {
         return StemGroupIs(r, kYear, "印枭") && StemGroupIs(r, kMonth, "印枭") &&
                StemGroupIs(r, kHour, "印枭") && !StemUnfavourable(r, kHour);
     },
     "  ★年、月、时天干皆印者，寿高无比，正直清白。\r\n"},
    // 16
    {[](R r) {
         // The 比肩 may be the month's stem or its branch, but the spirit, the clash and the
         // punishment are all read from the day pillar. A clash without either kind of punishment
         // is not enough.
         const auto& day = BranchOf(r, kDay);
         return (StemIs(r, kMonth, "比肩") || BranchIs(r, kMonth, "比肩")) &&
                Carries(r, kDay, chart::kYangRen) && Has(day.clash) &&
                (Has(day.threePunishment) || Has(day.punishment));
     },
     "  ◆比肩逢日刃，支逢刑，冲者，有不测之灾，在月或日必验。\r\n"},
    // 17
    {[](R r) {
         return StemIs(r, kYear, "伤官") && BranchIs(r, kYear, "伤官") &&
                StemOf(r, kYear).stemFavour != kFavourable;
     },
     "  ◆年干支皆伤官，自己因痼疾而短命，富亦不久。\r\n"},
    // 18
    {[](R r) { return HasStem(r, "庚") && HasBranch(r, "寅") && HasBranch(r, "卯"); },
     "  ◆天干有庚，地支有寅卯二字，防兽咬，或下肢有病伤。\r\n"},
    // 19
    {[](R r) { return HasBranch(r, "申") && HasBranch(r, "巳"); },
     "  ◆支有申、巳二字，四肢受过伤或手脚有病，如关节炎、肩周炎之类。\r\n"},
    // 20
    {[](R r) {
         return HasStem(r, "庚") && HasStem(r, "辛") && HasBranch(r, "申") && HasBranch(r, "酉");
     },
     "  ◆柱有庚、辛、申、酉四字，有血光杀伤或肢体伤残之祸。\r\n"},
    // 21
    {&MetalWithFireStems, "  ◆天干有庚或辛，同时又有丙或丁，容易近视。\r\n"},
    // 22
    {[](R r) { return BranchesAre(r, kDay, kHour, "卯", "辰"); },
     "  ◆柱有卯辰二字（易遭官非牢狱）。\r\n"},
    // 23
    {[](R r) { return GodCount(r, "偏印") > 2; }, "  ◆偏印多，肠胃不好。\r\n"},
    // 24
    {[](R r) {
         return HasStem(r, "戊") && HasStem(r, "己") && HasBranch(r, "寅") && HasBranch(r, "卯");
     },
     "  ◆干有戊己，支有寅卯，家中有人患四肢之病，瘫痪之疾，长年卧病在床。\r\n"},
    // 25
    {[](R r) {
         // Three positions are looked at: the day branch, the hour stem and the hour branch. The
         // day stem is left out, since the ten gods are reckoned from it.
         const std::array<int, 3> gods = {BranchOf(r, kDay).tenGod, StemOf(r, kHour).tenGod,
                                          BranchOf(r, kHour).tenGod};
         auto has = [&gods](God god) {
             return gods[0] == god.index || gods[1] == god.index || gods[2] == god.index;
         };
         // Both gods must appear among the three positions, so two 正官 without a 七杀 do not match.
         return has("正官") && has("七杀") && ShunnedGroup(r, "官杀");
     },
     "  ◆日时官杀杂乱为忌，疾病交加。\r\n"},
    // 26
    {[](R r) {
         // The level below 2 is the same band that gets the weak day master line in WriteHealth,
         // so the two lines appear together.
         return r.strengthLevel < 2 && GroupStrength(r, "食伤") > 89 && GroupCount(r, "食伤") > 2;
     },
     "  ◆日弱食伤重，头昏之疾。\r\n"},
    // 27
    {[](R r) { return ElementCount(r, "火") > 2 && ShunnedElement(r, "火"); },
     "  ◆四柱火多为忌，少年脓血之疾。\r\n"},
    // 28
    {[](R r) { return PillarsCarrying(r, chart::kYangRen) > 2; },
     "  ◆羊刃重重三四，必防盲聋之疾。\r\n"},
    // 29
    {[](R r) { return GodCount(r, "伤官") > 2 && ShunnedGroup(r, "食伤"); },
     "  ◆伤官重重，防腰脚骨伤残。\r\n"},
    // 30
    {[](R r) {
         return Woman(r) && PillarsWhere([&r](int p) { return BranchOf(r, p).clash == 4; }) > 0;
     },
     "  ◆女犯卯酉主堕胎克子，肋疾血刺。\r\n"},
    // 31
    {[](R r) { return PillarsWhere([&r](int p) {
                          return BranchIn(r, p, {"亥", "子"});
                      }) >= 2; },
     "  ◆柱中亥子多者，主疝气。\r\n"},
    // 32
    {[](R r) {
         // A pillar that has both the 子卯 punishment and a 三刑 counts once, and three pillars are
         // needed. Rule 46 is met by a single pillar with a 三刑.
         return PillarsWhere([&r](int p) {
                    const auto& b = BranchOf(r, p);
                    return b.punishment == 1 || Has(b.threePunishment);  // 子卯, or a 三刑
                }) > 2;
     },
     "  ◆刑多终有伤残。\r\n"},
    // 33
    {[](R r) {
         // Levels from 4 up pass, which is wider than the strong band of WriteHealth: at level 4
         // this line can follow the text for a balanced day master.
         return r.strengthLevel > 3 && GroupStrength(r, "财星") > 89 &&
                GroupStrength(r, "官杀") > 89;
     },
     "  ◆日旺财官盛，折伤之疾。\r\n"},
    // 34
    {[](R r) { return BranchIs(r, kDay, "偏印") || GodStrength(r, "偏印") > 89; },
     "  ◆日坐枭或枭重者，因食而疾。\r\n"},
    // 35
    {[](R r) {
         return (DayStem(r) == Stem("庚").index || DayStem(r) == Stem("辛").index) &&
                Strength(r, "水") > 149;
     },
     "  ◆金遇旺水，伤筋骨之疾。\r\n"},
    // 36
    {[](R r) {
         // Asks for at least four fire where rule 27 asks for three, under the same shunned test,
         // so a chart that meets this rule has the line of rule 27 as well.
         return DayStem(r) == Stem("甲").index && ElementCount(r, "火") > 3 &&
                ShunnedElement(r, "火");
     },
     "  ◆甲木遇火多为忌，多犯神经之疾。\r\n"},
    // 37
    {[](R r) {
         return (HasStem(r, "丙") || HasStem(r, "丁")) && Strength(r, "火") > 149 &&
                ShunnedElement(r, "火");
     },
     "  ◆丙丁火旺为忌，疾病难防，聋哑中风。\r\n"},
    // 38
    {[](R r) { return Woman(r) && PillarsCarrying(r, chart::kYangRen) >= 2; },
     "  ◆羊刃多，有产厄、月经过多之疾，中年后主冷疾。\r\n"},
    // 39
    {[](R r) {
         // Counts pillars with the stem 丁 or the branch 午. The two never share a pillar in the
         // sixty-pillar cycle, so this equals the number of such characters. A 丁未 pillar serves
         // both the count and the 未 test.
         const int n = PillarsWhere([&r](int p) {
             return StemAt(r, p) == Stem("丁").index || BranchAt(r, p) == Branch("午").index;
         });
         return n > 2 && HasBranch(r, "未");
     },
     "  ◆丁午多有未者，头疮或疤痕、秃疮之疾。\r\n"},
};

// Rule 40, stem pair by stem pair.
constexpr PlaceLine kOwlPairLines[] = {
    // 40
    {[](R r, int place) { return PairIs(r, place, "食神", "偏印"); }, "  ◆枭夺食而有病。\r\n"},
    {[](R r, int place) { return Woman(r) && PairIs(r, place, "食神", "偏印"); },
     "  ◆食神逢枭多产厄。\r\n"},
    {[](R r, int place) { return PairIs(r, place, "偏印", "偏印") && GodStrength(r, "偏印") > 89; },
     "  ◆枭逢枭旺，不病则灾。\r\n"},
};

// Rule 41, pillar by pillar.
constexpr PlaceLine kBladeLines[] = {
    // 41
    {[](R r, int p) { return Carries(r, p, chart::kYangRen) && StemIs(r, p, "七杀"); },
     "  ◆犯羊刃杀者，多目疾。\r\n"},
    {[](R r, int p) { return Carries(r, p, chart::kYangRen) && StemIs(r, p, "劫财"); },
     "  ◆羊刃劫财，疾病破相。\r\n"},
    {[](R r, int p) {
         // The absence of 财星 is a fact of the whole chart, so this line first holds on the same
         // pillar as the plain 劫财 line above it, and the two are written one after the other.
         return Carries(r, p, chart::kYangRen) && StemIs(r, p, "劫财") &&
                GroupCount(r, "财星") == 0;
     },
     "  ◆劫财羊刃柱无财，不贫则残疾在身。\r\n"},
};

// Rules 42 to 52.
constexpr RuleLine kLastRules[] = {
    // 42
    {[](R r) {
         return FourBranchesAre(r, {"亥", "子", "巳", "午"});
     },
     "  ◆亥子加巳午，眼疾。\r\n"},
    // 43
    {[](R r) { return Woman(r) && StemIs(r, kYear, "伤官") && StemUnfavourable(r, kYear); },
     "  ◆女年犯伤官，产厄带疾。\r\n"},
    // 44
    {[](R r) {
         auto hooked = [&r](int p) {
             // Either spirit will do, but it must be on the same pillar as the unfavourable
             // branch; a spirit on the day with an unfavourable hour branch does not match.
             return (Carries(r, p, chart::kGouSha) || Carries(r, p, chart::kJiaoSha)) &&
                    BranchUnfavourable(r, p);
         };
         return Woman(r) && (hooked(kDay) || hooked(kHour));
     },
     "  ◆日时犯勾绞为忌，多产厄。\r\n"},
    // 45
    {[](R r) {
         // The 七杀 must show on a stem and still be weak, below 30, while 食伤 reaches 150 or more.
         return StemGodCount(r, "七杀") > 0 && GodStrength(r, "七杀") < 30 &&
                GroupStrength(r, "食伤") > 149;
     },
     "  ◆偏官制伏太过，防伤残目疾、足跛之疾。\r\n"},
    // 46
    {[](R r) {
         return PillarsWhere([&r](int p) { return Has(BranchOf(r, p).threePunishment); }) > 0;
     },
     "  ◆三刑失合，破相伤身。\r\n"},
    // 47
    {[](R r) {
         return FourBranchesAre(r, {"辰", "戌", "丑", "未"});
     },
     "  ◆辰戌丑未相冲，防聋哑。\r\n"},
    // 48
    {[](R r) { return BranchesAre(r, kYear, kMonth, "寅", "申"); },
     "  ◆寅申年月相冲，防聋哑。\r\n"},
    // 49
    {[](R r) { return BranchOf(r, kDay).clash == 4; },  // 卯酉
     "  ◆卯酉冲破，防瘫跛。\r\n"},
    // 50
    {[](R r) { return BranchIs(r, kDay, "伤官") && BranchUnfavourable(r, kDay); },
     "  ◆日犯伤官为忌，防残疾。\r\n"},
    // 51
    {[](R r) { return StemGodCount(r, "正官") > 0 && StemGodCount(r, "七杀") > 0; },
     "  ◆上半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n"},
    // 52
    {[](R r) { return BranchGodCount(r, "正官") > 0 && BranchGodCount(r, "七杀") > 0; },
     "  ◆下半身容易因各种伤灾、手术开刀、脓肿疮毒等在身体上留下较明显的疤痕\r\n"},
};

}  // namespace

// Appends to the text and never clears it, so the caller can build a report section by section.
// The heading, the strength line, the weakest element line and the closing blank line are always
// written; the rest depends on the chart.
void WriteHealth(const ChartRecord& record, std::string& text) {
    text += "体质健康：(测身体素质、易患疾病、肢体损伤等)\r\n";

    // The levels are tested from the top down, so the middle branch covers 2 to 4 and the last one
    // everything below 2.
    if (record.strengthLevel >= 5) {
        text += "  ◆日主高强，一生身体健康，较少疾病。\r\n";
    } else if (record.strengthLevel >= 2) {
        text += "  ◆日主中和，平生身体不很健壮，偶尔有小病，但都没什么事。\r\n";
    } else {
        text += "  ◆日主衰弱，体质比较差，平常多锻炼身体，可免疾病困扰。\r\n";
    }

    // The rank list runs from the weakest element at 0 to the strongest at 4; the code below
    // relies on that order for its positions 3 and 4.
    const int weakest = record.elementRank[0];
    text += "  ◆你八字中";
    text +=
        resources::StringResource(weakest == 0 ? kWeakestWaterTextId : kWeakestTextId + weakest);
    text += "\r\n";

    // The second strongest element feeding the strongest one.
    const int second = record.elementRank[3];
    const int strongest = record.elementRank[4];
    // An element feeds the one with the next index, wrapping from 4 to 0, so the feeder is one
    // step behind, which is 4 modulo 5. Second 4 and strongest 0 give (4 - 0 + 5) % 5 = 4, and
    // text 8154 is written. Adding kElements first keeps the remainder from going negative.
    if ((second - strongest + cal::kElements) % cal::kElements == 4) {
        text += "  ◆";
        text += resources::StringResource(kPairTextId + second);
        text += "\r\n";
    }

    // These calls follow the rule numbers, and their order is the order of the lines in the
    // report. The list is split because rules 10, 40 and 41 are tested place by place and need the
    // other routine.
    AppendRuleLines(record, kFirstRules, text);
    AppendFirstMatches(record, 4, kVirtueLines, text);
    AppendRuleLines(record, kMiddleRules, text);
    AppendFirstMatches(record, static_cast<int>(kStemPairs.size()), kOwlPairLines, text);
    AppendFirstMatches(record, 4, kBladeLines, text);
    AppendRuleLines(record, kLastRules, text);
    text += "\r\n";
}

}  // namespace bazi::report
