#include "cases/CaseBook.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "calendar/CYiDate.h"
#include "cases/StoreFiles.h"
#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::cases {

namespace fs = std::filesystem;
using calendar::CYiDate;

namespace {

constexpr int kMinTypedYear = -850;  // search years as typed, [-850, 2100] without 0
constexpr int kMaxTypedYear = 2100;
constexpr int kNotAYear = -1000;  // what a search year that is not a number reads as

std::string Quoted(std::string_view before, std::string_view text, std::string_view after) {
    return std::string(before) + "“" + std::string(text) + "”" + std::string(after);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A typed search year: an optional sign and digits, else kNotAYear.
int ReadTypedYear(std::string_view text) {
    std::size_t start = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) return kNotAYear;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return kNotAYear;
    return text[0] == '-' ? -value : value;
}

bool TypedYearValid(int year) {
    return year >= kMinTypedYear && year <= kMaxTypedYear && year != 0;
}

// A name the settings file keeps as it is: UTF-8, one line, no blanks around it.
bool ClassNameStorable(std::string_view name) {
    return !name.empty() && text::IsValidUtf8(name) &&
           name.find_first_of("\r\n") == std::string_view::npos && TrimText(name) == name;
}

// Why a category name typed for a new case, a move or a new class cannot be taken:
// nothing when it can. Besides what the settings file can keep, the names stay free
// of the settings file's own marks [ ] =, so that a name reads back as typed.
std::optional<std::string> TypedClassNameProblem(const std::string& name) {
    if (!text::IsValidUtf8(name)) return std::string(kClassNotUtf8Message);
    if (!ClassNameStorable(name)) return "这个类别名不能存入设置文件: " + name;
    if (name.find_first_of("[]=") != std::string::npos)
        return "类别名不能含有“[”、“]”或“=”: " + name;
    return std::nullopt;
}

// The category of a new or moved case: present, storable and short enough.
std::optional<std::string> CaseCategoryProblem(const std::string& name) {
    if (name.empty()) return std::string(kEmptyCategoryMessage);
    if (auto problem = TypedClassNameProblem(name)) return problem;
    if (text::gbWidth(name) > kMaxCategoryBytes)
        return "类别名最多" + std::to_string(kMaxCategoryBytes) + "个字节";
    return std::nullopt;
}

}  // namespace

// ---- texts -------------------------------------------------------------------------------------

std::string UpdateQuestion(std::string_view name) {
    return Quoted("要修改", name, "这条记录吗？");
}
std::string DeleteCaseQuestion(std::string_view nodeText) {
    return Quoted("确定要删除", NodeTextName(nodeText), "这个命例吗？");
}
std::string DeleteClassQuestion(std::string_view name) {
    return Quoted("确定要删除", name, "这个类别吗？");
}
std::string FoundQuestion(std::size_t count) {
    return "共找到" + std::to_string(count) + "条记录，要显示到命例列表中吗？";
}
std::string ExportedMessage(const fs::path& folder) {
    std::string shown = folder.string();
    if (shown.empty() || shown.back() != '/') shown += '/';
    return "成功导出，已保存到" + shown + "目录下";
}

