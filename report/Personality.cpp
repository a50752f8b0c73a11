#include "report/Personality.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"
#include "report/RuleLines.h"
#include "resources/Strings.h"

namespace bazi::report {

namespace {

using namespace rules;

// ---- texts of the computed paragraphs ------------------------------------------------------
constexpr int kDayStemText = 7016;      // + day stem counted 甲 0 .. 癸 9
constexpr int kMonthGodText = 8200;     // + ten god of the month branch
constexpr int kFavourableText = 8210;   // + ten god of a month or hour stem of the 用神's group
constexpr int kHarmfulText = 8220;      // + ten god of such a stem of the 忌神's group
constexpr int kGrowthStageText = 8260;  // + growth stage of the day stem in the month branch

// Looks by the day stem's element (水 木 火 土 金).
constexpr std::array<std::string_view, cal::kElements> kLooks = {
    "  ★壬癸日生者，眼大好酒，胆大。\r\n", "  ★甲乙日生者，印堂宽，目藏神，人中长，眉疏秀。\r\n",
    "  ★丙丁日生者，眼大须长，额窄，少年多患疮。\r\n", "  ★戊己日生者，头大额广。\r\n",
    "  ★庚辛日生者，凤眼，耳朝口，有垂珠。\r\n"};

// The day master's element by degree: 旺相 (level 2..4), 不及 (0, 1), 太过 (5, 6).
constexpr std::array<std::string_view, 3> kDegreeNames = {"，旺相，", "，不及，", "，太过，"};
constexpr std::array<std::array<std::string_view, 3>, cal::kElements> kElementCharacter = {{
    {"则机关深远，足智多谋，学识过人，诡诈无极，面黑光彩，语言清和。\r\n",
     "则人物矮小，行事反复，性情不常，胆小无略。\r\n", "则是非好动，飘荡贪淫。\r\n"},
    {"主有博爱侧隐之心，慈祥恺悌之意，济物利人，恤孤念寡，直朴清高，行藏慷慨，丰姿秀丽，骨格修长，"
     "手足纤腻，口尖发美，面色青白，语句轩昂，此则木盛多仁之义。\r\n",
     "则眉眼不正，悭吝鄙啬；肌肉干燥，项长喉结，行坐不稳，身多欹侧。\r\n",
     "主人瘦长发少，拗性偏心，嫉妒不仁，此则情寡之义。\r\n"},
    {"主有辞让端谨之风，恭敬谦和之义，威仪凛烈，淳扑尊崇。面貌上尖下阔，形体头小脚长，印堂窄而眉浓"
     "，鼻准露而耳小，精神闪烁，语言急速，性燥无毒，聪明有为。\r\n",
     "则黄瘦尖楞，诡诈妒毒，言语妄诞，有始无终。\r\n", "则声焦面赤，摇膝好动。\r\n"},
    {"主言行相顾，忠孝至诚，好敬神佛，不爽期信，背圆腰阔，鼻大口方，眉清目秀，面肥色黄，度量宽厚，"
     "处事有方。\r\n",
     "则颜色忧滞，面偏鼻低，声音重浊，事理不通，狠毒乖戾，不得众情，颠倒失信，悭吝妄为。\r\n",
     "则执一古扑，愚拙不明。\r\n"},
    {"气刚英勇豪杰，仗义疏财。知廉耻，识羞恶，骨肉相应，体健神清，面方白净，眉高眼深，鼻直耳红，声"
     "音清亮，刚毅果决。\r\n",
     "则悭吝贪酷，事多锉志，有三思，少决断，克薄内毒；贪淫好杀，身体瘦小。\r\n",
     "则好勇无谋，贪欲不仁。\r\n"},
}};

// Fair looks of a woman and a sturdy build of a man, from a stem of a pillar.
constexpr RuleLine kLooksRules[] = {
    {6, EachPillar([](const R& r, Pillar p) {
         return IsFemale(r) && StemGod(r, p) == God("伤官") && DayStrong(r);
     }),
     "  ★伤官泄秀，娇俏美丽可爱，红粉佳人。\r\n"},
    {6, EachPillar([](const R& r, Pillar p) {
         return IsFemale(r) && StemGod(r, p) == God("食神") && DayStrong(r) && NoPianYinStem(r);
     }),
     "  ★食神泄秀，明朗圆滑美丽可爱，贤妻良母。\r\n"},
    {6, EachPillar([](const R& r, Pillar p) {
         return IsMale(r) && StemGod(r, p) == God("正印") && DayStem(r) == Stem("戊") &&
                Level(r) > 2;
     }),
     "  ★戊土有印，体格魁梧。\r\n"},
};

// Branches and elements that stand three or more times.
constexpr RuleLine kCountRules[] = {
    {9, Once([](const R& r) {
         return BranchesAmong(r, {Branch("寅"), Branch("丑")}) > 2 ||
                BranchesAmong(r, {Branch("戌"), Branch("亥")}) > 2;
     }),
     "  ★寅丑或戌亥多者，主一脚大一脚小。\r\n"},
    {9, Once([](const R& r) {
         return BranchesAmong(r, {Branch("卯")}) > 2 || BranchesAmong(r, {Branch("辰")}) > 2;
     }),
     "  ★三四卯、辰字者，主使左手。\r\n"},
    {9, Once([](const R& r) {
         return BranchesAmong(r, {Branch("巳"), Branch("午")}) > 2;
     }),
     "  ◆柱中巳午多者，十八、十九岁以前防克父母。\r\n"},
    {9, Once([](const R& r) { return ElementCount(r, Element("水")) > 2; }),
     "  ★柱中三水或多者，生在船中，或临水而生。\r\n"},
    {9, Once([](const R& r) { return ElementCount(r, Element("木")) > 2; }),
     "  ★柱中三木或多者，闻喧惊悸，不在正屋，或在山庄山村生。\r\n"},
    {9, Once([](const R& r) { return ElementCount(r, Element("火")) > 2; }),
     "  ★柱中三火或多者，生时邻居有丧祸之事，或家中有忧恐离别之事。\r\n"},
    {9, Once([](const R& r) { return ElementCount(r, Element("金")) > 2; }),
     "  ★柱中三金或多者，生道旅，闻钟鼓金革声而哭，或有孝子穿白衣，或有妇人相见。\r\n"},
};

constexpr RuleLine kRules[] = {
    {1, Once([](const R& r) {
         for (const Pillar p : {kYear, kMonth, kHour}) {
             const GodId g = StemGod(r, p);
             if (g != God("偏财") && g != God("七杀") && g != God("偏印")) return false;
         }
         return true;
     }),
     "  ◆偏财、偏官、偏印、主偏生庶出，不然是第三或第四胎。\r\n"},
    {2, Once([](const R& r) {
         return StemGroupCount(r, Group("印枭")) > 0 && GodCount(r, God("偏财")) == 0 &&
                GodCountWithHidden(r, God("偏财")) > 0;
     }),
     "  ◆母明父暗，多是偷生。\r\n"},
    {3, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("比肩") && BranchGod(r, p) == God("正官");
     }),
     "  ★比肩坐正官，半吉半凶，争权夺利，是非不绝，能主正义，得人信仰。\r\n"},
    {3, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("七杀") && !StemCombined(r, p) &&
                StemGodCount(r, God("食神")) == 0 && GodCount(r, God("七杀")) > 2;
     }),
     "  ◆七杀多见（三个以上），无食神制之，又无比劫合之，其性阴险奸诈，对任何人不加信任。\r\n"},
    {4, Once([](const R& r) {
         return StemGodCount(r, God("比肩")) > 0 && GroupCount(r, Group("比劫")) > 2 &&
                GroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆比肩多而无正官、偏官，性情主急躁，暴戾无忍耐力，与偏官无制一样相同。\r\n"},
    {5, Once([](const R& r) {
         return StemGodCount(r, God("劫财")) > 0 && GroupCount(r, Group("比劫")) > 2 &&
                ShunnedGroup(r, Group("比劫"));
     }),
     "  ◆劫财过多者为忌者，吹牛好酒，爱好赌博，贪小失大，为人刚强，通融，喜爱争斗，六亲缘薄。\r\n"},
    {6, Once([](const R& r) {
         return BranchGod(r, kMonth) == God("比肩") && StemGroupCount(r, Group("官杀")) == 0 &&
                BranchGroup(r, kYear) != Group("官杀") && BranchGroup(r, kDay) != Group("官杀");
     }),
     "  ◆月支比肩，官杀之星不明者或近邻无官杀，性多急躁不驯。\r\n"},
    {7, Once([](const R& r) {
         return (StemGod(r, kMonth) == God("正印") || StemGod(r, kHour) == God("正印")) &&
                NoPianYinStem(r);
     }),
     "  ★正印在月干或时干者，性慈悲仁厚正直，佛家之人，智慧甚高，乃大吉配置。\r\n"},
    {8, Once([](const R& r) {
         return StemGod(r, kMonth) == God("伤官") && StemGodCount(r, God("正印")) == 0 &&
                StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ◆月干见伤官，自尊心过强，常因失言而树敌，有破坏性而少建设性，且常被人恩将仇报。\r\n"},
    {9, Once([](const R& r) {
         return StemGroupCount(r, Group("食伤")) > 0 && GroupCount(r, Group("食伤")) > 3 &&
                GroupCount(r, Group("印枭")) == 0;
     }),
     "  "
     "◆伤官与食神两者共合三个以上，若无正偏印者，其人必阴险狠毒，工于心计，且卑鄙下流，乃小人中之小"
     "人。\r\n"},
    {10, Once([](const R& r) {
         return StemGodCount(r, God("食神")) > 0 && GodCount(r, God("食神")) > 3;
     }),
     "  ◆食神太多者（三个以上）皆嗜淫。\r\n"},
    {11, EachPillar([](const R& r, Pillar p) { return Carries(r, p, Spirit("华盖")); }),
     "  "
     "◆命中有华盖，对神秘文化有兴趣，相信佛道数术之学，业余爱好可能就是在神仙、气功、算命中打转。\r"
     "\n"},
    {12, Once([](const R& r) {
         return HasStem(r, Stem("壬")) && HasStem(r, Stem("癸")) && HasStem(r, Stem("甲"));
     }),
     "  ◆天干有壬、癸、甲三字，家中必出奸狡或虚伪之人，不然本人奸诈。\r\n"},
    {13, Once([](const R& r) {
         return BranchIn(r, kHour, {Branch("寅"), Branch("申"), Branch("巳"), Branch("亥")});
     }),
     "  ★寅申巳亥四时生，习惯侧身睡觉，脸长。\r\n"},
    {13, Once([](const R& r) {
         return BranchIn(r, kHour, {Branch("辰"), Branch("戌"), Branch("丑"), Branch("未")});
     }),
     "  ★辰戌丑未四时生，习惯面朝下睡觉，团团脸。\r\n"},
    {13, Once([](const R& r) {
         return BranchIn(r, kHour, {Branch("子"), Branch("午"), Branch("卯"), Branch("酉")});
     }),
     "  ★子午卯酉四时生，习惯面朝天睡觉，脸四方，尖下颏。\r\n"},
    {14, Once([](const R& r) {
         return GroupStrength(r, GroupOfRole(r, kYong)) > 89 ||
                GroupStrength(r, GroupOfRole(r, kXi)) > 89;
     }),
     "  ★用神有力，女命漂亮，男命英俊。\r\n"},
    {15, Once([](const R& r) {
         return IsMale(r) && DayStrong(r) && GroupStrength(r, Group("官杀")) == 0 &&
                GodCount(r, God("伤官")) > 0;
     }),
     "  ★身强，伤官伤尽，英俊潇洒，外缘极优。\r\n"},
    {16, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && Carries(r, p, Spirit("桃花"));
     }),
     "  ★正印临桃花，聪明漂亮，多才多艺。\r\n"},
    {16, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && StemFavourable(r, p);
     }),
     "  ★伤官透干为喜用，不但为科技头脑，还善于经营，可任公司之主权。\r\n"},
    {16,
     EachPillar([](const R& r, Pillar p) { return IsFemale(r) && StemGod(r, p) == God("伤官"); }),
     "  ★女命带伤官，择夫多不慎，重奢华虚荣。\r\n"},
    {17, Once([](const R& r) {
         return GodStrength(r, God("伤官")) > 100 && GroupStrength(r, Group("财星")) < 10;
     }),
     "  ★伤官过重而又无财星转化，则终生奔波劳碌，不得清闲，虽巧却贫。\r\n"},
    {18, Once([](const R& r) {
         return GodStrength(r, God("伤官")) > 100 && GroupStrength(r, Group("印枭")) < 10;
     }),
     "  "
     "★伤官过重而又无印星抑制，大多聪明傲物，藐视法令，自视不凡，稍带虚荣心，喜欢高谈阔论，不喜受拘"
     "束与管制，位居人上则苛刻严厉，位居人下则目无法令。\r\n"},
    {19, Once([](const R& r) {
         return MonthPattern(r, God("七杀")) && StemGodCount(r, God("偏印")) > 0;
     }),
     "  ★枭杀格，人高马大，眉粗压眼。\r\n"},
    {20, EachPair([](const R& r, Pillar a, Pillar b) {
         return StemGod(r, a) == God("伤官") && StemGroup(r, b) == Group("财星");
     }),
     "  ★伤官生财，男命英俊，女命漂亮。\r\n"},
    {20, EachPair([](const R& r, Pillar a, Pillar b) {
         return StemGod(r, a) == God("食神") && StemGroup(r, b) == Group("财星") &&
                NoPianYinStem(r);
     }),
     "  ★食神生财，人缘佳。\r\n"},
    {20, EachPair([](const R& r, Pillar a, Pillar b) {
         return StemGod(r, a) == God("正官") && StemGod(r, b) == God("正印");
     }),
     "  ★正官佩印，五官端正。\r\n"},
    {20, EachPair([](const R& r, Pillar a, Pillar b) {
         return IsFemale(r) && StemGod(r, a) == God("偏印") && StemGod(r, b) == God("劫财");
     }),
     "  ★枭劫者矮小，娇俏美丽，使人怜爱，红颜薄命。\r\n"},
    {21, Once([](const R& r) { return StemOf(r, kDay).combination == 2; }),
     "  ★乙庚合，与人投合。\r\n"},
    {22, Once([](const R& r) { return StemOf(r, kDay).combination == 1 && DayStrong(r); }),
     "  ★甲逢己而生旺，定怀中正之心。\r\n"},
    {23, Once([](const R& r) {
         return DayStem(r) == Stem("甲") &&
                BranchIn(r, kMonth, {Branch("寅"), Branch("卯"), Branch("辰")});
     }),
     "  ★甲木生于春月，性温心慈。\r\n"},
    {24, Once([](const R& r) { return IsFemale(r) && Level(r) >= 1 && Level(r) <= 3; }),
     "  ★女命身弱不强，主性纯粹而温柔，奉翁助夫。\r\n"},
    {25, Once([](const R& r) {
         return DayStem(r) == Stem("丙") && StemOf(r, kDay).combination == 3 &&
                BranchIn(r, kMonth, {Branch("亥"), Branch("子")});
     }),
     "  ★丙逢辛金遇北镇，虽贫而有德(水旺之月)。\r\n"},
    {26, Once([](const R& r) { return ElementCount(r, Element("金")) > 2; }),
     "  ★金多威武刚烈。\r\n"},
    {27, Once([](const R& r) { return ElementStrength(r, Element("木")) > 89; }),
     "  ★木盛有恻隐之心。\r\n"},
    {28, Once([](const R& r) { return ElementCount(r, Element("水")) > 2; }),
     "  ★水多聪明，有技巧。\r\n"},
    {29, Once([](const R& r) { return Level(r) == 3; }), "  ★四柱平和，不争妒。\r\n"},
    {30, Once([](const R& r) { return ElementStrength(r, Element("火")) > 89; }),
     "  ★火旺性急雄辩。\r\n"},
    {31, Once([](const R& r) { return GroupStrength(r, Group("财星")) > 149 && DayWeak(r); }),
     "  ★财旺身弱，良显中正之士。\r\n"},
    {32, Once([](const R& r) {
         const int n = (StemGroupCount(r, Group("财星")) > 0) + (StemGodCount(r, God("正官")) > 0) +
                       (StemGodCount(r, God("正印")) > 0) + (StemGodCount(r, God("食神")) > 0);
         return n == 3;
     }),
     "  ★财官印食，定显慈祥之德。\r\n"},
    {33, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("驿马")) &&
                StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★一官骑马，聪明风雅之人。\r\n"},
    {33, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正官") && Carries(r, p, Spirit("驿马")) &&
                StemGodCount(r, God("伤官")) == 0 && GodStrength(r, God("正官")) > 89 &&
                BranchOf(r, p).seasonState <= 1;  // 旺 or 相
     }),
     "  ★官旺马旺，待人接物慷慨。\r\n"},
    {34, Once(PillarsInOneDecade), "  ★年月日时在一旬，乐而忘忧。\r\n"},
    {35, Once([](const R& r) { return Carries(r, kDay, Spirit("天乙")); }),
     "  ★日干坐贵，一世清高。\r\n"},
    {36, Once([](const R& r) { return BranchGod(r, kDay) == God("七杀"); }),
     "  ★日坐七杀，性急伶俐，心性聪明，性暴。\r\n"},
    {37, Once([](const R& r) {
         return (GodCount(r, God("正官")) > 2 || GodCount(r, God("七杀")) > 2) &&
                ShunnedGroup(r, Group("官杀"));
     }),
     "  ★七杀或正官超过三位以上，官杀旺克抑日主，人较懦弱胆怯无能，易冲动。\r\n"},
    {38, EachPillar([](const R& r, Pillar p) {
         // The 正官 stem combines with the day stem (same code; a 正官 is never the day stem).
         return p != kDay && StemGod(r, p) == God("正官") && StemCombined(r, p) &&
                StemOf(r, p).combination == StemOf(r, kDay).combination &&
                StemGodCount(r, God("伤官")) == 0;
     }),
     "  ★正官干合日主或于正印命局见，重信讲义，负责尽责。\r\n"},
    {38, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("印枭") && StemUnfavourable(r, p) &&
                GroupCount(r, Group("印枭")) > 2 && DayStrong(r);
     }),
     "  ◆日干旺，印星多而为忌者，孤寒刑克之命。\r\n"},
    {38, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && BranchGod(r, p) == God("偏印") &&
                !StemFavourable(r, p);
     }),
     "  ◆正印坐偏印，欠缺果断力，欲望多难满足。\r\n"},
    {38, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && StemStage(r, p) == Stage("墓") &&
                !StemFavourable(r, p);
     }),
     "  ◆偏印坐墓，做事虎头蛇尾。\r\n"},
    {39, Once([](const R& r) {
         return IsMale(r) && StemGodCount(r, God("正官")) > 0 && StemGodCount(r, God("七杀")) > 0 &&
                GroupStrength(r, Group("官杀")) > 89;
     }),
     "  ◆男命官杀混杂，学业、功禄、职业易阻碍，为人做事小巧，性情不定，好风流。\r\n"},
    {40, Once([](const R& r) {
         return StemGod(r, kMonth) == God("偏印") && StemFavourable(r, kMonth) &&
                Carries(r, kMonth, Spirit("天德")) && Carries(r, kMonth, Spirit("月德"));
     }),
     "  ★偏印现月柱，为喜用，与天月德者同柱：命佳、性温和。\r\n"},
    {41, Once([](const R& r) {
         return StemGroupCount(r, Group("比劫")) > 0 && GroupStrength(r, Group("比劫")) > 89 &&
                GroupStrength(r, Group("财星")) < 30;
     }),
     "  ◆比劫强者，财轻，好管闲事，路见不平，轻财懒惰。\r\n"},
    {42, Once([](const R& r) {
         return BranchGod(r, kMonth) == God("比肩") && BranchUnfavourable(r, kMonth) &&
                GroupCount(r, Group("官杀")) == 0;
     }),
     "  ◆月支比肩且为忌，四柱无官星，性暴乱。\r\n"},
    {43, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && StemUnfavourable(r, p) &&
                BranchGod(r, p) == God("劫财");
     }),
     "  ◆伤官为忌神与劫财同柱：傲慢、好赌、无赖之徒。\r\n"},
    {43, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && StemUnfavourable(r, p) &&
                GroupCount(r, Group("比劫")) > 2;
     }),
     "  "
     "◆四柱多比肩无制者，为忌，手足相争，朋友失和，异性缘差，怪僻寡合，迟婚，夫妻不睦，性刚毅暴躁，"
     "孤独离群，顽强固执，克父，劳苦而不聚财。\r\n"},
    {43, EachPillar([](const R& r, Pillar p) {
         const auto& b = BranchOf(r, p);
         return StemGod(r, p) == God("食神") && Carries(r, p, Spirit("空亡")) && !Has(b.clash) &&
                !Has(b.halfCombination) && !Has(b.sixCombination) && !Has(b.threePunishment) &&
                !Has(b.threeMeeting);
     }),
     "  ◆食神坐空亡无解者，福份少、薄命之人。\r\n"},
    {43, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("食神") && StemFavourable(r, p) && Thriving(StemStage(r, p)) &&
                NoPianYinStem(r);
     }),
     "  ★食神坐下旺地，为喜用且不见枭，多福禄寿俱全之人。\r\n"},
    {44,
     Once([](const R& r) { return GodCount(r, God("食神")) > 0 && GodCount(r, God("偏印")) == 0; }),
     "  ★有食神无偏印者：一生无多大灾难。\r\n"},
    {45, Once([](const R& r) { return GodCount(r, God("食神")) > 3 && DayWeak(r); }),
     "  ◆四柱食神四位，日弱，贫命体弱。\r\n"},
    {46, Once([](const R& r) { return BranchGod(r, kMonth) == God("食神") && NoPianYinStem(r); }),
     "  ★月支食神：身体肥胖人和气。\r\n"},
    {47, Once([](const R& r) {
         return StemGod(r, kMonth) == God("食神") && Carries(r, kMonth, Spirit("禄神")) &&
                DayStrong(r) && NoPianYinStem(r);
     }),
     "  ★月有食神为天厨，坐建禄者为天厨禄：日主旺者，发福量大。\r\n"},
    {48, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && GroupCount(r, Group("财星")) == 0;
     }),
     "  ◆命局有伤官无财星，虽聪慧但富不久。\r\n"},
    {48, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && GroupCount(r, Group("印枭")) == 0;
     }),
     "  ◆命局有伤官无印星，多为利欲熏心之人。\r\n"},
    {48, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏财") && !StemUnfavourable(r, p);
     }),
     "  ★偏财透天干，好酒或好色，轻财仗义。\r\n"},
    {48, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏财") && BranchGod(r, p) == God("偏财") &&
                !StemFavourable(r, p);
     }),
     "  ★干支皆偏财，幼年多为养子。\r\n"},
    {48, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("食神") && BranchGod(r, p) == God("劫财") &&
                BranchFavourable(r, p);
     }),
     "  ★干食神支劫财，劫财为喜用：有财福之命，遇凶反为吉。\r\n"},
    {49, Once([](const R& r) { return GodCount(r, God("正财")) > 2; }),
     "  ◆四柱正财多，不论喜忌，多半好逸恶劳，贪欲不勤，与诗书无缘。\r\n"},
    {50, Once([](const R& r) {
         return StemGod(r, kYear) == God("伤官") && BranchGod(r, kYear) == God("伤官") &&
                StemUnfavourable(r, kYear);
     }),
     "  ◆年柱干支皆伤官，且为忌，寿短或富不长久。\r\n"},
    {51, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("食神") && Carries(r, p, Spirit("文昌")) && NoPianYinStem(r);
     }),
     "  ★食神与文昌同宫，雄辩滔滔。\r\n"},
    {51, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && StemAt(r, p) == Stem("丁");
     }),
     "  ★丁火伤官，性傲有谋。\r\n"},
    {51, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("伤官") && FavouredGroup(r, Group("食伤"));
     }),
     "  ★伤官为用者，多才多艺，性傲王候，官人惮之，小人妒之。\r\n"},
    {51, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("驿马")) && Carries(r, p, Spirit("空亡"));
     }),
     "  ★马落空亡，操心落魄之人。\r\n"},
    {52, Once([](const R& r) {
         return StemGod(r, kMonth) == God("正印") && FavouredGroup(r, Group("印枭"));
     }),
     "  ★正印多主智，丰身自在，心慈。\r\n"},
    {53, Once([](const R& r) {
         return StemGod(r, kMonth) == God("食神") && NoPianYinStem(r) &&
                FavouredGroup(r, Group("食伤"));
     }),
     "  ★食神秀气，主人身肥，善饮，好唱歌。\r\n"},
    {54, Once([](const R& r) {
         return StemGod(r, kMonth) == God("七杀") && FavouredGroup(r, Group("官杀"));
     }),
     "  ★偏官势压三公，喜色而好争斗，受轩扬，扶弱欺强，性情如虎急如风。\r\n"},
    {55, Once([](const R& r) {
         return Carries(r, kMonth, Spirit("将星")) && FavouredGroup(r, BranchGroup(r, kMonth));
     }),
     "  ★生遇将星且为喜用，权谋之深。\r\n"},
    {56, Once([](const R& r) { return HasBranch(r, Branch("亥")) && HasBranch(r, Branch("戌")); }),
     "  ★平生敬神信佛，定是柱中逢戌亥。\r\n"},
    {56, Once([](const R& r) {
         int n = CombinedStems(r, kGodStems);
         for (const Pillar p : kPillars) {
             const auto& b = BranchOf(r, p);
             n += Has(b.threeCombination) || Has(b.halfCombination) || Has(b.threeMeeting) ||
                  Has(b.sixCombination);
         }
         return n > 4;
     }),
     "  ★柱中合多者，虽疏也亲。\r\n"},
    {57, Once([](const R& r) { return MonthPattern(r, God("偏财")); }),
     "  ★偏财清高，多慷慨(偏财格)。\r\n"},
    {57, Once([](const R& r) {
         return FourBranchesAre(r, {Branch("寅"), Branch("申"), Branch("巳"), Branch("亥")});
     }),
     "  ◆寅申巳亥全，神清貌俊，好争斗。\r\n"},
    {58, Once([](const R& r) { return IsFemale(r) && Level(r) > 4; }),
     "  ◆女命身强欺夫，不孝公婆，是非多，性急。\r\n"},
    {59, Once([](const R& r) {
         return IsFemale(r) && BranchGod(r, kDay) == God("伤官") && BranchUnfavourable(r, kDay);
     }),
     "  ◆女人日坐伤官为忌，好骂夫。\r\n"},
    {60, Once([](const R& r) {
         return PillarIn(r, kDay,
                         {Cycle("丙子"), Cycle("丙午"), Cycle("丁丑"), Cycle("丁未"), Cycle("戊寅"),
                          Cycle("戊申"), Cycle("辛卯"), Cycle("辛酉"), Cycle("壬辰"), Cycle("壬戌"),
                          Cycle("癸巳"), Cycle("癸亥")});
     }),
     "  ◆阴阳差错，外交冷落。\r\n"},
    {61, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("伤官"), God("正官")) &&
                StemGroupCount(r, Group("印枭")) == 0 && StemGroupCount(r, Group("财星")) == 0;
     }),
     "  ◆伤官见官，诡计多狡。\r\n"},
    {61, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("偏印"), God("正印")) && StemUnfavourable(r, a);
     }),
     "  ◆枭印始勤终惰，好学艺，多学少成。\r\n"},
    {62, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && Carries(r, p, Spirit("羊刃"));
     }),
     "  ◆偏印劫刃，心狠毒无知，有刻薄之义，无慈善心。\r\n"},
    {62, Once([](const R& r) {
         return StemGodCount(r, God("偏财")) > 0 && StemGodCount(r, God("正财")) > 0;
     }),
     "  ◆偏正财露，轻财好艺，喜人奉承，好说是非，好贪酒色。\r\n"},
    {62, Once([](const R& r) {
         int n = 0;
         for (const Pillar p : kPillars) {
             n += Punished(r, p);
         }
         return n > 2;
     }),
     "  ◆柱中多刑，为人不义。\r\n"},
    {63, Once([](const R& r) { return GroupStrength(r, Group("财星")) > 149; }),
     "  ◆财星太重，为人孤刻。\r\n"},
    {64, Once([](const R& r) { return StemStage(r, kDay) == Stage("墓"); }),
     "  ◆日居墓库，多忧少乐。\r\n"},
    {65, Once([](const R& r) {
         return IsMale(r) && BranchGod(r, kDay) == God("七杀") && BranchUnfavourable(r, kDay);
     }),
     "  ◆日坐七杀为忌，妻不贤。\r\n"},
    {66,
     Once([](const R& r) { return IsMale(r) && GroupCount(r, Group("财星")) > 2 && DayWeak(r); }),
     "  ◆财多身弱，为人怕妻，偏听内语。\r\n"},
    {67, Once([](const R& r) {
         const ElementId a = AsElement(r.elementRank[3]);
         const ElementId b = AsElement(r.elementRank[4]);
         return DayWeak(r) && ((a == Element("水") && b == Element("火")) ||
                               (a == Element("火") && b == Element("水")));
     }),
     "  ◆日弱水火相战，多招是非。\r\n"},
    {68, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("正印"), God("食神"));
     }),
     "  ◆正印带食神，语言吞吐。\r\n"},
    {68, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("比肩"), God("劫财")) && StemUnfavourable(r, a);
     }),
     "  ◆比劫之人气量小，性傲不驯，有错不悟。\r\n"},
    {68, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("伤官"), God("七杀")) &&
                (Carries(r, a, Spirit("羊刃")) || Carries(r, b, Spirit("羊刃")));
     }),
     "  ◆男逢伤官七杀羊刃，骨肉亲友伤情。\r\n"},
    {69, Once([](const R& r) {
         return ElementCount(r, Element("水")) > 2 && ElementCount(r, Element("木")) < 2 &&
                DayWeak(r);
     }),
     "  ◆水多木少身又弱，漂泊五湖四海。\r\n"},
    {70, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && StemFavourable(r, p);
     }),
     "  ◆天干透印为喜用，主人聪明。\r\n"},
    {70, Once([](const R& r) {
         return StemsAmong(r, {Stem("戊"), Stem("己")}) > 2;
     }),
     "  ◆柱中戊己土重重，内心玲珑无发达。\r\n"},
    {70, Once([](const R& r) {
         if (StemGroupCount(r, Group("财星")) > 0) return false;
         for (const Pillar p : kPillars) {
             if (StemGod(r, p) == God("伤官") && Carries(r, p, Spirit("羊刃"))) return true;
         }
         return false;
     }),
     "  ◆伤官无财有刃，行奸弄巧。\r\n"},
    {71, EachPillar([](const R& r, Pillar p) {
         const auto& b = BranchOf(r, p);
         return Carries(r, p, Spirit("驿马")) && !Has(b.sixCombination) &&
                !Has(b.threeCombination) && !Has(b.halfCombination) && !Has(b.threeMeeting);
     }),
     "  ◆驿马无缰，东西南北之客。\r\n"},
    {71, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("驿马")) && Clashed(r, p);
     }),
     "  ◆驿马被冲，走遍红尘之客。\r\n"},
    {71, Once([](const R& r) {
         int n = 0;
         for (const Pillar p : kPillars) n += Has(BranchOf(r, p).harm);
         return n > 2;
     }),
     "  ◆六害多逢，忘恩负义。\r\n"},
    {71, Once([](const R& r) {
         int n = CombinedStems(r, kGodStems);
         for (const Pillar p : kPillars) n += BranchCombined(r, p);
         return n > 4;
     }),
     "  ◆合多过于有情，志无远大。\r\n"},
    {72, Once([](const R& r) {
         return BranchOf(r, kMonth).punishment == 1 || BranchOf(r, kDay).punishment == 1;
     }),
     "  ◆子卯相刑，门户全无礼德。\r\n"},
    {73, Once([](const R& r) {
         return (StemGod(r, kYear) == God("劫财") && Carries(r, kHour, Spirit("羊刃"))) ||
                (StemGod(r, kHour) == God("劫财") && Carries(r, kYear, Spirit("羊刃")));
     }),
     "  ◆劫财羊刃两头居，外面光滑内面虚。\r\n"},
    {74, Once([](const R& r) { return GroupCount(r, Group("官杀")) == 0; }),
     "  ◆柱无官星，喜自由，不服管。\r\n"},
    {75, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("偏印") && StemUnfavourable(r, p);
     }),
     "  ◆柱见枭神为忌，为人不义。\r\n"},
    {75, EachPillar([](const R& r, Pillar p) {
         return p != kDay && StemAt(r, p) == Stem("戊") && DayStem(r) == Stem("壬");
     }),
     "  ◆壬水遇戊土，性躁如虎，偏争好斗。\r\n"},
    {75, EachPillar([](const R& r, Pillar p) {
         const GodId s = StemGod(r, p);
         const GodId b = BranchGod(r, p);
         return IsFemale(r) &&
                ((s == God("比肩") && b == God("劫财")) ||
                 (s == God("劫财") && b == God("比肩"))) &&
                StemUnfavourable(r, p);
     }),
     "  ◆女逢比劫为忌，姐妹难合，好争妒。\r\n"},
    {76, Once([](const R& r) {
         return cal::GrowthStage(DayStem(r), BranchAt(r, kMonth)) == Stage("帝旺") &&
                GroupStrength(r, Group("印枭")) > 89 && DayStrong(r);
     }),
     "  "
     "◆羊刃格印重身强，大多性急刚暴，外貌温和，内情执拗，对别人采取不信任的态度，主观意识强，不轻易"
     "采纳别人意见，思想容易走极端。\r\n"},
    {77, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("羊刃")) && BranchUnfavourable(r, p);
     }),
     "  "
     "◆柱逢羊刃且为忌神，主人得恩反怨，心性暴而贪，胆大须长，性刚果毅，无恻隐之心，有刻薄不恤之意。"
     "\r\n"},
    {77, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("桃花")) && ElementCount(r, Element("水")) > 2;
     }),
     "  ◆命带桃花而水多，异性缘佳，但如不加强修养，控制自己，也会惹出麻烦。\r\n"},
    {77, EachPillar([](const R& r, Pillar p) {
         return IsFemale(r) && StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("桃花")) &&
                BranchUnfavourable(r, p);
     }),
     "  ◆女命桃花带杀为忌，多淫私奔。\r\n"},
    {77, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("华盖")) && Carries(r, p, Spirit("空亡")) && BranchFree(r, p);
     }),
     "  ◆华盖逢空为忌，多刻薄。\r\n"},
    {78, Once([](const R& r) { return Carries(r, kDay, Spirit("魁罡")) && IsMale(r); }),
     "  ◆男命带魁罡，好攻击性之议论，有洁癖，心思灵巧，如格局佳者，必为富贵腾达之士。\r\n"},
    {78, Once([](const R& r) { return Carries(r, kDay, Spirit("魁罡")) && IsFemale(r); }),
     "  ◆女命带魁罡，心性过度刚强，因而于婚姻有所影响。\r\n"},
    {78, Once([](const R& r) { return Carries(r, kDay, Spirit("魁罡")) && Clashed(r, kDay); }),
     "  ◆魁罡遇冲，肆无忌惮之人。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return Carries(r, p, Spirit("桃花")) && BranchCombined(r, p);
     }),
     "  ★桃花带合，风流儒雅之人。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && Carries(r, p, Spirit("天德"));
     }),
     "  ★印星与天德同宫，素食善心。\r\n"},
    {79, EachPillar([](const R& r, Pillar p) {
         return (Carries(r, p, Spirit("天德")) || Carries(r, p, Spirit("月德"))) && !Clashed(r, p);
     }),
     "  ★二德无破，男多忠孝，女多贤良。\r\n"},
    {80, EachPillar([](const R& r, Pillar p) {
         return StemGroup(r, p) == Group("比劫") && Carries(r, p, Spirit("亡神")) &&
                BranchUnfavourable(r, p);
     }),
     "  ◆亡神比劫往来，且为忌神，佛口蛇心。\r\n"},
    {80, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("七杀") && Carries(r, p, Spirit("亡神")) &&
                BranchUnfavourable(r, p);
     }),
     "  ◆亡神带杀为忌，逢杀为寇。\r\n"},
    {80, EachPillar([](const R& r, Pillar p) {
         return StemGod(r, p) == God("正印") && StemFavourable(r, p) &&
                (Clashed(r, p) || CrossPunished(r, p));
     }),
     "  ◆印绶刑冲，心乱身忙。\r\n"},
    {80, Once([](const R& r) {
         if (Level(r) > 2) return false;
         for (const Pillar p : {kYear, kMonth, kHour}) {
             if (StemGroup(r, p) == Group("财星") && StemCombined(r, p)) return true;
         }
         return false;
     }),
     "  ◆财星被合日干衰，外春风内奸诈。\r\n"},
    {81, Once([](const R& r) { return Level(r) < 2; }), "  ◆日主太弱，少乐多忧。\r\n"},
    {82, Once([](const R& r) {
         return PillarIs(r, kDay, Cycle("己卯")) && BranchUnfavourable(r, kDay);
     }),
     "  ◆土临卯位，中年多灰心。\r\n"},
    {83, Once([](const R& r) { return DayStrong(r) && GroupStrength(r, Group("印枭")) > 89; }),
     "  ◆印旺身强，好饮酒。\r\n"},
    {84, Once([](const R& r) {
         return StemGod(r, kMonth) == God("偏印") && StemUnfavourable(r, kMonth);
     }),
     "  ◆偏印为忌神，主人做事有始无终，好为非法，外象和气，内心狠毒。\r\n"},
    {85, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("七杀")) && NoPianYinStem(r);
     }),
     "  ◆食神好胜不凡，带杀做事精细。\r\n"},
    {85, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("偏印"));
     }),
     "  ◆枭食并临，不自由，做事进退，悔懒，有始无终，财屡成屡败。\r\n"},
    {85, EachPair([](const R& r, Pillar a, Pillar b) {
         return PairOf(r, a, b, God("食神"), God("偏印")) && FavouredGroup(r, Group("食伤"));
     }),
     "  ◆食神为喜用，逢枭神，不贫则夭。\r\n"},
    {86, Once([](const R& r) {
         return (Carries(r, kDay, Spirit("羊刃")) || Carries(r, kHour, Spirit("羊刃"))) &&
                (Carries(r, kDay, Spirit("桃花")) || Carries(r, kHour, Spirit("桃花")));
     }),
     "  ◆羊刃桃花在日时，心灵性巧，旺者性急，衰者性慢。\r\n"},
    {87, Once([](const R& r) {
         const GodId y = StemGod(r, kYear);
         const GodId m = StemGod(r, kMonth);
         return (y == God("正官") || m == God("正官")) && (y == God("七杀") || m == God("七杀"));
     }),
     "  ◆岁月官杀混杂，小人之辈。\r\n"},
    {88, Once([](const R& r) { return Clashed(r, kDay) && Carries(r, kDay, Spirit("魁罡")); }),
     "  ◆一位魁罡居日上，多冲定是小人身。\r\n"},
    {89, Once(AllYang), "  ◆四柱纯阳，性刚而暴。\r\n"},
    {89, Once(AllYin), "  ◆四柱纯阴，性柔。\r\n"},
    {90,
     Once([](const R& r) { return DayStem(r) == Stem("癸") && StemOf(r, kDay).combination == 0; }),
     "  ◆癸从戊合，多是无情之合。\r\n"},
    {91, Once([](const R& r) {
         return GodCount(r, God("偏印")) > 2 && GodStrength(r, God("伤官")) > 89;
     }),
     "  ◆枭多伤重，好说是非之辈。\r\n"},
    {92, Once([](const R& r) {
         return StemStage(r, kDay) == Stage("死") ||
                (StemStage(r, kDay) == Stage("绝") && Level(r) < 2 && BranchUnfavourable(r, kDay));
     }),
     "  ◆日遇死绝之地，愚蠢而顽。\r\n"},
};

}  // namespace

