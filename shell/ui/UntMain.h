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
#include <memory>
#include <string>
#include <vector>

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
class QTreeWidget;
class QWidget;

namespace bazi::tools::ui {
class TFrmJianPan;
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

// The year shown in the year box for an up-down position p: positions up to 0 stand
// for the years BC (0 shows -1), so year 0 never appears.
int YearOfUpDownPosition(int p);

// Puts a report (UTF-8, "\r\n" line ends) into a rich-text pane with its style
// spans: font and size of the pane as the default, colours, bold and size changes of
// the spans (positions in GB bytes), first-line indent `style.firstLineIndent` points.
void ShowStyledReport(QTextEdit& pane, const std::string& report, const report::ReportStyle& style);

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
    QTreeWidget* Tree = nullptr;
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

    // Redraws the chart picture and the twelve-palace board (at 2岁) from the engine's
    // current chart; nothing without a chart. Runs after every report: 排八字, the
    // useful-god override and opening a case.
    void RedrawPictures();
    // The twelve-palace board as last loaded and drawn.
    const picture::PalaceBoard& PalaceBoard() const { return palaceBoard_; }

    // Shows a modal window (the text windows of 更多信息); tests replace it.
    std::function<void(QDialog&)> showModal = [](QDialog& d) { d.exec(); };

    // ---- state ----------------------------------------------------------------------------
    bool ChartValid() const { return chartValid_; }
    bool CurrentCase() const { return currentCase_; }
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
    void CboGongAgeChange();   // the twelve-palace board's age
    void TBtoYunShiClick();    // 运势
    void TmnuHeLuoClick();     // 河洛图像
    bool ExportReportPdf();    // the report pane's 导出PDF; true when a file was written

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildPanel(QWidget* panel);
    void BuildPages();
    void BuildMenus();
    void BuildSkinMenu();
    void FormShow();
    void FormClose();
    void RestoreGeometry(const WindowSettings& window);
    int MenuBarHeight() const;
    void ApplyPaneFont(const ReportFontSettings& font);
    std::vector<QTextEdit*> Panes() const;
    void NotAvailable(const QString& what);
    void OpenHelpFile(const char* fileName);
    void ChooseSkin(QAction* item);
    bool ApplySkinFile(const QString& name);
    // A box with an OK button; a question with Yes and No (true for Yes).
    void Show(const QString& title, const QString& text, QMessageBox::Icon icon);
    bool Ask(const QString& title, const QString& text);
    void ShowReport();
    bool DrawPalaces(int age);
    void ImgGong12MouseDown(QPoint point);

    std::filesystem::path programFolder_;
    MessageFn messages_;
    std::unique_ptr<QtPaneDialogs> ownDialogs_;
    PaneDialogs* dialogs_ = nullptr;
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<chart::CBaZiEx> engine_;
    std::string reportText_;
    bool chartValid_ = false;
    bool currentCase_ = false;
    int curveYear_ = 2006;                   // remembered daily-curve year
    int curveMonth_ = 6;                     // remembered daily-curve month, [1, 12]
    std::array<std::uint8_t, 4> pillars_{};  // the last chart's pillars, for the reverse lookup
    std::vector<std::array<float, 2>> cityCoordinates_;  // per cbodiC entry: longitude, latitude
    QAction* skinChecked_ = nullptr;  // the skin item in use (系统默认 included)
    bool closed_ = false;
    picture::PalaceBoard palaceBoard_;
};

}  // namespace bazi::shell::ui
