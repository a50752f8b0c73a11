#include "report/ReportDriver.h"

#include "calendar/Names.h"
#include "report/Ancestry.h"
#include "report/BalanceSection.h"
#include "report/BoneWeight.h"
#include "report/Career.h"
#include "report/Choices.h"
#include "report/Family.h"
#include "report/Health.h"
#include "report/LuckYears.h"
#include "report/Marriage.h"
#include "report/Office.h"
#include "report/Personality.h"
#include "report/TenGodPositions.h"
#include "resources/Strings.h"
#include "text/GbCodec.h"

namespace bazi::report {

namespace {

namespace nm = calendar;

// Largest closing file read, in bytes.
constexpr std::uintmax_t kMaxClosingFileBytes = 1 << 20;
// Bytes reserved for a whole report: some twenty thousand with every section on.
constexpr std::size_t kReportReserve = 32768;

// Day stem counted 甲 1 .. 癸 10 and a branch counted 子 1 .. 亥 12.
int StemNumber(int stem) {
    return stem == 0 ? 10 : stem;
}
int BranchNumber(int branch) {
    return branch == 0 ? 12 : branch;
}

}  // namespace

std::string HintLine(int id) {
    std::string line = "※";
    line += resources::StringResource(id);
    line += "※\r\n\r\n";
    return line;
}

const std::vector<ReportSection>& ReportSections() {
    using enum SectionBox;
    static const std::vector<ReportSection> sections = {
        {0, Chart, "终身卦", "终身卦", nullptr, 0, {}},
        {1, Chart, "吉神凶煞", "吉神凶煞", nullptr, 0, {}},
        {2, Chart, "命局生克制化", "命局生克制化", &WriteBalanceSection, 901, {}},
        {3, Chart, "三命通会论断", "三命通会论断", &WriteSanMing, 902, {}},
        {4, Chart, "穷通宝鉴-调侯", "穷通宝鉴-调侯用神参考", &WriteQiongTong, 903, {}},
        {5, Chart, "十神定位论断", "十神定位论断", &WriteTenGodPositions, 904, {}},
        {6, Chart, "八字重量", "八字重量", &WriteBoneWeight, 905, {}},
        {7, Chart, "命宫寓意", "命宫寓意", &WriteLifePalace, 0,
         "※《三命通会》说：“神无庙无所归，人无室无所栖，命无宫无所主。”命宫宜生旺不宜衰，宜与年命"
         "相生相合，不宜刑冲克害。※\r\n\r\n"},
        {8, Reading, "性格特征", "性格特征", &WritePersonality, 906, {}},
        {9, Reading, "职业财运", "职业财运", &WriteCareer, 907, {}},
        {10, Reading, "功名官运", "功名官运", &WriteOffice, 908, {}},
        {11, Reading, "婚姻择偶", "婚姻择偶", &WriteMarriage, 909, {}},
        {12, Reading, "祖业遗产", "祖业遗产", &WriteAncestry, 0,
         "※多从年、月上看祖业遗产，为喜用、财官、吉神则多得祖上遗荫，反之则靠自己白手起家。※\r\n\r"
         "\n"},
        {13, Reading, "家庭子女", "家庭子女", &WriteFamily, 910,
         "▲双胞胎者，阳日阳时生者，兄胜弟；阴日阴时，弟强兄；阳命后生者难养或先死，阴命先生者难养"
         "或先死。\r\n"},
        {14, Reading, "体质健康", "体质健康", &WriteHealth, 911, {}},
        {15, Reading, "有利选择", "有利选择", &WriteFavourableChoices, 912, {}},
        {16, Luck, "未交大运前的运势", "未交大运前的运势", nullptr, 0, {}},
        {17, Luck, "第一步大运", "第一步大运", nullptr, 0, {}},
        {18, Luck, "第二步大运", "第二步大运", nullptr, 0, {}},
        {19, Luck, "第三步大运", "第三步大运", nullptr, 0, {}},
        {20, Luck, "第四步大运", "第四步大运", nullptr, 0, {}},
        {21, Luck, "第五步大运", "第五步大运", nullptr, 0, {}},
        {22, Luck, "第六步大运", "第六步大运", nullptr, 0, {}},
        {23, Luck, "第七步大运", "第七步大运", nullptr, 0, {}},
        {24, Luck, "第八步大运", "第八步大运", nullptr, 0, {}},
    };
    return sections;
}

std::vector<const ReportSection*> SectionsOf(SectionBox box) {
    std::vector<const ReportSection*> out;
    for (const auto& section : ReportSections()) {
        if (section.box == box) out.push_back(&section);
    }
    return out;
}

std::vector<std::string_view> KnowledgeLines(std::string_view name) {
    std::vector<std::string_view> lines;
    std::string_view text = resources::KnowledgeText(name);
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

void WriteSanMing(const chart::ChartRecord& record, std::string& text) {
    static const std::vector<std::string_view> lines = KnowledgeLines("sanming");
    const auto& p = record.pillars;
    const int s = StemNumber(nm::CycleStem(p[chart::Pillar::Day]));
    const int h = BranchNumber(nm::CycleBranch(p[chart::Pillar::Hour]));
    const int b = BranchNumber(nm::CycleBranch(p[chart::Pillar::Day]));
    const auto first = static_cast<std::size_t>((s - 1) * 84 + (h - 1) * 7);
    const auto day = first + static_cast<std::size_t>((b + 1) / 2);
    auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string_view{}; };
    text += "三命通会论断：\r\n  ◆";
    text += line(first);
    text += "\r\n  ◆";
    text += line(day);
    text += "\r\n\r\n";
}

void WriteQiongTong(const chart::ChartRecord& record, std::string& text) {
    static const std::vector<std::string_view> first = KnowledgeLines("qt01");
    static const std::vector<std::string_view> second = KnowledgeLines("qt02");
    const auto& p = record.pillars;
    const int stem = nm::CycleStem(p[chart::Pillar::Day]);
    const int month = nm::CycleBranch(p[chart::Pillar::Month]);
    const auto& lines = stem <= 5 ? first : second;
    const std::string key = "[" + std::to_string(stem) + std::to_string(month) + "]";
    text += "\r\n穷通宝鉴-调侯用神参考：\r\n";
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != key) ++i;
    if (i == lines.size()) return;
    for (++i; i < lines.size() && lines[i] != "[end]"; ++i) {
        text += lines[i];
        text += "\r\n";
    }
    text += "\r\n";
}

