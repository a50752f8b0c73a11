#include "report/ReportDriver.h"

#include "calendar/Names.h"
#include "chart/Strength.h"
#include "report/Ancestry.h"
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

void WriteBalance(const chart::ChartRecord& record, std::string& text) {
    chart::WriteBalanceSection(record, text);
}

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
    static const std::vector<ReportSection> sections = {
        {2, "命局生克制化", &WriteBalance, 901, {}},
        {3, "三命通会论断", &WriteSanMing, 902, {}},
        {4, "穷通宝鉴-调侯", &WriteQiongTong, 903, {}},
        {5, "十神定位论断", &WriteTenGodPositions, 904, {}},
        {6, "八字重量", &WriteBoneWeight, 905, {}},
        {7, "命宫寓意", &WriteLifePalace, 0,
         "※《三命通会》说：“神无庙无所归，人无室无所栖，命无宫无所主。”命宫宜生旺不宜衰，宜与年命"
         "相生相合，不宜刑冲克害。※\r\n\r\n"},
        {8, "性格特征", &WritePersonality, 906, {}},
        {9, "职业财运", &WriteCareer, 907, {}},
        {10, "功名官运", &WriteOffice, 908, {}},
        {11, "婚姻择偶", &WriteMarriage, 909, {}},
        {12, "祖业遗产", &WriteAncestry, 0,
         "※多从年、月上看祖业遗产，为喜用、财官、吉神则多得祖上遗荫，反之则靠自己白手起家。※\r\n\r"
         "\n"},
        {13, "家庭子女", &WriteFamily, 910,
         "▲双胞胎者，阳日阳时生者，兄胜弟；阴日阴时，弟强兄；阳命后生者难养或先死，阴命先生者难养"
         "或先死。\r\n"},
        {14, "体质健康", &WriteHealth, 911, {}},
        {15, "有利选择", &WriteFavourableChoices, 912, {}},
    };
    return sections;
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
    const int s = StemNumber(nm::CycleStem(p[2]));
    const int h = BranchNumber(nm::CycleBranch(p[3]));
    const int b = BranchNumber(nm::CycleBranch(p[2]));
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
    const int stem = nm::CycleStem(p[2]);
    const int month = nm::CycleBranch(p[1]);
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

void WriteReport(chart::CBaZiEx& engine) {
    if (engine.AutoMode()) engine.ComputeStrengths();
    engine.ComputeUsefulGod();
    engine.ClassifyPillars();
    std::string& text = engine.MutableReportText();
    const auto& settings = engine.Record().settings;
    for (const auto& section : ReportSections()) {
        if (!settings.SectionOn(section.flag) || section.write == nullptr) continue;
        section.write(engine.Record(), text);
        // The family section ends with a remark, then its hint; the others with one of them.
        text += section.suffix;
        if (section.hint != 0) text += HintLine(section.hint);
    }
    WriteLuckYears(engine.MutableRecord(), engine.LocalNow(), text);
    text += kClosingLine;
    if (settings.endinfo) {
        const auto path = engine.ProgramFolder() / "dat" / "EndInfo.txt";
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
}

void InstallReportWriter(chart::CBaZiEx& engine) {
    engine.SetReportWriter(&WriteReport);
}

}  // namespace bazi::report