std::string TrimText(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// ---- the birth request and the record
// ------------------------------------------------------------

CaseRecord RecordFromInput(const chart::BirthInput& input, std::string_view category,
                           std::string_view note) {
    CaseRecord record;
    record.name = input.name;
    record.category = std::string(category);
    record.year = input.year;
    record.month = input.month;
    record.day = input.day;
    record.hour = input.hour;
    record.minute = input.minute;
    record.lunar = input.lunar ? 1 : 0;
    record.leap = input.leap ? 1 : 0;
    record.male = input.male ? 1 : 0;
    record.province = input.province;
    record.city = input.city;
    record.longitude = input.longitude;
    record.latitude = input.latitude;
    record.note = std::string(note);
    return record;
}

chart::BirthInput InputFromRecord(const CaseRecord& record) {
    chart::BirthInput input;
    input.name = record.name;
    input.year = record.year;
    input.month = record.month;
    input.day = record.day;
    input.hour = record.hour;
    input.minute = record.minute;
    input.lunar = record.lunar;
    input.leap = record.leap;
    input.male = record.male;
    input.province = record.province;
    input.city = record.city;
    input.longitude = record.longitude;
    input.latitude = record.latitude;
    input.place.clear();
    return input;
}

std::optional<Refusal> CheckBirthInput(const chart::BirthInput& input) {
    if (TrimText(input.name).empty())
        return Refusal{std::string(kEmptyNameMessage), std::string(kHintTitle)};
    if (!text::IsValidUtf8(input.name))
        return Refusal{std::string(kNameNotUtf8Message), std::string(kHintTitle)};
    if (text::gbWidth(input.name) > kMaxNameBytes)
        return Refusal{"姓名最多" + std::to_string(kMaxNameBytes) + "个字节（5个汉字）",
                       std::string(kHintTitle)};
    if (input.year < kMinStoredYear || input.year > kMaxStoredYear)
        return Refusal{CYiDate::kMsgYearRange, std::string(kYearTitle)};
    const std::string error(kErrorTitle);
    if (input.month < 1 || input.month > 12 || input.day < 1 || input.day > 31 || input.hour < 0 ||
        input.hour > 23 || input.minute < 0 || input.minute > 59)
        return Refusal{CYiDate::kMsgNoSuchDate, error};
    const calendar::CalendarDate typed =
        calendar::MakeCalendarDate(input.year, input.month, input.day, input.hour, input.minute);
    if (input.lunar) {
        calendar::CalendarDate solar;
        std::string message;
        if (!CYiDate::LunarToSolar(typed, input.leap ? 1 : 0, solar, message))
            return Refusal{message, error};
        if (solar.year < kMinStoredYear || solar.year > kMaxStoredYear)
            return Refusal{CYiDate::kMsgLunarOutOfRange, error};
    } else {
        if (input.year == 1582 && input.month == 10 && input.day >= 5 && input.day <= 14)
            return Refusal{CYiDate::kMsgMissingDays, error};
        if (!CYiDate::IsValidSolarDate(typed)) return Refusal{CYiDate::kMsgNoSuchDate, error};
    }
    if (!(input.longitude >= -180.0f && input.longitude <= 180.0f && input.latitude >= -90.0f &&
          input.latitude <= 90.0f))
        return Refusal{"经度须在-180到180之间，纬度须在-90到90之间", error};
    return std::nullopt;
}

// ---- the case tree ----------------------------------------------------------------------------

std::string CaseNodeText(const CaseRecord& record, std::int32_t number) {
    std::string text = record.name;
    text += record.lunar ? "  农" : "  公";
    if (record.lunar && record.leap) text += "闰";
    char date[48];
    std::snprintf(date, sizeof date, "%d-%d-%d|%d", calendar::AstronomicalToHistorical(record.year),
                  record.month, record.day, number);
    return text + date;
}

std::optional<std::int32_t> NumberOfNodeText(std::string_view text) {
    const std::size_t bar = text.rfind('|');
    if (bar == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(bar + 1);
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 0)
        return std::nullopt;
    return number;
}

std::string NodeTextName(std::string_view text) {
    return std::string(text.substr(0, text.find(' ')));
}

bool SameCategory(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::vector<CategoryNode> ArrangeTree(const std::vector<std::string>& classNames,
                                      const std::vector<CaseRecord>& records) {
    std::vector<CategoryNode> tree;
    for (const std::string& name : classNames) {
        if (!name.empty()) tree.push_back(CategoryNode{name, {}});
    }
    for (const CaseRecord& record : records) {
        auto node = std::find_if(tree.begin(), tree.end(), [&](const CategoryNode& c) {
            return SameCategory(c.name, record.category);
        });
        if (node == tree.end()) node = tree.insert(tree.end(), CategoryNode{record.category, {}});
        const auto number = static_cast<std::int32_t>(record.recordNumber);
        node->cases.push_back(
            CaseNode{number, CaseNodeText(record, number), record.male ? 1 : 0, record});
    }
    return tree;
}

// ---- the search dialog's conditions -------------------------------------------------------------

FormResult CriteriaFromForm(const SearchForm& form) {
    FormResult result;
    SearchCriteria& c = result.criteria;
    c.province = form.provinceItem <= 0 ? std::int16_t{-1}
                                        : static_cast<std::int16_t>(form.provinceItem - 1);
    c.sexOn = form.sex == 1 || form.sex == 2;
    c.male = form.sex == 1 ? 1 : 0;
    const std::string from = TrimText(form.yearFrom);
    const std::string to = TrimText(form.yearTo);
    if (from.empty() && to.empty()) {
        c.yearOn = false;
    } else {
        const int first = ReadTypedYear(from);
        const int last = ReadTypedYear(to);
        if (!TypedYearValid(first) || !TypedYearValid(last)) {
            result.message = CYiDate::kMsgYearRange;
            result.title = kYearTitle;
            return result;
        }
        if (last < first) {
            result.message = kYearOrderMessage;
            result.title = kYearTitle;
            return result;
        }
        c.yearOn = true;
        c.yearFrom = static_cast<std::int16_t>(calendar::HistoricalToAstronomical(first));
        c.yearTo = static_cast<std::int16_t>(calendar::HistoricalToAstronomical(last));
    }
    if (!form.name.empty()) {
        c.nameMode = form.nameExact ? TextMatch::Equals : TextMatch::Contains;
        c.name = form.name;
    }
    const std::string category = TrimText(form.category);
    if (!category.empty()) {
        c.categoryMode = form.categoryExact ? TextMatch::Equals : TextMatch::Contains;
        c.category = category;
    }
    result.ok = true;
    return result;
}

SearchForm FormFromCriteria(const SearchCriteria& c) {
    SearchForm form;
    form.provinceItem = c.province < 0 ? 0 : c.province + 1;
    form.sex = !c.sexOn ? 0 : c.male ? 1 : 2;
    if (c.yearOn) {
        form.yearFrom = std::to_string(calendar::AstronomicalToHistorical(c.yearFrom));
        form.yearTo = std::to_string(calendar::AstronomicalToHistorical(c.yearTo));
    }
    form.nameExact = c.nameMode == TextMatch::Equals;
    if (!c.name.empty() && c.nameMode != TextMatch::Off) form.name = c.name;
    form.categoryExact = c.categoryMode == TextMatch::Equals;
    if (!c.category.empty() && c.categoryMode != TextMatch::Off) form.category = c.category;
    return form;
}

// ---- the case book
// -------------------------------------------------------------------------------

BookResult CaseBook::Failure(std::string message, std::string_view title) const {
    BookResult result;
    result.message = std::move(message);
    result.title = std::string(title);
    return result;
}

bool CaseBook::Open(const fs::path& root, std::string* error) {
    index_.reset();
    if (!store_.Open(root, kCaseKind, error)) return false;
    if (!external_) {
        own_ = text::IniFile::Open(store_.Root() / "dat" / "bzinit.ini", error);
        if (!own_) return false;
    }
    return true;
}

bool CaseBook::WriteReport(std::int32_t n, std::string_view report, std::string* error) const {
    return text::WriteFileAtomically(ReportPath(n), report, error);
}

BookResult CaseBook::SaveNew(const chart::BirthInput& input, std::string_view category,
                             std::string_view note, std::optional<std::string_view> report) {
    const std::string cat = TrimText(category);
    const std::string text = TrimText(note);
    if (auto problem = CaseCategoryProblem(cat)) return Failure(*problem);
    if (text.empty()) return Failure(std::string(kEmptyNoteMessage));
    if (text::gbWidth(text) > kMaxNoteBytes)
        return Failure("附加信息最多" + std::to_string(kMaxNoteBytes) + "个字节");
    if (const auto refusal = CheckBirthInput(input))
        return Failure(refusal->message, refusal->title);
    CaseRecord record = RecordFromInput(input, cat, text);
    std::string error;
    const std::optional<std::int32_t> n = store_.Add(record, &error);
    if (!n) return Failure(error);
    BookResult result;
    result.number = *n;
    const bool written =
        report ? WriteReport(*n, *report, &error) : files::RemoveFile(ReportPath(*n), &error);
    if (!written) {
        result.message = "命例已保存为第" + std::to_string(*n) + "号，但命稿没有保存：" + error;
        result.title = kErrorTitle;
        return result;
    }
    result.ok = true;
    return result;
}

std::optional<BookResult> CaseBook::ReadCase(std::int32_t n, CaseRecord& record,
                                             BookResult whenMissing) {
    std::string error;
    switch (store_.Read(n, record, &error)) {
        case ReadStatus::Ok:
            return std::nullopt;
        case ReadStatus::Missing:
            whenMissing.missing = true;
            return whenMissing;
        case ReadStatus::Damaged:
        case ReadStatus::Failed:
            break;
    }
    return Failure(error);
}

BookResult CaseBook::SaveCurrent(std::int32_t n, const chart::BirthInput& input,
                                 std::optional<std::string_view> report) {
    BookResult result = UpdateCase(
        n,
        [&](CaseRecord& record) -> std::optional<BookResult> {
            if (const auto refusal = CheckBirthInput(input))
                return Failure(refusal->message, refusal->title);
            record = RecordFromInput(input, record.category, record.note);
            return std::nullopt;
        },
        Failure("这个命例已经删除，不能再保存到它原来的位置。"));
    if (!result.ok) return result;
    std::string error;
    if (report && !WriteReport(n, *report, &error)) return Failure(error);
    result.message = kSavedEditedMessage;
    result.title = kHintTitle;
    return result;
}

BookResult CaseBook::SaveReport(std::int32_t n, std::string_view report) {
    CaseRecord record;
    if (auto failed =
            ReadCase(n, record, Failure("没有第" + std::to_string(n) + "号命例。", kHintTitle)))
        return *failed;
    std::string error;
    if (!WriteReport(n, report, &error)) return Failure(error);
    BookResult result;
    result.ok = true;
    result.number = n;
    return result;
}

BookResult CaseBook::OpenCase(std::int32_t n, OpenedCase& opened) {
    CaseRecord record;
    if (auto failed =
            ReadCase(n, record, Failure("没有第" + std::to_string(n) + "号命例。", kHintTitle)))
        return *failed;
    if (TrimText(record.name).empty()) return Failure(std::string(kEmptyNameMessage), kHintTitle);
    if (record.year < kMinStoredYear || record.year > kMaxStoredYear)
        return Failure(CYiDate::kMsgYearRange, kYearTitle);
    opened.number = n;
    opened.record = record;
    opened.input = InputFromRecord(record);
    opened.reportPath = ReportPath(n);
    std::error_code ec;
    opened.hasReport = fs::is_regular_file(opened.reportPath, ec);
    BookResult result;
    result.ok = true;
    result.number = n;
    return result;
}

BookResult CaseBook::UpdateCase(std::int32_t n,
                                const std::function<std::optional<BookResult>(CaseRecord&)>& change,
                                std::optional<BookResult> whenMissing) {
    std::optional<BookResult> refused;
    std::string error;
    const ReadStatus status = store_.Update(
        n,
        [&](CaseRecord& record, std::string*) {
            refused = change(record);
            return !refused;
        },
        &error);
    if (refused) return *refused;
    switch (status) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing: {
            BookResult missing =
                whenMissing ? *whenMissing
                            : Failure("没有第" + std::to_string(n) + "号命例。", kHintTitle);
            missing.missing = true;
            return missing;
        }
        case ReadStatus::Damaged:
        case ReadStatus::Failed:
            return Failure(error);
    }
    BookResult result;
    result.ok = true;
    result.number = n;
    return result;
}

BookResult CaseBook::EditCase(std::int32_t n, const CaseRecord& edited, bool keepCoordinates) {
    return EditCaseWith(n, [&](CaseRecord& record, bool& keep, std::string&) {
        record = edited;
        keep = keepCoordinates;
        return true;
    });
}

BookResult CaseBook::EditCaseWith(std::int32_t n, const CaseEdit& edit) {
    BookResult result = UpdateCase(n, [&](CaseRecord& record) -> std::optional<BookResult> {
        CaseRecord edited = record;
        bool keepCoordinates = true;
        std::string error;
        if (!edit(edited, keepCoordinates, error)) return Failure(error);
        chart::BirthInput input = InputFromRecord(edited);
        if (keepCoordinates) {
            input.longitude = record.longitude;
            input.latitude = record.latitude;
        }
        if (const auto refusal = CheckBirthInput(input))
            return Failure(refusal->message, refusal->title);
        if (TrimText(edited.note).empty()) return Failure(std::string(kEmptyNoteMessage));
        if (text::gbWidth(edited.note) > kMaxNoteBytes)
            return Failure("附加信息最多" + std::to_string(kMaxNoteBytes) + "个字节");
        record = RecordFromInput(input, record.category, edited.note);
        return std::nullopt;
    });
    if (result.ok) {
        result.message = kEditedMessage;
        result.title = kDoneTitle;
    }
    return result;
}

BookResult CaseBook::MoveCase(std::int32_t n, std::string_view category) {
    const std::string target = TrimText(category);
    if (auto problem = CaseCategoryProblem(target)) return Failure(*problem);
    return UpdateCase(n, [&](CaseRecord& record) -> std::optional<BookResult> {
        record.category = target;
        return std::nullopt;
    });
}

BookResult CaseBook::DeleteCase(std::int32_t n) {
    CaseRecord record;
    std::string error;
    const ReadStatus status = store_.Read(n, record, &error);
    if (status == ReadStatus::Missing) {
        BookResult result = Failure("没有第" + std::to_string(n) + "号命例。", kHintTitle);
        result.missing = true;
        return result;
    }
    if (status == ReadStatus::Failed) return Failure(error);
    // A damaged slot is deleted too: that is how the user gets rid of it.
    if (!files::RemoveFile(ReportPath(n), &error)) return Failure(error);
    if (!store_.Delete(n, &error)) return Failure(error);
    BookResult result;
    result.ok = true;
    result.number = n;
    return result;
}

// ---- categories ---------------------------------------------------------------------------------

std::vector<std::string> CaseBook::ClassNames() const {
    std::vector<std::string> names;
    const text::IniFile& ini = Settings();
    const int count = std::clamp(ini.ReadInteger(kClassesSection, "count", 0), 0, kMaxClasses);
    for (int i = 1; i <= count; ++i) {
        std::string name = ini.ReadString(kClassesSection, std::to_string(i));
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> CaseBook::ClassChoices() const {
    std::vector<std::string> names;
    const text::IniFile& ini = Settings();
    const int count = std::clamp(ini.ReadInteger(kClassesSection, "count", 0), 0, kMaxClasses);
    for (int i = 1; i <= count; ++i) {
        const std::string key = std::to_string(i);
        names.push_back(ini.ValueExists(kClassesSection, key) ? ini.ReadString(kClassesSection, key)
                                                              : std::string(kDefaultCategory));
    }
    return names;
}

bool CaseBook::AllCategories(std::vector<std::string>& names, std::string* error) {
    names.clear();
    std::vector<std::int32_t> all;
    if (!store_.Search(SearchCriteria{}, all, error)) return false;
    std::vector<CategoryNode> tree;
    if (!BuildTree(all, tree, error)) return false;
    for (const CategoryNode& node : tree) names.push_back(node.name);
    return true;
}

BookResult CaseBook::SaveClasses(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!ClassNameStorable(name)) return Failure("这个类别名不能存入设置文件: " + name);
    }
    std::string error;
    bool written = true;
    // Keys that already hold the value are left out: another window on the same folder
    // may have changed them in the file since this one read it.
    auto writeChanged = [&](text::IniFile& ini, const std::string& key, const std::string& value) {
        if (ini.ValueExists(kClassesSection, key) && ini.ReadString(kClassesSection, key) == value)
            return true;
        return ini.WriteString(kClassesSection, key, value, &error);
    };
    const bool saved = Settings().Update(
        [&](text::IniFile& ini) {
            written = writeChanged(ini, "count", std::to_string(names.size()));
            for (std::size_t i = 0; written && i < names.size(); ++i)
                written = writeChanged(ini, std::to_string(i + 1), names[i]);
        },
        &error);
    if (!saved || !written) return Failure(error);
    BookResult result;
    result.ok = true;
    if (!names.empty()) {
        result.message = kClassesSavedMessage;
        result.title = kHintTitle;
    }
    return result;
}

BookResult CaseBook::AddClass(std::string_view typed) {
    const std::string name = TrimText(typed);
    if (!name.empty() && !text::IsValidUtf8(name))
        return Failure(std::string(kClassNotUtf8Message));
    if (name.empty() || text::gbWidth(name) > kMaxClassNameBytes)
        return Failure(std::string(kClassNameMessage), kHintTitle);
    if (auto problem = TypedClassNameProblem(name)) return Failure(*problem);
    std::vector<std::string> categories;
    std::string error;
    if (!AllCategories(categories, &error)) return Failure(error);
    for (const std::string& existing : categories) {
        if (SameCategory(existing, name))
            return Failure(std::string(kClassExistsMessage), kHintTitle);
    }
    text::IniFile& ini = Settings();
    const int count = std::clamp(ini.ReadInteger(kClassesSection, "count", 0), 0, kMaxClasses);
    if (count >= kMaxClasses) return Failure("类别太多了。");
    bool written = true;
    const bool saved = ini.Update(
        [&](text::IniFile& file) {
            written = file.WriteInteger(kClassesSection, "count", count + 1, &error) &&
                      file.WriteString(kClassesSection, std::to_string(count + 1), name, &error);
        },
        &error);
    if (!saved || !written) return Failure(error);
    BookResult result;
    result.ok = true;
    return result;
}

bool CaseBook::CasesIn(std::string_view category, std::vector<CaseRecord>& cases,
                       std::string* error) {
    cases.clear();
    std::vector<std::int32_t> all;
    std::vector<CaseRecord> records;
    if (!store_.Search(SearchCriteria{}, all, error) || !store_.ReadMany(all, records, error))
        return false;
    // The tree puts a case under the first category of its name: the case belongs to
    // `category` when that is the same name.
    for (CaseRecord& record : records) {
        if (SameCategory(record.category, category)) cases.push_back(std::move(record));
    }
    return true;
}

BookResult CaseBook::RenameClass(std::string_view oldName, std::string_view typed) {
    const std::string name = TrimText(typed);
    if (!name.empty() && !text::IsValidUtf8(name))
        return Failure(std::string(kClassNotUtf8Message));
    if (name.empty() || text::gbWidth(name) > kMaxClassNameBytes)
        return Failure(std::string(kClassNameMessage), kHintTitle);
    if (auto problem = TypedClassNameProblem(name)) return Failure(*problem);
    std::vector<std::string> categories;
    std::string error;
    if (!AllCategories(categories, &error)) return Failure(error);
    if (std::none_of(categories.begin(), categories.end(),
                     [&](const std::string& c) { return SameCategory(c, oldName); }))
        return Failure("没有这个类别: " + std::string(oldName), kHintTitle);
    for (const std::string& existing : categories) {
        if (SameCategory(existing, name))
            return Failure(std::string(kClassRenameExistsMessage), kHintTitle);
    }
    std::vector<CaseRecord> cases;
    if (!CasesIn(oldName, cases, &error)) return Failure(error);
    // Each case is read and rewritten under one lock with only its category changed,
    // so that an edit another program makes meanwhile is kept; a case moved or
    // deleted meanwhile is left as it is.
    for (const CaseRecord& found : cases) {
        bool moved = false;
        const ReadStatus status = store_.Update(
            static_cast<std::int32_t>(found.recordNumber),
            [&](CaseRecord& record, std::string*) {
                moved = !SameCategory(record.category, oldName);
                if (!moved) record.category = name;
                return !moved;
            },
            &error);
        if (status != ReadStatus::Ok && status != ReadStatus::Missing && !moved)
            return Failure(error);
    }
    // The first key holding the old name takes the new one.
    text::IniFile& ini = Settings();
    const int count = std::clamp(ini.ReadInteger(kClassesSection, "count", 0), 0, kMaxClasses);
    std::optional<int> key;
    for (int pass = 0; pass < 2 && !key; ++pass) {
        for (int i = 1; i <= count && !key; ++i) {
            const std::string value = ini.ReadString(kClassesSection, std::to_string(i));
            if (pass == 0 ? value == oldName : SameCategory(value, oldName)) key = i;
        }
    }
    if (key && !ini.WriteString(kClassesSection, std::to_string(*key), name, &error))
        return Failure(error);
    BookResult result;
    result.ok = true;
    return result;
}

BookResult CaseBook::DeleteClass(std::string_view name) {
    std::vector<CaseRecord> cases;
    std::string error;
    if (!CasesIn(name, cases, &error)) return Failure(error);
    for (const CaseRecord& record : cases) {
        const BookResult deleted = DeleteCase(static_cast<std::int32_t>(record.recordNumber));
        if (!deleted.ok && !deleted.missing) return deleted;
    }
    std::vector<std::string> names = ClassNames();
    const auto before = names.size();
    std::erase_if(names, [&](const std::string& c) { return SameCategory(c, name); });
    if (names.size() != before) {
        BookResult saved = SaveClasses(names);
        if (!saved.ok) return saved;
    }
    BookResult result;
    result.ok = true;
    return result;
}

// ---- the tree and search ----------------------------------------------------------------------

bool CaseBook::BuildTree(const std::vector<std::int32_t>& numbers, std::vector<CategoryNode>& tree,
                         std::string* error) {
    std::vector<CaseRecord> records;
    if (!store_.ReadMany(numbers, records, error)) return false;
    tree = ArrangeTree(ClassNames(), records);
    return true;
}

bool CaseBook::StartupNumbers(std::vector<std::int32_t>& numbers, std::string* error) {
    numbers.clear();
    const std::optional<std::int32_t> count = store_.Count(error);
    if (!count) return false;
    for (std::int32_t n = 0; n < std::min(*count, kStartupCases); ++n) numbers.push_back(n);
    return true;
}

BookResult CaseBook::Find(const SearchCriteria& criteria, std::vector<std::int32_t>& found,
                          std::vector<std::int32_t>* damaged) {
    return Find(criteria, ChartCriteria{}, found, damaged);
}

CaseIndex& CaseBook::Index() {
    if (!index_) index_ = std::make_unique<CaseIndex>(store_);
    return *index_;
}

BookResult CaseBook::Find(const SearchCriteria& criteria, const ChartCriteria& features,
                          std::vector<std::int32_t>& found, std::vector<std::int32_t>* damaged) {
    found.clear();
    if (damaged) damaged->clear();
    std::string error;
    const std::optional<std::int32_t> count = store_.Count(&error);
    if (!count) return Failure(error);
    if (*count == 0) return Failure(std::string(kNoRecordsMessage), kHintTitle);
    if (!store_.Search(criteria, found, &error, damaged)) return Failure(error);
    if (features.Any() && !found.empty() && !Index().Filter(features, found, &error))
        return Failure(error);
    if (found.empty()) return Failure(std::string(kNoneFoundMessage), kInfoTitle);
    BookResult result;
    result.ok = true;
    result.message = FoundQuestion(found.size());
    result.title = kHintTitle;
    return result;
}

BookResult CaseBook::FindAll(std::vector<std::int32_t>& found) {
    BookResult result = Find(SearchCriteria{}, found);
    if (result.ok) {
        result.message.clear();
        result.title.clear();
    }
    return result;
}

// ---- the history ------------------------------------------------------------------------------

BookResult CaseBook::ExportHistory(const fs::path& folder) {
    std::string error;
    if (!store_.Export(folder, &error)) return Failure(error);
    BookResult result;
    result.ok = true;
    result.message = ExportedMessage(folder);
    result.title = kHintTitle;
    return result;
}

BookResult CaseBook::ImportHistory(const fs::path& source) {
    std::string error;
    if (!store_.Import(source, &error)) return Failure(error);
    BookResult result;
    result.ok = true;
    result.message = kImportedMessage;
    result.title = kHintTitle;
    return result;
}

BookResult CaseBook::ClearHistory() {
    std::string error;
    if (!store_.Clear(&error)) return Failure(error);
    BookResult result;
    result.ok = true;
    result.message = kClearedMessage;
    result.title = kHintTitle;
    return result;
}

}  // namespace bazi::cases
