#include "script/SymbolNames.h"

namespace bazi::script {

// clang-format off
const std::array<std::string_view, kSymbolNameCount> SymbolNames = {
    // 0..38: token kinds
    "unknown", "eof", "identifer", "numeric", "string", "comment",
    "=", ":", ";", ".", ",", "(", ")", "{", "}",
    "==", "<>", "<", "<=", ">", ">=",
    "-", "+", "-", "*", "/", "%", "||", "&&", "!", "#", "",
    "while", "if", "else", "return", "int", "string", "void",
    // 39, 40: unused
    "", "",
    // 41..48: output, input and utilities
    "输出", "连接输出", "输出数字", "换行", "文字比较", "输入", "输入数字", "随机数",
    // 49..53: name lookups
    "天干", "地支", "五行", "六亲", "十二运星",
    // 54..58: birth data
    "公历", "农历", "农历闰月", "性别", "姓名",
    // 59..67: stems and branches by index
    "天干五行", "天干五行数", "地支五行", "地支五行数", "天干六亲", "天干六亲数",
    "藏干", "藏干数", "藏干数量",
    // 68..73: stem combinations
    "天干相合", "五合土", "五合金", "五合水", "五合木", "五合火",
    // 74..80: branch combinations
    "地支六合", "子丑合", "寅亥合", "卯戌合", "辰酉合", "巳申合", "午未合",
    // 81..87: branch harms
    "地支相害", "子未害", "丑午害", "寅巳害", "卯辰害", "申亥害", "酉戌害",
    // 88..94: branch clashes
    "地支相冲", "子午冲", "丑未冲", "寅申冲", "卯酉冲", "辰戌冲", "巳亥冲",
    // 95..100: three-way combinations
    "地支三合", "三合木", "三合火", "三合金", "三合水", "三合土",
    // 101..105: seasonal gatherings
    "地支三会", "三会木", "三会火", "三会金", "三会水",
    // 106..109: punishments
    "无礼刑", "无恩刑", "恃势刑", "自刑",
    // 110..112: the pillars
    "四柱数", "四柱", "纳音",
    // 113..120: year pillar
    "年干", "年干数", "年支", "年支数", "年干五行", "年支五行", "年干六亲", "年支六亲",
    // 121..128: month pillar
    "月干", "月干数", "月支", "月支数", "月干五行", "月支五行", "月干六亲", "月支六亲",
    // 129..135: day pillar (no 日干六亲)
    "日干", "日干数", "日支", "日支数", "日干五行", "日支五行", "日支六亲",
    // 136..143: hour pillar
    "时干", "时干数", "时支", "时支数", "时干五行", "时支五行", "时干六亲", "时支六亲",
    // 144..153: yearly pillar
    "流年", "流年数", "流干", "流干数", "流支", "流支数",
    "流干五行", "流支五行", "流干六亲", "流支六亲",
    // 154..163: luck pillar
    "大运", "大运数", "运干", "运干数", "运支", "运支数",
    "运干五行", "运支五行", "运干六亲", "运支六亲",
    // 164..165: minor luck
    "小运", "小运数",
    // 166..177: other chart facts
    "命宫数", "胎元数", "十二运", "十二运数", "天干十二运", "天干十二运数",
    "日空亡", "空亡", "生肖", "五行生克", "日元力量", "日元旺衰",
    // 178..182: role elements
    "用神五行", "喜神五行", "忌神五行", "仇神五行", "闲神五行",
    // 183..187: role groups; 186 and 187 have no built-in
    "用神六亲", "喜神六亲", "忌神六亲", "仇神六亲", "闲神六亲",
    // 188..192: element counts
    "水个数", "木个数", "火个数", "土个数", "金个数",
    // 193..197: element strengths
    "水力量", "木力量", "火力量", "土力量", "金力量",
    // 198..202: role element names
    "用神五行字", "喜神五行字", "忌神五行字", "仇神五行字", "闲神五行字",
    // 203..207: role group names; 206 and 207 have no built-in
    "用神六亲字", "喜神六亲字", "忌神六亲字", "仇神六亲字", "闲神六亲字",
    // 208..217: ten-god strengths
    "比肩力量", "劫财力量", "食神力量", "伤官力量", "偏财力量",
    "正财力量", "偏官力量", "正官力量", "偏印力量", "正印力量",
    // 218..222: group strengths
    "比劫力量", "食伤力量", "财星力量", "官杀力量", "印枭力量",
    // 223..228: yin, yang and the scores
    "阴气力量", "阳气力量", "小运得分", "流年得分", "大运得分", "运气得分",
};
// clang-format on

std::string_view SymbolName(std::size_t index) {
    return index < SymbolNames.size() ? SymbolNames[index] : std::string_view{};
}

std::optional<std::uint8_t> FindBuiltinId(std::string_view name) {
    for (std::size_t i = kBuiltinSearchStart; i < SymbolNames.size(); ++i) {
        if (SymbolNames[i] == name) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

}  // namespace bazi::script
