// The outputs of a computed chart: the chart record as JSON, the report for a terminal
// (plain, GB bytes or coloured) and the styled report as the RTF a saved case keeps.
#include "cli/ChartOutput.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calendar/Names.h"
#include "chart/Strength.h"
#include "cli/DateArgs.h"
#include "cli/Json.h"
#include "report/ReportDriver.h"
#include "report/ReportStyle.h"
#include "text/GbCodec.h"
#include "text/Rtf.h"

namespace bazi::cli {

namespace {

namespace nm = calendar;

std::string DateJson(const calendar::CalendarDate& d) {
    return JsonObject()
        .Add("year", static_cast<int>(d.year))
        .Add("month", static_cast<int>(d.month))
        .Add("day", static_cast<int>(d.day))
        .Add("hour", static_cast<int>(d.hour))
        .Add("minute", static_cast<int>(d.minute))
        .Add("text", FormatDate(d, true))
        .Str();
}

std::string PairJson(int cycle) {
    return JsonObject()
        .Add("index", cycle)
        .Add("stem", nm::CycleStem(cycle))
        .Add("branch", nm::CycleBranch(cycle))
        .Add("name", std::string(nm::StemName(nm::CycleStem(cycle))) +
                         std::string(nm::BranchName(nm::CycleBranch(cycle))))
        .Str();
}

template <class Container>
std::string PairsJson(const Container& cycles) {
    std::vector<std::string> items;
    for (const auto c : cycles) items.push_back(PairJson(static_cast<int>(c)));
    return JsonObject::Array(items.data(), items.size());
}

// A ten god (or none) with its name.
std::string GodJson(std::uint8_t god) {
    if (god == chart::kNone8) return "null";
    return JsonObject().Add("index", static_cast<int>(god)).Add("name", nm::TenGodName(god)).Str();
}
std::string GroupJson(std::uint8_t group) {
    if (group == chart::kNone8) return "null";
    return JsonObject()
        .Add("index", static_cast<int>(group))
        .Add("name", nm::TenGodGroupName(group))
        .Str();
}

std::string StemFactsJson(const chart::StemFacts& s) {
    return JsonObject()
        .AddRaw("tenGod", GodJson(s.tenGod))
        .AddRaw("group", GroupJson(s.group))
        .Add("stage", static_cast<int>(s.stage))
        .Add("stageName", nm::StageName(s.stage))
        .Add("seasonState", static_cast<int>(s.seasonState))
        .Add("seasonStateName", nm::SeasonStateName(s.seasonState))
        .Add("combination", static_cast<int>(s.combination))
        .Add("stemFavour", static_cast<int>(s.stemFavour))
        .Str();
}

std::string BranchFactsJson(const chart::BranchFacts& b) {
    std::vector<std::string> gods, groups;
    for (const auto g : b.hiddenGod) gods.push_back(GodJson(g));
    for (const auto g : b.hiddenGroup) groups.push_back(GroupJson(g));
    return JsonObject()
        .AddRaw("tenGod", GodJson(b.tenGod))
        .AddRaw("group", GroupJson(b.group))
        .AddRaw("hiddenGod", JsonObject::Array(gods.data(), gods.size()))
        .AddRaw("hiddenGroup", JsonObject::Array(groups.data(), groups.size()))
        .Add("seasonState", static_cast<int>(b.seasonState))
        .Add("seasonStateName", nm::SeasonStateName(b.seasonState))
        .Add("branchFavour", static_cast<int>(b.branchFavour))
        .Add("clash", static_cast<int>(b.clash))
        .Add("punishment", static_cast<int>(b.punishment))
        .Add("harm", static_cast<int>(b.harm))
        .Add("sixCombination", static_cast<int>(b.sixCombination))
        .Add("threeCombination", static_cast<int>(b.threeCombination))
        .Add("halfCombination", static_cast<int>(b.halfCombination))
        .Add("threeMeeting", static_cast<int>(b.threeMeeting))
        .Add("threePunishment", static_cast<int>(b.threePunishment))
        .Str();
}

template <class T, class F>
std::string ObjectsJson(const chart::PerPillar<T>& items, F each) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(each(item));
    return JsonObject::Array(out.data(), out.size());
}

template <class Container, class F>
std::string NamesJson(const Container& values, F name) {
    std::vector<std::string> out;
    for (const auto v : values) out.push_back(JsonObject::Quoted(name(static_cast<int>(v))));
    return JsonObject::Array(out.data(), out.size());
}

// The report for a terminal: UTF-8 with "\n" line ends (the hexagram block's own
// "\n" stay as they are).
std::string ForTerminal(const std::string& report) {
    std::string out;
    out.reserve(report.size());
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n') continue;
        out += report[i];
    }
    return out;
}

}  // namespace

