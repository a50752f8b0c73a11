#include "shell/ui/UntMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "calendar/Names.h"
#include "chart/Strength.h"
#include "chart/ui/UntSyong.h"
#include "picture/ChartPicture.h"
#include "picture/ImageCanvas.h"
#include "picture/Render.h"
#include "picture/ReportPdf.h"
#include "picture/ui/UntHeLuo.h"
#include "picture/ui/UntYunShi.h"
#include "report/FurtherViews.h"
#include "report/QuickView.h"
#include "report/ReportDriver.h"
#include "shell/Places.h"
#include "shell/ui/PictureView.h"
#include "shell/ui/UntDiLi.h"
#include "shell/ui/UntEndFo.h"
#include "shell/ui/UntSet.h"
#include "text/GbText.h"
#include "text/IniFile.h"
#include "tools/ui/UntDateDuan.h"

namespace bazi::shell::ui {

namespace {

// Messages of the request.
const char* const kYearMessage =
    "年份必须在-850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-"
    "120";
const char* const kEditedCaseQuestion = "当前命例文本已改变，要保存吗？";
const char* const kNotAvailable = "尚未提供，敬请期待。";
const char* const kPageNotAvailable = "此页的功能尚未提供。";

constexpr int kMinYear = -850;           // typed year, lowest
constexpr int kMaxYear = 2100;           // typed year, highest
constexpr int kUnparsableYear = -1000;   // what an unreadable year box counts as
constexpr std::size_t kNameBytes = 10;   // GB bytes the name box takes
constexpr std::size_t kPlaceBytes = 31;  // GB bytes of the place text

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string U(const QString& text) {
    return text.toUtf8().toStdString();
}

// 0x00BBGGRR as a colour.
QColor ColourOf(int bgr) {
    const auto v = static_cast<unsigned>(bgr);
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu),
                  static_cast<int>((v >> 16) & 0xFFu));
}

int BgrOf(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// A small icon: one character in white on a coloured disc.
QIcon GlyphIcon(const QString& glyph, const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 30, 30);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    painter.end();
    return QIcon(pixmap);
}

QComboBox* List(QWidget* parent, int x, int y, int w, int h, int lines, bool bold) {
    auto* box = new QComboBox(parent);
    box->setGeometry(x, y, w, h);
    box->setMaxVisibleItems(lines);
    if (bold) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    return box;
}

}  // namespace

// ---- helpers -------------------------------------------------------------------------------

void RegisterFontSubstitutes() {
    picture::RegisterFontSubstitutes();
}

QString HourItem(int h) {
    const int hh = (h % 2 == 1) ? (h + 1) % 24 : h;
    const int branch = (hh / 2 + 1) % 12;  // in the branch table, 亥 at index 0
    return QString::number(h) + QStringLiteral("时") + Q(calendar::BranchName(branch));
}

int YearOfUpDownPosition(int p) {
    return p > 0 ? p : p - 1;
}

void ShowStyledReport(QTextEdit& pane, const std::string& report,
                      const report::ReportStyle& style) {
    QTextCharFormat plain;
    plain.setFont(pane.font());
    plain.setForeground(Qt::black);
    pane.clear();
    pane.setCurrentCharFormat(plain);
    picture::FillStyledReport(*pane.document(), report, style, pane.font(), pane.logicalDpiX());
    pane.document()->clearUndoRedoStacks();
    pane.document()->setModified(false);
    pane.moveCursor(QTextCursor::Start);
}

// ---- the window ----------------------------------------------------------------------------

TFrmMain::TFrmMain(std::filesystem::path programFolder, MessageFn messages, PaneDialogs* dialogs,
                   QWidget* parent)
    : QMainWindow(parent),
      programFolder_(std::move(programFolder)),
      messages_(std::move(messages)),
      dialogs_(dialogs) {
    if (!messages_) messages_ = MessageBoxesOver(this);
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtPaneDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    RegisterFontSubstitutes();
    setWindowTitle(QStringLiteral("Morvane八字v6.9"));
    QFont windowFont(QStringLiteral("宋体"), 9);
    setFont(windowFont);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Splitter = new QSplitter(Qt::Horizontal, central);
    Tree = new QTreeWidget(Splitter);
    Tree->setHeaderHidden(true);
    Pagebazi = new QTabWidget(Splitter);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(56);
    layout->addWidget(panel);
    setCentralWidget(central);

    BuildPanel(panel);
    BuildPages();
    BuildMenus();
    FormShow();
}

TFrmMain::~TFrmMain() {
    FormClose();
}

