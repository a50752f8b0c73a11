#include "report/ReportStyle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "report/ReportSections.h"
#include "text/GbText.h"

namespace bazi::report {

namespace {

// The position table's memory is kept between reports on each thread, so that it is
// not fetched anew for every report.
std::vector<std::uint32_t>& SpareTable() {
    static thread_local std::vector<std::uint32_t> table;
    return table;
}

}  // namespace

ReportPositions::ReportPositions(std::string_view text)
    : text_(text), gbAt_(std::exchange(SpareTable(), {})) {
    gbAt_.resize(text.size() + 1);
    std::uint32_t gb = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        n = std::min(n, text.size() - i);
        std::uint32_t width = 1;
        if (n == 3 && lead >= 0xE4 && lead <= 0xE9) {
            // The ideographs U+4E00..U+9FA5 are two GB bytes; others are looked up.
            const unsigned cp = ((lead & 0x0Fu) << 12) |
                                ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            width = cp >= 0x4E00 && cp <= 0x9FA5
                        ? 2u
                        : static_cast<std::uint32_t>(text::gbWidth(text.substr(i, n)));
        } else if (n > 1) {
            width = static_cast<std::uint32_t>(text::gbWidth(text.substr(i, n)));
        }
        // Bytes inside a character carry the position after it: a span ending there
        // ends after the character.
        gbAt_[i] = gb;
        gb += width;
        for (std::size_t k = 1; k < n; ++k) gbAt_[i + k] = gb;
        i += n;
    }
    gbAt_[text.size()] = gb;
}

ReportPositions::~ReportPositions() {
    if (gbAt_.capacity() > SpareTable().capacity()) SpareTable().swap(gbAt_);
}

std::size_t ReportPositions::Find(std::string_view what, std::size_t from) const {
    const std::size_t start = ToUtf8(from);
    if (start >= text_.size() || what.empty()) return std::string_view::npos;
    // Most pieces start with a byte that is the lead byte of many characters, so a
    // find that looks for the first byte compares at thousands of places; memmem
    // does not.
    const void* found =
        ::memmem(text_.data() + start, text_.size() - start, what.data(), what.size());
    if (found == nullptr) return std::string_view::npos;
    return gbAt_[static_cast<std::size_t>(static_cast<const char*>(found) - text_.data())];
}

std::size_t ReportPositions::Length(std::size_t start, std::size_t length) const {
    return gbAt_[ToUtf8(start + length)] - start;
}

std::size_t ReportPositions::ToUtf8(std::size_t gb) const {
    if (gb >= gbAt_.back()) return text_.size();
    // The start of a character is the first byte with its position; bytes inside a
    // character already carry the next position, so lower_bound lands on a start
    // or on the byte after a character that `gb` falls inside.
    const auto it = std::lower_bound(gbAt_.begin(), gbAt_.end(), gb);
    std::size_t at = static_cast<std::size_t>(it - gbAt_.begin());
    while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;
    return at;
}

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The section whose heading also marks its four parts.
constexpr int kBalanceFlag = 2;
// The section of the years before the first luck pillar; the luck periods follow it.
constexpr int kPreLuckFlag = 16;
// GB bytes coloured from a luck period's heading on: the heading and its pillar line.
constexpr std::size_t kLuckHeadingBytes = 34;

}  // namespace

ReportStyle StyleReport(std::string_view report, int startAge, int leftpos) {
    return StyleReport(ReportPositions(report), startAge, leftpos);
}

