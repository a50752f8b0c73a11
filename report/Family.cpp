#include "report/Family.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// ---- conditions the family rules share ----------------------------------------------------
// Some branch punished by another (子卯 or a 三刑); some branch clashed.
bool AnyPunished(const R& r) {
    return AnyPillar([&](Pillar p) { return CrossPunished(r, p); });
}
bool AnyClash(const R& r) {
    return AnyPillar([&](Pillar p) { return Clashed(r, p); });
}
// The four branches are 辰, 戌, 丑 and 未.
bool FourTombs(const R& r) {
    return FourBranchesAre(r, {Branch("辰"), Branch("戌"), Branch("丑"), Branch("未")});
}
// More than two branches among 寅 申 巳 亥.
bool ManyTravelBranches(const R& r) {
    return BranchesAmong(r, {Branch("寅"), Branch("申"), Branch("巳"), Branch("亥")}) > 2;
}
// Some pillar has a stem of the group (of the god) and carries the spirit.
bool GroupStemCarries(const R& r, GroupId group, int spirit) {
    return AnyPillar([&](Pillar p) { return StemGroup(r, p) == group && Carries(r, p, spirit); });
}
bool GodStemCarries(const R& r, GodId god, int spirit) {
    return AnyPillar([&](Pillar p) { return StemGod(r, p) == god && Carries(r, p, spirit); });
}

// ---- the head --------------------------------------------------------------------------
// Children by the growth stage of the child star in the hour branch (长生 .. 养).
constexpr std::array<std::string_view, 12> kChildVerdicts = {
    "生四子", "生二子", "生三子",     "生三子", "生五子", "生二子",
    "生一子", "无子",   "有子也夭亡", "有养子", "少子",   "三子存一"};
// Place among the siblings by the hour branch's kind, for a man and for a woman:
// 子 卯 午 酉, 丑 辰 未 戌, 寅 巳 申 亥.
constexpr std::array<std::array<std::string_view, 2>, 3> kSiblingPlaces = {{
    {"一、四、七", "二、五、八"},
    {"二、五、八", "三、六、九"},
    {"三、六、九", "一、四、七"},
}};