void TFrmMain::BuildPanel(QWidget* panel) {
    EdtYear = new QLineEdit(panel);
    EdtYear->setGeometry(8, 6, 45, 20);
    EdtYear->setMaxLength(4);
    EdtYear->setToolTip(QStringLiteral("年份在-850至2100"));
    QFont bold = EdtYear->font();
    bold.setBold(true);
    EdtYear->setFont(bold);
    UpDyear = new QSpinBox(panel);
    UpDyear->setGeometry(53, 3, 17, 25);
    UpDyear->setRange(kMinYear + 1, kMaxYear);
    UpDyear->setWrapping(false);
    connect(UpDyear, &QSpinBox::valueChanged, this, &TFrmMain::UpDyearClick);

    cbom = List(panel, 78, 6, 75, 20, 12, true);
    cbod = List(panel, 160, 6, 75, 20, 31, true);
    cbos = List(panel, 248, 6, 75, 20, 24, true);
    cbomin = List(panel, 328, 6, 75, 20, 30, true);

    Rdogl = new QRadioButton(QStringLiteral("公历"), panel);
    Rdogl->move(72, 35);
    Rdogl->setChecked(true);
    Rdonl = new QRadioButton(QStringLiteral("农历"), panel);
    Rdonl->move(120, 35);
    Chkrun = new QCheckBox(QStringLiteral("农历闰月"), panel);
    Chkrun->move(173, 35);

    cbodiZ = List(panel, 247, 30, 75, 20, 35, false);
    cbodiZ->setToolTip(QStringLiteral("真太阳时可在菜单\"选项->八字预测设置\"里设定"));
    connect(cbodiZ, &QComboBox::activated, this, [this] { cbodiZClick(); });
    cbodiC = List(panel, 329, 30, 75, 20, 50, false);
    cbodiC->setToolTip(QStringLiteral("选择邻近城市"));

    auto* sexPanel = new QWidget(panel);
    sexPanel->setObjectName(QStringLiteral("Panel1"));
    sexPanel->setGeometry(408, 1, 70, 54);
    auto* sexLabel = new QLabel(QStringLiteral("性别"), sexPanel);
    sexLabel->move(4, 2);
    Rdona = new QRadioButton(QStringLiteral("男"), sexPanel);
    Rdona->move(4, 18);
    Rdona->setChecked(true);
    Rdonv = new QRadioButton(QStringLiteral("女"), sexPanel);
    Rdonv->move(4, 36);

    auto* nameLabel = new QLabel(QStringLiteral("姓名"), panel);
    nameLabel->move(480, 12);
    Edtname = new QLineEdit(QStringLiteral("某人"), panel);
    Edtname->setGeometry(480, 28, 65, 20);
    Edtname->setMaxLength(static_cast<int>(kNameBytes));
    Edtname->setValidator(new GbBytesValidator(kNameBytes, Edtname));

    auto speed = [&](const QString& caption, const QString& hint, int x, int y) {
        auto* b = new QToolButton(panel);
        b->setAutoRaise(true);
        b->setText(caption);
        b->setToolTip(hint);
        b->move(x, y);
        return b;
    };
    SbtoSave = speed(QStringLiteral("存新"), QStringLiteral("保存八字"), 511, 3);
    SbtoSet = speed(QStringLiteral("用神"), QStringLiteral("设定用神"), 552, 2);
    SbtoYunShi = speed(QStringLiteral("运势"), QStringLiteral("运势曲线"), 584, 2);
    connect(SbtoSave, &QToolButton::clicked, this,
            [this] { NotAvailable(QStringLiteral("保存八字")); });
    connect(SbtoSet, &QToolButton::clicked, this, &TFrmMain::TBtoSyongClick);
    connect(SbtoYunShi, &QToolButton::clicked, this, &TFrmMain::TBtoYunShiClick);

    BtnPai = new QPushButton(QStringLiteral("排八字"), panel);
    BtnPai->setGeometry(552, 25, 65, 25);
    connect(BtnPai, &QPushButton::clicked, this, &TFrmMain::BtnPaiClick);

    auto* label1 = new QLabel(QStringLiteral("快速查看"), panel);
    label1->move(630, 6);
    Lstpind = List(panel, 688, 3, 137, 20, 40, false);
    QPalette blue = Lstpind->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    blue.setColor(QPalette::Text, Qt::blue);
    Lstpind->setPalette(blue);
    Lstpind->setCursor(Qt::PointingHandCursor);
    connect(Lstpind, &QComboBox::activated, this, &TFrmMain::LstpindChange);
    auto* label4 = new QLabel(QStringLiteral("更多信息"), panel);
    label4->move(630, 31);
    CboExOther = List(panel, 688, 28, 137, 22, 8, false);
    CboExOther->setCursor(Qt::PointingHandCursor);
    connect(CboExOther, &QComboBox::activated, this, &TFrmMain::CboExOtherClick);

    BtoNew = new QPushButton(QStringLiteral("新建"), panel);
    BtoNew->setGeometry(3, 30, 65, 23);
    BtoNew->setToolTip(QStringLiteral("新建命例"));
    connect(BtoNew, &QPushButton::clicked, this,
            [this] { NotAvailable(QStringLiteral("新建命例")); });
}

