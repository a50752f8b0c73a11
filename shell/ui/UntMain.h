#pragma once
// The main window of the desktop program: the birth-input panel, the case tree, the
// four pages (report, chart picture, twelve palaces, scripts), the menus and the
// speed buttons. It owns the chart engine and the settings file for the whole run
// and never computes itself: 排八字 gathers a BirthInput, lets the chart engine and
// the report writer do the work and shows the styled report.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cases/CaseBook.h"
#include "chart/CBaZiEx.h"
#include "picture/PalaceBoard.h"
#include "report/ReportStyle.h"
#include "shell/ui/RichPane.h"
#include "shell/ui/SettingsFile.h"
#include "shell/ui/WindowKit.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeView;
class QWidget;

namespace bazi::tools::ui {
class TFrmJianPan;
class TFrmPingYu;
class TFrmWnl;
}  // namespace bazi::tools::ui

namespace bazi::script::ui {
class ScriptPage;
class TFrmManual;
struct HelpBook;
}  // namespace bazi::script::ui

namespace bazi::shell::ui {

class CaseTreeModel;
}
namespace bazi::picture::ui {
class TFrmYunShi;
}

namespace bazi::shell::ui {

class PictureView;

// Maps the font names the windows use ("宋体", "黑体") to installed CJK fonts of the
// same kind (a Ming/Song face, a sans face), so every window shows Chinese. Safe to
// call more than once.
void RegisterFontSubstitutes();

// The hour list's item for clock hour h, [0, 23]: "0时子", "1时丑", … "23时子".
QString HourItem(int h);

// One city of a province in the places table, with its coordinates.
struct CityEntry {
    QString name;
    std::array<float, 2> coordinates{120.0f, 30.0f};  // longitude, latitude
};
// The city list of province `province` (its index in the province list): the single
// 未知地 for the last entry, else the cities of the places table whose values give
// coordinates on the globe.
std::vector<CityEntry> CitiesOf(const std::filesystem::path& programFolder, int province);

// The birth-data controls of the main window's panel and of the dialog 命例信息.
struct BirthControls {
    QLineEdit* year = nullptr;
    QSpinBox* upDown = nullptr;
    QComboBox* month = nullptr;
    QComboBox* day = nullptr;
    QComboBox* hour = nullptr;
    QComboBox* minute = nullptr;
    QRadioButton* solar = nullptr;
    QRadioButton* lunar = nullptr;
    QCheckBox* leap = nullptr;
    QRadioButton* male = nullptr;
    QRadioButton* female = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* province = nullptr;
    QComboBox* city = nullptr;
};
// Fills the lists of month, day, hour and minute.
void FillBirthLists(const BirthControls& controls);
// Shows a case in the controls without firing the up-down's handler; `refillCities`
// rebuilds the city list for the province selected. A province beyond the list shows
// 未知地, a city beyond the list its first entry, another field beyond its list none.
void ShowInBirthControls(const BirthControls& controls, const cases::CaseRecord& record,
                         const std::function<void()>& refillCities);
// The request the controls describe, for the typed year (already checked); name cut
// to 10 GB bytes; no coordinates or place text.
chart::BirthInput ReadBirthControls(const BirthControls& controls, int typedYear);

// The year shown in the year box for an up-down position p: positions up to 0 stand
// for the years BC (0 shows -1), so year 0 never appears.
int YearOfUpDownPosition(int p);

// Puts a report (UTF-8, "\r\n" line ends) into a rich-text pane with its style
// spans: font and size of the pane as the default, colours, bold and size changes of
// the spans (positions in GB bytes), first-line indent `style.firstLineIndent` points.
// The text of each of `links` becomes an anchor to its entry of the knowledge book.
void ShowStyledReport(QTextEdit& pane, const std::string& report, const report::ReportStyle& style,
                      std::span<const report::KnowledgeLink> links = {});

class TFrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // `programFolder` holds dat/, bazi_f/, script/, skins/. `messages` (empty: the real
    // boxes over the window) answers every message box of the window, its panes and the
    // dialogs it opens; `dialogs` (not owned; null: Qt's) the file, font, colour and
    // print dialogs of the panes.
    explicit TFrmMain(std::filesystem::path programFolder, MessageFn messages = {},
                      PaneDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // ---- the birth-input panel (Panel2) ------------------------------------------------
    QLineEdit* EdtYear = nullptr;
    QSpinBox* UpDyear = nullptr;
    QComboBox* cbom = nullptr;
    QComboBox* cbod = nullptr;
    QComboBox* cbos = nullptr;
    QComboBox* cbomin = nullptr;
    QRadioButton* Rdogl = nullptr;
    QRadioButton* Rdonl = nullptr;
    QCheckBox* Chkrun = nullptr;
    QComboBox* cbodiZ = nullptr;
    QComboBox* cbodiC = nullptr;
    QRadioButton* Rdona = nullptr;
    QRadioButton* Rdonv = nullptr;
    QLineEdit* Edtname = nullptr;
    QToolButton* SbtoSave = nullptr;
    QToolButton* SbtoSet = nullptr;
    QToolButton* SbtoYunShi = nullptr;
    QPushButton* BtnPai = nullptr;
    QComboBox* Lstpind = nullptr;
    QComboBox* CboExOther = nullptr;
    QPushButton* BtoNew = nullptr;

    // ---- the rest of the window ---------------------------------------------------------
    QTreeView* Tree = nullptr;
    CaseTreeModel* TreeModel = nullptr;
    QMenu* PopMingLi = nullptr;  // the case tree's popup
    QMenu* MoveMenu = nullptr;   // its submenu 移动到, rebuilt for each case
    QAction* pop_ming_pai = nullptr;
    QAction* pop_ming_edit = nullptr;
    QAction* pop_ming_delete = nullptr;
    QAction* pop_add_class = nullptr;
    QAction* pop_rename_class = nullptr;
    QAction* pop_delete_class = nullptr;
    QAction* pop_save_classes = nullptr;
    QAction* pop_search = nullptr;
    QAction* pop_s_full = nullptr;
    QAction* pop_expand = nullptr;
    QAction* pop_collapse = nullptr;
    QSplitter* Splitter = nullptr;
    QTabWidget* Pagebazi = nullptr;
    QTextEdit* Redtbazi = nullptr;
    QMenu* Opt_Skin = nullptr;
    RichPane* ReportPane = nullptr;            // the report pane's popup menu and commands
    PictureView* Imgbazi = nullptr;            // the chart picture (page 图解八字)
    PictureView* ImgGong12 = nullptr;          // the twelve-palace board (page 十二宫神煞)
    QComboBox* CboGongAge = nullptr;           // the board's age, 1岁 .. 150岁
    QPointer<picture::ui::TFrmYunShi> YunShi;  // the open fortune-curve window, if any
    QPointer<tools::ui::TFrmJianPan> JianPan;  // the open brief-chart window, if any
    QPointer<tools::ui::TFrmPingYu> PingYu;    // the open verdict browser, if any
    QPointer<tools::ui::TFrmWnl> Wnl;          // the open perpetual calendar, if any

    // Redraws the chart picture and the twelve-palace board (at 2岁) from the engine's
    // current chart; nothing without a chart. Runs after every report: 排八字, the
    // useful-god override and opening a case.
    void RedrawPictures();
    // The twelve-palace board as last loaded and drawn.
    const picture::PalaceBoard& PalaceBoard() const { return palaceBoard_; }

    script::ui::ScriptPage* ScriptPage = nullptr;  // the page 解释程序
    QPointer<script::ui::TFrmManual> Manual;       // the open language manual, if any
    QPointer<script::ui::TFrmManual> Guide;        // the open user guide, if any
    QPointer<script::ui::TFrmManual> Knowledge;    // the open four-pillars knowledge, if any

    // Shows the script editor, loaded, modally; tests replace it.
    std::function<void(QDialog&)> showScriptEditor;
    // Shows a modal window (the text windows of 更多信息); tests replace it.
    std::function<void(QDialog&)> showModal = [](QDialog& d) { d.exec(); };
    // The input box of the category commands (caption, prompt, preset); nullopt when
    // cancelled. Tests replace it.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> inputText;
    // The folder 导出历史记录 writes to and the data file 0 导入历史记录 reads; nullopt
    // when cancelled. Tests replace them.
    std::function<std::optional<std::filesystem::path>()> chooseExportFolder;
    std::function<std::optional<std::filesystem::path>()> chooseImportFile;

    // ---- state ----------------------------------------------------------------------------
    bool ChartValid() const { return chartValid_; }
    bool CurrentCase() const { return currentCase_; }
    std::int32_t CurrentCaseNumber() const { return currentCaseNumber_; }
    cases::CaseBook& Book() { return *book_; }
    // The store opened and the tree was built from it (shut-down then writes the
    // category list).
    bool TreeBuilt() const { return treeBuilt_; }
    // The search dialog's conditions, kept between its uses.
    const cases::SearchCriteria& SearchConditions() const { return criteria_; }
    const cases::ChartCriteria& ChartConditions() const { return chartCriteria_; }
    const chart::CBaZiEx& Engine() const { return *engine_; }
    // The report of the last computation or override (UTF-8, "\r\n" line ends).
    const std::string& ReportText() const { return reportText_; }
    SettingsFile& Settings() { return *settings_; }
    // The client size as the settings file keeps it: the window without its menu bar.
    QSize ClientSize() const;
    // Longitude and latitude of the selected city.
    std::array<float, 2> CityCoordinates() const;
    // The request the input panel describes (the year already checked).
    chart::BirthInput GatherBirthInput(int typedYear) const;

    // The second half of 设定用神 once the dialog is confirmed with `buffer`: offers
    // to save an edited case, shows the report page and rewrites the report with the
    // override. False (with an error box) when the engine refuses the override.
    bool ApplyYongOverride(const chart::YongOverride& buffer);

    // The hand-back of 反推八字: a Gregorian moment (Beijing time, astronomical year)
    // and a sex into the input panel, then 排八字 in Beijing time whatever the time
    // correction set, so that the chart has exactly the pillars searched for.
    void HandBackBirth(const calendar::CalendarDate& moment, bool male);

  public slots:
    void BtnPaiClick();
    void TBtoSyongClick();  // 设定用神
    void OmnuSelClick();    // 预测设置
    void OmnuEndClick();    // 命稿结尾信息
    void TmnuDiliClick();   // 经纬度设置
    void cbodiZClick();
    void UpDyearClick(int position);
    void OsetmoClick();        // 命稿设置 > 默认
    void OmnusetfontClick();   // 命稿设置 > 字体设置
    void OmnusetcolorClick();  // 命稿设置 > 背景色设置
    void LstpindChange();      // 快速查看
    void CboExOtherClick();    // 更多信息
    void smnuduanClick();      // 八字断语

    // ---- cases ---------------------------------------------------------------------------
    void SbtoSaveClick();           // 存新 / 存旧, 保存八字, Ctrl+S
    void BtoNewClick();             // 新建
    void pop_ming_paiClick();       // 查看命例 (and a double click on a case)
    void pop_ming_editClick();      // 编辑命例
    void MoveCaseTo(int category);  // an item of 移动到
    void pop_ming_deleteClick();    // 删除命例
    void AddClassClick();           // 增加类别
    void RenameClassClick();        // 修改类名
    void DeleteClassClick();        // 删除类别
    void SaveClassesClick();        // 保存类别
    void pop_searchClick();         // 查找
    void pop_s_fullClick();         // 显示全部命例
    void ExpandClick();             // 展开
    void CollapseClick();           // 收缩
    // Enables the popup's items by the level of the selected node and rebuilds 移动到.
    void UpdatePopup();
    // Builds the tree from these record numbers; false (with a box) when the store
    // cannot be read.
    bool BuildTree(const std::vector<std::int32_t>& numbers);
    void mnuF_exportClick();  // 导出历史记录
    void mnuF_impotrClick();  // 导入历史记录
    void mnuF_deleteClick();  // 清除历史记录
    void TmfangtuiClick();    // 反推八字
    void TnumhyClick();       // 测怀孕
    void TmnuTnameClick();    // 巧猜姓氏
    void TmnuwnlClick();      // 万年历
    void CboGongAgeChange();  // the twelve-palace board's age
    void TBtoYunShiClick();   // 运势
    void TmnuHeLuoClick();    // 河洛图像
    bool ExportReportPdf();   // the report pane's 导出PDF; true when a file was written

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildPanel(QWidget* panel);
    void ChainFocus();
    void UpdateMinimumSize();
    void BuildPages();
    void BuildMenus();
    void BuildSkinMenu();
    void FormShow();
    void FormClose();
    void RestoreGeometry(const WindowSettings& stored);
    int MenuBarHeight() const;
    void ApplyPaneFont(const ReportFontSettings& font);
    std::vector<QTextEdit*> Panes() const;
    void NotAvailable(const QString& what);
    void ChooseSkin(QAction* item);
    // The page 解释程序, its editor and the language manual.
    void BuildScriptPage();
    void OpenScriptEditor(const std::filesystem::path& file, const QString& caption);
    void OpenScriptManual();
    // The knowledge book at an entry ("luck.html#dayun"), a link of the report.
    void OpenKnowledge(const QString& entry);
    // Opens a help book in its own window (one per book), or says that it is missing.
    void OpenBook(const script::ui::HelpBook& book, QPointer<script::ui::TFrmManual>& open);
    // A run started (true) or returned (false): refuses or allows the other commands.
    void ScriptRunning(bool running);
    bool ApplySkinFile(const QString& name);
    // A box with an OK button; a question with Yes and No (true for Yes).
    void Show(const QString& title, const QString& text, QMessageBox::Icon icon);
    bool Ask(const QString& title, const QString& text);
    void ShowReport();
    // Asks whether to keep an edited report of the case shown, and saves it on Yes.
    void AskToSaveEditedCase();
    // Forgets the case shown: 存新 again, in black.
    void ForgetCurrentCase();
    void SetSaveButton(bool old);
    // The selected case node's record number; nullopt (with the box) when none.
    std::optional<std::int32_t> SelectedCase();
    // The follow-up of a successful computation, the automatic save excepted.
    void AfterCompute(const chart::BirthInput& input);
    // Fills the birth-input panel from a case.
    void FillBirthControls(const cases::CaseRecord& record);
    BirthControls Panel() const;
    // Forgets the case shown and its chart and empties the pane.
    void DropCaseShown();
    // The place text of a province and city index.
    std::string PlaceText(int province, int city) const;
    // The place indices a case of these stored indices opens with: a province beyond
    // the list is the unknown place, a city beyond its province's list the first.
    void PlaceOfCase(std::int16_t& province, std::int16_t& city) const;
    // CitiesOf the program folder; while a search runs, each province's list is read
    // once (the index may ask for thousands of places, and every read parses the table).
    std::vector<CityEntry> Cities(int province) const;
    void ShowResult(const cases::BookResult& result);
    // The tree's categories as the category list keeps them, in tree order.
    std::vector<std::string> NamedCategories() const;
    // The store opened at start-up; otherwise false, and a box says why.
    bool StoreReady();
    void ShowCasesMenuContext(const QPoint& at);
    bool DrawPalaces(int age);
    void ImgGong12MouseDown(QPoint point);

    std::filesystem::path programFolder_;
    MessageFn messages_;
    std::unique_ptr<QtPaneDialogs> ownDialogs_;
    PaneDialogs* dialogs_ = nullptr;
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<chart::CBaZiEx> engine_;
    std::string reportText_;
    std::unique_ptr<cases::CaseBook> book_;
    bool treeBuilt_ = false;
    std::string storeError_;  // why the store did not open
    cases::SearchCriteria criteria_;
    cases::ChartCriteria chartCriteria_;  // the search dialog's 命盘特征, kept as criteria_
    // The city lists read during a search, by province; nullopt outside a search.
    mutable std::optional<std::map<int, std::vector<CityEntry>>> searchCities_;
    chart::BirthInput chartInput_;  // the request of the chart shown, when chartValid_
    bool chartValid_ = false;
    bool currentCase_ = false;
    std::int32_t currentCaseNumber_ = -1;
    int curveYear_ = 2006;                   // remembered daily-curve year
    int curveMonth_ = 6;                     // remembered daily-curve month, [1, 12]
    std::array<std::uint8_t, 4> pillars_{};  // the last chart's pillars, for the reverse lookup
    std::vector<std::array<float, 2>> cityCoordinates_;  // per cbodiC entry: longitude, latitude
    QAction* skinChecked_ = nullptr;  // the skin item in use (系统默认 included)
    bool closed_ = false;
    picture::PalaceBoard palaceBoard_;
    QWidget* inputPanel_ = nullptr;                  // Panel2
    bool closeAfterRun_ = false;                     // closed during a run: close after it
    std::vector<QPointer<QAction>> disabledForRun_;  // what a run disabled, to enable after
    std::vector<QPointer<QWidget>> disabledWidgetsForRun_;
};

}  // namespace bazi::shell::ui