ReportStyle StyleReport(const ReportPositions& f, int startAge, int leftpos) {
    ReportStyle style;
    style.firstLineIndent = leftpos;
    auto add = [&](std::size_t start, std::size_t length, bool colour, Rgb rgb, bool bold,
                   int sizeDelta = 0) {
        if (start >= f.Size()) return;
        length = f.Length(start, std::min(length, f.Size() - start));
        style.spans.push_back({start, length, colour, rgb, bold, sizeDelta});
    };

    // The lines from the womb pillar on are two points smaller.
    if (const auto womb = f.Find("※胎元：", 0); womb != kNone) {
        add(womb, f.Size() - womb, false, kBlack, false, -2);
    }
    // The pillar lines red, from two bytes before "造  " up to "藏干".
    const auto pillars = f.Find("造  ", 90);
    const auto hidden = f.Find("藏干", 90);
    if (pillars != kNone && hidden != kNone && hidden > pillars) {
        const auto from = pillars >= 2 ? pillars - 2 : 0;
        add(from, hidden - from, true, kRed, false);
    }
    std::size_t p = 0;
    if (pillars != kNone) {
        const auto luck = f.Find("排大运", pillars);
        if (luck != kNone) {
            add(luck, 8, true, kBlue, true);
            if (const auto row = f.Find("大运", luck + 10); row != kNone) {
                add(row, 52, true, kRed, false);
                if (const auto years = f.Find("排流年", row + 60); years != kNone) {
                    add(years, 8, true, kBlue, true);
                    p = years;
                }
            }
        }
    }
    // Section headings: the name, and what the heading adds to it, and its "：".
    auto heading = [&](const ReportSection& section, Rgb rgb) {
        const auto at = f.Find(section.name, p);
        if (at == kNone) {
            p += 10;
            return kNone;
        }
        add(at, text::gbWidth(section.heading) + 2, true, rgb, true);
        p = at + 10;
        return at;
    };
    for (const ReportSection* section : SectionsOf(SectionBox::Chart)) {
        const auto at = heading(*section, kBlue);
        if (section->flag == kBalanceFlag && at != kNone) {
            std::size_t q = at;
            for (const std::string_view mark : {"※五行个数", "※日主综合", "※此", "※天干"}) {
                const auto m = f.Find(mark, q);
                if (m == kNone) continue;
                add(m, 2, true, kRed, true);
                q = m;
            }
        }
    }
    for (const ReportSection* section : SectionsOf(SectionBox::Reading)) {
        heading(*section, kHeadingGreen);
    }
    std::size_t afterPreLuck = p;
    for (const ReportSection* section : SectionsOf(SectionBox::Luck)) {
        if (section->flag == kPreLuckFlag) {
            heading(*section, kBlue);
            afterPreLuck = p;
            continue;
        }
        const auto at = f.Find(section->name, p);
        if (at == kNone) {
            p += 10;
            continue;
        }
        add(at, kLuckHeadingBytes, true, kBlue, true);
        p = at + 10;
    }
    p = afterPreLuck;
    for (int n = 1; n <= startAge + 79; ++n) {
        const std::string name = "【" + std::to_string(n) + "岁流年";
        const auto at = f.Find(name, p);
        if (at == kNone) {
            p += 10;
            continue;
        }
        add(at, n >= 10 ? 35 : 34, true, kRed, false);
        p = at + 10;
    }
    return style;
}

std::vector<KnowledgeLink> KnowledgeLinks(std::string_view report, int startAge) {
    return KnowledgeLinks(ReportPositions(report), startAge);
}