void TFrmMain::BuildPages() {
    Redtbazi = new QTextEdit(Pagebazi);
    Redtbazi->setObjectName(QStringLiteral("Redtbazi"));
    Redtbazi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Redtbazi->setAcceptRichText(true);
    Redtbazi->setTabChangesFocus(false);
    ReportPane = new RichPane(*Redtbazi, true, messages_, *dialogs_);
    ReportPane->Popup()->addAction(QStringLiteral("导出PDF"), this, &TFrmMain::ExportReportPdf);
    Pagebazi->addTab(Redtbazi, GlyphIcon(QStringLiteral("命"), QColor(178, 34, 34)),
                     QStringLiteral("八字分析"));
    auto scrolled = [this](QWidget* content) {
        auto* area = new QScrollArea(Pagebazi);
        area->setWidget(content);
        area->setWidgetResizable(false);
        return area;
    };
    Imgbazi = new PictureView(messages_, *dialogs_);
    Imgbazi->setObjectName(QStringLiteral("Imgbazi"));
    Pagebazi->addTab(scrolled(Imgbazi), GlyphIcon(QStringLiteral("图"), QColor(46, 125, 50)),
                     QStringLiteral("图解八字"));

    auto* palacePage = new QWidget(Pagebazi);
    auto* palaceLayout = new QVBoxLayout(palacePage);
    palaceLayout->setContentsMargins(0, 0, 0, 0);
    ImgGong12 = new PictureView(messages_, *dialogs_);
    ImgGong12->setObjectName(QStringLiteral("ImgGong12"));
    ImgGong12->setCursor(Qt::PointingHandCursor);
    connect(ImgGong12, &PictureView::pressed, this, &TFrmMain::ImgGong12MouseDown);
    auto* palaceArea = new QScrollArea(palacePage);
    palaceArea->setWidget(ImgGong12);
    palaceLayout->addWidget(palaceArea, 1);
    auto* palaceBar = new QHBoxLayout;
    auto* note =
        new QLabel(QStringLiteral("看一生以命宫为基点，流年以小限、流年为基点。同时参照三方"
                                  "四正，按各宫的神煞性情，就可论判吉凶。"),
                   palacePage);
    note->setWordWrap(true);
    palaceBar->addWidget(note, 1);
    CboGongAge = new QComboBox(palacePage);
    CboGongAge->setMaxVisibleItems(20);
    for (int age = 1; age <= picture::kMaxPalaceAge; ++age)
        CboGongAge->addItem(QString::number(age) + QStringLiteral("岁"));
    {
        // Set by the program (no chart yet): no handler and no message box.
        const QSignalBlocker block(CboGongAge);
        CboGongAge->setCurrentIndex(1);
    }
    connect(CboGongAge, &QComboBox::activated, this, &TFrmMain::CboGongAgeChange);
    palaceBar->addWidget(CboGongAge);
    palaceLayout->addLayout(palaceBar);
    Pagebazi->addTab(palacePage, GlyphIcon(QStringLiteral("宫"), QColor(30, 90, 160)),
                     QStringLiteral("十二宫神煞"));

    auto* scripts = new QLabel(QString::fromUtf8(kPageNotAvailable), Pagebazi);
    scripts->setAlignment(Qt::AlignCenter);
    Pagebazi->addTab(scripts, GlyphIcon(QStringLiteral("程"), QColor(120, 80, 40)),
                     QStringLiteral("解释程序"));
}

void TFrmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const QString& caption) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, caption] { NotAvailable(caption); });
        return a;
    };

    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    item(file, QStringLiteral("保存八字"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    file->addSeparator();
    item(file, QStringLiteral("导入历史记录"));
    item(file, QStringLiteral("导出历史记录"));
    item(file, QStringLiteral("清除历史记录"));
    file->addSeparator();
    connect(file->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);

    QMenu* knowledge = bar->addMenu(QStringLiteral("命理知识(&S)"));
    item(knowledge, QStringLiteral("八字断语"));
    connect(knowledge->addAction(QStringLiteral("河洛图像")), &QAction::triggered, this,
            &TFrmMain::TmnuHeLuoClick);
    connect(knowledge->addAction(QStringLiteral("相关知识")), &QAction::triggered, this,
            [this] { OpenHelpFile("bzzs.chm"); });
    connect(knowledge->addAction(QStringLiteral("解释语言")), &QAction::triggered, this,
            [this] { OpenHelpFile("解释语言.chm"); });

    QMenu* tools = bar->addMenu(QStringLiteral("辅助工具(&T)"));
    item(tools, QStringLiteral("反推八字"));
    item(tools, QStringLiteral("测怀孕"));
    item(tools, QStringLiteral("巧猜姓氏"));
    connect(tools->addAction(QStringLiteral("经纬度设置")), &QAction::triggered, this,
            &TFrmMain::TmnuDiliClick);
    item(tools, QStringLiteral("万年历"));

    QMenu* options = bar->addMenu(QStringLiteral("选项(&O)"));
    QMenu* pane = options->addMenu(QStringLiteral("命稿设置"));
    connect(pane->addAction(QStringLiteral("默认")), &QAction::triggered, this,
            &TFrmMain::OsetmoClick);
    connect(pane->addAction(QStringLiteral("字体设置")), &QAction::triggered, this,
            &TFrmMain::OmnusetfontClick);
    connect(pane->addAction(QStringLiteral("背景色设置")), &QAction::triggered, this,
            &TFrmMain::OmnusetcolorClick);
    connect(options->addAction(QStringLiteral("预测设置")), &QAction::triggered, this,
            &TFrmMain::OmnuSelClick);
    connect(options->addAction(QStringLiteral("命稿结尾信息")), &QAction::triggered, this,
            &TFrmMain::OmnuEndClick);
    Opt_Skin = options->addMenu(QStringLiteral("界面风格"));

    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    connect(help->addAction(QStringLiteral("软件帮助")), &QAction::triggered, this,
            [this] { OpenHelpFile("Help.chm"); });
}

void TFrmMain::FormShow() {
    Redtbazi->clear();
    const struct {
        const char* name;
        const char* glyph;
        QColor colour;
    } kFurther[] = {
        {"年月日时断命", "断", QColor(178, 34, 34)}, {"八字简盘", "简", QColor(46, 125, 50)},
        {"鬼谷子两头钳", "钳", QColor(90, 60, 140)}, {"六十甲子性格断", "甲", QColor(30, 90, 160)},
        {"小儿关煞", "关", QColor(200, 110, 20)},    {"李氏四柱量化", "量", QColor(0, 120, 120)},
        {"其他四柱量化", "衡", QColor(120, 80, 40)}};
    for (const auto& item : kFurther)
        CboExOther->addItem(GlyphIcon(QString::fromUtf8(item.glyph), item.colour),
                            QString::fromUtf8(item.name));
    CboExOther->setCurrentIndex(0);
    for (const std::string& item : report::QuickViewItems()) Lstpind->addItem(Q(item));
    Lstpind->setCurrentIndex(0);

    for (int m = 1; m <= 12; ++m) cbom->addItem(QString::number(m) + QStringLiteral("月"));
    for (int d = 1; d <= 31; ++d) cbod->addItem(QString::number(d) + QStringLiteral("日"));
    for (int m = 0; m < 60; ++m) cbomin->addItem(QString::number(m) + QStringLiteral("分"));
    for (int h = 0; h < 24; ++h) cbos->addItem(HourItem(h));
    for (std::string_view province : kProvinces) cbodiZ->addItem(Q(province));
    cbodiC->addItem(QStringLiteral("未知地"));

    settings_ = std::make_unique<SettingsFile>(programFolder_);
    if (!settings_->LoadError().empty()) {
        const QString file = QString::fromStdString(settings_->Path().string());
        const QString why = Q(settings_->LoadError());
        Show(QStringLiteral("提示"),
             settings_->KeptAs().empty()
                 ? QStringLiteral("设置文件%1无法读取（%2），本次使用默认设置。").arg(file, why)
                 : QStringLiteral(
                       "设置文件%1无法读取（%2），原文件已改名为%3保留，本次使用默认设置。")
                       .arg(file, why, QString::fromStdString(settings_->KeptAs().string())),
             QMessageBox::Warning);
    }

    const QDateTime now = QDateTime::currentDateTime();
    const int year = now.date().year() > kMaxYear ? 2050 : now.date().year();
    {
        const QSignalBlocker block(UpDyear);
        UpDyear->setValue(year);
    }
    EdtYear->setText(QString::number(year));
    cbom->setCurrentIndex(now.date().month() - 1);
    cbod->setCurrentIndex(now.date().day() - 1);
    cbos->setCurrentIndex(now.time().hour());
    cbomin->setCurrentIndex(now.time().minute());

    const WindowSettings window = settings_->ReadWindow();
    cityCoordinates_.assign(1, {120.0f, 30.0f});
    cbodiZ->setCurrentIndex(window.sheng >= 0 && window.sheng < cbodiZ->count() ? window.sheng
                                                                                : kDefaultProvince);
    cbodiZClick();
    cbodiC->setCurrentIndex(window.shi >= 0 && window.shi < cbodiC->count() ? window.shi : 0);

    engine_ = std::make_unique<chart::CBaZiEx>(programFolder_);

    BuildSkinMenu();
    if (window.skined) {
        for (QAction* a : Opt_Skin->actions()) {
            if (!a->isSeparator() && a->text() == Q(window.skinname) && ApplySkinFile(a->text())) {
                a->setChecked(true);
                skinChecked_ = a;
                break;
            }
        }
    } else if (Opt_Skin->actions().size() > 1) {
        Opt_Skin->actions().back()->setChecked(true);
        skinChecked_ = Opt_Skin->actions().back();
    }

    RestoreGeometry(window);
    ApplyPaneFont(settings_->ReadReportFont());
}

int TFrmMain::MenuBarHeight() const {
    return menuBar()->sizeHint().height();
}

QSize TFrmMain::ClientSize() const {
    return {width(), height() - MenuBarHeight()};
}

void TFrmMain::RestoreGeometry(const WindowSettings& window) {
    // The file keeps the client size, without the menu bar. Its numbers can be anything
    // (2147483647, -5): the sums are made in 64 bits and the result always fits an int.
    using Wide = long long;
    const QSize least =
        QSize(100, 100 + MenuBarHeight()).expandedTo(minimumSizeHint()).expandedTo(minimumSize());
    Wide width = std::max<Wide>(window.width, least.width());
    Wide height = std::max<Wide>(Wide{window.height} + MenuBarHeight(), least.height());
    Wide left = 0;
    Wide top = 0;
    // Keep the window on a visible screen: on the screen that holds its top-left
    // corner (else the primary one), no larger than that screen and wholly inside it.
    // A window whose minimum size is larger than the screen starts at its corner.
    QScreen* screen = QGuiApplication::screenAt(QPoint(window.left, window.top));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        width = std::max<Wide>(std::min<Wide>(width, area.width()), least.width());
        height = std::max<Wide>(std::min<Wide>(height, area.height()), least.height());
        left = std::max<Wide>(
            area.left(), std::min<Wide>(window.left, Wide{area.left()} + area.width() - width));
        top = std::max<Wide>(area.top(),
                             std::min<Wide>(window.top, Wide{area.top()} + area.height() - height));
    } else {
        width = least.width();
        height = least.height();
    }
    const QRect rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                     static_cast<int>(height));
    move(rect.topLeft());
    resize(rect.size());
    if (window.state == 2)
        setWindowState(Qt::WindowMaximized);
    else if (window.state == 1)
        setWindowState(Qt::WindowMinimized);
    Splitter->setSizes({window.treewid, std::max(1, rect.width() - window.treewid)});
}

