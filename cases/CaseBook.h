#pragma once
// The case book: what the desktop program and the command line do with saved cases,
// without their windows. It stores the current chart as a case with its report
// file, opens a case as a birth request, edits, moves and deletes cases, keeps the
// category list (section `classes` of dat/bzinit.ini: key `count` and keys 1..count
// with the names in tree order), arranges cases into the case tree, searches, and
// exports, imports and clears the history.
//
// Every command returns a BookResult: success, or the message to show with the
// title of its box. The questions the desktop program asks before a command are
// given here as texts; the command itself never asks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/CaseIndex.h"
#include "cases/MDataBase.h"
#include "chart/ChartRecord.h"
#include "text/IniFile.h"

namespace bazi::cases {

// ---- limits (GB bytes, a Chinese character two) --------------------------------------------
inline constexpr std::size_t kMaxNameBytes = 10;       // the name box
inline constexpr std::size_t kMaxCategoryBytes = 13;   // the category box of 分类保存
inline constexpr std::size_t kMaxClassNameBytes = 12;  // a new or renamed category
inline constexpr std::size_t kMaxNoteBytes = 1000;     // the note memo
inline constexpr int kMaxClasses = 10000;              // names section classes may count
inline constexpr std::int32_t kStartupCases = 300;     // slots listed at start-up, 0..299

// ---- texts ----------------------------------------------------------------------------------
inline constexpr std::string_view kTreeRootText = "命例";
inline constexpr std::string_view kClassesSection = "classes";
inline constexpr std::string_view kDefaultCategory = "临时保存";  // a missing key reads so
inline constexpr std::string_view kNoteStart = "备注:";           // first line of a new note

inline constexpr std::string_view kHintTitle = "提示";
inline constexpr std::string_view kErrorTitle = "错误";
inline constexpr std::string_view kYearTitle = "年份错误";
inline constexpr std::string_view kInfoTitle = "信息";
inline constexpr std::string_view kDoneTitle = "完成";
inline constexpr std::string_view kWarningTitle = "注意";
inline constexpr std::string_view kHistoryTitle = "注意了";

inline constexpr std::string_view kSelectCaseMessage = "请先选择一个命例！";
inline constexpr std::string_view kSaveFirstMessage = "请先排一个正确的盘后再保存";
inline constexpr std::string_view kSavedEditedMessage = "已保存编辑后的命例。";
inline constexpr std::string_view kEmptyCategoryMessage = "类别名不能为空";
inline constexpr std::string_view kClassNotUtf8Message = "类别名不是正确的UTF-8文字";
inline constexpr std::string_view kNameNotUtf8Message = "姓名不是正确的UTF-8文字";
inline constexpr std::string_view kEmptyNoteMessage = "附加信息不能为空";
inline constexpr std::string_view kEmptyNameMessage = "姓名不能为空";
inline constexpr std::string_view kEditedMessage = "完成修改";
inline constexpr std::string_view kClassNameMessage = "类别名不能为空，并且最多可以有6个汉字！";
inline constexpr std::string_view kClassExistsMessage = "已有这个类别了！";
inline constexpr std::string_view kClassRenameExistsMessage = "已有这个类别了，请另起一个名称！";
inline constexpr std::string_view kClassesSavedMessage = "当前列表的类别已经保存！";
inline constexpr std::string_view kNoRecordsMessage = "没有记录，无从查找。";
inline constexpr std::string_view kNoneFoundMessage = "没有找到符合条件的命例。";
inline constexpr std::string_view kYearOrderMessage = "结束年必须大于或等于起始年";
inline constexpr std::string_view kImportedMessage = "成功导入，请重启软件！";
inline constexpr std::string_view kClearedMessage = "清除完成,请重启软件。";

// Questions (Yes / No) the desktop program asks.
inline constexpr std::string_view kReportChangedQuestion = "当前命例文本已改变，要保存吗？";
inline constexpr std::string_view kConfirmEditQuestion = "确定要保存修改吗？";
inline constexpr std::string_view kDeleteCurrentQuestion = "确定要删除当前正在查看的命例吗？";
inline constexpr std::string_view kShowAllQuestion =
    "这将清除所有输入的条件参数，以便搜索所有命例，确定吗？";
inline constexpr std::string_view kImportQuestion = "执行此操作将覆盖现有的历史记录，要继续吗？";
inline constexpr std::string_view kClearQuestion = "这将清除所有历史记录，要继续吗？";
inline constexpr std::string_view kClearAgainQuestion = "确定要清除吗？";
std::string UpdateQuestion(std::string_view name);          // 要修改“name”这条记录吗？
std::string DeleteCaseQuestion(std::string_view nodeText);  // 确定要删除“…”这个命例吗？
std::string DeleteClassQuestion(std::string_view name);  // 确定要删除“name”这个类别吗？
std::string FoundQuestion(std::size_t count);            // 共找到n条记录，…
std::string ExportedMessage(const std::filesystem::path& folder);  // 成功导出，已保存到…目录下

// ---- the birth request and the record --------------------------------------------------------

// The case record of a birth request (its place text is not stored).
CaseRecord RecordFromInput(const chart::BirthInput& input, std::string_view category,
                           std::string_view note);
// The birth request of a case: its own longitude and latitude, whatever city the
// places table now has at its stored index. The place text is left empty for the
// caller, who knows the places table.
chart::BirthInput InputFromRecord(const CaseRecord& record);

// Why a birth request cannot be saved: nothing when it can, else the message and
// its title (the checks of 排八字: name, year range, the date itself).
struct Refusal {
    std::string message;
    std::string title;
};
std::optional<Refusal> CheckBirthInput(const chart::BirthInput& input);

// ASCII blanks and control characters removed at both ends.
std::string TrimText(std::string_view text);

// ---- the case tree -------------------------------------------------------------------------

struct CaseNode {
    std::int32_t number = -1;  // the record number
    std::string text;          // 张三  公1984-5-6|12
    int image = 1;             // 1 for a man, 0 for a woman (also the selected image)
    CaseRecord record;
};

struct CategoryNode {
    std::string name;
    std::vector<CaseNode> cases;
};

// name + "  农"/"  公" + "闰" (lunar leap months only) + shown year-month-day + "|" + number
std::string CaseNodeText(const CaseRecord& record, std::int32_t number);
// The number after the last '|' of a case node's text.
std::optional<std::int32_t> NumberOfNodeText(std::string_view text);
// The text of a case node up to its first blank (the name in the delete question).
std::string NodeTextName(std::string_view text);
// Categories are the same when they differ at most in the letter case of ASCII letters.
bool SameCategory(std::string_view a, std::string_view b);

// The tree: one category node per non-empty class name, in order; each case under
// the first category of its name, or under a node added at the end for it.
std::vector<CategoryNode> ArrangeTree(const std::vector<std::string>& classNames,
                                      const std::vector<CaseRecord>& records);

// ---- the search dialog's conditions ---------------------------------------------------------

struct SearchForm {
    int sex = 0;           // 0 不分, 1 男, 2 女
    std::string yearFrom;  // typed (historical) years; both empty: no year condition
    std::string yearTo;
    int provinceItem = 0;  // 0 the blank item (any), else province index + 1
    std::string category;
    bool categoryExact = false;  // 全字匹配
    std::string name;
    bool nameExact = false;
};

struct FormResult {
    bool ok = false;
    SearchCriteria criteria;
    std::string message;  // when refused
    std::string title;
};

// Collects the conditions as 查找 does (years checked and made astronomical).
FormResult CriteriaFromForm(const SearchForm& form);
// The dialog's controls for stored conditions (years shown historically).
SearchForm FormFromCriteria(const SearchCriteria& criteria);

// ---- the case book ---------------------------------------------------------------------------

struct BookResult {
    bool ok = false;
    bool missing = false;  // the case is not there (deleted, or outside the store)
    std::string message;   // on success the confirmation to show, if any
    std::string title;
    std::int32_t number = -1;  // the case the command stored or changed
};

struct OpenedCase {
    std::int32_t number = -1;
    CaseRecord record;
    chart::BirthInput input;
    std::filesystem::path reportPath;
    bool hasReport = false;  // the report file exists: show it instead of a new report
};

class CaseBook {
  public:
    // `settings`: the settings file dat/bzinit.ini the caller already holds (the
    // desktop program's one object); without it the book opens its own.
    explicit CaseBook(text::IniFile* settings = nullptr) : external_(settings) {}
    // The book's chart-feature index refers to its store: a book stays where it is.
    CaseBook(const CaseBook&) = delete;
    CaseBook& operator=(const CaseBook&) = delete;