std::string ChartJson(const chart::CBaZiEx& engine) {
    const auto& r = engine.Record();
    const auto& pr = engine.Pillars();
    const auto& in = r.birthInput;
    const auto& s = r.settings;

    const std::string input = JsonObject()
                                  .Add("name", in.name)
                                  .Add("year", static_cast<int>(in.year))
                                  .Add("month", static_cast<int>(in.month))
                                  .Add("day", static_cast<int>(in.day))
                                  .Add("hour", static_cast<int>(in.hour))
                                  .Add("minute", static_cast<int>(in.minute))
                                  .Add("lunar", in.lunar != 0)
                                  .Add("leap", in.leap != 0)
                                  .Add("male", in.male != 0)
                                  .Add("province", static_cast<int>(in.province))
                                  .Add("city", static_cast<int>(in.city))
                                  .Add("longitude", static_cast<double>(in.longitude))
                                  .Add("latitude", static_cast<double>(in.latitude))
                                  .Add("place", in.place)
                                  .Str();
    const std::string settings = JsonObject()
                                     .Add("zishi", s.zishi)
                                     .Add("biange", s.biange)
                                     .Add("mgong", s.mgong)
                                     .Add("endinfo", s.endinfo)
                                     .Add("sectionFlags", s.sectionFlags)
                                     .Add("pai", s.pai)
                                     .Add("zhong", s.zhong)
                                     .Add("selgua", s.selgua)
                                     .Add("idate", s.idate)
                                     .Add("yundate", s.yundate)
                                     .Add("save", s.save)
                                     .Add("leftpos", s.leftpos)
                                     .Add("dst", s.dst)
                                     .Str();
    std::array<int, 8> luck{};
    for (std::size_t k = 0; k < 8; ++k) {
        luck[k] = chart::LuckPillar(r.pillars[chart::Pillar::Month], pr.direction,
                                    static_cast<int>(k) + 1);
    }
    const std::string luckJson = JsonObject()
                                     .Add("direction", pr.direction)
                                     .AddRaw("span", JsonObject()
                                                         .Add("years", pr.span.years)
                                                         .Add("months", pr.span.months)
                                                         .Add("days", pr.span.days)
                                                         .Str())
                                     .AddRaw("previousTerm", DateJson(pr.previousTerm))
                                     .AddRaw("nextTerm", DateJson(pr.nextTerm))
                                     .Add("solarMonth", pr.solarMonth)
                                     .AddRaw("pillars", PairsJson(luck))
                                     .Str();
    std::vector<std::string> spirits;
    for (const auto& row : r.spiritCount) spirits.push_back(JsonObject::Numbers(row));
    std::vector<std::string> patterns;
    for (const auto code : r.monthPatterns) {
        if (code < 0) break;
        patterns.push_back(JsonObject()
                               .Add("code", static_cast<int>(code))
                               .Add("name", chart::MonthPatternName(code))
                               .Str());
    }
    const std::string fortune =
        JsonObject()
            .AddRaw("luckPeriodScore", JsonObject::Numbers(r.fortune.luckPeriodScore))
            .AddRaw("yearScore", JsonObject::Numbers(r.fortune.yearScore))
            .AddRaw("minorLuckScore", JsonObject::Numbers(r.fortune.minorLuckScore))
            .AddRaw("actualScore", JsonObject::Numbers(r.fortune.actualScore))
            .Str();
    auto elementName = [](int e) { return std::string(nm::ElementName(e)); };
    auto groupName = [](int g) { return std::string(nm::TenGodGroupName(g)); };

    JsonObject o;
    o.AddRaw("solarDate", DateJson(r.solarDate))
        .AddRaw("lunarDate", DateJson(r.lunarDate))
        .AddRaw("beijingDate", DateJson(r.beijingDate))
        .Add("dstSeconds", static_cast<int>(r.dstSeconds))
        .Add("startAge", static_cast<int>(r.startAge))
        .Add("birthMoment", r.birthMoment)
        .AddRaw("birthInput", input)
        .AddRaw("settings", settings)
        .AddRaw("pillars", PairsJson(r.pillars))
        .AddRaw("nayinElement", JsonObject::Numbers(r.nayinElement))
        .AddRaw("polarCount", JsonObject::Numbers(r.polarCount))
        .AddRaw("polarCountHidden", JsonObject::Numbers(r.polarCountHidden))
        .AddRaw("elementCount", JsonObject::Numbers(r.elementCount))
        .AddRaw("elementCountHidden", JsonObject::Numbers(r.elementCountHidden))
        .AddRaw("tenGodCount", JsonObject::Numbers(r.tenGodCount))
        .AddRaw("tenGodCountHidden", JsonObject::Numbers(r.tenGodCountHidden))
        .AddRaw("groupCount", JsonObject::Numbers(r.groupCount))
        .AddRaw("groupCountHidden", JsonObject::Numbers(r.groupCountHidden))
        .AddRaw("stemGodCount", JsonObject::Numbers(r.stemGodCount))
        .AddRaw("stemGroupCount", JsonObject::Numbers(r.stemGroupCount))
        .AddRaw("branchGodCount", JsonObject::Numbers(r.branchGodCount))
        .AddRaw("hiddenGodCount", JsonObject::Numbers(r.hiddenGodCount))
        .AddRaw("branchGroupCount", JsonObject::Numbers(r.branchGroupCount))
        .AddRaw("hiddenGroupCount", JsonObject::Numbers(r.hiddenGroupCount))
        .Add("dayScore", static_cast<int>(r.dayScore))
        .AddRaw("polarStrength", JsonObject::Numbers(r.polarStrength))
        .AddRaw("tenGodStrength", JsonObject::Numbers(r.tenGodStrength))
        .AddRaw("elementStrength", JsonObject::Numbers(r.elementStrength))
        .AddRaw("groupStrength", JsonObject::Numbers(r.groupStrength))
        .AddRaw("elementRank", JsonObject::Numbers(r.elementRank))
        .AddRaw("groupRank", JsonObject::Numbers(r.groupRank))
        .AddRaw("polarRank", JsonObject::Numbers(r.polarRank))
        .AddRaw("tenGodRank", JsonObject::Numbers(r.tenGodRank))
        .Add("yinStrength", static_cast<int>(r.yinStrength))
        .Add("yangStrength", static_cast<int>(r.yangStrength))
        .Add("daySupport", static_cast<int>(r.daySupport))
        .Add("strengthLevel", static_cast<int>(r.strengthLevel))
        .Add("yongLevel", static_cast<int>(r.yongLevel))
        .Add("yongLevelName", chart::YongLevelName(r.yongLevel))
        .AddRaw("monthPatterns", JsonObject::Array(patterns.data(), patterns.size()))
        .Add("specialPattern", static_cast<int>(r.specialPattern))
        .Add("specialPatternName",
             r.specialPattern >= 0 ? chart::SpecialPatternName(r.specialPattern) : "")
        .Add("westernSign", static_cast<int>(r.westernSign))
        .AddRaw("lifePalace", PairJson(r.lifePalace))
        .AddRaw("wombPillar", PairJson(r.wombPillar))
        .Add("birthYear", static_cast<int>(r.birthYear))
        .AddRaw("luckStartDate", JsonObject::Numbers(r.luckStartDate))
        .AddRaw("roleElement", JsonObject::Numbers(r.roleElement))
        .AddRaw("roleElementName", NamesJson(r.roleElement, elementName))
        .AddRaw("roleGroup", JsonObject::Numbers(r.roleGroup))
        .AddRaw("roleGroupName", NamesJson(r.roleGroup, groupName))
        .AddRaw("spiritCount", JsonObject::Array(spirits.data(), spirits.size()))
        .AddRaw("stemFacts", ObjectsJson(r.stemFacts, StemFactsJson))
        .AddRaw("branchFacts", ObjectsJson(r.branchFacts, BranchFactsJson))
        .AddRaw("fortune", fortune)
        .AddRaw("luck", luckJson);
    return o.Str();
}

