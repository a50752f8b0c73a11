#include <gtest/gtest.h>

#include <string>

#include "calendar/Names.h"

namespace bc = bazi::calendar;

TEST(Cycle, PairsRoundTripThroughStemAndBranch) {
    for (int n = 0; n < 60; ++n) {
        EXPECT_EQ(bc::CycleOf(bc::CycleStem(n), bc::CycleBranch(n)), n) << n;
    }
    EXPECT_EQ(bc::CycleOf(1, 2), -1);  // 甲丑 does not exist
    EXPECT_EQ(std::string(bc::StemName(0)) + std::string(bc::BranchName(0)), "癸亥");
    EXPECT_EQ(std::string(bc::StemName(bc::CycleStem(59))) +
                  std::string(bc::BranchName(bc::CycleBranch(59))),
              "壬戌");
}

TEST(Cycle, StepsWrapBetween59And0) {
    EXPECT_EQ(bc::StepCycle(59, 1), 0);
    EXPECT_EQ(bc::StepCycle(0, -1), 59);
    EXPECT_EQ(bc::StepCycle(1, -121), 0);
}

TEST(TenGods, YangAndYinDayStems) {
    struct Case {
        int day, other, god;
    } cases[] = {
        {1, 1, 0}, {1, 2, 1}, {1, 3, 2}, {1, 7, 6}, {1, 0, 9},  // 甲: 比 劫 食 杀 印
        {2, 1, 1}, {2, 3, 3}, {2, 4, 2}, {2, 2, 0}, {2, 8, 6},  // 乙: 甲劫 丙伤 丁食 乙比 辛杀
        {0, 9, 1}, {0, 1, 3},                                   // 癸: 壬劫 甲伤
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bc::TenGodOf(c.day, c.other), c.god) << c.day << "/" << c.other;
    }
    for (int day = 0; day < 10; ++day) {
        for (int god = 0; god < 10; ++god) {
            EXPECT_EQ(bc::TenGodOf(day, bc::StemOfTenGod(day, god)), god) << day << "/" << god;
        }
    }
    EXPECT_EQ(bc::StemOfTenGod(2, 1), 1);  // 乙's 劫财 is 甲
    EXPECT_EQ(bc::TenGodName(1), "劫财");
    EXPECT_EQ(bc::TenGodShortName(4), "才");
}

TEST(GrowthStages, BirthBranchAndExtinction) {
    for (int stem = 0; stem < 10; ++stem) {
        EXPECT_EQ(bc::GrowthStage(stem, bc::BirthBranchOfStem(stem)), 0) << stem;
    }
    EXPECT_EQ(bc::GrowthStage(1, 4), 4);   // 甲 in 卯: 帝旺
    EXPECT_EQ(bc::GrowthStage(1, 9), 9);   // 甲 in 申: 绝
    EXPECT_EQ(bc::GrowthStage(2, 3), 4);   // 乙 in 寅: 帝旺
    EXPECT_EQ(bc::GrowthStage(2, 10), 9);  // 乙 in 酉: 绝
    EXPECT_EQ(bc::StageName(9), "绝");
}

TEST(SoundElements, PairsShareTheirElement) {
    EXPECT_EQ(bc::NayinOf(1), 1);
    EXPECT_EQ(bc::NayinOf(2), 1);
    EXPECT_EQ(bc::NayinOf(59), 0);
    EXPECT_EQ(bc::NayinOf(0), 0);
    EXPECT_EQ(bc::NayinName(1), "海中金");
    EXPECT_EQ(bc::NayinElement(bc::NayinOf(59)), 0);
}

TEST(SeasonStates, AgainstTheMonthElement) {
    // Against a wood month: wood 旺, fire 相, earth 死, metal 囚, water 休.
    EXPECT_EQ(bc::SeasonStateOf(1, 1), 0);  // 旺
    EXPECT_EQ(bc::SeasonStateOf(2, 1), 1);  // 相
    EXPECT_EQ(bc::SeasonStateOf(3, 1), 4);  // 死
    EXPECT_EQ(bc::SeasonStateOf(4, 1), 3);  // 囚
    EXPECT_EQ(bc::SeasonStateOf(0, 1), 2);  // 休
}

TEST(HiddenStems, OneToThreeInStoredOrder) {
    for (int b = 0; b < 12; ++b) {
        const auto h = bc::HiddenStems(b);
        EXPECT_GE(h.size(), 1u);
        EXPECT_LE(h.size(), 3u);
    }
    EXPECT_EQ(bc::HiddenStems(0), "19");
    EXPECT_EQ(bc::HiddenStems(2), "086");
}

TEST(Relations, CodesOfPairsAndTriples) {
    EXPECT_EQ(bc::StemCombination(5, 0), 0);  // 戊癸
    EXPECT_EQ(bc::StemCombination(4, 9), 4);  // 丁壬
    EXPECT_EQ(bc::StemCombination(1, 2), -1);
    EXPECT_EQ(bc::SixCombination(1, 2), 1);  // 子丑
    EXPECT_EQ(bc::SixCombination(0, 3), 0);  // 寅亥
    EXPECT_EQ(bc::SixCombination(7, 8), 7);  // 午未
    EXPECT_EQ(bc::SixClash(6, 0), 0);        // 亥巳
    EXPECT_EQ(bc::SixClash(5, 11), 5);       // 辰戌
    EXPECT_EQ(bc::SixHarm(9, 0), 0);         // 申亥
    EXPECT_EQ(bc::SixHarm(10, 11), 10);      // 酉戌
    EXPECT_EQ(bc::SixHarm(1, 2), -1);
    EXPECT_EQ(bc::ThreeCombination(11, 3, 7), 2);  // 寅午戌 fire
    EXPECT_EQ(bc::ThreeCombination(2, 6, 10), 4);  // 巳酉丑 metal
    EXPECT_EQ(bc::HalfCombination(1, 9), 0);       // 申子
    EXPECT_EQ(bc::HalfCombination(1, 5), 5);       // 子辰: water, with an earth store
    EXPECT_EQ(bc::HalfCombination(9, 5), -1);      // 申辰 lacks the middle branch
    EXPECT_EQ(bc::ThreeMeeting(2, 0, 1), 0);
    EXPECT_EQ(bc::ThreeMeeting(9, 10, 11), 4);
    EXPECT_EQ(bc::EarthMeeting(11, 2, 8, 5), 3);
    EXPECT_EQ(bc::EarthMeeting(11, 2, 8, 8), -1);
    EXPECT_EQ(bc::Punishment(4, 1), 1);
    EXPECT_EQ(bc::Punishment(7, 7), 7);
    EXPECT_EQ(bc::Punishment(1, 1), -1);
    EXPECT_EQ(bc::ThreePunishment(11, 2, 8), 2);
    EXPECT_EQ(bc::ThreePunishment(9, 3, 6), 3);
}

TEST(NameTables, TermAndMansionTexts) {
    EXPECT_EQ(bc::SolarTermName(0), "小寒");
    EXPECT_EQ(bc::SolarTermName(23), "冬至");
    EXPECT_EQ(bc::SectionalTermName(2), "立春");
    EXPECT_EQ(bc::MansionName(0), "轸");
    EXPECT_EQ(bc::MansionName(27), "翼");
    EXPECT_EQ(bc::MansionName(28), "");
    EXPECT_EQ(bc::WeekdayName(6), "六");
    EXPECT_EQ(bc::PolarElementName(9), "阳金");
}