void TFrmMain::ApplyPaneFont(const ReportFontSettings& font) {
    QFont f(Q(font.fname));
    f.setPointSize(font.fsize > 0 ? font.fsize : kDefaultPaneFontSize);
    SetPaneLook(Panes(), f, ColourOf(font.bcolor));
}

std::vector<QTextEdit*> TFrmMain::Panes() const {
    return {Redtbazi};
}

// ---- 命稿设置 -------------------------------------------------------------------------------

void TFrmMain::OsetmoClick() {
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(kDefaultPaneFontSize);
    SetPaneLook(Panes(), f, kDefaultPaneBackground);
    Show(QStringLiteral("提示"), QStringLiteral("设置完成"), QMessageBox::Information);
}

void TFrmMain::OmnusetfontClick() {
    const std::optional<QFont> chosen = dialogs_->ChooseFont(this, Redtbazi->font(), nullptr);
    if (!chosen) return;
    // Only the name and the size are taken, not the style.
    QFont f(chosen->family());
    f.setPointSizeF(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : kDefaultPaneFontSize);
    SetPaneLook(Panes(), f, PaneBackground(*Redtbazi));
    Show(QStringLiteral("提示"), QStringLiteral("设置完成"), QMessageBox::Information);
}

void TFrmMain::OmnusetcolorClick() {
    const std::optional<QColor> chosen = dialogs_->ChooseColour(this, PaneBackground(*Redtbazi));
    if (!chosen) return;
    SetPaneLook(Panes(), Redtbazi->font(), *chosen);
    Show(QStringLiteral("提示"), QStringLiteral("设置完成"), QMessageBox::Information);
}

// ---- 快速查看 and 更多信息 ------------------------------------------------------------------

void TFrmMain::LstpindChange() {
    if (Pagebazi->currentIndex() != 0 || Lstpind->currentIndex() < 0) return;
    const QString item = Lstpind->currentText();
    if (item == QStringLiteral(" ")) return;
    int position = 0;
    if (Lstpind->currentIndex() > 0) {
        const QTextCursor found =
            Redtbazi->document()->find(item, 0, QTextDocument::FindCaseSensitively);
        if (found.isNull()) return;
        position = found.selectionStart();
    }
    Redtbazi->setFocus();
    // To the end first, so that the found line scrolls to the top of the view.
    Redtbazi->moveCursor(QTextCursor::End);
    Redtbazi->ensureCursorVisible();
    QTextCursor cursor(Redtbazi->document());
    cursor.setPosition(position);
    Redtbazi->setTextCursor(cursor);
    Redtbazi->ensureCursorVisible();
}