// ---- the rule list -------------------------------------------------------------------
constexpr RuleLine kRules[] = {
    // The household.
    {1, Once([](const R& r) {
         for (const Pillar p : kPillars) {
             const int b = BranchAt(r, p);
             if (b < Branch("卯") || b > Branch("申")) return false;
         }
         return true;
     }),
     "  ◆四柱地支为卯、辰、巳、午、未、申中的四个，家破人亡，夫妻离散。\r\n"},
    {2, Once([](const R& r) {
         for (const Pillar p : kPillars) {
             const int b = BranchAt(r, p);
             if (b >= Branch("卯") && b <= Branch("申")) return false;  // 酉 戌 亥 子 丑 寅 left
         }
         return true;
     }),
     "  ◆四柱地支为酉、戌、亥、子、丑、寅中的四个，家破人亡，夫妻离散。\r\n"},
    {3, Once([](const R& r) {
         return AnyPillar([&](Pillar p) { return PillarIs(r, p, Cycle("癸丑")); }) &&
                HasStem(r, Stem("甲"));
     }),
     "  ★柱有癸丑，天干有甲，家中有人信仰佛教。\r\n"},
    {4, Once([](const R& r) {
         return StemsAmong(r, {Stem("甲")}) == 1 && StemsAmong(r, {Stem("乙")}) == 1 &&
                StemsAmong(r, {Stem("壬")}) == 1 && StemsAmong(r, {Stem("癸")}) == 1;
     }),
     "  ◆柱有甲、乙、壬、癸四字，家中必有女人为娼。\r\n"},
    {5, Once([](const R& r) {
         return HasBranch(r, Branch("戌")) && HasBranch(r, Branch("亥")) &&
                HasStem(r, Stem("壬")) && HasStem(r, Stem("癸"));
     }),
     "  ◆支有戌亥二字，干有壬癸二字，家中必有人作贼，不然自己财物经常被偷。\r\n"},
    {6, Once([](const R& r) {
         return HasBranch(r, Branch("寅")) && HasBranch(r, Branch("卯")) &&
                HasStem(r, Stem("甲")) && HasStem(r, Stem("乙"));
     }),
     "  ★柱有甲乙寅卯四字，家中有女人信仰佛教。\r\n"},
    // The parents.
    {7, Once([](const R& r) {
         return StemGod(r, kYear) == God("正印") && StemGroup(r, kMonth) == Group("财星") &&
                CrossPunished(r, kYear);
     }),
     "  ◆正印占年干父位、被刑、克者，则父先丧。\r\n"},
    {8, Once([](const R& r) { return AllYang(r) && AnyPunished(r) && AnyClash(r); }),
     "  ◆八字纯阳，母年早丧（柱有刑冲）。\r\n"},
    {9, Once([](const R& r) { return AllYin(r) && AnyPunished(r) && AnyClash(r); }),
     "  ◆八字纯阴，父寿不长（柱有刑冲）。\r\n"},
    {10, Once([](const R& r) {
         return BranchGod(r, kMonth) == God("偏印") && StemGodCount(r, God("食神")) > 0 &&
                GroupStrength(r, Group("食伤")) > 89;
     }),
     "  ◆月支偏印，原命食神有力，则必受长辈制约不得自由。\r\n"},
    {11, Once([](const R& r) {
         return GodCount(r, God("偏印")) > 3 && StemGroupCount(r, Group("财星")) == 0 &&
                GodOn(r, kYear, God("偏印"));
     }),
     "  "
     "◆命中偏印三个以上，若财星晦暗不明，不能压制此凶性者，偏印在年柱则8－17岁间有与父母离别之兆，"
     "此乃与生母无缘之故。\r\n"},
    {12, Once([](const R& r) { return GodOn(r, kYear, God("偏印")); }),
     "  ◆偏印在年干支，不利长亲。\r\n"},
    {13, Once([](const R& r) {
         return StemGod(r, kYear) == God("偏财") && StemGod(r, kMonth) == God("偏财") &&
                (StemOf(r, kYear).seasonState <= 1 ||  // 旺 or 相
                 BranchGroupCount(r, Group("财星")) > 0);
     }),
     "  ◆生年，生月两干皆偏财，又有当令或坐下得根，乃多父之意，且出身不良，有变为养子之兆。\r\n"},
    {14, Once([](const R& r) {
         return StemGod(r, kMonth) == God("七杀") && Carries(r, kDay, Spirit("羊刃")) &&
                Clashed(r, kDay) && Punished(r, kDay);
     }),
     "  ◆生月见七杀日主之比、劫、刃同柱共存者，多有父无母，若有刑冲更验。\r\n"},
    {15, Once([](const R& r) {
         return Carries(r, kYear, Spirit("驿马")) || GodStemCarries(r, God("正印"), Spirit("驿马"));
     }),
     "  ★年柱或正印坐驿马，祖父或父母多外出经营。\r\n"},
    {15, Once([](const R& r) {
         return Carries(r, kYear, Spirit("华盖")) || GodStemCarries(r, God("正印"), Spirit("华盖"));
     }),
     "  ★年支或正印坐华盖，双亲慧而性孤。\r\n"},
    {16, Once([](const R& r) {
         return Carries(r, kYear, Spirit("天德")) || Carries(r, kYear, Spirit("月德"));
     }),
     "  ★年临天月二德，父母心慈而祥，行善积德之人。\r\n"},
    {17, Once([](const R& r) {
         return Carries(r, kYear, Spirit("桃花")) || GodStemCarries(r, God("正印"), Spirit("桃花"));
     }),
     "  ★年支或正印临桃花，母亲貌美聪慧。\r\n"},
    {18, Once([](const R& r) {
         return BranchGroup(r, kDay) == Group("财星") && StemGod(r, kHour) == God("劫财") &&
                StemUnfavourable(r, kHour);
     }),
     "  ★日值财，时为劫，父兴子败。\r\n"},
    {19, Once([](const R& r) {
         return IsMale(r) && Generates(BranchElementAt(r, kDay), BranchElementAt(r, kYear)) &&
                BranchFavourable(r, kDay);
     }),
     "  ★日支生年支，妻孝母，或婆媳关系好。\r\n"},
    {20, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && Thriving(StemStage(r, p)) && !Clashed(r, p);
     }),
     "  ★印临生旺之地，母长寿。\r\n"},
    {20, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏财") && Thriving(StemStage(r, p)) && !Clashed(r, p);
     }),
     "  ★柱中偏财遇旺地，父亲长寿。\r\n"},
    {21, Once([](const R& r) { return StemGod(r, kYear) == God("比肩"); }),
     "  ★年干比肩，上有兄姐，或为养子，有独立分家之倾向。\r\n"},
    {22, Once([](const R& r) { return StemGod(r, kMonth) == God("比肩"); }),
     "  ★月干有比肩，有兄弟姐妹，或养子，有独立分家或创业之倾向。\r\n"},
    {23, Once([](const R& r) {
         const auto& b = BranchOf(r, kMonth);
         return StemGod(r, kMonth) == God("七杀") && Carries(r, kMonth, Spirit("羊刃")) &&
                !Has(b.threeCombination) && !Has(b.halfCombination) && !Has(b.threeMeeting) &&
                !Has(b.sixCombination);
     }),
     "  ◆七杀现月柱，带羊刃无合者，父母难全。\r\n"},
    {24, Once([](const R& r) { return StemGod(r, kMonth) == God("偏财") && Level(r) < 2; }),
     "  ◆月干偏财，父掌家权，或幼为养子。\r\n"},
    {25, Once([](const R& r) {
         return BranchesClash(r, kMonth, kDay) && BranchGod(r, kMonth) == God("正印");
     }),
     "  ◆月支正印与日支冲者，母家必零落。\r\n"},
    {26, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && StemStage(r, p) == Stage("长生") && !Clashed(r, p);
     }),
     "  ◆正印坐长生，母端正仁慈长寿。\r\n"},
    {26, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && StemStage(r, p) == Stage("沐浴") && !Clashed(r, p);
     }),
     "  ◆正印坐沐浴，职业多，母多花俏。\r\n"},
    {26, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && StemStage(r, p) == Stage("长生") &&
                !StemFavourable(r, p);
     }),
     "  ◆偏印坐长生，与生母较无缘。\r\n"},
    {26, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("劫财") && BranchGod(r, p) == God("劫财") &&
                StemUnfavourable(r, p);
     }),
     "  ◆同一干支皆劫财且为忌神：父早旺，夫妻离别。\r\n"},
    {26, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && StemStage(r, p) == Stage("沐浴") && !Clashed(r, p);
     }),
     "  ◆偏印坐沐浴，职业多变化，母或继母花俏。\r\n"},
    {27, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏财") && Carries(r, p, Spirit("空亡")) &&
                VoidUnreleased(r, p);
     }),
     "  ◆偏财逢空亡，不得父缘或父之助益无，父道不利或离散，妾缘无，无横财运。\r\n"},
    {27, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正财") && Carries(r, p, Spirit("空亡")) &&
                VoidUnreleased(r, p);
     }),
     "  ◆正财逢空亡，财不聚，晚婚，家庭易生风波，落魄劳苦。\r\n"},
    {27, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && StemStage(r, p) == Stage("胎") &&
                !StemFavourable(r, p);
     }),
     "  ◆偏印坐胎，出生多离父母。\r\n"},
    {27, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("食神") && Clashed(r, p) && Punished(r, p);
     }),
     "  ◆食神遇刑冲：幼年缺乳，早离母奔波。\r\n"},
    {28, Once([](const R& r) {
         return StemGod(r, kYear) == God("偏印") && StemUnfavourable(r, kYear);
     }),
     "  ◆偏印现年柱，且为忌，破祖业、损家名、失家教。\r\n"},
    {29, Once([](const R& r) {
         return StemGod(r, kYear) == God("偏印") && StemFavourable(r, kYear) &&
                StemStage(r, kYear) == Stage("养");
     }),
     "  ◆偏印现年柱，为喜用，坐养者，依靠继母养育。\r\n"},
    {30, Once(FourTombs), "  ◆辰戌丑未全，骨肉刑悲，父母不足。\r\n"},
    {31, Once([](const R& r) { return Clashed(r, kMonth); }),
     "  ◆月令提纲被冲，损父母及亲人或离异(近冲)。\r\n"},
    {32,
     Once([](const R& r) { return Overcomes(BranchElementAt(r, kMonth), SoundElement(r, kYear)); }),
     "  ◆提纲克年，父母不全(月令五行克年命纳音)。\r\n"},
    {33, Once([](const R& r) {
         return GodCount(r, God("偏财")) == 0 && GroupStrength(r, Group("印枭")) > 89;
     }),
     "  ◆偏财空，而印旺，早岁父亡。\r\n"},
    {34, Once([](const R& r) {
         return GroupCount(r, Group("比劫")) > 2 && ShunnedGroup(r, Group("比劫"));
     }),
     "  ★比劫重叠，父母寿元难延。\r\n"},
    {35, Once([](const R& r) {
         return IsFemale(r) && GroupCount(r, Group("财星")) > 2 &&
                GroupStrength(r, Group("财星")) > 89;
     }),
     "  ◆女命财星太重，克母克婆。\r\n"},
    {36, Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && Carries(r, kYear, Spirit("羊刃"));
     }),
     "  ◆年支七杀带羊刃，双亲性暴，不得财福。\r\n"},
    {37, Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") &&
                (Carries(r, kYear, Spirit("羊刃")) || Carries(r, kYear, Spirit("劫煞")) ||
                 Carries(r, kYear, Spirit("灾煞")));
     }),
     "  ◆年支七杀带恶煞，主双亲多灾病。\r\n"},
    {38, Once([](const R& r) { return Carries(r, kMonth, Spirit("羊刃")); }),
     "  ★羊刃月逢，克父。\r\n"},
    {39, Once([](const R& r) {
         return BranchGroup(r, kMonth) == Group("印枭") && StemGroupCount(r, Group("财星")) > 0;
     }),
     "  ◆月生日干，不喜逢财，逢之克母或母有病。\r\n"},
    {40, Once([](const R& r) {
         return BranchGod(r, kDay) == God("食神") && StemGod(r, kHour) == God("食神") &&
                BranchGod(r, kHour) == God("食神");
     }),
     "  ◆日时俱食，克母，自己去世无子送终。\r\n"},
    {41, EachPillar([](const R& r, Pillar p) {
         return BranchGroup(r, p) == Group("印枭") &&
                (Carries(r, p, Spirit("孤辰")) || Carries(r, p, Spirit("寡宿")));
     }),
     "  ◆支印临孤辰寡宿，主双亲孤独，六亲无靠。\r\n"},
    {42, Once([](const R& r) { return BranchesClash(r, kDay, kYear); }),
     "  ◆日支冲克年支，母不死则离。\r\n"},
    {43, Once([](const R& r) { return StemGodCount(r, God("偏财")) == 2; }),
     "  ★柱中偏财两见，母必嫁二夫。\r\n"},
    {43, Once([](const R& r) { return StemGodCount(r, God("正印")) == 2; }),
     "  ★柱中印两见，父必有二妻。\r\n"},
    {44, Once([](const R& r) {
         return Carries(r, kYear, Spirit("天乙")) || Carries(r, kMonth, Spirit("天乙"));
     }),
     "  ★年上或月上遇贵人，双亲貌秀而文雅。\r\n"},
    {45, Once([](const R& r) {
         return Generates(BranchElementAt(r, kMonth), StemElementAt(r, kYear)) &&
                !Clashed(r, kYear) && !Has(BranchOf(r, kYear).threePunishment);
     }),
     "  ★年干得月令之生，父寿长。\r\n"},
    {46, Once([](const R& r) {
         return Generates(BranchElementAt(r, kMonth), BranchElementAt(r, kYear)) &&
                !Clashed(r, kYear) && !Has(BranchOf(r, kYear).threePunishment);
     }),
     "  ★年支得月令之生，母寿长。\r\n"},
    {47, Once([](const R& r) { return FavouredGroup(r, StemGroup(r, kYear)); }),
     "  ★年干为用神，父母双全。\r\n"},
    {48,
     Once([](const R& r) { return Generates(BranchElementAt(r, kYear), StemElementAt(r, kYear)); }),
     "  ★年干支相生，父母和睦，支生干，母爱父。\r\n"},
    {48,
     Once([](const R& r) { return Generates(StemElementAt(r, kYear), BranchElementAt(r, kYear)); }),
     "  ★年干支相生，父母和睦，干生支，父爱母。\r\n"},
    {48, Once([](const R& r) { return StemElementAt(r, kYear) == BranchElementAt(r, kYear); }),
     "  ★年干支比和，父母虽相爱，不免口舌之事。\r\n"},
    {49, Once([](const R& r) {
         return GodOn(r, kYear, God("正印")) &&
                (Carries(r, kYear, Spirit("学堂")) || Carries(r, kYear, Spirit("词馆")));
     }),
     "  ★年柱遇印、学堂词馆，主父母慈善，祖上和父母必为文人或书香之家。\r\n"},
    {50, Once([](const R& r) { return GodOn(r, kYear, God("食神")) && NoPianYinStem(r); }),
     "  ★年逢食神而无枭，父母身肥体壮，性格诚实。\r\n"},
    {51, Once([](const R& r) {
         return Generates(BranchElementAt(r, kYear), BranchElementAt(r, kDay));
     }),
     "  ★年柱生日元，得父母之爱。\r\n"},
    {51, Once([](const R& r) {
         return Generates(BranchElementAt(r, kDay), BranchElementAt(r, kYear));
     }),
     "  ★日元生年柱，孝敬父母。\r\n"},
    {52, Once([](const R& r) { return StemGodCount(r, God("正印")) > 0 && DayWeak(r); }),
     "  ★日弱得印星生扶者，得双亲之宠爱。\r\n"},
    {53, Once([](const R& r) { return StemGod(r, kYear) == God("伤官"); }),
     "  ◆年带伤官不利父。\r\n"},
    {54, Once([](const R& r) { return GroupCount(r, Group("财星")) > 3; }),
     "  ◆柱中财多必克父母。\r\n"},
    {55, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && StemUnfavourable(r, p) &&
                Carries(r, p, Spirit("羊刃"));
     }),
     "  ◆比劫羊刃为忌，克父克妻。\r\n"},
    {55, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && StemUnfavourable(r, p) &&
                BranchGroup(r, p) == Group("比劫") && GroupCount(r, Group("比劫")) > 2;
     }),
     "  ◆比肩劫财重叠为忌，父母寿元难延。\r\n"},
    {55, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏财") && StemStage(r, p) == Stage("墓") && !Clashed(r, p);
     }),
     "  ◆父临库地，父先亡。\r\n"},
    {55, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏财") &&
                (Carries(r, p, Spirit("空亡")) || StemStage(r, p) == Stage("死") ||
                 StemStage(r, p) == Stage("绝"));
     }),
     "  ◆偏财临空亡、死绝之地，幼岁母离。\r\n"},
    {56, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && Carries(r, p, Spirit("羊刃")) &&
                BranchUnfavourable(r, p);
     }),
     "  ◆伤官带刃为忌，克父损母。\r\n"},
    {56,
     EachPillar([](const R& r, Pillar p) { return StemGod(r, p) == God("正印") && Clashed(r, p); }),
     "  ◆印被冲克，母贤而早亡。\r\n"},
    {56, Once([](const R& r) { return Anywhere(r, Spirit("羊刃")); }), "  ◆柱逢羊刃，克父。\r\n"},
    {57, Once([](const R& r) {
         return GroupCount(r, Group("财星")) > 2 && GroupStrength(r, Group("印枭")) < 40;
     }),
     "  ◆财多伤印，少年克母。\r\n"},
    {58, Once([](const R& r) {
         return Carries(r, kDay, Spirit("亡神")) && Carries(r, kHour, Spirit("亡神"));
     }),
     "  ◆日时两重犯亡神者，克父母。\r\n"},
    {59, Once([](const R& r) {
         if (BranchGod(r, kYear) != God("正官")) return false;
         for (const Pillar p : {kMonth, kDay, kHour}) {
             if (BranchesClash(r, p, kYear) && BranchGod(r, p) == God("伤官")) return true;
         }
         return false;
     }),
     "  ◆年坐正官被伤官冲克者，主父母多病或寿不长。\r\n"},
    {60, Once([](const R& r) {
         return StemGod(r, kYear) == God("食神") && StemGod(r, kMonth) == God("偏印");
     }),
     "  ◆年食月枭，定克父。\r\n"},
    {61, Once([](const R& r) {
         return StemGod(r, kYear) == God("正官") && StemGod(r, kMonth) == God("伤官");
     }),
     "  ◆年正官，月伤官，祖强父弱。\r\n"},
    {62, Once([](const R& r) {
         return (StemGod(r, kYear) == God("七杀") || StemGod(r, kMonth) == God("七杀")) &&
                (Has(BranchOf(r, kYear).harm) || Has(BranchOf(r, kMonth).harm)) &&
                (CrossPunished(r, kYear) || CrossPunished(r, kMonth));
     }),
     "  ◆年月值杀有刑害，祖、父连丧。\r\n"},
    {63, EachPair([](const R& r, Pillar a, Pillar b) {
         return IsFemale(r) && PairOf(r, a, b, God("伤官"), God("偏印"));
     }),
     "  ◆女犯伤官偏印，幼失双亲。\r\n"},
    {63, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("正官"), God("七杀"));
     }),
     "  ◆官杀混杂克父母。\r\n"},
    {64, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("偏印"));
     }),
     "  ◆柱中枭食并临，克母。\r\n"},
    {64, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("正印"), God("偏印"));
     }),
     "  ★正印偏印并临，定有继庶之母。\r\n"},
    {65, Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) > 89 && GroupStrength(r, Group("印枭")) < 40;
     }),
     "  ◆官旺印衰，父母兄弟分散。\r\n"},
    {66, Once([](const R& r) {
         return GroupStrength(r, Group("财星")) > 89 && GroupStrength(r, Group("印枭")) < 40;
     }),
     "  ◆财重印轻，主双亲多病。\r\n"},
    {67, Once([](const R& r) {
         return GroupStrength(r, Group("印枭")) > 89 && GroupCount(r, Group("官杀")) > 2 &&
                ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆印重为忌，官杀多，父母不得力。\r\n"},
    // Brothers and sisters.
    {68, Once([](const R& r) { return GroupCount(r, Group("比劫")) > 2; }),
     "  ★比劫如林，兄弟姐妹成群。\r\n"},
    {69, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Carries(r, p, Spirit("天乙"));
     }),
     "  ★比劫临贵人，兄弟姐妹富贵。\r\n"},
    {69, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") &&
                (Carries(r, p, Spirit("禄神")) || Carries(r, p, Spirit("将星"))) &&
                FavouredGroup(r, Group("比劫"));
     }),
     "  ★比劫坐禄和将星为喜，兄弟姐妹富贵。\r\n"},
    {69, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("印枭") && DayStrong(r);
     }),
     "  ★身旺带印，兄弟姐妹必多。\r\n"},
    {70, Once([](const R& r) {
         return StemGod(r, kMonth) == God("伤官") && BranchGod(r, kMonth) == God("伤官");
     }),
     "  ◆伤官重叠在月柱被兄弟背弃，女命被丈夫冷落，离别。\r\n"},
    {71, Once([](const R& r) {
         const ElementId m = StemElementAt(r, kMonth);
         const ElementId d = StemElementAt(r, kDay);
         return (Overcomes(m, d) || Overcomes(d, m)) &&
                r.pillars[kMonth] % 2 == r.pillars[kDay] % 2 && BranchesClash(r, kMonth, kDay);
     }),
     "  ◆日月两柱天干与地支冲者，亦为无兄弟之命造。\r\n"},
    {72, Once([](const R& r) { return HasStem(r, Stem("壬")) && HasStem(r, Stem("丙")); }),
     "  ◆天干有丙、壬二字，必有兄弟姊妹早年夭折或者中年丧亡。\r\n"},
    {73, Once([](const R& r) {
         return StemGod(r, kMonth) == God("比肩") && BranchGod(r, kMonth) == God("比肩");
     }),
     "  ◆生月干与支皆比肩，必有兄弟姊妹。\r\n"},
    {74, Once([](const R& r) {
         return StemGroup(r, kMonth) == Group("印枭") && BranchGroup(r, kMonth) == Group("印枭") &&
                DayStrong(r) && BranchGroupCount(r, Group("比劫")) > 0;
     }),
     "  "
     "◆日主有根，月柱干支重叠双印，无兄弟缘，即使有兄弟终也变为孤独，此乃无兄弟或少兄弟之命。\r\n"},
    {75,
     Once([](const R& r) { return GodOn(r, kYear, God("比肩")) && GodOn(r, kMonth, God("正官")); }),
     "  ◆生年干或支比肩，月干正官或月支正官，乃占长子权之命。\r\n"},
    {76, Once([](const R& r) {
         return GodOn(r, kYear, God("比肩")) && StemGod(r, kMonth) != God("正官") &&
                BranchGod(r, kMonth) != God("正官") && BranchGroup(r, kMonth) != Group("印枭");
     }),
     "  "
     "◆生年干或支比肩，月干或支皆不见正官，月支又非印星，多为么弟或么妹。否则变为过房或养子命方安。"
     "\r\n"},
    {77, Once([](const R& r) { return PairOf(r, kYear, kMonth, God("正印"), God("正官")); }),
     "  ★年干正印而月干正官或年干正官而月干正印，本人多掌长子权。\r\n"},
    {78, Once([](const R& r) {
         return StemGod(r, kYear) == God("正印") &&
                (StemGod(r, kMonth) == God("正印") || StemGod(r, kHour) == God("正印"));
     }),
     "  ◆年干正印，他干又出正印，幼时饮他人乳或由他人照顾养育。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && StemFavourable(r, p) &&
                BranchGod(r, p) == God("比肩");
     }),
     "  ★正印坐比肩，万事如意，对手足多助益。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("劫财") && StemUnfavourable(r, p) && StemCombined(r, p);
     }),
     "  ◆劫财有合，为忌者，兄弟无情，无助益。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && BranchGod(r, p) == God("劫财") &&
                !BranchFavourable(r, p);
     }),
     "  ★正印坐劫财，业务生意好，易为六亲朋友损失。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("食神") && BranchGod(r, p) == God("比肩") &&
                BranchFavourable(r, p);
     }),
     "  ★干食神支比肩，比肩为喜用：亲戚朋友、手足多助益。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Carries(r, p, Spirit("空亡")) &&
                VoidUnreleased(r, p);
     }),
     "  "
     "◆比劫逢空亡，手足少或不睦无助益，财难聚，较易虚花浪费，男则妻或妻财不利，女则夫缘较薄。\r\n"},
    {80, Once([](const R& r) {
         return DayWeak(r) && GroupStrength(r, Group("印枭")) > 90 &&
                GroupOn(r, kMonth, Group("印枭"));
     }),
     "  ★日主弱，月柱印旺，兄弟多。\r\n"},
    {81, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") &&
                (Carries(r, p, Spirit("天德")) || Carries(r, p, Spirit("月德")));
     }),
     "  ★比劫坐天月二德，主手足善良忠实。\r\n"},
    {81, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Thriving(StemStage(r, p));
     }),
     "  ★比劫得生旺之地，主手足健康而长寿。\r\n"},
    {81, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("比肩") && Carries(r, p, Spirit("禄神")) && DayWeak(r);
     }),
     "  ★日主弱而得比禄，主手足兴家，和睦。\r\n"},
    {82, Once([](const R& r) { return DayStrong(r) && GroupStrength(r, Group("财星")) < 40; }),
     "  ★身旺财轻，兄弟姐妹多。\r\n"},
    {83, Once([](const R& r) { return FavouredGroup(r, Group("比劫")); }),
     "  ★比劫为用神者，得兄弟姐妹之助。\r\n"},
    {84, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Carries(r, p, Spirit("驿马"));
     }),
     "  ★比劫坐驿马者，兄弟姐妹多远行，多潇洒。\r\n"},
    {84, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("比肩") && Carries(r, p, Spirit("禄神"));
     }),
     "  ★比肩逢禄，兄弟名高、兴家。\r\n"},
    {85, Once([](const R& r) {
         return IsMale(r) && StemGodCount(r, God("七杀")) > 0 &&
                GroupStrength(r, Group("官杀")) > 89 && StemGroupCount(r, Group("印枭")) == 0 &&
                GroupStrength(r, Group("比劫")) < 40;
     }),
     "  ★杀旺印伏，比肩无气，弟敬兄，但兄无为。\r\n"},
    {86, Once([](const R& r) {
         return IsMale(r) && GroupStrength(r, Group("官杀")) > 89 &&
                GroupStrength(r, Group("印枭")) < 40 && StemGroupCount(r, Group("财星")) > 0 &&
                GroupStrength(r, Group("财星")) > 39;
     }),
     "  ★官旺印弱，财星有气，兄爱弟，但弟无为。\r\n"},
    {87, Once([](const R& r) {
         return StemGod(r, kMonth) == God("正官") && StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★月上官星，兄弟必贵。\r\n"},
    {88, Once([](const R& r) {
         const ElementId m = BranchElementAt(r, kMonth);
         const ElementId d = BranchElementAt(r, kDay);
         return Generates(m, d) || Generates(d, m);
     }),
     "  ★月日相生，兄弟姐妹和睦。\r\n"},
    {89, Once([](const R& r) { return Thriving(StemStage(r, kMonth)); }),
     "  ★月柱临旺地，兄弟姐妹必多。\r\n"},
    {90, Once([](const R& r) {
         for (const Pillar p : kPillars) {
             if (StemGroup(r, p) == Group("比劫") && Thriving(StemStage(r, p))) return true;
         }
         return false;
     }),
     "  ★比劫遇旺地，兄弟姐妹必加倍。\r\n"},
    {91, Once([](const R& r) {
         return StemGod(r, kMonth) == God("伤官") ||
                (BranchGod(r, kMonth) == God("伤官") && StemUnfavourable(r, kMonth));
     }),
     "  ◆月带伤官为忌，兄弟姐妹有损。\r\n"},
    {92, Once([](const R& r) {
         return GroupCount(r, Group("比劫")) > 2 && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆比劫多而为忌，主手足败家不和。\r\n"},
    {93, Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) < 40 && GroupStrength(r, Group("食伤")) > 89 &&
                GroupStrength(r, Group("比劫")) > 39 && ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆官轻伤重，比劫生伤，主遭手足之累。\r\n"},
    {94, Once([](const R& r) { return Clashed(r, kMonth); }), "  ◆月令逢冲，兄弟姐妹各方。\r\n"},
    {95, Once([](const R& r) {
         return GroupCount(r, Group("比劫")) > 2 && GroupStrength(r, Group("官杀")) < 10 &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆比劫重重为忌，无制伏，暗损门风，兄弟姐妹无情。\r\n"},
    {96, Once([](const R& r) {
         return GroupStrength(r, Group("财星")) < 40 && GroupStrength(r, Group("比劫")) > 110 &&
                FavouredGroup(r, Group("财星"));
     }),
     "  ◆财弱为用，比劫旺，兄弟姐妹反目。\r\n"},
    {97, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Carries(r, p, Spirit("华盖"));
     }),
     "  ★比劫坐华盖，主无手足或极少而聪明，孤独。\r\n"},
    {97, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && StemUnfavourable(r, p) &&
                Carries(r, p, Spirit("羊刃"));
     }),
     "  ◆比劫羊刃为忌者，兄弟姐妹不睦，常犯小人口舌。\r\n"},
    {97, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Carries(r, p, Spirit("桃花"));
     }),
     "  ★比劫坐桃花，主手足风流潇洒。\r\n"},
    {97, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("羊刃")) && Clashed(r, p) && BranchUnfavourable(r, p);
     }),
     "  ◆羊刃为忌逢冲，主兄弟姐妹于远方不利，也主兄弟姐妹不睦或多病。\r\n"},
    {98, Once(FourTombs), "  ◆辰戌丑未若重见，兄弟姐妹离异，亲情情疏。\r\n"},
    {99, Once([](const R& r) {
         return GroupStrength(r, Group("财星")) > 89 && GroupStrength(r, Group("印枭")) < 40 &&
                GroupCount(r, Group("比劫")) > 2;
     }),
     "  ◆财多印死，比肩多，兄弟姐妹无情。\r\n"},
    {100, Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && StemGod(r, kMonth) == God("伤官");
     }),
     "  ◆年值杀，月值伤，兄弟姐妹不睦。\r\n"},
    {101, Once([](const R& r) { return BranchGroup(r, kMonth) == Group("官杀"); }),
     "  ◆月令官杀司权，多损兄弟姐妹。\r\n"},
    {102, EachPillar([](const R& r, Pillar p) { return Carries(r, p, Spirit("华盖")); }),
     "  ◆命逢华盖，兄弟姐妹少。\r\n"},
    {102, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && GroupStrength(r, Group("官杀")) < 40 &&
                GroupStrength(r, Group("食伤")) > 89 && ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆官弱食伤强，又遇比劫，为兄弟姐妹所累。\r\n"},
    {102, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆比劫为忌神，为兄弟姐妹所害。\r\n"},
    {102, Once([](const R& r) {
         return StemGroupCount(r, Group("官杀")) > 0 && GroupCount(r, Group("官杀")) > 2;
     }),
     "  ◆官杀多者，克兄弟姐妹。\r\n"},
    {103, Once([](const R& r) {
         return GroupCount(r, Group("比劫")) > 2 && GroupCount(r, Group("官杀")) == 0 &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆比劫重重为忌，无制伏，暗损门风，兄弟姐妹无情。\r\n"},
    {104, Once([](const R& r) {
         return IsMale(r) && GroupStrength(r, Group("官杀")) > 89 &&
                StemGroupCount(r, Group("比劫")) > 0 && GroupStrength(r, Group("比劫")) < 40;
     }),
     "  ◆男逢杀旺逢比劫，兄有弟无，太过不及，兄弟俱无。\r\n"},
    {105, Once([](const R& r) { return DayWeak(r) && GroupCount(r, Group("印枭")) == 0; }),
     "  ◆日主弱，四柱无印绶，只依赖比劫帮身，主不得双亲之力而依。\r\n"},
    // Children.
    {106, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("官杀") && Thriving(StemStage(r, p)) &&
                StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★官星临生旺之乡，子必荣耀。\r\n"},
    {106, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("官杀") &&
                Thriving(cal::GrowthStage(StemAt(r, p), BranchAt(r, kHour))) &&
                GroupStrength(r, Group("官杀")) > 89 && StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★官星生旺，更得长生在时，子息聪明多俊秀。\r\n"},
    {106, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("官杀") &&
                cal::GrowthStage(StemAt(r, p), BranchAt(r, kHour)) == Stage("临官") &&
                StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★官星得禄于日时，定生折桂之子。\r\n"},
    {107, Once([](const R& r) {
         return StemGodCount(r, God("食神")) == 1 && FavouredGroup(r, Group("食伤")) &&
                NoPianYinStem(r);
     }),
     "  ★食神独透为用，有子有寿。\r\n"},
    {108, Once([](const R& r) { return FavouredGroup(r, Group("食伤")); }),
     "  ★食神为用，主子女贤孝。\r\n"},
    {109, Once([](const R& r) {
         return DayStrong(r) && GroupStrength(r, Group("食伤")) > 0 &&
                GroupStrength(r, Group("印枭")) == 0;
     }),
     "  ★日旺有食伤而无印绶，主子女成行。\r\n"},
    {110, Once([](const R& r) {
         return IsMale(r) && GodStrength(r, God("七杀")) > 89 &&
                GroupStrength(r, Group("食伤")) > 0;
     }),
     "  ★七杀有制多儿。\r\n"},
    {111, Once([](const R& r) {
         const GroupId s = StemGroup(r, kHour);
         const GroupId b = BranchGroup(r, kHour);
         return ((s == Group("官杀") && b == Group("财星")) ||
                 (s == Group("财星") && b == Group("官杀"))) &&
                GroupStrength(r, Group("财星")) > 89;
     }),
     "  ★财官生时且生旺，助国兴家之子。\r\n"},
    {112, Once([](const R& r) {
         return StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("伤官")) == 0 &&
                Carries(r, kDay, Spirit("孤鸾"));
     }),
     "  ★孤鸾日犯本无儿，一见官星得子奇。\r\n"},
    {113, Once([](const R& r) { return GodCount(r, God("正官")) > 2; }),
     "  ★正官多见多生女，少生男。\r\n"},
    {114, Once([](const R& r) {
         return PillarIn(r, kHour, {Cycle("丁酉"), Cycle("丁亥"), Cycle("癸卯"), Cycle("癸未")});
     }),
     "  ★时得日贵，晚添贵子。\r\n"},
    {115, Once([](const R& r) {
         return StemGod(r, kHour) == God("七杀") && GroupStrength(r, Group("食伤")) > 10;
     }),
     "  ★七杀在时柱为喜用，有食伤制，子女贵。\r\n"},
    {116, Once([](const R& r) { return StemGod(r, kHour) == God("正印"); }),
     "  ★印临子位，主子女孝顺，能成家立业。\r\n"},
    {117, Once([](const R& r) {
         return IsFemale(r) && Anywhere(r, Spirit("天德")) && Anywhere(r, Spirit("月德"));
     }),
     "  ★女命逢天月二德，生子必登科。\r\n"},
    {118, Once([](const R& r) {
         return StemGod(r, kHour) == God("伤官") && Carries(r, kHour, Spirit("驿马"));
     }),
     "  ★时上伤官马星，子女生在外乡或多有出远门之行。\r\n"},
    {119,
     Once([](const R& r) { return BranchGroup(r, kHour) == Group("财星") && !Clashed(r, kHour); }),
     "  ★时坐财星，子女成家立业，孝顺富足。\r\n"},
    {120, Once([](const R& r) { return BranchGod(r, kHour) == God("食神") && !Clashed(r, kHour); }),
     "  ★时坐食神，子女秀而身肥。\r\n"},
    {121, Once([](const R& r) { return BranchGod(r, kHour) == God("正官") && !Clashed(r, kHour); }),
     "  ★时支临正官，主子女相貌敦厚，性情平和，贤孝忠实。\r\n"},
    {122, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("食伤") && Carries(r, p, Spirit("天乙")) &&
                NoPianYinStem(r);
     }),
     "  ★食伤得贵人，主子女秀慧而富贵。\r\n"},
    {122, Once([](const R& r) {
         return GroupStemCarries(r, Group("食伤"), Spirit("华盖")) &&
                Carries(r, kHour, Spirit("华盖"));
     }),
     "  ★时支或食伤临华盖，主子女聪明而性孤，又主有女无男。\r\n"},
    {122, Once([](const R& r) {
         return GroupStemCarries(r, Group("食伤"), Spirit("桃花")) &&
                Carries(r, kHour, Spirit("桃花"));
     }),
     "  ★时支或食伤临桃花，主子女风流酒色。\r\n"},
    {122, Once([](const R& r) {
         return GroupStemCarries(r, Group("食伤"), Spirit("驿马")) &&
                Carries(r, kHour, Spirit("驿马"));
     }),
     "  ★时支或食伤临驿马，主子女生在异乡或子女有远行。\r\n"},
    {123, Once([](const R& r) {
         return BranchGod(r, kHour) == God("偏印") && FavouredGroup(r, Group("印枭"));
     }),
     "  ★时坐偏印且为喜用，主子女得力成器。\r\n"},
    {124, Once([](const R& r) {
         return StemGod(r, kHour) == God("七杀") && StemUnfavourable(r, kHour);
     }),
     "  ◆七杀现时柱，为忌神，子女多半难言贤孝。\r\n"},
    {125, Once([](const R& r) {
         return GodCount(r, God("正印")) > 2 && GroupStrength(r, Group("印枭")) > 149;
     }),
     "  ◆正印过旺：喜奉承、吝啬，少子息。\r\n"},
    {126,
     Once([](const R& r) { return StemGod(r, kHour) == God("正印") && StemFavourable(r, kHour); }),
     "  ★正印现时柱，且为喜用，子女仁慈聪颖，多贤孝。\r\n"},
    {127, Once([](const R& r) {
         return IsFemale(r) && GodCount(r, God("偏印")) > 2 && StemGodCount(r, God("偏印")) > 0 &&
                ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆女命偏印多为忌，易流产或产厄。\r\n"},
    {128, Once([](const R& r) {
         return StemGod(r, kHour) == God("伤官") && BranchGod(r, kHour) == God("伤官");
     }),
     "  ◆时干支皆有伤官者，须防儿女夭亡之兆，且自己晚年凄凉。\r\n"},
    {129, Once([](const R& r) {
         return StemGod(r, kHour) == God("比肩") && StemUnfavourable(r, kHour) &&
                StemGodCount(r, God("比肩")) > 1;
     }),
     "  ◆原命有比肩，时又见比肩为忌者，其子嗣非弱智即劣。\r\n"},
    {130,
     Once([](const R& r) { return StemGod(r, kHour) == God("比肩") && StemFavourable(r, kHour); }),
     "  ★时出比肩为喜用者，得与父子协力大发家业于壮老年时期。\r\n"},
    {131, Once([](const R& r) {
         return StemGod(r, kYear) == God("伤官") && StemGod(r, kHour) == God("伤官");
     }),
     "  ◆生年及生时共见伤官，难养儿子。\r\n"},
    {132, Once([](const R& r) {
         return BranchGod(r, kHour) == God("伤官") && BranchUnfavourable(r, kHour) &&
                BranchGod(r, kDay) == God("劫财");
     }),
     "  ◆生时伤官，邻劫财，幼年虽好，晚年欠佳。\r\n"},
    {133, EachPillar([](const R& r, Pillar p) {
         return IsFemale(r) && StemGod(r, p) == God("偏印") && StemUnfavourable(r, p) &&
                BranchGod(r, p) == God("食神");
     }),
     "  ◆偏印为忌与食神同柱，易有产厄。\r\n"},
    {133, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && StemUnfavourable(r, p) &&
                BranchGod(r, p) == God("劫财");
     }),
     "  ◆伤官为忌神与劫财同柱：损子。\r\n"},
    {133, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && StemFavourable(r, p) &&
                Carries(r, p, Spirit("天乙"));
     }),
     "  ★伤官坐贵人：子女贤孝。\r\n"},
    {133, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("劫财") && StemFavourable(r, p) &&
                StemGroupCount(r, Group("官杀")) > 0;
     }),
     "  ★劫财为喜用，逢官来破，子女多半不孝忤逆，或子女易有灾厄。\r\n"},
    {134, Once([](const R& r) {
         for (const Pillar p : kPillars) {
             if (StemGod(r, p) == God("七杀") &&
                 (Has(BranchOf(r, p).punishment) || Has(BranchOf(r, p).threePunishment)))
                 return true;
         }
         return false;
     }),
     "  ◆杀带刑，克子。\r\n"},
    {135, Once([](const R& r) {
         return IsFemale(r) && StemGodCount(r, God("偏印")) > 0 &&
                GroupStrength(r, Group("印枭")) > 89 && ShunnedGroup(r, Group("印枭"));
     }),
     "  ◆女命枭神太旺为忌，到老无子。\r\n"},
    {136, Once([](const R& r) {
         return DayStrong(r) && GodCount(r, God("比肩")) > 2 &&
                StemGroupCount(r, Group("印枭")) > 0 && GroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆日干旺，多比肩，又见印星生扶，无官星者，少子女。\r\n"},
    {137, Once([](const R& r) {
         return StemGod(r, kHour) == God("比肩") && !StemFavourable(r, kHour) &&
                Carries(r, kHour, Spirit("羊刃"));
     }),
     "  ◆比肩现时柱，坐羊刃，少子女或无子息。\r\n"},
    {138, Once([](const R& r) {
         return StemGod(r, kHour) == God("劫财") && StemUnfavourable(r, kHour);
     }),
     "  ◆劫财现时柱为忌者，子女缘薄。\r\n"},
    {138,
     Once([](const R& r) { return StemGod(r, kHour) == God("食神") && StemFavourable(r, kHour); }),
     "  ◆食神现时柱为喜用，晚年享福。\r\n"},
    {138, Once([](const R& r) {
         return StemGod(r, kHour) == God("伤官") && StemUnfavourable(r, kHour);
     }),
     "  ◆伤官现时柱为忌者：子缘薄，子女顽固不贤孝，女多子少，晚运凄凉。\r\n"},
    {138,
     Once([](const R& r) { return StemGod(r, kHour) == God("正财") && StemFavourable(r, kHour); }),
     "  ◆正财现时柱为喜，子女富有。\r\n"},
    {139, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("食伤") && Thriving(StemStage(r, p)) && NoPianYinStem(r);
     }),
     "  ★食伤临生旺之地，主子女多而且能长寿。\r\n"},
    {139, Once([](const R& r) {
         return (GroupStemCarries(r, Group("食伤"), Spirit("天德")) ||
                 GroupStemCarries(r, Group("食伤"), Spirit("月德"))) &&
                (Carries(r, kHour, Spirit("天德")) || Carries(r, kHour, Spirit("月德")));
     }),
     "  ★时支或食伤临天月二德，主子女心慈而孝顺。\r\n"},
    {140, Once([](const R& r) {
         return StemGod(r, kHour) == God("正官") && Thriving(StemStage(r, kHour));
     }),
     "  ★时遇官星坐旺位，子孙成行。\r\n"},
    {141, Once([](const R& r) {
         return (Carries(r, kDay, Spirit("禄神")) || Carries(r, kHour, Spirit("禄神"))) &&
                (Carries(r, kDay, Spirit("驿马")) || Carries(r, kHour, Spirit("驿马")));
     }),
     "  ★日时禄马长生，妻贤子贵。\r\n"},
    {142, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("七杀") && BranchGod(r, p) == God("七杀");
     }),
     "  ★偏官叠见，多生女，少生男。\r\n"},
    {142, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("食伤") && !Clashed(r, p) && DayStrong(r) &&
                NoPianYinStem(r);
     }),
     "  ★日主旺，有伤食不遭冲克，主子女多。\r\n"},
    {143, Once([](const R& r) {
         if (StemGodCount(r, God("食神")) != 1 || GodCount(r, God("偏印")) != 0 ||
             GodCount(r, God("食神")) != 1)
             return false;
         for (const Pillar p : {kYear, kMonth, kHour}) {
             if (StemGod(r, p) == God("食神")) return StemOf(r, p).seasonState <= 1;
         }
         return false;
     }),
     "  ★食神一位生旺，有子必拜圣明。\r\n"},
    {144, Once([](const R& r) {
         return StemGodCount(r, God("食神")) > 1 && GodCount(r, God("食神")) > 2;
     }),
     "  ★食多浮多，或寄养外婆之家。\r\n"},
    {145, Once([](const R& r) {
         return StemGodCount(r, God("正官")) == 1 && GodCount(r, God("七杀")) == 0 &&
                GodStrength(r, God("正官")) > 89;
     }),
     "  ★官星清而身旺，主多子。\r\n"},
    {146, Once([](const R& r) { return GroupCount(r, Group("印枭")) > 2; }),
     "  ◆印多而子息必少。\r\n"},
    {147, Once([](const R& r) { return FavouredGroup(r, Group("食伤")); }),
     "  ★伤官食神为用，主子女贤孝。\r\n"},
    {148, Once([](const R& r) {
         return FavouredGroup(r, StemGroup(r, kHour)) || FavouredGroup(r, BranchGroup(r, kHour));
     }),
     "  ★用神在时柱，主子女能助父母。\r\n"},
    {149, Once([](const R& r) { return IsMale(r) && GroupStrength(r, Group("官杀")) > 89; }),
     "  ★男官杀旺，主早得子。\r\n"},
    {150, EachPair([](const R& r, Pillar a, Pillar b) {
         return (StemGod(r, a) == God("伤官") && StemGroup(r, b) == Group("财星")) ||
                (StemGroup(r, a) == Group("财星") && StemGod(r, b) == God("伤官"));
     }),
     "  ★伤官逢财有子。\r\n"},
    {150, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("比肩")) && NoPianYinStem(r);
     }),
     "  ★食比当权，当生贤孝之子。\r\n"},
    {151, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && GodCount(r, God("伤官")) > 1;
     }),
     "  ◆伤官者，女多儿少。\r\n"},
    {151, EachPillar([](const R& r, Pillar p) {
         return IsTombBranch(BranchAt(r, p)) && HidesGroup(r, p, Group("食伤")) &&
                GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆柱中不见食伤，微藏于辰戌丑未中，必娶妾方有子。\r\n"},
    {151, Once([](const R& r) {
         return ManyTravelBranches(r) && BranchesAmong(r, {Branch("亥")}) >= 2;
     }),
     "  ★寅申巳亥多者，主双生，亥多双生男。\r\n"},
    {151, Once([](const R& r) {
         return ManyTravelBranches(r) && BranchesAmong(r, {Branch("巳")}) >= 2;
     }),
     "  ★寅申巳亥多者，主双生，巳多双生女。\r\n"},
    {151, Once([](const R& r) {
         return ManyTravelBranches(r) && BranchesAmong(r, {Branch("亥")}) < 2 &&
                BranchesAmong(r, {Branch("巳")}) < 2;
     }),
     "  ★寅申巳亥多者，主双生。\r\n"},
    {152, Once([](const R& r) {
         return GodOn(r, kHour, God("伤官")) && Carries(r, kHour, Spirit("驿马"));
     }),
     "  ★时逢伤官马星，子女生在外乡和多有出远门之行。\r\n"},
    {153, Once([](const R& r) {
         return StemGod(r, kHour) == God("伤官") && StemUnfavourable(r, kHour);
     }),
     "  ◆时带伤官为忌，子息凶顽。\r\n"},
    {154, Once([](const R& r) {
         return GroupCount(r, Group("食伤")) > 2 && DayWeak(r) && ShunnedGroup(r, Group("食伤"));
     }),
     "  ◆柱中食伤多为忌，又日弱，难为子息。\r\n"},
    {155, Once([](const R& r) {
         const auto& b = BranchOf(r, kHour);
         return StemStage(r, kHour) == Stage("墓") && !Has(b.clash) && !Has(b.threeCombination) &&
                !Has(b.halfCombination) && !Has(b.threeMeeting);
     }),
     "  ◆柱中儿女宫遇墓，子女不多病则有牢狱，或残疾难养。\r\n"},
    {156, Once([](const R& r) {
         return IsFemale(r) && Anywhere(r, Spirit("空亡")) && Carries(r, kHour, Spirit("华盖")) &&
                BranchFree(r, kHour);
     }),
     "  ◆女命时临华盖遇空亡，一生不产。\r\n"},
    {157, Once([](const R& r) { return IsFemale(r) && FourTombs(r); }),
     "  ◆辰戌丑未全，既克夫又不育。\r\n"},
    {158, Once([](const R& r) {
         return IsFemale(r) && StemGodCount(r, God("伤官")) > 0 &&
                StemGodCount(r, God("偏印")) > 0 && ShunnedGroup(r, Group("食伤"));
     }),
     "  ◆女犯伤官偏印，丧子刑夫。\r\n"},
    {158, Once([](const R& r) {
         if (!IsFemale(r) || GodStrength(r, God("偏印")) <= 60 || !ShunnedGroup(r, Group("印枭")))
             return false;
         for (const Pillar p : kPillars) {
             if (StemGod(r, p) == God("食神") && BranchGod(r, p) == God("食神")) return true;
         }
         return false;
     }),
     "  ◆食神重叠，枭神太旺为忌，无乳。\r\n"},
    {159, Once([](const R& r) {
         return Carries(r, kDay, Spirit("羊刃")) && (Clashed(r, kDay) || Punished(r, kDay));
     }),
     "  ◆日临刑冲破会刃，主克头子。\r\n"},
    {160, Once([](const R& r) {
         return GodStrength(r, God("伤官")) > 150 && GroupStrength(r, Group("印枭")) < 40;
     }),
     "  ◆伤官太旺，抱姐妹之子为儿。\r\n"},
    {161, Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && StemGod(r, kHour) == God("七杀");
     }),
     "  ◆七杀持两头，到老无后。\r\n"},
    {162, EachPillar([](const R& r, Pillar p) {
         const auto& b = BranchOf(r, p);
         return DayStrong(r) && Carries(r, p, Spirit("空亡")) &&
                (StemGroup(r, p) == Group("官杀") ||
                 (StemGroup(r, p) == Group("食伤") && !Has(b.clash) && !Has(b.threeCombination) &&
                  !Has(b.halfCombination)));
     }),
     "  ◆日主旺，食伤官杀落空亡，无子。\r\n"},
    {162, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("食伤") && Clashed(r, p);
     }),
     "  ◆食伤逢冲，于子女不利。\r\n"},
    {162, Once([](const R& r) {
         return PillarsWhere([&](Pillar p) { return GodOn(r, p, God("伤官")); }) > 2;
     }),
     "  ◆伤官立四支，常哭儿。\r\n"},
    {163, Once([](const R& r) {
         return StemGod(r, kHour) == God("伤官") && StemUnfavourable(r, kHour);
     }),
     "  ◆时上逢伤官为忌，有子难继书香。\r\n"},
    {164, Once([](const R& r) {
         return BranchGod(r, kHour) == God("偏印") && BranchUnfavourable(r, kHour);
     }),
     "  ◆时坐偏印为忌，子女性情不良。\r\n"},
    {165, Once([](const R& r) { return BranchGod(r, kHour) == God("劫财"); }),
     "  ◆时坐劫财，子女多而败家。\r\n"},
    {166, Once([](const R& r) {
         return BranchGod(r, kHour) == God("七杀") && GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆时支临七杀且无食制杀，主子女性粗暴，不听教训。\r\n"},
    {167, Once([](const R& r) { return Carries(r, kHour, Spirit("羊刃")); }),
     "  ◆时带羊刃，子女性粗壮，忤逆不孝。\r\n"},
    {168, Once([](const R& r) { return Punished(r, kHour) || Has(BranchOf(r, kHour).harm); }),
     "  ◆时带刑害不利子，或子女多病。\r\n"},
    {169, Once([](const R& r) {
         return StemStage(r, kHour) == Stage("绝") && StemUnfavourable(r, kHour);
     }),
     "  ◆时在绝地防无后。\r\n"},
    {170, Once([](const R& r) {
         return IsMale(r) && GodStrength(r, God("七杀")) > 150 &&
                GroupStrength(r, Group("食伤")) == 0;
     }),
     "  ◆满盘七杀无制，无子。\r\n"},
    {171, Once([](const R& r) { return BranchGod(r, kDay) == God("偏印"); }),
     "  ◆日坐偏印，妻多小产。\r\n"},
    {172, Once([](const R& r) { return BranchesClash(r, kDay, kHour); }),
     "  ◆日时支相冲，中年防子女或配偶有损。\r\n"},
    {173, Once([](const R& r) {
         return IsFemale(r) && Overcomes(StemElementAt(r, kHour), StemElementAt(r, kYear));
     }),
     "  ◆时干克年干，生男孩时不顺。\r\n"},
    {174, Once([](const R& r) { return StemGroup(r, kHour) == Group("官杀"); }),
     "  ◆时干克日干，子不尊父命。\r\n"},
    // tenGodCount counts the year, month and hour stems and the four branches.
    {175, Once([](const R& r) {
         return GodCount(r, God("偏印")) >= 2 && GodCount(r, God("伤官")) >= 2 &&
                GodStrength(r, God("伤官")) < GodStrength(r, God("偏印"));
     }),
     "  ◆柱中枭伤两现，且枭重伤轻，克子。\r\n"},
    {175, Once([](const R& r) {
         return GodCount(r, God("正印")) >= 2 && GodCount(r, God("食神")) >= 2 &&
                GodStrength(r, God("食神")) < GodStrength(r, God("正印"));
     }),
     "  ◆柱中印食两现，且印重食轻，主克子。\r\n"},
    {176, Once([](const R& r) {
         return IsFemale(r) && GroupCount(r, Group("官杀")) == 0 && DayStrong(r) &&
                GroupCount(r, Group("印枭")) > 2;
     }),
     "  ◆女无官星而身旺，印又多，损子无疑。\r\n"},
    {177, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && GodCount(r, God("伤官")) > 1;
     }),
     "  ◆伤官损子息，无晚福。\r\n"},
    {177, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正官") &&
                (StemStage(r, p) == Stage("死") || StemStage(r, p) == Stage("绝"));
     }),
     "  ◆官逢死绝，难得子。\r\n"},
    {177, Once([](const R& r) {
         if (StemGodCount(r, God("七杀")) == 0) return false;
         for (const Pillar p : kPillars) {
             if (Has(BranchOf(r, p).threePunishment)) return true;
         }
         return false;
     }),
     "  ◆杀带三刑，过房之子。\r\n"},
    {178, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("伤官"), God("正官")) &&
                StemGroupCount(r, Group("印枭")) == 0 && StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ◆伤官见官，子息凶顽。\r\n"},
    {178, EachPair([](const R& r, Pillar a, Pillar b) {
         // Only the first pair of 正印 and 偏印 counts.
         const bool earlier = a == kMonth && PairOf(r, kYear, kMonth, God("正印"), God("偏印"));
         return !earlier && PairOf(r, a, b, God("正印"), God("偏印")) && StemUnfavourable(r, a);
     }),
     "  ◆印绶枭神为忌，难得子息。\r\n"},
    {178, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("偏印")) && StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ◆食枭并临，不利子女，不绝嗣，即矮小身弱。\r\n"},
    {178, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("伤官"), God("偏印"));
     }),
     "  ◆伤枭两备，有子懦弱。\r\n"},
    {179, Once([](const R& r) { return BranchesClash(r, kDay, kHour); }),
     "  ◆日时相冲，不利子息。\r\n"},
    {180, EachPillar([](const R& r, Pillar p) {
         return IsFemale(r) && StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("亡神"));
     }),
     "  ◆亡神、七杀，克子刑夫。\r\n"},
    {180, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("食伤") && StemStage(r, p) == Stage("墓");
     }),
     "  ◆伤食入墓，克子女。\r\n"},
    {180, Once([](const R& r) {
         return StemGodCount(r, God("食神")) > 0 && GodCount(r, God("食神")) > 3;
     }),
     "  ◆柱中食多为伤官，主少子。\r\n"},
    {181, Once([](const R& r) { return AllYang(r) || AllYin(r); }),
     "  ◆四柱纯阳或纯阴，难有子。\r\n"},
    {182, Once([](const R& r) {
         return BranchesAmong(r, {Branch("辰"), Branch("戌")}) > 2;
     }),
     "  ◆辰戌多，主克父。\r\n"},
    {182, Once([](const R& r) {
         return BranchesAmong(r, {Branch("丑"), Branch("未")}) > 2;
     }),
     "  ◆丑未多，主克母。\r\n"},
    {183, Once([](const R& r) {
         return StemGod(r, kYear) == God("七杀") && StemGod(r, kHour) == God("七杀") &&
                ShunnedGroup(r, Group("官杀"));
     }),
     "  ◆七杀挂两头为忌，到老无后。\r\n"},
    {184, Once([](const R& r) { return StemGod(r, kHour) == God("七杀"); }),
     "  ◆杀临子位，防子悖逆。\r\n"},
    {185, Once([](const R& r) {
         return GroupCount(r, Group("官杀")) > 3 && GroupCount(r, Group("食伤")) == 0;
     }),
     "  ◆满盘七杀无制，无子。\r\n"},
    {186, Once([](const R& r) { return Carries(r, kHour, Spirit("华盖")); }),
     "  ◆时逢华盖主身孤，有子临终必定伤。\r\n"},
    {187, Once([](const R& r) {
         return StemGroup(r, kHour) == Group("食伤") &&
                (Carries(r, kHour, Spirit("孤辰")) || Carries(r, kHour, Spirit("寡宿")));
     }),
     "  ◆时逢伤食与孤辰、寡宿者，无子。\r\n"},
    {188, Once([](const R& r) {
         return GroupStrength(r, Group("官杀")) < 15 && GroupStrength(r, Group("财星")) < 15;
     }),
     "  ◆财官死绝，招过继之儿。\r\n"},
    {189, Once([](const R& r) { return GroupCount(r, Group("财星")) > 4; }),
     "  ◆四柱满盘财星，难有子。\r\n"},
    {190, Once([](const R& r) { return BranchesAre(r, kDay, kHour, Branch("辰"), Branch("戌")); }),
     "  ◆日时辰戌两相冲，虽有子，难登科第。\r\n"},
};

}  // namespace

