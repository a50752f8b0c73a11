#include "script/ScriptManual.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "script/MBaZiParser.h"
#include "script/SymbolNames.h"

namespace bazi::script {

namespace {

constexpr std::string_view kStemNote = "天干序号：癸=0，甲=1，乙=2，……，壬=9";
constexpr std::string_view kBranchNote = "地支序号：亥=0，子=1，丑=2，……，戌=11";
constexpr std::string_view kElementNote = "五行序号：水=0，木=1，火=2，土=3，金=4";
constexpr std::string_view kTest = "相同时答1，否则答0";

std::string S(std::string_view a) {
    return std::string(a);
}

// The pillar words of the natal facts and their pillar names.
struct Pillar {
    std::string_view word;  // 年 月 日 时
    std::string_view name;  // 年柱 …
};
constexpr std::array<Pillar, 4> kPillars{
    {{"年", "年柱"}, {"月", "月柱"}, {"日", "日柱"}, {"时", "时柱"}}};

// Relations of a fixed set of members: `members` are their names ("子、丑").
BuiltinDoc Relation(std::size_t count, std::string_view what, std::string_view members) {
    BuiltinDoc d;
    d.params = count == 2 ? "a, b" : count == 3 ? "a, b, c" : "a, b, c, d";
    d.meaning = "参数是" + S(what) + "；" +
                S(count == 2   ? "两个"
                  : count == 3 ? "三个"
                               : "四个") +
                "参数恰是" + S(members) + "（次序不论）时答1，否则答0。";
    return d;
}

// The members of the fixed relations, by name, with the indexes of an example that holds.
struct Members {
    std::string_view name;
    std::string_view members;
    std::string_view args;
};
constexpr Members kMembers[] = {
    {"五合土", "甲、己", "1, 6"},          {"五合金", "乙、庚", "2, 7"},
    {"五合水", "丙、辛", "3, 8"},          {"五合木", "丁、壬", "4, 9"},
    {"五合火", "戊、癸", "5, 0"},          {"三合木", "亥、卯、未", "0, 4, 8"},
    {"三合火", "寅、午、戌", "3, 7, 11"},  {"三合金", "巳、酉、丑", "6, 10, 2"},
    {"三合水", "申、子、辰", "9, 1, 5"},   {"三合土", "辰、戌、丑、未", "5, 11, 2, 8"},
    {"三会木", "寅、卯、辰", "3, 4, 5"},   {"三会火", "巳、午、未", "6, 7, 8"},
    {"三会金", "申、酉、戌", "9, 10, 11"}, {"三会水", "亥、子、丑", "0, 1, 2"},
    {"无礼刑", "子、卯", "1, 4"},          {"无恩刑", "寅、巳、申", "3, 6, 9"},
    {"恃势刑", "丑、戌、未", "2, 11, 8"},
};

std::optional<BuiltinDoc> Family(std::string_view name) {
    const auto ends = [&](std::string_view s) { return name.ends_with(s); };
    const auto starts = [&](std::string_view s) { return name.starts_with(s); };
    const std::string branchArgs = "地支序号（" + S(kBranchNote) + "）";
    const std::string stemArgs = "天干序号（" + S(kStemNote) + "）";

    // 五合土 …, the pairs and triples of branches and the punishments.
    for (const Members& m : kMembers) {
        if (name != m.name) continue;
        const std::size_t count = (m.members.size() + 3) / 6;  // "子、卯": 2 names, 1 mark
        BuiltinDoc d = Relation(count, starts("五合") ? stemArgs : branchArgs, m.members);
        d.args = std::string(m.args);
        return d;
    }
    if (name == "自刑") {
        BuiltinDoc d = Relation(2, branchArgs, "同一个辰、午、酉或亥");
        d.args = "5, 5";
        return d;
    }
    if (name.size() == 9 && (ends("合") || ends("害") || ends("冲"))) {
        // 子丑合, 子未害, 子午冲 …: the two branches of the name.
        BuiltinDoc d = Relation(2, branchArgs, S(name.substr(0, 3)) + "、" + S(name.substr(3, 3)));
        d.args = "1, 2";
        return d;
    }

    // The natal pillar facts: 年干 … 时支六亲.
    for (const Pillar& p : kPillars) {
        if (!starts(p.word)) continue;
        const std::string_view rest = name.substr(p.word.size());
        const std::string pillar = S(p.name);
        BuiltinDoc d;
        if (rest == "干" || rest == "支") {
            d.params = "s";
            d.meaning = "s与本命" + pillar + "的" + S(rest == "干" ? "天干" : "地支") + "名" +
                        S(kTest) + "。";
            d.args = rest == "干" ? "\"甲\"" : "\"子\"";
        } else if (rest == "干数" || rest == "支数") {
            d.meaning = "本命" + pillar + "的" + S(rest == "干数" ? "天干序号（" : "地支序号（") +
                        S(rest == "干数" ? kStemNote : kBranchNote) + "）。";
        } else if (rest == "干五行" || rest == "支五行") {
            d.params = "s";
            d.meaning = "s与本命" + pillar + S(rest == "干五行" ? "天干" : "地支") + "的五行名" +
                        S(kTest) + "。";
            d.args = "\"木\"";
        } else if (rest == "干六亲" || rest == "支六亲") {
            d.params = "s";
            d.meaning =
                "s与本命" + pillar + S(rest == "干六亲" ? "天干" : "地支本气") +
                "对日干的十神名（比肩、劫财、食神、伤官、偏财、正财、偏官、正官、偏印、正印）" +
                S(kTest) + "。";
            d.args = "\"正官\"";
        } else {
            continue;
        }
        return d;
    }

    // The yearly and luck pillars: 流干 …, 运干 ….
    if (starts("流") || starts("运")) {
        const bool yearly = starts("流");
        const std::string_view rest = name.substr(3);
        const std::string what = yearly ? "y岁（1..110；其余的数当作公历年份）那年流年"
                                        : "y岁（1..110；其余的数当作公历年份，换算成岁数）所行大运";
        BuiltinDoc d;
        d.args = yearly ? "2024" : "30";
        if (rest == "干" || rest == "支") {
            d.params = "y, s";
            d.meaning =
                "s与" + what + "的" + S(rest == "干" ? "天干" : "地支") + "名" + S(kTest) + "。";
            d.args += rest == "干" ? ", \"甲\"" : ", \"辰\"";
        } else if (rest == "干数" || rest == "支数") {
            d.params = "y";
            d.meaning = what + "的" + S(rest == "干数" ? "天干序号（" : "地支序号（") +
                        S(rest == "干数" ? kStemNote : kBranchNote) + "）。";
        } else if (rest == "干五行" || rest == "支五行") {
            d.params = "y, s";
            d.meaning =
                "s与" + what + S(rest == "干五行" ? "天干" : "地支") + "的五行名" + S(kTest) + "。";
            d.args += ", \"木\"";
        } else if (rest == "干六亲" || rest == "支六亲") {
            d.params = "y, s";
            d.meaning = "s与" + what + S(rest == "干六亲" ? "天干" : "地支本气") +
                        "对日干的十神名" + S(kTest) + "。";
            d.args += ", \"正财\"";
        } else {
            return std::nullopt;
        }
        return d;
    }

    // Counts and strengths of the elements, ten gods and groups.
    constexpr std::array<std::string_view, 5> kElements{"水", "木", "火", "土", "金"};
    for (std::string_view e : kElements) {
        if (name == S(e) + "个数") {
            BuiltinDoc d;
            d.params = "k";
            d.meaning =
                "本命" + S(e) + "的个数：k为0时只数四柱的天干地支，否则数天干和地支中的全部藏干。";
            d.args = "0";
            return d;
        }
        if (name == S(e) + "力量") {
            BuiltinDoc d;
            d.meaning = "本命五行" + S(e) + "的力量分数。";
            return d;
        }
    }
    if (ends("力量")) {
        const std::string_view what = name.substr(0, name.size() - 6);
        BuiltinDoc d;
        if (what == "阴气" || what == "阳气")
            d.meaning = "本命" + S(what) + "的力量分数。";
        else if (what.size() == 6 && (what == "比劫" || what == "食伤" || what == "财星" ||
                                      what == "官杀" || what == "印枭"))
            d.meaning = "本命十神组" + S(what) + "的力量分数。";
        else
            d.meaning = "本命十神" + S(what) + "的力量分数。";
        return d;
    }

    // The useful god and its companions.
    constexpr std::array<std::string_view, 5> kRoles{"用神", "喜神", "忌神", "仇神", "闲神"};
    for (std::string_view role : kRoles) {
        if (!starts(role)) continue;
        const std::string_view rest = name.substr(role.size());
        BuiltinDoc d;
        if (rest == "五行") {
            d.params = "s";
            d.meaning = "s与本命" + S(role) + "的五行名" + S(kTest) + "。";
            d.args = "\"水\"";
        } else if (rest == "六亲") {
            d.params = "s";
            d.meaning = "s与本命" + S(role) + "所在的十神组名（比劫、食伤、财星、官杀、印枭）" +
                        S(kTest) + "。";
            d.args = "\"印枭\"";
        } else if (rest == "五行字") {
            d.meaning = "本命" + S(role) + "的五行名。";
        } else if (rest == "六亲字") {
            d.meaning = "本命" + S(role) + "所在的十神组名。";
        } else {
            continue;
        }
        return d;
    }
    return std::nullopt;
}

// The built-ins that have a description of their own.
const std::map<std::string_view, BuiltinDoc>& Singles() {
    static const std::map<std::string_view, BuiltinDoc> docs{
        {"输出", {"s", "把s写到输出，再换一行；答0。", "\"命主八字如下：\""}},
        {"连接输出", {"s", "把s写到输出，不换行；答0。", "\"甲子\""}},
        {"输出数字", {"n", "把n按十进制写到输出，后面跟一个空格；答0。", "42"}},
        {"换行", {"n", "在输出中换n行（n不在1..30之间时只换一行）；答0。", "2"}},
        {"文字比较",
         {"a, b", "两段文字逐字节相同时答1，否则答0。脚本中比较文字只能用它。", "\"甲\", \"甲\""}},
        {"输入",
         {"s",
          "弹出一个输入框，以s为提示，答用户输入的文字；用户取消或什么也没输入时答两个空格，超过200"
          "字节的部分截去。",
          "\"请输入您的姓名：\""}},
        {"输入数字",
         {"s", "弹出一个输入框，以s为提示，答用户输入的整数；输入的不是整数或用户取消时答0。",
          "\"请输入年份：\""}},
        {"随机数",
         {"",
          "答0.."
          "9999999之间的一个随机整数；随机序列以当前秒数为种子，所以同一秒内的调用答同一个数。",
          ""}},
        {"天干", {"n", "序号n的天干名（" + S(kStemNote) + "；n取除以10的余数）。", "1"}},
        {"地支", {"n", "序号n的地支名（" + S(kBranchNote) + "；n取除以12的余数）。", "1"}},
        {"五行", {"n", "序号n的五行名（" + S(kElementNote) + "）。", "2"}},
        {"六亲",
         {"n",
          "序号n的十神名：0比肩，1劫财，2食神，3伤官，4偏财，5正财，6偏官，7正官，8偏印，9正印。",
          "7"}},
        {"十二运星",
         {"n",
          "序号n的十二长生名：0长生，1沐浴，2冠带，3临官，4帝旺，5衰，6病，7死，8墓，9绝，10胎，11"
          "养。",
          "4"}},
        {"公历", {"k", "命主出生时刻（校正后的公历）的一项：k为0年，1月，2日，3时，4分。", "0"}},
        {"农历", {"k", "命主出生时刻的农历的一项，k的含义同“公历”。", "1"}},
        {"农历闰月", {"", "出生在农历闰月时答1，否则答0。", ""}},
        {"性别", {"s", "s为“男”而命主是男，或s为“女”而命主是女时答1，否则答0。", "\"男\""}},
        {"姓名", {"", "命主的姓名。", ""}},
        {"天干五行", {"n", "天干n的五行名（" + S(kStemNote) + "）。", "1"}},
        {"天干五行数", {"n", "天干n的五行序号（" + S(kElementNote) + "）。", "1"}},
        {"地支五行", {"n", "地支n的五行名（" + S(kBranchNote) + "）。", "1"}},
        {"地支五行数", {"n", "地支n的五行序号。", "1"}},
        {"天干六亲", {"n", "天干n对本命日干的十神名。", "7"}},
        {"天干六亲数", {"n", "天干n对本命日干的十神序号（0比肩……9正印）。", "7"}},
        {"藏干",
         {"b, k", "地支b所藏的第k个天干的名字（k从0数起，0是本气；k超出范围时当作0）。", "2, 1"}},
        {"藏干数", {"b, k", "同“藏干”，但答天干序号。", "2, 0"}},
        {"藏干数量", {"b", "地支b所藏天干的个数（1到3）。", "3"}},
        {"天干相合",
         {"a, b", "两个天干序号是甲己、乙庚、丙辛、丁壬、戊癸之一（次序不论）时答1，否则答0。",
          "1, 6"}},
        {"地支六合",
         {"a, b", "两个地支序号是子丑、寅亥、卯戌、辰酉、巳申、午未之一时答1，否则答0。", "1, 2"}},
        {"地支相害",
         {"a, b", "两个地支序号是子未、丑午、寅巳、卯辰、申亥、酉戌之一时答1，否则答0。", "1, 8"}},
        {"地支相冲",
         {"a, b", "两个地支序号是子午、丑未、寅申、卯酉、辰戌、巳亥之一时答1，否则答0。", "1, 7"}},
        {"地支三合",
         {"a, b, c", "三个地支序号是亥卯未、寅午戌、巳酉丑、申子辰之一时答1，否则答0。",
          "0, 4, 8"}},
        {"地支三会",
         {"a, b, c", "三个地支序号是亥子丑、寅卯辰、巳午未、申酉戌之一时答1，否则答0。",
          "0, 1, 2"}},
        {"四柱数",
         {"p", "本命第p柱的六十甲子序号（p为0年柱，1月柱，2日柱，3时柱；癸亥=0，甲子=1）。", "2"}},
        {"四柱", {"p", "本命第p柱的干支，如“甲子”。", "0"}},
        {"纳音", {"p", "本命第p柱的纳音五行，如“海中金”。", "0"}},
        {"流年", {"y", "y岁（1..110；其余的数当作公历年份）那年的干支。", "2024"}},
        {"流年数", {"y", "同“流年”，但答六十甲子序号。", "2024"}},
        {"大运",
         {"y",
          "y岁所行大运的干支（y可以是岁数1..110，也可以是公历年份）；换算后仍不在1.."
          "110之内时答四个空格。",
          "30"}},
        {"大运数", {"y", "同“大运”，但答六十甲子序号。", "30"}},
        {"小运", {"a", "a岁的小运干支。", "5"}},
        {"小运数", {"a", "a岁的小运的六十甲子序号。", "5"}},
        {"命宫数", {"", "命宫的六十甲子序号。", ""}},
        {"胎元数", {"", "胎元的六十甲子序号。", ""}},
        {"十二运", {"b, s", "s与日干在地支b的十二长生名相同时答1，否则答0。", "1, \"帝旺\""}},
        {"十二运数", {"b", "日干在地支b的十二长生序号（0长生……11养）。", "1"}},
        {"天干十二运",
         {"t, b, s", "s与天干t在地支b的十二长生名相同时答1，否则答0。", "1, 4, \"帝旺\""}},
        {"天干十二运数", {"t, b", "天干t在地支b的十二长生序号。", "1, 4"}},
        {"日空亡", {"k", "日柱旬空的地支序号：k为0时答第一个，否则答第二个。", "0"}},
        {"空亡", {"p, k", "六十甲子序号p那一柱旬空的地支序号，k的含义同“日空亡”。", "1, 1"}},
        {"生肖", {"s", "s与命主的生肖（按年支）相同时答1，否则答0。", "\"鼠\""}},
        {"五行生克",
         {"a, b, s",
          "s与五行a对五行b的关系字相同时答1，否则答0；关系字按(a−b)"
          "除以5的余数依次为比、泄、耗、克、生。",
          "1, 3, \"克\""}},
        {"日元力量", {"", "日元（日干）的力量分数。", ""}},
        {"日元旺衰",
         {"s", "s与日元的旺衰（太弱、偏弱、平和、偏旺、太旺）相同时答1，否则答0。", "\"偏旺\""}},
        {"小运得分", {"y", "y岁（或公历y年）的小运得分。", "20"}},
        {"流年得分", {"y", "y岁（或公历y年）的流年得分。", "20"}},
        {"大运得分",
         {"y", "y岁（或公历y年）所行大运的得分；在起运之前或超过110岁时答第一步大运的得分。",
          "30"}},
        {"运气得分", {"y", "y岁（或公历y年）的综合运气得分。", "30"}},
    };
    return docs;
}

std::string TypeWord(char letter) {
    return letter == 's' ? "文字" : "整数";
}

std::vector<std::string> SplitParams(std::string_view params) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < params.size()) {
        std::size_t comma = params.find(',', from);
        if (comma == std::string_view::npos) comma = params.size();
        std::string_view p = params.substr(from, comma - from);
        while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        out.emplace_back(p);
        from = comma + 1;
    }
    return out;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

BuiltinDoc DocumentBuiltin(std::string_view name) {
    const auto& singles = Singles();
    if (const auto it = singles.find(name); it != singles.end()) return it->second;
    if (auto family = Family(name)) return *family;
    return {};
}

std::string SignatureText(std::string_view name, std::string_view signature,
                          std::string_view params) {
    std::string text = TypeWord(signature.empty() ? 'i' : signature[0]) + " " + S(name) + "(";
    const std::vector<std::string> names = SplitParams(params);
    for (std::size_t i = 2; i < signature.size(); ++i) {
        if (i > 2) text += ", ";
        text += TypeWord(signature[i]);
        const std::size_t k = i - 2;
        text += " " + (k < names.size() ? names[k] : "x" + std::to_string(k + 1));
    }
    return text + ")";
}

std::string BuiltinExample(std::string_view name, std::string_view signature,
                           std::string_view args) {
    const bool text = !signature.empty() && signature[0] == 's';
    std::string call = S(name) + "(" + S(args) + ")";
    if (name == "输出" || name == "连接输出" || name == "输出数字" || name == "换行")
        return "解释程序()\n{\n  " + call + ";\n}\n";
    if (text) return "string s;\n解释程序()\n{\n  s = " + call + ";\n  输出(s);\n}\n";
    return "int r;\n解释程序()\n{\n  r = " + call + ";\n  输出数字(r);\n}\n";
}

std::string BuiltinReferenceHtml() {
    MBaZiParser callback;
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head><meta charset=\"utf-8\">"
        "<title>命理函数一览</title></head>\n<body>\n<h1>命理函数一览</h1>\n"
        "<p>下面按解释程序内部的函数表依次列出全部命理函数：名字、参数和答案的类型、答什么，"
        "以及一个可以直接运行的例子。“整数”参数写数字或整数变量，“文字”参数写带引号的文字或"
        "文字变量。序号的约定：" +
        S(kStemNote) + "；" + S(kBranchNote) + "；" + S(kElementNote) +
        "；六十甲子序号癸亥=0，甲子=1，……，壬戌=59。</p>\n<p><a "
        "href=\"index.html\">回到目录</a></p>\n";
    std::string list = "<ul class=\"builtins\">\n";
    std::string body;
    for (const BuiltinEntry* e = callback.GetBuiltinTable(); e->function != nullptr; ++e) {
        const std::string name(SymbolName(e->id));
        const BuiltinDoc doc = DocumentBuiltin(name);
        const std::string anchor = "b" + std::to_string(e->id);
        list += "<li><a href=\"#" + anchor + "\">" + HtmlEscape(name) + "</a></li>\n";
        body += "<h3 id=\"" + anchor + "\">" + HtmlEscape(name) + "</h3>\n";
        body += "<p><code class=\"signature\">" +
                HtmlEscape(SignatureText(name, e->signature, doc.params)) + "</code></p>\n";
        body += "<p>" + HtmlEscape(doc.meaning) + "</p>\n";
        body += "<pre class=\"example\">" +
                HtmlEscape(BuiltinExample(name, e->signature, doc.args)) + "</pre>\n";
    }
    list += "</ul>\n";
    return html + list + body + "</body>\n</html>\n";
}

}  // namespace bazi::script