void TFrmMain::CboExOtherClick() {
    if (!chartValid_) {
        Show(QStringLiteral("排盘"), QStringLiteral("请先排一个正确的盘"),
             QMessageBox::Information);
        return;
    }
    const int item = CboExOther->currentIndex();
    if (item == 1) {
        if (!JianPan) JianPan = new tools::ui::TFrmJianPan(Q(engine_->BaseReportText()), this);
        JianPan->show();
        JianPan->raise();
        return;
    }
    const chart::ChartRecord& record = engine_->Record();
    std::string text;
    switch (item) {
        case 0:
            text = report::DateVerdictText(record);
            break;
        case 2:
            text = report::TwoEndsPincerText(record);
            break;
        case 3:
            text = report::CyclePersonalityText(record);
            break;
        case 4:
            text = report::ChildBarriersText(record);
            break;
        case 5:
            text = report::ElementQuantityText(record);
            break;
        case 6:
            text = report::BalanceQuantityText(record);
            break;
        default:
            return;
    }
    QString shown = Q(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tools::ui::TFrmDateDuan window(this);
    window.setWindowTitle(CboExOther->currentText());
    window.Memo1->setPlainText(shown);
    showModal(window);
}

void TFrmMain::BuildSkinMenu() {
    Opt_Skin->clear();
    auto* group = new QActionGroup(Opt_Skin);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    skinChecked_ = nullptr;
    const QDir skins(QString::fromStdString((programFolder_ / "skins").string()));
    const QStringList files = skins.entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::NoSort);
    for (const QString& file : files) {
        QAction* a = Opt_Skin->addAction(file.section(QLatin1Char('.'), 0, 0));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { ChooseSkin(a); });
    }
    if (!files.isEmpty()) {
        Opt_Skin->addSeparator();
        QAction* off = Opt_Skin->addAction(QStringLiteral("系统默认"));
        off->setCheckable(true);
        group->addAction(off);
        connect(off, &QAction::triggered, this, [this, off] {
            qApp->setStyleSheet(QString());
            off->setChecked(true);
            skinChecked_ = off;
            settings_->WriteSkin(false, {});
        });
    }
}