std::string WriteReport(const chart::ChartRecord& record, std::string_view baseText,
                        const calendar::CalendarDate& now,
                        const std::filesystem::path& programFolder) {
    std::string text;
    text.reserve(kReportReserve);
    text += baseText;
    const auto& settings = record.settings;
    for (const auto& section : ReportSections()) {
        if (!settings.SectionOn(section.flag) || section.write == nullptr) continue;
        section.write(record, text);
        // The family section ends with a remark, then its hint; the others with one of them.
        text += section.suffix;
        if (section.hint != 0) text += HintLine(section.hint);
    }
    WriteLuckYears(record, now, text);
    text += kClosingLine;
    if (settings.endinfo) {
        const auto path = programFolder / "dat" / "EndInfo.txt";
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            std::string error;
            if (const auto closing = text::ReadGbFile(path, kMaxClosingFileBytes, &error)) {
                std::string_view rest = *closing;
                while (!rest.empty()) {
                    auto end = rest.find('\n');
                    std::string_view line = rest.substr(0, end);
                    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                    text += line;
                    text += "\r\n";
                    if (end == std::string_view::npos) break;
                    rest.remove_prefix(end + 1);
                }
            }
        }
    }
    return text;
}

std::string WriteReport(const chart::CBaZiEx& engine) {
    return WriteReport(engine.Record(), engine.BaseReportText(), engine.LocalNow(),
                       engine.ProgramFolder());
}

}  // namespace bazi::report