    // Opens the store in `root` (creating its folders and file 0 when missing) and
    // the settings file.
    bool Open(const std::filesystem::path& root, std::string* error = nullptr);

    MDataBase& Store() { return store_; }
    text::IniFile& Settings() { return external_ ? *external_ : *own_; }
    const text::IniFile& Settings() const { return external_ ? *external_ : *own_; }
    std::filesystem::path ReportPath(std::int32_t n) const { return store_.ReportPath(n); }

    // ---- cases ------------------------------------------------------------------------
    // 分类保存: a new case of the computed chart with its report (the bytes of the RTF
    // file). Without a report, a file left in the slot's report path is removed, so
    // a reused slot never shows another person's report. Category and note are
    // trimmed.
    BookResult SaveNew(const chart::BirthInput& input, std::string_view category,
                       std::string_view note, std::optional<std::string_view> report);
    // Save of the case being shown: its birth data from `input`, category and note
    // kept, and its report. Refused when the case was deleted meanwhile. (A caller
    // that deletes the case it shows forgets it as its current case: once reuse is
    // on, its slot may soon hold another person.)
    BookResult SaveCurrent(std::int32_t n, const chart::BirthInput& input,
                           std::optional<std::string_view> report);
    // The report of a stored case alone (a case opened without a report file gets the
    // one just written). Refused when the case is not there.
    BookResult SaveReport(std::int32_t n, std::string_view report);
    // 查看命例: the case as a birth request, checked as 排八字 checks it.
    BookResult OpenCase(std::int32_t n, OpenedCase& opened);
    // 编辑命例: name, date and time, flags, province, city and note of `edited`;
    // category kept, and longitude and latitude unless keepCoordinates is false.
    BookResult EditCase(std::int32_t n, const CaseRecord& edited, bool keepCoordinates = true);
    // EditCase as one read-modify-write under the store's lock: `edit` gets the case
    // as stored, changes it and sets keepCoordinates (false with an error text refuses
    // the edit), and no other program's change falls between the read and the write.
    using CaseEdit =
        std::function<bool(CaseRecord& edited, bool& keepCoordinates, std::string& error)>;
    BookResult EditCaseWith(std::int32_t n, const CaseEdit& edit);
    // 移动到: the case's category becomes `category`.
    BookResult MoveCase(std::int32_t n, std::string_view category);
    // 删除命例: deletes the report file, then the case.
    BookResult DeleteCase(std::int32_t n);