std::vector<KnowledgeLink> KnowledgeLinks(const ReportPositions& f, int startAge) {
    std::vector<KnowledgeLink> links;
    // `word` at GB position `at` (found by the caller), linked to `target`.
    auto link = [&](std::size_t at, std::string_view word, std::string_view target) {
        if (at == kNone || at >= f.Size()) return;
        links.push_back({at, f.Length(at, text::gbWidth(word)), target});
    };
    // The first `before` + `word` at or after `from` and before `end`: the position of
    // `word`, or kNone.
    auto find = [&](std::string_view before, std::string_view word, std::size_t from,
                    std::size_t end = kNone) {
        std::string what(before);
        what += word;
        const auto at = f.Find(what, from);
        if (at == kNone || at >= end) return kNone;
        return at + text::gbWidth(before);
    };

    const auto pillars = f.Find("造  ", 90);
    const auto terms = pillars == kNone ? kNone : f.Find("\r\n节气：", pillars);
    // The birth lines before the chart: the corrected time and the 子 hour.
    const auto lunar = f.Find("出生农历：", 0);
    if (lunar != kNone && lunar < pillars) {
        link(find("(", "真太阳时)", 0, lunar), "真太阳时", "time.html#zhentaiyang");
        link(find("(", "地方时)", 0, lunar), "地方时", "time.html#difang");
        const auto lineEnd = f.Find("\r\n", lunar);
        link(find(" ", "子时。", lunar, lineEnd), "子时", "time.html#zishi");
    }
    if (pillars != kNone && terms != kNone) {
        link(find("", "日元", lunar == kNone ? 0 : lunar, pillars), "日元", "shishen.html");
        link(pillars >= 2 ? pillars - 2 : kNone, "乾造", "ganzhi.html#jiazi");
        link(find("\r\n", "藏干", pillars, terms), "藏干", "changsheng.html#canggan");
        link(find("\r\n", "地势", pillars, terms), "地势", "changsheng.html#changsheng");
        link(find("\r\n", "纳音", pillars, terms), "纳音", "changsheng.html#nayin");
        link(terms + 2, "节气", "time.html#jieqi");
    }
    std::size_t p = terms == kNone ? 0 : terms;

    // The luck lines and the section headings, each at the start of its line and ended
    // by "：", in this order.
    struct Heading {
        std::string_view name;
        std::string_view target;
    };
    static constexpr Heading kHeadings[] = {
        {"起大运周岁", "luck.html#dayun"},
        {"排大运", "luck.html#dayun"},
        {"排流年", "luck.html#liunian"},
        {"吉神凶煞", "shensha.html"},
        {"命局生克制化", "strength.html#wangshuai"},
        {"穷通宝鉴-调侯用神参考", "strength.html#yongshen"},
        {"十神定位论断", "shishen.html"},
        {"未交大运前的运势", "luck.html#xiaoyun"},
    };
    for (const Heading& h : kHeadings) {
        const auto at = find("\r\n", std::string(h.name) + "：", p);
        if (at == kNone) continue;
        link(at, h.name, h.target);
        p = at;
        if (h.name != "命局生克制化") continue;
        // The marks of the balance section: the counts of the elements, the day master's
        // score, the pattern and the relations of stems and branches.
        const auto end = f.Find("\r\n三命通会论断：", at);
        link(find("※", "五行个数", at, end), "五行个数", "ganzhi.html#wuxing");
        link(find("※", "日主综合得分", at, end), "日主综合得分", "strength.html#yongshen");
        link(find("※", "此命局", at, end), "此命局", "patterns.html");
        link(find("※", "天干", at, end), "天干", "relations.html");
    }
    // The luck periods and the years, in the order of the text.
    const auto years = p;
    for (const ReportSection* section : SectionsOf(SectionBox::Luck)) {
        if (section->flag == kPreLuckFlag) continue;
        const auto at = find("\r\n", std::string(section->name) + "：", p);
        if (at == kNone) continue;
        link(at, section->name, "luck.html#dayun");
        p = at;
    }
    std::size_t q = years;
    for (int n = 1; n <= startAge + 79; ++n) {
        const std::string name = std::to_string(n) + "岁流年";
        const auto at = find("【", name + "：", q);
        if (at == kNone) continue;
        link(at, name, "luck.html#liunian");
        const auto lineEnd = f.Find("】", at);
        link(find(" ", "小运：", at, lineEnd), "小运", "luck.html#xiaoyun");
        q = at;
    }
    std::sort(links.begin(), links.end(),
              [](const KnowledgeLink& a, const KnowledgeLink& b) { return a.start < b.start; });
    return links;
}

std::string AnsiReport(std::string_view report, const ReportStyle& style) {
    return AnsiReport(ReportPositions(report), style);
}

std::string AnsiReport(const ReportPositions& f, const ReportStyle& style) {
    const std::string_view report = f.Text();
    // Colour and bold of every UTF-8 byte, later spans over earlier ones.
    struct Attr {
        bool colour = false;
        Rgb rgb;
        bool bold = false;
    };
    std::vector<Attr> attrs(report.size());
    for (const auto& span : style.spans) {
        if (!span.colour && !span.bold) continue;
        const auto from = f.ToUtf8(span.start);
        const auto to = std::min(f.ToUtf8(span.start + span.length), report.size());
        for (auto i = from; i < to; ++i) {
            if (span.colour) {
                attrs[i].colour = true;
                attrs[i].rgb = span.rgb;
            }
            if (span.bold) attrs[i].bold = true;
        }
    }
    std::string out;
    out.reserve(report.size() + report.size() / 4);
    Attr current;
    auto code = [](const Attr& a) {
        std::string c = "\x1b[0";
        if (a.bold) c += ";1";
        if (a.colour) {
            c += ";38;2;" + std::to_string(a.rgb.red) + ";" + std::to_string(a.rgb.green) + ";" +
                 std::to_string(a.rgb.blue);
        }
        return c + "m";
    };
    for (std::size_t i = 0; i < report.size(); ++i) {
        const Attr& a = attrs[i];
        if (a.colour != current.colour || a.bold != current.bold || !(a.rgb == current.rgb)) {
            out += code(a);
            current = a;
        }
        if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n') continue;
        out += report[i];
    }
    if (current.colour || current.bold) out += "\x1b[0m";
    return out;
}

}  // namespace bazi::report
