// The section 有利选择: the advice of the 用神 and the 喜神, the noble-person branches of
// the day stem and the year branch's combination partners.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "SectionFixture.h"
#include "calendar/Names.h"
#include "report/Choices.h"

namespace bazi::report {
namespace {

using testing::ChartFromPillars;

std::string Choices(const chart::ChartRecord& r) {
    std::string text;
    WriteFavourableChoices(r, text);
    return text;
}

// A pair of the stem and the branch, the other of equal parity taken as 甲/乙 or 子/丑.
std::int16_t PairWithBranch(int branch) {
    return static_cast<std::int16_t>(calendar::CycleOf(branch % 2 == 1 ? 1 : 2, branch));
}
std::int16_t PairWithStem(int stem) {
    return static_cast<std::int16_t>(calendar::CycleOf(stem, stem % 2 == 1 ? 1 : 2));
}

// 甲子 丙寅 己巳 己巳: 用神 fire, 喜神 earth; day 己 (子 申), year 子 (申 辰, 丑).
TEST(ChoicesTest, ChosenChartPinned) {
    const auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    ASSERT_EQ(r.roleElement[0], 2);
    ASSERT_EQ(r.roleElement[1], 3);
    EXPECT_EQ(Choices(r),
              "有利选择：(指导后天补救、改造命运、趋吉避凶的事项)\r\n"
              "  ☆以出生地或居住地为中心，你的住屋、办公室、坐位、睡姿头部、就业、就学、求医等朝"
              "向南方、中央为吉利。\r\n"
              "  ☆创业时机、出门远行等办事时间选在夏季、四季可事半功倍。\r\n"
              "  ☆衣着、首饰、家具、装潢等宜采用红色、黄色。\r\n"
              "  ☆门牌、车牌、电话号码、抽奖、楼层、房号等选择有数字3，4或有5，6比较幸运。\r\n"
              "  ☆居住地宜选择：热带，大陆性区域及煤矿，电厂之地居住，或者寒带适中之地及高山，"
              "平原之地居住。\r\n"
              "  ☆饮食方面宜吃：热性食物，食肉食动物的小肠，心肝，或者中性食物记及肉食动物的肺胃"
              "等。\r\n"
              "  ☆药物方面宜吃：热性之药物，或者中性之药物。\r\n"
              "  ☆朋友上选择子、申年生的人，因为他是你的天乙贵人，是能给你帮助的人，命主与申、辰"
              "年生者三合，与丑年生者六合，和这三年生的人相处较融洽。\r\n"
              "\r\n");
}

// After an override the two roles may be one element: every pair names it twice.
TEST(ChoicesTest, SameElementTwice) {
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    r.roleElement[0] = r.roleElement[1] = 0;
    const std::string text = Choices(r);
    for (const std::string_view piece :
         {"朝向北方、北方为吉利。", "选在冬季、冬季可事半功倍。", "宜采用黑色、黑色。",
          "有数字0，9或有0，9比较幸运。",
          "居住地宜选择：寒冷之地及江河湖泊海洋之地居住，或者寒冷之地及江河湖泊海洋之地居住。",
          "饮食方面宜吃：寒性食物及肉食动物的肾膀胱和各种鱼类，或者寒性食物及肉食动物的肾膀胱和"
          "各种鱼类。",
          "药物方面宜吃：寒性之药物，或者寒性之药物。"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    }
}

TEST(ChoicesTest, ElementAdvice) {
    struct Case {
        int yong, xi;
        std::string_view direction, season, colour, digits;
    };
    const Case cases[] = {
        {0, 1, "北方、东方", "冬季、春季", "黑色、绿色", "0，9或有1，2"},
        {1, 2, "东方、南方", "春季、夏季", "绿色、红色", "1，2或有3，4"},
        {3, 4, "中央、西方", "四季、秋季", "黄色、白色", "5，6或有7，8"},
        {4, 0, "西方、北方", "秋季、冬季", "白色、黑色", "7，8或有0，9"},
    };
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    for (const auto& c : cases) {
        r.roleElement[0] = static_cast<std::uint8_t>(c.yong);
        r.roleElement[1] = static_cast<std::uint8_t>(c.xi);
        const std::string text = Choices(r);
        EXPECT_NE(text.find("朝向" + std::string(c.direction) + "为吉利"), std::string::npos);
        EXPECT_NE(text.find("选在" + std::string(c.season) + "可事半功倍"), std::string::npos);
        EXPECT_NE(text.find("宜采用" + std::string(c.colour) + "。"), std::string::npos);
        EXPECT_NE(text.find("有数字" + std::string(c.digits) + "比较幸运"), std::string::npos);
        EXPECT_EQ(text.find("宜选择：温带区域，多树木花草之地居住") != std::string::npos,
                  c.yong == 1);
    }
}

TEST(ChoicesTest, NobleBranchesOfTheDayStem) {
    // By StemIndex 癸 甲 乙 丙 丁 戊 己 庚 辛 壬.
    const std::string_view noble[] = {"卯、巳", "丑、未", "子、申", "亥、酉", "亥、酉",
                                      "丑、未", "子、申", "寅、午", "寅、午", "卯、巳"};
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    for (int stem = 0; stem < 10; ++stem) {
        r.pillars[chart::Pillar::Day] = PairWithStem(stem);
        const std::string line = "朋友上选择" + std::string(noble[stem]) + "年生的人";
        EXPECT_NE(Choices(r).find(line), std::string::npos) << stem;
    }
}

TEST(ChoicesTest, CombinationPartnersOfTheYearBranch) {
    // By BranchIndex 亥 子 丑 … 戌: the frame partners in the frame's order, then the
    // six-combination partner.
    const std::string_view partners[] = {
        "卯、未年生者三合，与寅", "申、辰年生者三合，与丑", "巳、酉年生者三合，与子",
        "午、戌年生者三合，与亥", "亥、未年生者三合，与戌", "申、子年生者三合，与酉",
        "酉、丑年生者三合，与申", "寅、戌年生者三合，与未", "亥、卯年生者三合，与午",
        "子、辰年生者三合，与巳", "巳、丑年生者三合，与辰", "寅、午年生者三合，与卯",
    };
    auto r = ChartFromPillars("甲子 丙寅 己巳 己巳");
    for (int branch = 0; branch < 12; ++branch) {
        r.pillars[chart::Pillar::Year] = PairWithBranch(branch);
        const std::string line = "命主与" + std::string(partners[branch]) + "年生者六合，";
        EXPECT_NE(Choices(r).find(line), std::string::npos) << branch;
    }
}

}  // namespace
}  // namespace bazi::report