bool TFrmMain::ApplySkinFile(const QString& name) {
    QFile file(QString::fromStdString((programFolder_ / "skins").string()) + QLatin1Char('/') +
               name + QStringLiteral(".skn"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

void TFrmMain::ChooseSkin(QAction* item) {
    if (!ApplySkinFile(item->text())) {
        Show(QStringLiteral("提示"),
             QStringLiteral("对应的皮肤文件已经丢失，请关闭软件，再重新打开软件！"),
             QMessageBox::Warning);
        // The previous skin stays, and so does its check mark.
        item->setChecked(false);
        if (skinChecked_) skinChecked_->setChecked(true);
        return;
    }
    item->setChecked(true);
    skinChecked_ = item;
    settings_->WriteSkin(true, U(item->text()));
}

void TFrmMain::OpenHelpFile(const char* fileName) {
    const auto path = programFolder_ / "dat" / std::filesystem::u8path(fileName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

void TFrmMain::Show(const QString& title, const QString& text, QMessageBox::Icon icon) {
    messages_(icon, title, text, QMessageBox::Ok);
}

bool TFrmMain::Ask(const QString& title, const QString& text) {
    return messages_(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TFrmMain::NotAvailable(const QString& what) {
    Show(QStringLiteral("提示"), what + QStringLiteral("：") + QString::fromUtf8(kNotAvailable),
         QMessageBox::Information);
}

// ---- places -----------------------------------------------------------------------------

void TFrmMain::cbodiZClick() {
    const int province = cbodiZ->currentIndex();
    if (province < 0) return;
    cityCoordinates_.clear();
    cbodiC->clear();
    if (province == cbodiZ->count() - 1) {
        cbodiC->addItem(QStringLiteral("未知地"));
        cbodiC->setCurrentIndex(0);
        cityCoordinates_.push_back({120.0f, 30.0f});
        return;
    }
    const auto ini = text::IniFile::Open(programFolder_ / "dat" / "dili.ini");
    if (!ini) return;
    for (const auto& [key, value] :
         ini->ReadSectionValues(kProvinces[static_cast<std::size_t>(province)])) {
        // A hand-edited value that does not parse or lies off the globe is skipped (the
        // places dialog still lists one that parses, so that it can be mended there).
        const auto c = PlaceCoordinates(value);
        if (!c) continue;
        cbodiC->addItem(Q(key));
        cityCoordinates_.push_back({c->longitude, c->latitude});
    }
    if (cbodiC->count() > 0) cbodiC->setCurrentIndex(0);
}

std::array<float, 2> TFrmMain::CityCoordinates() const {
    const int city = cbodiC->currentIndex();
    if (city < 0 || static_cast<std::size_t>(city) >= cityCoordinates_.size())
        return {120.0f, 30.0f};
    return cityCoordinates_[static_cast<std::size_t>(city)];
}

// ---- years ---------------------------------------------------------------------------------

void TFrmMain::UpDyearClick(int position) {
    EdtYear->setText(QString::number(YearOfUpDownPosition(position)));
}

// ---- 排八字 -------------------------------------------------------------------------------

chart::BirthInput TFrmMain::GatherBirthInput(int typedYear) const {
    chart::BirthInput in;
    in.name = text::truncGb(U(Edtname->text()), kNameBytes);
    in.year = static_cast<std::int16_t>(typedYear < 0 ? typedYear + 1 : typedYear);
    in.month = static_cast<std::int16_t>(cbom->currentIndex() + 1);
    in.day = static_cast<std::int16_t>(cbod->currentIndex() + 1);
    in.hour = static_cast<std::int16_t>(cbos->currentIndex());
    in.minute = static_cast<std::int16_t>(cbomin->currentIndex());
    in.lunar = Rdonl->isChecked() ? 1 : 0;
    in.leap = Chkrun->isChecked() ? 1 : 0;
    in.male = Rdona->isChecked() ? 1 : 0;
    in.province = static_cast<std::int16_t>(cbodiZ->currentIndex());
    in.city = static_cast<std::int16_t>(cbodiC->currentIndex());
    const auto coordinates = CityCoordinates();
    in.longitude = coordinates[0];
    in.latitude = coordinates[1];
    if (cbodiZ->currentIndex() == cbodiZ->count() - 1)
        in.place = std::string(kUnknownPlace);
    else
        in.place =
            text::truncGb(U(cbodiZ->currentText()) + "-" + U(cbodiC->currentText()), kPlaceBytes);
    return in;
}

void TFrmMain::BtnPaiClick() {
    if (Edtname->text().isEmpty()) {
        Show(QStringLiteral("提示"), QStringLiteral("姓名不能为空"), QMessageBox::Information);
        return;
    }
    bool ok = false;
    int year = EdtYear->text().trimmed().toInt(&ok);
    if (!ok) year = kUnparsableYear;
    if (year < kMinYear || year > kMaxYear || year == 0) {
        Show(QStringLiteral("年份错误"), QString::fromUtf8(kYearMessage), QMessageBox::Warning);
        EdtYear->setFocus();
        return;
    }
    {
        const QSignalBlocker block(UpDyear);
        UpDyear->setValue(year > 0 ? year : year + 1);
    }
    if (currentCase_ && Redtbazi->document()->isModified() &&
        Ask(QStringLiteral("提示"), QString::fromUtf8(kEditedCaseQuestion)))
        NotAvailable(QStringLiteral("保存八字"));

    chartValid_ = false;
    Redtbazi->clear();
    QTextCharFormat plain;
    plain.setFont(Redtbazi->font());
    plain.setForeground(Qt::black);
    Redtbazi->setCurrentCharFormat(plain);
    Redtbazi->setPlainText(QStringLiteral("排八字运算中.............."));
    Redtbazi->repaint();

    const chart::BirthInput input = GatherBirthInput(year);
    BtnPai->setEnabled(false);
    engine_->replaceReport = true;
    if (!engine_->Compute(input)) {
        Show(QStringLiteral("错误"), Q(engine_->ErrorText()), QMessageBox::Critical);
        BtnPai->setEnabled(true);
        return;
    }
    BtnPai->setEnabled(true);
    reportText_ = report::WriteReport(*engine_);
    if (JianPan) JianPan->close();
    ShowReport();
    RedrawPictures();
    pillars_ = engine_->PillarBytes();
    Pagebazi->setCurrentIndex(0);
    chartValid_ = true;
    curveMonth_ = engine_->CurrentOrBirthMonth().month;
    curveYear_ = engine_->CurrentOrBirthMonth().year;
    if (engine_->SaveAfterCompute()) NotAvailable(QStringLiteral("保存八字"));
}

void TFrmMain::ShowReport() {
    const chart::ChartRecord& record = engine_->Record();
    const std::string& report = reportText_;
    ShowStyledReport(*Redtbazi, report,
                     report::StyleReport(report, record.startAge, record.settings.leftpos));
}

// ---- the dialogs ------------------------------------------------------------------------

void TFrmMain::OmnuSelClick() {
    TFrmSet dialog(settings_->Ini(), this);
    dialog.showMessage = messages_;
    dialog.exec();
}

void TFrmMain::OmnuEndClick() {
    TFrmEndfo dialog(programFolder_, settings_->Ini(), this);
    dialog.showMessage = messages_;
    dialog.exec();
}

void TFrmMain::TmnuDiliClick() {
    TFrmDiLi dialog(programFolder_, this);
    dialog.showMessage = messages_;
    dialog.exec();
}

// ---- 设定用神 -----------------------------------------------------------------------------

void TFrmMain::TBtoSyongClick() {
    if (!chartValid_) {
        Show(QStringLiteral("排盘"), QStringLiteral("请先排一个正确的盘"),
             QMessageBox::Information);
        return;
    }
    chart::YongOverride buffer = chart::OverrideFromChart(engine_->Record());
    chart::ui::TFrmSetYong dialog(buffer, this);
    dialog.showMessage = messages_;
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyYongOverride(buffer);
}

bool TFrmMain::ApplyYongOverride(const chart::YongOverride& buffer) {
    if (currentCase_ && Redtbazi->document()->isModified() &&
        Ask(QStringLiteral("提示"), QString::fromUtf8(kEditedCaseQuestion)))
        NotAvailable(QStringLiteral("保存八字"));
    Pagebazi->setCurrentIndex(0);
    engine_->replaceReport = true;
    std::string why;
    if (!engine_->ApplyYongOverride(buffer, &why)) {
        Show(QStringLiteral("错误"), Q(why), QMessageBox::Critical);
        return false;
    }
    reportText_ = report::WriteReport(*engine_);
    if (engine_->replaceReport) ShowReport();
    RedrawPictures();
    return true;
}

// ---- the pictures ---------------------------------------------------------------------

void TFrmMain::RedrawPictures() {
    if (!engine_ || !engine_->HasChart()) return;
    const qreal ratio = devicePixelRatioF();
    Imgbazi->SetImage(picture::RenderChartPicture(engine_->Record(), ratio));
    palaceBoard_.Load(engine_->PalaceInput());
    {
        const QSignalBlocker block(CboGongAge);
        CboGongAge->setCurrentIndex(1);
    }
    DrawPalaces(2);
}

bool TFrmMain::DrawPalaces(int age) {
    QImage image = picture::BlankPictureImage(
        QSize(picture::kPalaceBoardWidth, picture::kPalaceBoardHeight), devicePixelRatioF());
    {
        picture::ImageCanvas canvas(image);
        palaceBoard_.Bind(canvas);
        if (!palaceBoard_.Draw(canvas, age)) return false;
    }
    ImgGong12->SetImage(image);
    return true;
}

void TFrmMain::CboGongAgeChange() {
    if (!chartValid_) {
        Show(QStringLiteral("排盘"), QStringLiteral("请先排一个正确的盘"),
             QMessageBox::Information);
        return;
    }
    if (!DrawPalaces(CboGongAge->currentIndex() + 1))
        Show(QStringLiteral("流年错误"), QStringLiteral("岁数在1-150岁。"), QMessageBox::Critical);
}

void TFrmMain::ImgGong12MouseDown(QPoint point) {
    if (!chartValid_ || ImgGong12->Image().isNull()) return;
    std::string text;
    bool answered = false;
    {
        picture::ImageCanvas canvas(ImgGong12->MutableImage());
        answered = palaceBoard_.Hit(canvas, point.x(), point.y(), &text);
    }
    ImgGong12->Refresh();
    if (answered) Show(QStringLiteral("提示信息"), Q(text), QMessageBox::Information);
}

void TFrmMain::TBtoYunShiClick() {
    if (!chartValid_) {
        Show(QStringLiteral("排盘"), QStringLiteral("请先排一个正确的盘"),
             QMessageBox::Information);
        return;
    }
    if (!YunShi)
        YunShi = new picture::ui::TFrmYunShi(engine_->Record(), engine_->CurveInput(), curveYear_,
                                             curveMonth_, messages_, *dialogs_, this);
    YunShi->show();
    YunShi->raise();
    YunShi->activateWindow();
}

bool TFrmMain::ExportReportPdf() {
    if (!chartValid_ || reportText_.empty()) {
        Show(QStringLiteral("排盘"), QStringLiteral("请先排一个正确的盘"),
             QMessageBox::Information);
        return false;
    }
    const auto choice = dialogs_->SaveFile(this, {QStringLiteral("PDF文件 (*.pdf)")});
    if (!choice || choice->path.isEmpty()) return false;
    const QString name = FinalSaveName(choice->path, QStringLiteral(".pdf"));
    if (QFileInfo::exists(name) &&
        !Ask(QStringLiteral("导出PDF"), QStringLiteral("%1 已存在。\n要替换它吗？").arg(name)))
        return false;
    std::string error;
    if (!picture::WriteReportPdf(*engine_, reportText_, name, &error)) {
        Show(QStringLiteral("错误"), Q(error), QMessageBox::Critical);
        return false;
    }
    Show(QStringLiteral("提示"), QStringLiteral("已保存！"), QMessageBox::Information);
    return true;
}

void TFrmMain::TmnuHeLuoClick() {
    picture::ui::TFrmHeLuo dialog(messages_, *dialogs_, this);
    showModal(dialog);
}

// ---- shut-down --------------------------------------------------------------------------

void TFrmMain::closeEvent(QCloseEvent* event) {
    if (currentCase_ && Redtbazi->document()->isModified() &&
        Ask(QStringLiteral("提示"), QString::fromUtf8(kEditedCaseQuestion)))
        NotAvailable(QStringLiteral("保存八字"));
    FormClose();
    event->accept();
}

void TFrmMain::FormClose() {
    if (closed_ || !settings_) return;
    closed_ = true;
    cityCoordinates_.clear();
    WindowSettings w;
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    w.left = x();
    w.top = y();
    w.width = ClientSize().width();
    w.height = ClientSize().height();
    w.state = windowState() & Qt::WindowMaximized ? 2 : windowState() & Qt::WindowMinimized ? 1 : 0;
    const QList<int> sizes = Splitter->sizes();
    w.treewid = std::max(kMinTreeWidth, sizes.isEmpty() ? 180 : sizes.front());
    w.sheng = cbodiZ->currentIndex();
    w.shi = std::max(0, cbodiC->currentIndex());
    settings_->WriteWindow(w, normal);
    ReportFontSettings font;
    font.fname = U(Redtbazi->font().family());
    font.fsize = Redtbazi->font().pointSize();
    font.bcolor = BgrOf(Redtbazi->palette().color(QPalette::Base));
    settings_->WriteReportFont(font);
}

}  // namespace bazi::shell::ui