    // ---- categories ---------------------------------------------------------------------
    // The tree's categories: the non-empty names 1..count.
    std::vector<std::string> ClassNames() const;
    // The category box's items: names 1..count, a missing key read as 临时保存.
    std::vector<std::string> ClassChoices() const;
    // The categories of the tree over every case: ClassNames, then the categories of
    // cases under none of them.
    bool AllCategories(std::vector<std::string>& names, std::string* error = nullptr);
    // 保存类别: count and keys 1..count. The message is set when there is a name.
    BookResult SaveClasses(const std::vector<std::string>& names);
    // 增加类别
    BookResult AddClass(std::string_view typed);
    // 修改类名: the category and every case in it.
    BookResult RenameClass(std::string_view oldName, std::string_view typed);
    // 删除类别: every case in it (with its report file) and the name.
    BookResult DeleteClass(std::string_view name);

    // ---- the tree and search -------------------------------------------------------------
    bool BuildTree(const std::vector<std::int32_t>& numbers, std::vector<CategoryNode>& tree,
                   std::string* error = nullptr);
    // The record numbers the tree lists at start-up: 0..min(count, 300) - 1.
    bool StartupNumbers(std::vector<std::int32_t>& numbers, std::string* error = nullptr);
    // 查找: the messages of an empty store and of an empty result as failures; on
    // success the message is the question whether to show what was found.
    BookResult Find(const SearchCriteria& criteria, std::vector<std::int32_t>& found,
                    std::vector<std::int32_t>* damaged = nullptr);
    // 查找 with conditions on the cases' charts as well (命盘特征), both sets combined
    // by AND: the store is searched by `criteria`, then what it found is kept when its
    // chart matches `features` (no feature condition set: everything found). The facts
    // of the charts come from the book's chart-feature index, brought up to date with
    // the store and the settings first and kept between searches.
    BookResult Find(const SearchCriteria& criteria, const ChartCriteria& features,
                    std::vector<std::int32_t>& found, std::vector<std::int32_t>* damaged = nullptr);
    // 显示全部命例
    BookResult FindAll(std::vector<std::int32_t>& found);
    // The chart-feature index of the open store (made at first use). A caller that
    // knows the places table gives it a place namer, so that the index computes each
    // chart with the place text the case opens with.
    CaseIndex& Index();

    // ---- the history ---------------------------------------------------------------------
    BookResult ExportHistory(const std::filesystem::path& folder);
    BookResult ImportHistory(const std::filesystem::path& source);
    BookResult ClearHistory();

  private:
    BookResult Failure(std::string message, std::string_view title = kErrorTitle) const;
    // Reads case n: nullopt when it is there; else `whenMissing` (marked missing) or
    // the store's error.
    std::optional<BookResult> ReadCase(std::int32_t n, CaseRecord& record, BookResult whenMissing);
    // Reads case n, lets `change` alter it (a result refuses the change) and writes it
    // back under one lock. A missing case gives `whenMissing`, else "没有第n号命例。".
    BookResult UpdateCase(std::int32_t n,
                          const std::function<std::optional<BookResult>(CaseRecord&)>& change,
                          std::optional<BookResult> whenMissing = std::nullopt);
    bool WriteReport(std::int32_t n, std::string_view report, std::string* error) const;
    bool CasesIn(std::string_view category, std::vector<CaseRecord>& cases, std::string* error);

    MDataBase store_;
    std::unique_ptr<CaseIndex> index_;
    text::IniFile* external_ = nullptr;
    std::optional<text::IniFile> own_;
};

}  // namespace bazi::cases
