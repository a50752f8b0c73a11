#include "report/Choices.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "calendar/Names.h"
#include "report/ChartPredicates.h"

namespace bazi::report {

namespace {

using namespace rules;

// What suits an element, by ElementIndex (水 木 火 土 金).
struct ElementAdvice {
    std::string_view direction;
    std::string_view season;
    std::string_view colour;
    std::string_view digits;
    std::string_view place;
    std::string_view food;
    std::string_view medicine;
};
constexpr std::array<ElementAdvice, cal::kElements> kAdvice = {{
    {"北方", "冬季", "黑色", "0，9", "寒冷之地及江河湖泊海洋之地居住",
     "寒性食物及肉食动物的肾膀胱和各种鱼类", "寒性之药物"},
    {"东方", "春季", "绿色", "1，2", "温带区域，多树木花草之地居住", "温性食物，食肉食动物的肝胆",
     "温性之药物"},
    {"南方", "夏季", "红色", "3，4", "热带，大陆性区域及煤矿，电厂之地居住",
     "热性食物，食肉食动物的小肠，心肝", "热性之药物"},
    {"中央", "四季", "黄色", "5，6", "寒带适中之地及高山，平原之地居住",
     "中性食物记及肉食动物的肺胃等", "中性之药物"},
    {"西方", "秋季", "白色", "7，8", "凉性区域及多金属，矿产之地居住", "凉性食物及肉食动物的肺大肠",
     "凉性之药物"},
}};

// The two noble-person (天乙贵人) branches of a day stem, by StemIndex (癸 甲 乙 丙 丁 戊 己
// 庚 辛 壬): 甲 戊 丑未, 乙 己 子申, 丙 丁 亥酉, 庚 辛 寅午, 壬 癸 卯巳.
constexpr std::array<std::array<int, 2>, cal::kStems> kNobleBranches = {{
    {4, 6},   // 癸: 卯 巳
    {2, 8},   // 甲: 丑 未
    {1, 9},   // 乙: 子 申
    {0, 10},  // 丙: 亥 酉
    {0, 10},  // 丁: 亥 酉
    {2, 8},   // 戊: 丑 未
    {1, 9},   // 己: 子 申
    {3, 7},   // 庚: 寅 午
    {3, 7},   // 辛: 寅 午
    {4, 6},   // 壬: 卯 巳
}};

// The three-combination frames 申子辰, 亥卯未, 寅午戌, 巳酉丑 in their written order; a
// branch's frame is BranchIndex mod 4 (申 9, 亥 0, 寅 3, 巳 6 open them).
constexpr std::array<std::array<int, 3>, 4> kFrames = {{
    {0, 4, 8},   // 亥卯未
    {9, 1, 5},   // 申子辰
    {6, 10, 2},  // 巳酉丑
    {3, 7, 11},  // 寅午戌
}};

// The six-combination partner: 子丑, 寅亥, 卯戌, 辰酉, 巳申, 午未 (the two indices sum to
// 3 or to 15).
int SixCombinationPartner(int branch) {
    return branch <= 3 ? 3 - branch : 15 - branch;
}

void AppendPair(std::string_view first, std::string_view separator, std::string_view second,
                std::string& text) {
    text += first;
    text += separator;
    text += second;
}

}  // namespace

void WriteFavourableChoices(const chart::ChartRecord& record, std::string& text) {
    const ElementAdvice& u = kAdvice[std::size_t{record.RoleElement(kYong)} % kAdvice.size()];
    const ElementAdvice& x = kAdvice[std::size_t{record.RoleElement(kXi)} % kAdvice.size()];

    text +=
        "有利选择：(指导后天补救、改造命运、趋吉避凶的事项)\r\n"
        "  ☆以出生地或居住地为中心，你的住屋、办公室、坐位、睡姿头部、就业、就学、求医等"
        "朝向";
    AppendPair(u.direction, "、", x.direction, text);
    text += "为吉利。\r\n";

    text += "  ☆创业时机、出门远行等办事时间选在";
    AppendPair(u.season, "、", x.season, text);
    text += "可事半功倍。\r\n";

    text += "  ☆衣着、首饰、家具、装潢等宜采用";
    AppendPair(u.colour, "、", x.colour, text);
    text += "。\r\n";

    text += "  ☆门牌、车牌、电话号码、抽奖、楼层、房号等选择有数字";
    AppendPair(u.digits, "或有", x.digits, text);
    text += "比较幸运。\r\n";

    text += "  ☆居住地宜选择：";
    AppendPair(u.place, "，或者", x.place, text);
    text += "。\r\n";

    text += "  ☆饮食方面宜吃：";
    AppendPair(u.food, "，或者", x.food, text);
    text += "。\r\n";

    text += "  ☆药物方面宜吃：";
    AppendPair(u.medicine, "，或者", x.medicine, text);
    text += "。\r\n";

    // Helpful people: the day stem's noble branches, the year branch's frame partners
    // (in the frame's order) and its six-combination partner.
    const auto& noble = kNobleBranches[static_cast<std::size_t>(DayStem(record))];
    const int year = BranchAt(record, kYear);
    text += "  ☆朋友上选择";
    AppendPair(cal::BranchName(noble[0]), "、", cal::BranchName(noble[1]), text);
    text += "年生的人，因为他是你的天乙贵人，是能给你帮助的人，命主与";
    const auto& frame = kFrames[static_cast<std::size_t>(year % 4)];
    bool first = true;
    for (const int b : frame) {
        if (b == year) continue;
        if (!first) text += "、";
        text += cal::BranchName(b);
        first = false;
    }
    text += "年生者三合，与";
    text += cal::BranchName(SixCombinationPartner(year));
    text += "年生者六合，和这三年生的人相处较融洽。\r\n\r\n";
}

}  // namespace bazi::report