void PrintReport(const chart::CBaZiEx& engine, ReportForm form, std::ostream& out) {
    const std::string report = report::WriteReport(engine);
    switch (form) {
        case ReportForm::Gb:
            out << text::Utf8ToGbLossy(report);
            return;
        case ReportForm::Color: {
            // One position table serves both the styling and the colouring.
            const report::ReportPositions positions(report);
            out << report::AnsiReport(positions,
                                      report::StyleReport(positions, engine.Record().startAge,
                                                          engine.Record().settings.leftpos))
                << "\n";
            return;
        }
        case ReportForm::Text:
            out << ForTerminal(report) << "\n";
            return;
    }
}

text::RtfDocument StyledReportDocument(std::string_view report, const report::ReportStyle& style) {
    const report::ReportPositions positions(report);
    // The spans cut the text into pieces of one look each: every span start and end
    // is a cut, at the first character that starts there or later.
    std::vector<std::size_t> cuts = {0, report.size()};
    for (const report::StyleSpan& span : style.spans) {
        cuts.push_back(positions.ToUtf8(span.start));
        cuts.push_back(positions.ToUtf8(span.start + span.length));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    while (!cuts.empty() && cuts.back() > report.size()) cuts.pop_back();

    struct Look {
        std::optional<text::RtfColour> colour;
        bool bold = false;
        int sizeDelta = 0;
    };
    std::vector<Look> looks(cuts.size());
    // Later spans are merged over earlier ones, attribute by attribute, as the pane
    // merges them.
    for (const report::StyleSpan& span : style.spans) {
        const std::size_t from = positions.ToUtf8(span.start);
        const std::size_t to = positions.ToUtf8(span.start + span.length);
        auto piece = std::lower_bound(cuts.begin(), cuts.end(), from);
        for (; piece != cuts.end() && *piece < to; ++piece) {
            Look& look = looks[static_cast<std::size_t>(piece - cuts.begin())];
            if (span.colour && span.rgb != report::kBlack)
                look.colour = text::RtfColour{span.rgb.red, span.rgb.green, span.rgb.blue};
            else if (span.colour)
                look.colour.reset();
            if (span.bold) look.bold = true;
            if (span.sizeDelta != 0) look.sizeDelta = span.sizeDelta;
        }
    }

    text::RtfDocument doc;
    doc.defaultPointSize = kReportPointSize;
    doc.background = kReportBackground;
    const auto newParagraph = [&] {
        text::RtfParagraph paragraph;
        paragraph.firstLineIndent = style.firstLineIndent;
        doc.paragraphs.push_back(std::move(paragraph));
    };
    newParagraph();
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Look& look = looks[i];
        std::string_view piece = report.substr(cuts[i], cuts[i + 1] - cuts[i]);
        // "\r\n" and a lone "\n" (the hexagram block's) both end a line, as in the pane.
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            std::string_view line = piece.substr(0, end);
            std::string text;
            text.reserve(line.size());
            for (const char c : line)
                if (c != '\r') text += c;
            if (!text.empty()) {
                text::RtfRun run;
                run.text = std::move(text);
                run.bold = look.bold;
                run.colour = look.colour;
                if (look.sizeDelta != 0) run.pointSize = kReportPointSize + look.sizeDelta;
                doc.paragraphs.back().runs.push_back(std::move(run));
            }
            if (end == std::string_view::npos) break;
            newParagraph();
            piece.remove_prefix(end + 1);
        }
    }
    return doc;
}

std::string StyledReportRtf(const chart::CBaZiEx& engine) {
    const std::string report = report::WriteReport(engine);
    const report::ReportStyle style =
        report::StyleReport(report, engine.Record().startAge, engine.Record().settings.leftpos);
    return text::WriteRtf(StyledReportDocument(report, style));
}

}  // namespace bazi::cli