void WriteFamily(const chart::ChartRecord& record, std::string& text) {
    const R& r = record;
    const int day = DayStem(r);
    const int hourBranch = BranchAt(r, kHour);

    text += "家庭子女";
    text += "：(测父母、兄弟姐妹、子女、家庭关系等)\r\n";
    // The first child: a son when the hour stem is 偏财, 正财, 七杀, 正官 or 偏印 to the day.
    const GodId god = AsGod(cal::TenGodOf(day, StemAt(r, kHour)));
    text +=
        god >= God("偏财") && god <= God("偏印") ? "  ◎头胎生男孩。\r\n" : "  ◎头胎生女孩。\r\n";
    // The child star: the stem that is 七杀 to the day stem for a man, 食神 for a woman.
    const int childStar = IsMale(r) ? (day + 6) % 10 : (day + 2) % 10;
    text += "  ◎观子星落宫，应";
    text += kChildVerdicts[At(cal::GrowthStage(childStar, hourBranch))];
    text += "，此以古法论断，现在应考虑计划生育的影响。\r\n";
    // 子 卯 午 酉 leave 1 mod 3, 丑 辰 未 戌 2, 寅 巳 申 亥 0.
    const std::size_t kind = hourBranch % 3 == 1 ? 0 : hourBranch % 3 == 2 ? 1 : 2;
    text += "  ★兄弟姐妹中排行";
    text += kSiblingPlaces[kind][IsMale(r) ? 0 : 1];
    text += "，现代避孕技术先进，应当计入流产的胎儿。\r\n";

    AppendRuleLines(r, kRules, text);
    text += "\r\n";
}

}  // namespace bazi::report