void WritePersonality(const chart::ChartRecord& record, std::string& text) {
    const R& r = record;
    const int day = DayStem(r);
    const int month = BranchAt(r, kMonth);
    auto resource = [&](int id) { text += resources::StringResource(id); };

    text += "性格特征";
    text += "：(测个人性情、先天禀赋、相貌、喜好等)\r\n  ★";
    resource(kDayStemText + (day + 9) % 10);
    text += "\r\n  ★";
    resource(kMonthGodText + Index(BranchGod(r, kMonth)));
    text += "\r\n";
    text += "  ★日干坐月支，";
    resource(kGrowthStageText + cal::GrowthStage(day, month));
    text += "\r\n";

    // Yin and yang: balanced while they differ by at most a fifth of their sum.
    const int yin = r.yinStrength;
    const int yang = r.yangStrength;
    const int percent = yin + yang == 0 ? 0 : std::abs(yin - yang) * 100 / (yin + yang);
    if (percent > 20) {
        text += yin > yang ? "  ★阴气过重，性情偏于内向，柔性大于刚性，有女性化的性格特点。\r\n"
                           : "  ★阳气过重，性情偏于外向，喜欢自我表现，有男性化的性格特点。\r\n";
    } else {
        text += "  ★阴阳二气平衡，性格刚柔相济，做事会分轻重缓急，公正之人。\r\n";
    }

    // The month and the hour stem, of the useful or of the harmful god's group; one text
    // a ten god.
    int printed = 0;
    for (const Pillar p : {kMonth, kHour}) {
        const GroupId group = StemGroup(r, p);
        int id = 0;
        if (group == GroupOfRole(r, kYong)) {
            id = kFavourableText + Index(StemGod(r, p));
        } else if (group == GroupOfRole(r, kJi)) {
            id = kHarmfulText + Index(StemGod(r, p));
        }
        if (id == 0 || id == printed) continue;
        text += "  ★";
        resource(id);
        text += "\r\n";
        printed = id;
    }

    AppendRuleLines(r, kLooksRules, text);
    const int element = cal::StemElement(day);
    text += kLooks[At(element)];

    const int level = Level(r);
    const std::size_t degree = level >= 2 && level <= 4 ? 0 : level <= 1 ? 1 : 2;
    text += "  ★日元属";
    text += cal::ElementName(element);
    text += kDegreeNames[degree];
    text += kElementCharacter[At(element)][degree];

    AppendRuleLines(r, kCountRules, text);
    AppendRuleLines(r, kRules, text);
}

}  // namespace bazi::report
