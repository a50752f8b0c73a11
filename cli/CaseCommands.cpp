// bazi cases ...: the saved cases (命例) of the program folder (or of --root DIR):
// listing, showing, opening (the chart computed again, or the saved report),
// saving, editing, moving and deleting cases, the categories, search (also by the
// features of the cases' charts), and the history's export, import and clearing.
// The commands of the case tree and of the file menu without their windows.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calendar/CalendarDate.h"
#include "cases/CaseBook.h"
#include "cases/CaseIndex.h"
#include "cli/BirthArgs.h"
#include "cli/ChartArgs.h"
#include "cli/ChartOutput.h"
#include "cli/Commands.h"
#include "cli/DateArgs.h"
#include "cli/Json.h"
#include "shell/Places.h"
#include "shell/ProgramFolder.h"
#include "text/GbCodec.h"
#include "text/GbText.h"
#include "text/IniFile.h"
#include "text/Rtf.h"

namespace bazi::cli {

namespace {

namespace fs = std::filesystem;
using cases::BookResult;
using cases::CaseBook;
using cases::CaseRecord;

constexpr const char* kCasesHelp =
    "用法: bazi cases <命令> [参数] [--root DIR]\n"
    "  list [--json]                 按类别列出全部命例（命例树）\n"
    "  show N [--json]               第N号命例的资料\n"
    "  open N [--json | --gb | --color]  按第N号命例的出生资料排盘，输出命稿（--json "
    "输出命盘记录）\n"
    "  open N --saved [--gb]         输出第N号命例保存的命稿的文字\n"
    "  add --name NAME --date YYYY-MM-DD [出生资料] [--class 类别] [--note 文字]\n"
    "      [--report FILE] [--json]  保存一个新命例并排盘写入命稿（给出 FILE 时原样复制它）\n"
    "  edit N [出生资料] [--note 文字]   修改命例（未给出的项不变）\n"
    "  move N 类别                   把命例移到另一个类别\n"
    "  delete N                      删除命例和它的命稿\n"
    "  search [--name 文字] [--exact-name] [--class 文字] [--exact-class]\n"
    "         [--male|--female] [--from 年 --to 年] [--province N] [命盘特征] [--json]\n"
    "                                查找命例（年份公元前用负数；各条件同时满足）\n"
    "  classes                       列出类别\n"
    "  classes add 类别 | rename 旧名 新名 | delete 类别 --yes\n"
    "  export DIR                    导出历史记录（数据文件和命稿）到 DIR\n"
    "  import DIR|DIR/bazi0.dat --yes    用导出的历史记录替换现有的\n"
    "  clear --yes                   清除全部历史记录\n"
    "  repair [--yes]                按数据文件重建文件头（不加 --yes 只说明要做的修改）\n"
    "出生资料:\n"
    "  --date YYYY-MM-DD[THH:MM]  --time HH:MM  --lunar [--leap]  --solar  --no-leap\n"
    "  --male | --female  --place 省-市（在 dat/dili.ini 中查省市序号和经纬度）\n"
    "  --province N --city N（省市序号）  --longitude DEG  --latitude DEG\n"
    "命盘特征（按当前的预测设置排盘，索引 dat/bazi.idx 自动更新）:\n"
    "  --year-pillar 干支  --month-pillar 干支  --day-pillar 干支  --hour-pillar 干支（如 甲子）\n"
    "  --day-stem 天干（日干，如 甲）\n"
    "  --pattern 格局（曲直格 … 戊癸化火格 等变格，或 建禄格 … 正印格 等正格）\n"
    "  --level 日元（从旺 太弱 偏弱 平和 偏旺 太旺 从弱）\n"
    "  --useful 五行（用神的五行：木 火 土 金 水）\n"
    "  --spirit 神煞（如 天乙、桃花、驿马）\n";

using shell::kProvinceCount;
using shell::kProvinces;
constexpr std::int16_t kUnknownProvince = kProvinceCount - 1;

constexpr std::uintmax_t kMaxReportBytes = 64u << 20;  // bytes of a report file given to add
constexpr std::size_t kMaxPlaceBytes = 31;             // GB bytes of a chart's place text

// Options that take a value, and flags.
const std::set<std::string> kValued = {
    "--root",     "--name",    "--date",        "--time",         "--place",      "--province",
    "--city",     "--note",    "--class",       "--longitude",    "--latitude",   "--report",
    "--from",     "--to",      "--year-pillar", "--month-pillar", "--day-pillar", "--hour-pillar",
    "--day-stem", "--pattern", "--level",       "--useful",       "--spirit"};
const std::set<std::string> kFlags = {
    "--json",   "--yes",        "--lunar",       "--solar", "--leap", "--no-leap", "--male",
    "--female", "--exact-name", "--exact-class", "--saved", "--gb",   "--color"};

// The search options of the chart features, with the feature each one sets.
struct FeatureOption {
    const char* option;
    cases::Feature feature;
    const char* expected;  // what the value must be, for the message
};
constexpr FeatureOption kFeatureOptions[] = {
    {"--year-pillar", cases::Feature::YearPillar, "六十甲子之一，如 甲子"},
    {"--month-pillar", cases::Feature::MonthPillar, "六十甲子之一，如 丙寅"},
    {"--day-pillar", cases::Feature::DayPillar, "六十甲子之一，如 甲子"},
    {"--hour-pillar", cases::Feature::HourPillar, "六十甲子之一，如 庚午"},
    {"--day-stem", cases::Feature::DayStem, "十天干之一，如 甲"},
    {"--pattern", cases::Feature::Pattern, "格局的名称"},
    {"--level", cases::Feature::Level, "日元的等级"},
    {"--useful", cases::Feature::UsefulGod, "五行之一"},
    {"--spirit", cases::Feature::Spirit, "神煞的名称"},
};

// The options each command accepts besides --root.
const std::map<std::string, std::set<std::string>> kAccepted = {
    {"list", {"--json"}},
    {"show", {"--json"}},
    {"open", {"--json", "--saved", "--gb", "--color"}},
    {"add",
     {"--name", "--date", "--time", "--place", "--province", "--city", "--note", "--class",
      "--longitude", "--latitude", "--report", "--lunar", "--solar", "--leap", "--no-leap",
      "--male", "--female", "--json"}},
    {"edit",
     {"--name", "--date", "--time", "--place", "--province", "--city", "--note", "--longitude",
      "--latitude", "--lunar", "--solar", "--leap", "--no-leap", "--male", "--female"}},
    {"move", {}},
    {"delete", {}},
    {"search",
     {"--name", "--class", "--exact-name", "--exact-class", "--male", "--female", "--from", "--to",
      "--province", "--json", "--year-pillar", "--month-pillar", "--day-pillar", "--hour-pillar",
      "--day-stem", "--pattern", "--level", "--useful", "--spirit"}},
    {"classes", {"--yes"}},
    {"export", {}},
    {"import", {"--yes"}},
    {"clear", {"--yes"}},
    {"repair", {"--yes"}},
};

struct CaseArgs {
    std::string command;
    std::vector<std::string> operands;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool Has(const std::string& option) const {
        return flags.count(option) > 0 || values.count(option) > 0;
    }
    const std::string* Value(const std::string& option) const {
        const auto it = values.find(option);
        return it == values.end() ? nullptr : &it->second;
    }
};

std::optional<CaseArgs> ParseCaseArgs(const Args& args) {
    CaseArgs parsed;
    parsed.command = args[0];
    const auto accepted = kAccepted.find(parsed.command);
    if (accepted == kAccepted.end()) return std::nullopt;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (kValued.count(a)) {
            if (a != "--root" && !accepted->second.count(a)) return std::nullopt;
            if (i + 1 >= args.size() || parsed.values.count(a)) return std::nullopt;
            parsed.values[a] = args[++i];
        } else if (kFlags.count(a)) {
            if (!accepted->second.count(a)) return std::nullopt;
            parsed.flags.insert(a);
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            return std::nullopt;
        } else {
            parsed.operands.push_back(a);
        }
    }
    const int forms = (parsed.Has("--json") ? 1 : 0) + (parsed.Has("--gb") ? 1 : 0) +
                      (parsed.Has("--color") ? 1 : 0);
    if (forms > 1 || (parsed.Has("--saved") && (parsed.Has("--json") || parsed.Has("--color"))))
        return std::nullopt;
    if ((parsed.Has("--male") && parsed.Has("--female")) ||
        (parsed.Has("--lunar") && parsed.Has("--solar")) ||
        (parsed.Has("--leap") && parsed.Has("--no-leap")))
        return std::nullopt;
    return parsed;
}

// ---- places ----------------------------------------------------------------------------------

// Province and city indices of "省-市": the province's place in the panel's list,
// the city's place among its keys in dat/dili.ini.
std::optional<std::pair<std::int16_t, std::int16_t>> PlaceIndices(const fs::path& folder,
                                                                  std::string_view place) {
    const std::size_t dash = place.find('-');
    const std::string_view province = place.substr(0, dash);
    const std::string_view city =
        dash == std::string_view::npos ? std::string_view() : place.substr(dash + 1);
    for (int p = 0; p < kProvinceCount; ++p) {
        if (kProvinces[p] != province) continue;
        if (p == kUnknownProvince) return std::make_pair(kUnknownProvince, std::int16_t{0});
        const auto ini = text::IniFile::Open(folder / "dat" / "dili.ini");
        if (!ini) return std::nullopt;
        const std::vector<std::string> cities = ini->ReadSection(province);
        for (std::size_t c = 0; c < cities.size(); ++c) {
            if (cities[c] == city)
                return std::make_pair(static_cast<std::int16_t>(p), static_cast<std::int16_t>(c));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// "省-市" of stored indices in the places table `ini`, or nothing when the table does
// not have them.
std::optional<std::string> PlaceTextIn(const std::optional<text::IniFile>& ini, int province,
                                       int city) {
    if (province < 0 || province >= kProvinceCount) return std::nullopt;
    if (province == kUnknownProvince) return std::string(shell::kUnknownPlace);
    if (!ini) return std::nullopt;
    const std::string name(kProvinces[province]);
    const std::vector<std::string> cities = ini->ReadSection(name);
    if (city < 0 || static_cast<std::size_t>(city) >= cities.size()) return std::nullopt;
    return name + "-" + cities[static_cast<std::size_t>(city)];
}

// "省-市" of stored indices in the places table of `folder`.
std::optional<std::string> PlaceText(const fs::path& folder, int province, int city) {
    return PlaceTextIn(text::IniFile::Open(folder / "dat" / "dili.ini"), province, city);
}

// The place text of a chart of stored indices, as the window's place boxes show it;
// 未知 for indices the table does not have.
std::string ChartPlaceText(const std::optional<text::IniFile>& ini, int province, int city) {
    return text::truncGb(
        PlaceTextIn(ini, province, city).value_or(std::string(shell::kUnknownPlace)),
        kMaxPlaceBytes);
}

// The birth request of a case record, with the place text of its stored indices as
// the window's place boxes would show them.
chart::BirthInput CaseInput(const fs::path& folder, const CaseRecord& record) {
    chart::BirthInput input = cases::InputFromRecord(record);
    input.place = ChartPlaceText(text::IniFile::Open(folder / "dat" / "dili.ini"), record.province,
                                 record.city);
    return input;
}

// ---- output ------------------------------------------------------------------------------------

std::string ShownDate(const CaseRecord& r) {
    return FormatDate(calendar::MakeCalendarDate(r.year, r.month, r.day, r.hour, r.minute), true);
}

std::string CaseJson(const CaseRecord& r, std::int32_t number, const fs::path& folder,
                     const CaseBook& book) {
    JsonObject o;
    o.Add("number", number)
        .Add("name", r.name)
        .Add("male", r.male != 0)
        .Add("lunar", r.lunar != 0)
        .Add("leap", r.leap != 0)
        .Add("date", ShownDate(r))
        .Add("year", calendar::AstronomicalToHistorical(r.year))
        .Add("month", static_cast<int>(r.month))
        .Add("day", static_cast<int>(r.day))
        .Add("hour", static_cast<int>(r.hour))
        .Add("minute", static_cast<int>(r.minute))
        .Add("province", static_cast<int>(r.province))
        .Add("city", static_cast<int>(r.city))
        .Add("place", PlaceText(folder, r.province, r.city).value_or(""))
        .Add("longitude", static_cast<double>(r.longitude))
        .Add("latitude", static_cast<double>(r.latitude))
        .Add("category", r.category)
        .Add("note", r.note);
    std::error_code ec;
    const fs::path report = book.ReportPath(number);
    o.Add("report", fs::is_regular_file(report, ec) ? report.string() : std::string());
    return o.Str();
}

void PrintTree(const std::vector<cases::CategoryNode>& tree, bool skipEmpty, std::ostream& out) {
    out << cases::kTreeRootText << "\n";
    for (const cases::CategoryNode& node : tree) {
        if (skipEmpty && node.cases.empty()) continue;
        out << "  " << node.name << "\n";
        for (const cases::CaseNode& c : node.cases) out << "    " << c.text << "\n";
    }
}

int PrintCases(CaseBook& book, const fs::path& folder, const std::vector<std::int32_t>& numbers,
               bool json, bool skipEmpty, std::ostream& out, std::ostream& err) {
    std::vector<cases::CategoryNode> tree;
    std::string error;
    if (!book.BuildTree(numbers, tree, &error)) {
        err << error << "\n";
        return kExitRefused;
    }
    if (!json) {
        PrintTree(tree, skipEmpty, out);
        return kExitOk;
    }
    // JSON in slot order.
    std::vector<const cases::CaseNode*> nodes;
    for (const auto& category : tree)
        for (const auto& c : category.cases) nodes.push_back(&c);
    std::sort(nodes.begin(), nodes.end(),
              [](const auto* a, const auto* b) { return a->number < b->number; });
    std::vector<std::string> items;
    for (const auto* c : nodes) items.push_back(CaseJson(c->record, c->number, folder, book));
    out << JsonObject::Array(items.data(), items.size()) << "\n";
    return kExitOk;
}

// Names on stderr the slots a listing left out because their bytes are not a case,
// so that they can be looked at or deleted; the listing itself still succeeds.
void ReportDamaged(const std::vector<std::int32_t>& damaged, std::ostream& err) {
    if (damaged.empty()) return;
    err << "跳过了" << damaged.size() << "条已损坏的命例：第" << cases::CaseNumberList(damaged)
        << "号（可用 cases show 查看，或用 cases delete 删除）\n";
}

int Report(const BookResult& result, std::ostream& out, std::ostream& err) {
    if (!result.ok) {
        err << result.message << "\n";
        return kExitRefused;
    }
    if (!result.message.empty()) out << result.message << "\n";
    return kExitOk;
}

std::optional<std::int32_t> CaseNumber(const std::string& text) {
    const auto n = ParseInteger(text);
    if (!n || *n < 0) return std::nullopt;
    return static_cast<std::int32_t>(*n);
}

// ---- birth options
// -------------------------------------------------------------------------------

// Applies the birth options given to `record`. False with a message for a value that
// is not understood. `coordinatesChanged` tells whether the place or the coordinates
// were given.
bool ApplyBirthOptions(const CaseArgs& a, const fs::path& folder, CaseRecord& record,
                       bool& coordinatesChanged, std::string& error) {
    coordinatesChanged = false;
    // The values are read in this order, so that a command line with several bad ones
    // is always refused for the same one.
    BirthArgs birth;
    const auto read = [&](const char* option) {
        const std::string* value = a.Value(option);
        return !value || ReadBirthValue(option, *value, DateMessage::FormsAndBc, birth, error);
    };
    for (const char* option : {"--name", "--date", "--time", "--place"})
        if (!read(option)) return false;
    for (const std::string& flag : a.flags)
        if (IsBirthFlag(flag)) ReadBirthFlag(flag, birth);
    std::optional<std::pair<std::int16_t, std::int16_t>> indices;
    if (birth.place) {
        indices = PlaceIndices(folder, *birth.place);
        if (!indices) {
            error = "地名表 dat/dili.ini 里没有这个出生地（格式 省-市）: " + *birth.place;
            return false;
        }
    }
    std::optional<std::int16_t> province, city;
    for (const char* option : {"--province", "--city"}) {
        if (const std::string* value = a.Value(option)) {
            const auto n = ParseInteger(*value);
            if (!n || *n < -1 || *n > 32767) {
                error = std::string(option) + " 应为省市的序号: " + *value;
                return false;
            }
            (std::string(option) == "--province" ? province : city) = static_cast<std::int16_t>(*n);
        }
    }
    for (const char* option : {"--longitude", "--latitude"})
        if (!read(option)) return false;

    if (birth.name) record.name = *birth.name;
    if (birth.date) {
        record.year = birth.date->year;
        record.month = birth.date->month;
        record.day = birth.date->day;
        // A date typed without its time changes the date only: an edited case keeps
        // its hour and minute (a new case starts at 00:00).
        if (a.Value("--date")->find(':') != std::string::npos) {
            record.hour = birth.date->hour;
            record.minute = birth.date->minute;
        }
    }
    if (birth.time) {
        record.hour = birth.time->hour;
        record.minute = birth.time->minute;
    }
    if (birth.lunar) record.lunar = 1;
    if (a.Has("--solar")) record.lunar = 0;
    if (birth.leap) record.leap = 1;
    if (a.Has("--no-leap")) record.leap = 0;
    if (birth.male) record.male = *birth.male ? 1 : 0;
    if (indices) {
        record.province = indices->first;
        record.city = indices->second;
        if (indices->first == kUnknownProvince) {
            record.longitude = 120.0f;
            record.latitude = 30.0f;
        } else {
            const std::size_t dash = birth.place->find('-');
            const auto found = shell::LookupPlace(folder, birth.place->substr(0, dash),
                                                  birth.place->substr(dash + 1));
            if (found) {
                record.longitude = found->longitude;
                record.latitude = found->latitude;
            }
        }
        coordinatesChanged = true;
    }
    if (province) record.province = *province;
    if (city) record.city = *city;
    if (province || city) {
        // Typed indices name a place of the table, as a place picked in the window does.
        if (record.province < 0 || record.province >= kProvinceCount) {
            error = "--province 应为0到" + std::to_string(kProvinceCount - 1) +
                    "的省序号: " + std::to_string(record.province);
            return false;
        }
        if ((record.province == kUnknownProvince && record.city != 0) ||
            !PlaceText(folder, record.province, record.city)) {
            error = "地名表 dat/dili.ini 里第" + std::to_string(record.province) + "号省没有第" +
                    std::to_string(record.city) + "号城市";
            return false;
        }
    }
    if (birth.longitude) record.longitude = *birth.longitude;
    if (birth.latitude) record.latitude = *birth.latitude;
    if (birth.longitude || birth.latitude) coordinatesChanged = true;
    if (const std::string* note = a.Value("--note")) record.note = *note;
    return true;
}

// ---- the commands
// ----------------------------------------------------------------------------------

int RunAdd(const CaseArgs& a, CaseBook& book, const fs::path& folder, std::ostream& out,
           std::ostream& err) {
    if (!a.Has("--date")) {
        err << "缺少出生日期（--date YYYY-MM-DD）\n";
        return kExitUsage;
    }
    CaseRecord record;
    record.name.clear();
    record.province = kUnknownProvince;
    record.city = 0;
    record.note = std::string(cases::kNoteStart);
    const std::vector<std::string> choices = book.ClassChoices();
    record.category = choices.empty() ? std::string(cases::kDefaultCategory) : choices.front();
    if (const std::string* category = a.Value("--class")) record.category = *category;
    bool coordinatesChanged = false;
    std::string error;
    if (!ApplyBirthOptions(a, folder, record, coordinatesChanged, error)) {
        err << error << "\n";
        return kExitRefused;
    }
    const chart::BirthInput input = CaseInput(folder, record);
    std::string report;
    if (const std::string* file = a.Value("--report")) {
        if (!text::ReadFileBytes(*file, kMaxReportBytes, report, &error)) {
            err << error << "\n";
            return kExitRefused;
        }
    } else {
        // The chart is computed and its styled report saved, as the window saves the
        // report pane; a birth the chart refuses is not saved.
        if (const auto refusal = cases::CheckBirthInput(input)) {
            err << refusal->message << "\n";
            return kExitRefused;
        }
        const auto engine = ComputeChart(folder, input, {}, err);
        if (!engine) return kExitRefused;
        report = StyledReportRtf(*engine);
    }
    const BookResult result =
        book.SaveNew(input, record.category, record.note, std::string_view(report));
    if (!result.ok) {
        err << result.message << "\n";
        return kExitRefused;
    }
    CaseRecord stored;
    if (book.Store().Read(result.number, stored, &error) != cases::ReadStatus::Ok) {
        err << error << "\n";
        return kExitRefused;
    }
    if (a.Has("--json"))
        out << CaseJson(stored, result.number, folder, book) << "\n";
    else
        out << result.number << "\t" << cases::CaseNodeText(stored, result.number) << "\n";
    return kExitOk;
}

// Reads case n of the store; false with the reason written to `err`.
bool ReadStoredCase(CaseBook& book, std::int32_t n, CaseRecord& record, std::ostream& err) {
    std::string error;
    switch (book.Store().Read(n, record, &error)) {
        case cases::ReadStatus::Ok:
            return true;
        case cases::ReadStatus::Missing:
            err << "没有第" << n << "号命例。\n";
            return false;
        default:
            err << error << "\n";
            return false;
    }
}

int RunShow(const CaseArgs& a, CaseBook& book, const fs::path& folder, std::int32_t n,
            std::ostream& out, std::ostream& err) {
    CaseRecord r;
    if (!ReadStoredCase(book, n, r, err)) return kExitRefused;
    if (a.Has("--json")) {
        out << CaseJson(r, n, folder, book) << "\n";
        return kExitOk;
    }
    char coordinates[64];
    std::snprintf(coordinates, sizeof coordinates, "%.4f, %.4f", static_cast<double>(r.longitude),
                  static_cast<double>(r.latitude));
    out << "编号: " << n << "\n"
        << "姓名: " << r.name << "\n"
        << "性别: " << (r.male ? "男" : "女") << "\n"
        << "日期: " << (r.lunar ? (r.leap ? "农历闰月 " : "农历 ") : "公历 ") << ShownDate(r)
        << "\n"
        << "出生地: " << PlaceText(folder, r.province, r.city).value_or("") << "（省序号 "
        << r.province << "，市序号 " << r.city << "）\n"
        << "经纬度: " << coordinates << "\n"
        << "类别: " << r.category << "\n"
        << "附加信息:\n";
    std::string_view note = r.note;
    while (!note.empty()) {
        const std::size_t end = note.find('\n');
        std::string_view line = note.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out << "  " << line << "\n";
        if (end == std::string_view::npos) break;
        note.remove_prefix(end + 1);
    }
    std::error_code ec;
    const fs::path report = book.ReportPath(n);
    out << "命稿: " << (fs::is_regular_file(report, ec) ? report.string() : std::string("无"))
        << "\n";
    return kExitOk;
}

int RunOpen(const CaseArgs& a, CaseBook& book, const fs::path& folder, std::int32_t n,
            std::ostream& out, std::ostream& err) {
    cases::OpenedCase opened;
    const BookResult result = book.OpenCase(n, opened);
    if (!result.ok) {
        err << result.message << "\n";
        return kExitRefused;
    }
    if (a.Has("--saved")) {
        if (!opened.hasReport) {
            err << "第" << n << "号命例没有保存的命稿。\n";
            return kExitRefused;
        }
        std::string bytes;
        std::string error;
        text::RtfDocument doc;
        if (!text::ReadFileBytes(opened.reportPath, kMaxReportBytes, bytes, &error) ||
            !text::ReadRtf(bytes, doc, &error)) {
            err << error << "\n";
            return kExitRefused;
        }
        const std::string plain = text::RtfPlainText(doc);
        if (!a.Has("--gb")) {
            out << plain << "\n";
            return kExitOk;
        }
        std::string crlf;
        for (const char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        out << text::Utf8ToGbLossy(crlf);
        return kExitOk;
    }
    opened.input.place = CaseInput(folder, opened.record).place;
    const auto engine = ComputeChart(folder, opened.input, {}, err);
    if (!engine) return kExitRefused;
    if (a.Has("--json")) {
        out << ChartJson(*engine) << "\n";
        return kExitOk;
    }
    PrintReport(*engine,
                a.Has("--gb")      ? ReportForm::Gb
                : a.Has("--color") ? ReportForm::Color
                                   : ReportForm::Text,
                out);
    return kExitOk;
}

int RunEdit(const CaseArgs& a, CaseBook& book, const fs::path& folder, std::int32_t n,
            std::ostream& out, std::ostream& err) {
    // The options change the case as it is stored when the lock is held, so that a
    // change by another program meanwhile is not written over.
    const BookResult result =
        book.EditCaseWith(n, [&](CaseRecord& record, bool& keepCoordinates, std::string& error) {
            bool coordinatesChanged = false;
            if (!ApplyBirthOptions(a, folder, record, coordinatesChanged, error)) return false;
            keepCoordinates = !coordinatesChanged;
            return true;
        });
    return Report(result, out, err);
}

int RunSearch(const CaseArgs& a, CaseBook& book, const fs::path& folder, std::ostream& out,
              std::ostream& err) {
    cases::SearchForm form;
    form.sex = a.Has("--male") ? 1 : a.Has("--female") ? 2 : 0;
    if (const std::string* from = a.Value("--from")) form.yearFrom = *from;
    if (const std::string* to = a.Value("--to")) form.yearTo = *to;
    if (const std::string* province = a.Value("--province")) {
        const auto p = ParseInteger(*province);
        if (!p || *p < 0 || *p >= kProvinceCount) {
            err << "--province 应为0到" << kProvinceCount - 1 << "的省序号: " << *province << "\n";
            return kExitRefused;
        }
        form.provinceItem = *p + 1;
    }
    if (const std::string* name = a.Value("--name")) form.name = *name;
    if (const std::string* category = a.Value("--class")) form.category = *category;
    form.nameExact = a.Has("--exact-name");
    form.categoryExact = a.Has("--exact-class");
    const cases::FormResult conditions = cases::CriteriaFromForm(form);
    if (!conditions.ok) {
        err << conditions.message << "\n";
        return kExitRefused;
    }
    cases::ChartCriteria features;
    for (const FeatureOption& option : kFeatureOptions) {
        const std::string* value = a.Value(option.option);
        if (value && !cases::SetFeature(features, option.feature, *value)) {
            err << option.option << " 应为" << option.expected << ": " << *value << "\n";
            if (option.feature == cases::Feature::Pattern ||
                option.feature == cases::Feature::Level ||
                option.feature == cases::Feature::Spirit) {
                err << "可用的名称:";
                for (const std::string& name : cases::FeatureChoices(option.feature))
                    err << " " << name;
                err << "\n";
            }
            return kExitRefused;
        }
    }
    std::vector<std::int32_t> found;
    std::vector<std::int32_t> damaged;
    const BookResult result = book.Find(conditions.criteria, features, found, &damaged);
    ReportDamaged(damaged, err);
    if (!result.ok) {
        // An empty store or an empty result is an answer, not a failure.
        if (result.message == cases::kNoRecordsMessage ||
            result.message == cases::kNoneFoundMessage) {
            if (a.Has("--json"))
                out << "[]\n";
            else
                out << result.message << "\n";
            return kExitOk;
        }
        err << result.message << "\n";
        return kExitRefused;
    }
    return PrintCases(book, folder, found, a.Has("--json"), true, out, err);
}

int RunClasses(const CaseArgs& a, CaseBook& book, std::ostream& out, std::ostream& err) {
    const auto& ops = a.operands;
    if (ops.empty()) {
        std::vector<std::string> names;
        std::string error;
        if (!book.AllCategories(names, &error)) {
            err << error << "\n";
            return kExitRefused;
        }
        for (const std::string& name : names) out << name << "\n";
        return kExitOk;
    }
    if (ops[0] == "add" && ops.size() == 2) return Report(book.AddClass(ops[1]), out, err);
    if (ops[0] == "rename" && ops.size() == 3)
        return Report(book.RenameClass(ops[1], ops[2]), out, err);
    if (ops[0] == "delete" && ops.size() == 2) {
        if (!a.Has("--yes")) {
            err << cases::DeleteClassQuestion(ops[1])
                << "（它的命例和命稿都会删除；确认请加 --yes）\n";
            return kExitRefused;
        }
        return Report(book.DeleteClass(ops[1]), out, err);
    }
    err << kCasesHelp;
    return kExitUsage;
}

}  // namespace

int RunCases(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kCasesHelp;
        return kExitUsage;
    }
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << kCasesHelp;
            return kExitOk;
        }
    }
    const std::optional<CaseArgs> parsed = ParseCaseArgs(args);
    if (!parsed) {
        err << kCasesHelp;
        return kExitUsage;
    }
    const CaseArgs& a = *parsed;
    static const std::map<std::string, std::size_t> kOperands = {
        {"list", 0},   {"show", 1},   {"open", 1},   {"add", 0},    {"edit", 1},  {"move", 2},
        {"delete", 1}, {"search", 0}, {"export", 1}, {"import", 1}, {"clear", 0}, {"repair", 0}};
    const auto wanted = kOperands.find(a.command);
    if (wanted != kOperands.end() && a.operands.size() != wanted->second) {
        err << kCasesHelp;
        return kExitUsage;
    }
    std::optional<std::int32_t> number;
    if (a.command == "show" || a.command == "open" || a.command == "edit" || a.command == "move" ||
        a.command == "delete") {
        number = CaseNumber(a.operands[0]);
        if (!number) {
            err << "命例编号应为非负整数: " << a.operands[0] << "\n";
            return kExitUsage;
        }
    }

    // The program folder: --root DIR, else the program's own, prepared on first use.
    fs::path folder;
    std::string error;
    if (const std::string* root = a.Value("--root")) {
        folder = *root;
    } else {
        const shell::ProgramFolderResult choice =
            shell::DecideProgramFolder(shell::CurrentProgramFolderInputs(std::nullopt));
        if (!shell::PrepareProgramFolder(choice, &error)) {
            err << error << "\n";
            return kExitRefused;
        }
        folder = choice.folder;
    }
    const std::string& command = a.command;
    if (command == "repair") {
        // Opened apart from the case book: a header that miscounts either way is
        // what it rebuilds.
        cases::MDataBase store;
        std::string plan;
        if (!store.OpenForRepair(folder, &error) || !store.Repair(a.Has("--yes"), plan, &error)) {
            err << error << "\n";
            return kExitRefused;
        }
        out << plan << "\n";
        if (plan != cases::kRepairNotNeeded)
            out << (a.Has("--yes") ? "文件头已重建。\n" : "（确认修复请加 --yes）\n");
        return kExitOk;
    }
    CaseBook book;
    if (!book.Open(folder, &error)) {
        err << error << "\n";
        return kExitRefused;
    }

    if (command == "list") {
        std::vector<std::int32_t> all;
        std::vector<std::int32_t> damaged;
        if (!book.Store().Search(cases::SearchCriteria{}, all, &error, &damaged)) {
            err << error << "\n";
            return kExitRefused;
        }
        ReportDamaged(damaged, err);
        return PrintCases(book, folder, all, a.Has("--json"), false, out, err);
    }
    if (command == "show") return RunShow(a, book, folder, *number, out, err);
    if (command == "open") return RunOpen(a, book, folder, *number, out, err);
    if (command == "add") return RunAdd(a, book, folder, out, err);
    if (command == "edit") return RunEdit(a, book, folder, *number, out, err);
    if (command == "move") return Report(book.MoveCase(*number, a.operands[1]), out, err);
    if (command == "delete") {
        const BookResult result = book.DeleteCase(*number);
        if (result.ok) out << "已删除第" << *number << "号命例。\n";
        return Report(result, out, err);
    }
    if (command == "search") {
        // The index computes the charts with the place texts that opening a case gives;
        // the places table is read when a chart is first computed.
        auto places = std::make_shared<std::optional<std::optional<text::IniFile>>>();
        book.Index().SetPlaceNamer([places, folder](std::int16_t province, std::int16_t city) {
            if (!*places) *places = text::IniFile::Open(folder / "dat" / "dili.ini");
            return ChartPlaceText(**places, province, city);
        });
        return RunSearch(a, book, folder, out, err);
    }
    if (command == "classes") return RunClasses(a, book, out, err);
    if (command == "export") return Report(book.ExportHistory(a.operands[0]), out, err);
    if (command == "import") {
        if (!a.Has("--yes")) {
            err << cases::kImportQuestion << "（确认请加 --yes）\n";
            return kExitRefused;
        }
        return Report(book.ImportHistory(a.operands[0]), out, err);
    }
    // clear
    if (!a.Has("--yes")) {
        err << cases::kClearQuestion << "（确认请加 --yes）\n";
        return kExitRefused;
    }
    return Report(book.ClearHistory(), out, err);
}

}  // namespace bazi::cli
