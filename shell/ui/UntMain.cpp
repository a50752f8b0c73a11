#include "shell/ui/UntMain.h"

#include <QAbstractButton>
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
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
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
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "calendar/CalendarDate.h"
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
#include "script/ui/ScriptPage.h"
#include "script/ui/UntManual.h"
#include "script/ui/UntScriptEdit.h"
#include "shell/Places.h"
#include "shell/ui/CaseTreeModel.h"
#include "shell/ui/PictureView.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/UntDiLi.h"
#include "shell/ui/UntEndFo.h"
#include "shell/ui/UntFenLei.h"
#include "shell/ui/UntInfo.h"
#include "shell/ui/UntSearch.h"
#include "shell/ui/UntSet.h"
#include "text/GbText.h"
#include "text/IniFile.h"
#include "tools/ui/UntDateDuan.h"
#include "tools/ui/UntFanTui.h"
#include "tools/ui/UntHuaiYun.h"
#include "tools/ui/UntPingYu.h"
#include "tools/ui/UntTestName.h"
#include "tools/ui/UntWnl.h"

namespace bazi::shell::ui {

namespace {

// Messages of the request.
const char* const kYearMessage =
    "年份必须在-850到2100年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-"
    "120";
const char* const kNotAvailable = "尚未提供，敬请期待。";

constexpr int kMinYear = -850;           // typed year, lowest
constexpr int kMaxYear = 2100;           // typed year, highest
constexpr int kUnparsableYear = -1000;   // what an unreadable year box counts as
constexpr std::size_t kNameBytes = 10;   // GB bytes the name box takes
constexpr std::size_t kPlaceBytes = 31;  // GB bytes of the place text

// 0x00BBGGRR as a colour, and back.
QColor ColourOf(int bgr) {
    return ColourOfBgr(bgr);
}

int BgrOf(const QColor& c) {
    return BgrOfColour(c);
}

QComboBox* List(QWidget* parent, int width, int lines, bool bold) {
    auto* box = new QComboBox(parent);
    box->setMinimumWidth(width);
    box->setMaxVisibleItems(lines);
    if (bold) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    return box;
}

// The grid of one group of the input panel: no margin, the controls close together.
QGridLayout* GroupGrid(QWidget* group) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(3);
    return grid;
}

// Places its items left to right at their preferred sizes and starts a new row when the
// next item would pass the right edge, so a narrow window shows the groups of the input
// panel on more rows instead of cutting them off.
class FlowLayout : public QLayout {
  public:
    explicit FlowLayout(QWidget* parent) : QLayout(parent) {}
    ~FlowLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = items_[static_cast<std::size_t>(index)];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        Arrange(rect, true);
    }
    // One row holding every item.
    QSize sizeHint() const override {
        QSize size;
        for (QLayoutItem* item : items_) {
            const QSize hint = item->sizeHint();
            size.rwidth() += hint.width() + (size.width() > 0 ? spacing() : 0);
            size.setHeight(std::max(size.height(), hint.height()));
        }
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    // As narrow as the widest item: every item on a row of its own.
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : items_) size = size.expandedTo(item->sizeHint());
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

  private:
    // Lays the items out in `rect` (when `place`) and returns the height used.
    int Arrange(const QRect& rect, bool place) const {
        const QRect area = rect.marginsRemoved(contentsMargins());
        int x = area.x();
        int y = area.y();
        int rowHeight = 0;
        for (QLayoutItem* item : items_) {
            const QSize hint = item->sizeHint();
            if (x > area.x() && x + hint.width() > area.right() + 1) {
                x = area.x();
                y += rowHeight + spacing();
                rowHeight = 0;
            }
            if (place) item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + spacing();
            rowHeight = std::max(rowHeight, hint.height());
        }
        return y + rowHeight - rect.y() + contentsMargins().bottom();
    }

    std::vector<QLayoutItem*> items_;
};

}  // namespace

// ---- helpers -------------------------------------------------------------------------------

void RegisterFontSubstitutes() {
    picture::RegisterFontSubstitutes();
}

QString HourItem(int h) {
    const int hh = (h % 2 == 1) ? (h + 1) % 24 : h;
    const int branch = (hh / 2 + 1) % 12;  // in the branch table, 亥 at index 0
    return QString::number(h) + QStringLiteral("时") + FromUtf8(calendar::BranchName(branch));
}

std::vector<CityEntry> CitiesOf(const std::filesystem::path& programFolder, int province) {
    std::vector<CityEntry> cities;
    if (province < 0 || province >= kProvinceCount) return cities;
    if (province == kProvinceCount - 1) {
        cities.push_back(CityEntry{QStringLiteral("未知地"), {120.0f, 30.0f}});
        return cities;
    }
    const auto ini = text::IniFile::Open(programFolder / "dat" / "dili.ini");
    if (!ini) return cities;
    for (const auto& [key, value] :
         ini->ReadSectionValues(kProvinces[static_cast<std::size_t>(province)])) {
        // A hand-edited value that does not parse or lies off the globe is skipped (the
        // places dialog still lists one that parses, so that it can be mended there).
        const auto c = PlaceCoordinates(value);
        if (!c) continue;
        cities.push_back(CityEntry{FromUtf8(key), {c->longitude, c->latitude}});
    }
    return cities;
}

void FillBirthLists(const BirthControls& c) {
    for (int m = 1; m <= 12; ++m) c.month->addItem(QString::number(m) + QStringLiteral("月"));
    for (int d = 1; d <= 31; ++d) c.day->addItem(QString::number(d) + QStringLiteral("日"));
    for (int h = 0; h < 24; ++h) c.hour->addItem(HourItem(h));
    for (int m = 0; m < 60; ++m) c.minute->addItem(QString::number(m) + QStringLiteral("分"));
}

void ShowInBirthControls(const BirthControls& c, const cases::CaseRecord& record,
                         const std::function<void()>& refillCities) {
    auto select = [](QComboBox* box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    {
        const QSignalBlocker block(c.upDown);
        c.upDown->setValue(record.year);
    }
    c.year->setText(QString::number(calendar::AstronomicalToHistorical(record.year)));
    select(c.month, record.month - 1);
    select(c.day, record.day - 1);
    select(c.hour, record.hour);
    select(c.minute, record.minute);
    (record.lunar ? c.lunar : c.solar)->setChecked(true);
    c.leap->setChecked(record.leap != 0);
    (record.male ? c.male : c.female)->setChecked(true);
    c.name->setText(FromUtf8(record.name));
    c.province->setCurrentIndex(record.province >= 0 && record.province < c.province->count()
                                    ? record.province
                                    : c.province->count() - 1);
    refillCities();
    c.city->setCurrentIndex(record.city >= 0 && record.city < c.city->count() ? record.city : 0);
}

chart::BirthInput ReadBirthControls(const BirthControls& c, int typedYear) {
    chart::BirthInput in;
    in.name = text::truncGb(ToUtf8(c.name->text()), kNameBytes);
    in.year = static_cast<std::int16_t>(calendar::HistoricalToAstronomical(typedYear));
    in.month = static_cast<std::int16_t>(c.month->currentIndex() + 1);
    in.day = static_cast<std::int16_t>(c.day->currentIndex() + 1);
    in.hour = static_cast<std::int16_t>(c.hour->currentIndex());
    in.minute = static_cast<std::int16_t>(c.minute->currentIndex());
    in.lunar = c.lunar->isChecked() ? 1 : 0;
    in.leap = c.leap->isChecked() ? 1 : 0;
    in.male = c.male->isChecked() ? 1 : 0;
    in.province = static_cast<std::int16_t>(c.province->currentIndex());
    in.city = static_cast<std::int16_t>(std::max(0, c.city->currentIndex()));
    return in;
}

int YearOfUpDownPosition(int p) {
    return p > 0 ? p : p - 1;
}

void ShowStyledReport(QTextEdit& pane, const std::string& report, const report::ReportStyle& style,
                      std::span<const report::KnowledgeLink> links) {
    QTextCharFormat plain;
    plain.setFont(pane.font());
    plain.setForeground(Qt::black);
    pane.clear();
    pane.setCurrentCharFormat(plain);
    // The pane holds no cursor while the text goes in, as Qt does when it loads a
    // document: a cursor carried along to the end, and then put back at the start,
    // would have the whole document laid out at once, which the pane otherwise does
    // lazily (what is shown first, the rest in the background).
    pane.setTextCursor(QTextCursor());
    picture::FillStyledReport(*pane.document(), report, style, pane.font(), pane.logicalDpiX(),
                              links);
    pane.document()->clearUndoRedoStacks();
    pane.document()->setModified(false);
    pane.setTextCursor(QTextCursor(pane.document()));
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
    setWindowTitle(QString::fromUtf8(kApplicationName));
    QFont windowFont(QStringLiteral("宋体"), 9);
    setFont(windowFont);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Splitter = new QSplitter(Qt::Horizontal, central);
    Tree = new QTreeView(Splitter);
    Tree->setObjectName(QStringLiteral("Tree"));
    TreeModel = new CaseTreeModel(Tree);
    Tree->setModel(TreeModel);
    Tree->setHeaderHidden(true);
    Tree->setUniformRowHeights(true);  // the view then measures one row, not 100,000
    // Long node texts widen the column (measured over the rows near the view) and
    // scroll sideways instead of being cut.
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setDragEnabled(true);
    Tree->setAcceptDrops(true);
    Tree->setDropIndicatorShown(true);
    Tree->setDragDropMode(QAbstractItemView::DragDrop);
    Tree->setDefaultDropAction(Qt::CopyAction);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QTreeView::customContextMenuRequested, this, &TFrmMain::ShowCasesMenuContext);
    // A double click on a case opens it; on the root or a category it only expands or
    // collapses the node (the view's own behaviour).
    connect(Tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (TreeModel->LevelOf(index) == CaseTreeModel::Level::Case) pop_ming_paiClick();
    });
    Pagebazi = new QTabWidget(Splitter);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel2"));
    inputPanel_ = panel;
    layout->addWidget(panel);  // as tall as its rows need at the window's width
    setCentralWidget(central);

    BuildPanel(panel);
    BuildPages();
    ChainFocus();
    BuildMenus();
    FormShow();
}

TFrmMain::~TFrmMain() {
    FormClose();
    // Windows of their own, see OpenBook.
    delete Manual.data();
    delete Guide.data();
    delete Knowledge.data();
}

void TFrmMain::BuildPanel(QWidget* panel) {
    // Groups in reading order: the birth date with the calendar choice and the place, the
    // sex, the name with the buttons, the two view lists. Each group keeps its own shape;
    // the panel flows them onto as many rows as the window's width needs.
    auto* flow = new FlowLayout(panel);
    flow->setContentsMargins(3, 2, 3, 2);
    flow->setSpacing(6);
    auto group = [&](const char* name) {
        auto* box = new QWidget(panel);
        box->setObjectName(QString::fromLatin1(name));
        flow->addWidget(box);
        return box;
    };

    QWidget* dateBox = group("DateGroup");
    QGridLayout* dateGrid = GroupGrid(dateBox);
    EdtYear = new QLineEdit(dateBox);
    EdtYear->setMaxLength(4);
    EdtYear->setToolTip(QStringLiteral("年份在-850至2100"));
    QFont bold = EdtYear->font();
    bold.setBold(true);
    EdtYear->setFont(bold);
    EdtYear->setFixedWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("-8888")) + 12);
    UpDyear = new QSpinBox(dateBox);
    UpDyear->setFixedWidth(17);
    UpDyear->setRange(kMinYear + 1, kMaxYear);
    UpDyear->setWrapping(false);
    connect(UpDyear, &QSpinBox::valueChanged, this, &TFrmMain::UpDyearClick);
    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(0);
    yearRow->addWidget(EdtYear);
    yearRow->addWidget(UpDyear);
    dateGrid->addLayout(yearRow, 0, 0);

    cbom = List(dateBox, 75, 12, true);
    cbod = List(dateBox, 75, 31, true);
    cbos = List(dateBox, 75, 24, true);
    cbomin = List(dateBox, 75, 30, true);
    dateGrid->addWidget(cbom, 0, 1);
    dateGrid->addWidget(cbod, 0, 2);
    dateGrid->addWidget(cbos, 0, 3);
    dateGrid->addWidget(cbomin, 0, 4);

    BtoNew = new QPushButton(QStringLiteral("新建"), dateBox);
    BtoNew->setToolTip(QStringLiteral("新建命例"));
    connect(BtoNew, &QPushButton::clicked, this, &TFrmMain::BtoNewClick);
    dateGrid->addWidget(BtoNew, 1, 0);

    // A widget of their own keeps the calendar radios apart from the sex radios.
    auto* calendarBox = new QWidget(dateBox);
    calendarBox->setObjectName(QStringLiteral("CalendarGroup"));
    auto* calendarRow = new QHBoxLayout(calendarBox);
    calendarRow->setContentsMargins(0, 0, 0, 0);
    Rdogl = new QRadioButton(QStringLiteral("公历"), calendarBox);
    Rdogl->setChecked(true);
    Rdonl = new QRadioButton(QStringLiteral("农历"), calendarBox);
    Chkrun = new QCheckBox(QStringLiteral("农历闰月"), calendarBox);
    calendarRow->addWidget(Rdogl);
    calendarRow->addWidget(Rdonl);
    calendarRow->addWidget(Chkrun);
    calendarRow->addStretch(1);
    dateGrid->addWidget(calendarBox, 1, 1, 1, 2);

    cbodiZ = List(dateBox, 75, 35, false);
    cbodiZ->setToolTip(QStringLiteral("真太阳时可在菜单\"选项->八字预测设置\"里设定"));
    connect(cbodiZ, &QComboBox::activated, this, [this] { cbodiZClick(); });
    cbodiC = List(dateBox, 75, 50, false);
    cbodiC->setToolTip(QStringLiteral("选择邻近城市"));
    dateGrid->addWidget(cbodiZ, 1, 3);
    dateGrid->addWidget(cbodiC, 1, 4);

    QWidget* sexPanel = group("Panel1");
    auto* sexColumn = new QVBoxLayout(sexPanel);
    sexColumn->setContentsMargins(0, 0, 0, 0);
    sexColumn->setSpacing(1);
    sexColumn->addWidget(new QLabel(QStringLiteral("性别"), sexPanel));
    Rdona = new QRadioButton(QStringLiteral("男"), sexPanel);
    Rdona->setChecked(true);
    Rdonv = new QRadioButton(QStringLiteral("女"), sexPanel);
    sexColumn->addWidget(Rdona);
    sexColumn->addWidget(Rdonv);

    QWidget* nameBox = group("NameGroup");
    QGridLayout* nameGrid = GroupGrid(nameBox);
    nameGrid->addWidget(new QLabel(QStringLiteral("姓名"), nameBox), 0, 0);
    Edtname = new QLineEdit(QStringLiteral("某人"), nameBox);
    Edtname->setFixedWidth(
        QFontMetrics(Edtname->font()).horizontalAdvance(QStringLiteral("某某某某某")) + 12);
    Edtname->setMaxLength(static_cast<int>(kNameBytes));
    Edtname->setValidator(new GbBytesValidator(kNameBytes, Edtname));
    nameGrid->addWidget(Edtname, 1, 0);

    auto speed = [&](const QString& caption, const QString& hint, const QString& glyph,
                     const QColor& colour) {
        auto* b = new QToolButton(nameBox);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(GlyphIcon(glyph, colour));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    SbtoSave = speed(QStringLiteral("存新"), QStringLiteral("保存八字"), QStringLiteral("存"),
                     QColor(46, 125, 50));
    SbtoSet = speed(QStringLiteral("用神"), QStringLiteral("设定用神"), QStringLiteral("用"),
                    QColor(30, 90, 160));
    SbtoYunShi = speed(QStringLiteral("运势"), QStringLiteral("运势曲线"), QStringLiteral("运"),
                       QColor(178, 34, 34));
    SbtoSave->setObjectName(QStringLiteral("SbtoSave"));
    connect(SbtoSave, &QToolButton::clicked, this, &TFrmMain::SbtoSaveClick);
    connect(SbtoSet, &QToolButton::clicked, this, &TFrmMain::TBtoSyongClick);
    connect(SbtoYunShi, &QToolButton::clicked, this, &TFrmMain::TBtoYunShiClick);
    auto* speedRow = new QHBoxLayout;
    speedRow->setSpacing(2);
    speedRow->addWidget(SbtoSave);
    speedRow->addWidget(SbtoSet);
    speedRow->addWidget(SbtoYunShi);
    nameGrid->addLayout(speedRow, 0, 1);

    BtnPai = new QPushButton(QStringLiteral("排八字"), nameBox);
    connect(BtnPai, &QPushButton::clicked, this, &TFrmMain::BtnPaiClick);
    nameGrid->addWidget(BtnPai, 1, 1);

    QWidget* viewBox = group("ViewGroup");
    QGridLayout* viewGrid = GroupGrid(viewBox);
    viewGrid->addWidget(new QLabel(QStringLiteral("快速查看"), viewBox), 0, 0);
    Lstpind = List(viewBox, 137, 40, false);
    SetAccent(*Lstpind);
    Lstpind->setCursor(Qt::PointingHandCursor);
    connect(Lstpind, &QComboBox::activated, this, &TFrmMain::LstpindChange);
    viewGrid->addWidget(Lstpind, 0, 1);
    viewGrid->addWidget(new QLabel(QStringLiteral("更多信息"), viewBox), 1, 0);
    CboExOther = List(viewBox, 137, 8, false);
    CboExOther->setCursor(Qt::PointingHandCursor);
    connect(CboExOther, &QComboBox::activated, this, &TFrmMain::CboExOtherClick);
    viewGrid->addWidget(CboExOther, 1, 1);

    // Enter in a birth-input control computes; on a button it presses that button.
    for (QWidget* w : std::initializer_list<QWidget*>{
             EdtYear, UpDyear, cbom, cbod, cbos, cbomin, Rdogl, Rdonl, Chkrun, cbodiZ, cbodiC,
             Rdona, Rdonv, Edtname, BtnPai, SbtoSave, SbtoSet, SbtoYunShi, BtoNew})
        w->installEventFilter(this);
    panel->installEventFilter(this);
}

// Tab walks the panel in its visual order, then the case tree and the pages, and back.
void TFrmMain::ChainFocus() {
    const std::initializer_list<QWidget*> chain = {
        EdtYear, UpDyear,    cbom,    cbod,       cbos,   cbomin,  Rdogl,    Rdonl,
        Chkrun,  cbodiZ,     cbodiC,  Rdona,      Rdonv,  Edtname, BtnPai,   SbtoSave,
        SbtoSet, SbtoYunShi, Lstpind, CboExOther, BtoNew, Tree,    Pagebazi, Redtbazi};
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

// The smallest window still shows every control: as wide as the widest group of the
// panel, as tall as the panel is at that width plus a usable report pane.
void TFrmMain::UpdateMinimumSize() {
    constexpr int kLeastPaneHeight = 160;
    const int width = inputPanel_->layout()->minimumSize().width();
    const int pane = std::max(kLeastPaneHeight, Splitter->minimumSizeHint().height());
    const int height = MenuBarHeight() + inputPanel_->layout()->totalHeightForWidth(width) + pane;
    if (minimumSize() != QSize(width, height)) setMinimumSize(width, height);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The controls' sizes change with the style and the font (a skin): the minimum follows.
    if (watched == inputPanel_ && event->type() == QEvent::LayoutRequest) UpdateMinimumSize();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (watched == Redtbazi && key->key() == Qt::Key_Tab && mods == Qt::ControlModifier) {
            // Tab moves the focus on; Ctrl+Tab puts a tab into the report.
            if (!Redtbazi->isReadOnly()) Redtbazi->textCursor().insertText(QStringLiteral("\t"));
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            mods == Qt::NoModifier && watched != Redtbazi) {
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && !qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button))
                button->click();
            else
                BtnPaiClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::BuildPages() {
    Redtbazi = new ReportEdit(Pagebazi);
    Redtbazi->setObjectName(QStringLiteral("Redtbazi"));
    Redtbazi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Redtbazi->setAcceptRichText(true);
    Redtbazi->setTabChangesFocus(true);
    Redtbazi->installEventFilter(this);
    ReportPane = new RichPane(*Redtbazi, true, messages_, *dialogs_);
    ReportPane->SetLinkFollower([this](const QString& entry) { OpenKnowledge(entry); });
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
}

void TFrmMain::BuildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    QAction* save = file->addAction(QStringLiteral("保存八字"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(save, &QAction::triggered, this, &TFrmMain::SbtoSaveClick);
    file->addSeparator();
    connect(file->addAction(QStringLiteral("导入历史记录")), &QAction::triggered, this,
            &TFrmMain::mnuF_impotrClick);
    connect(file->addAction(QStringLiteral("导出历史记录")), &QAction::triggered, this,
            &TFrmMain::mnuF_exportClick);
    connect(file->addAction(QStringLiteral("清除历史记录")), &QAction::triggered, this,
            &TFrmMain::mnuF_deleteClick);
    file->addSeparator();
    connect(file->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);

    QMenu* knowledge = bar->addMenu(QStringLiteral("命理知识(&S)"));
    connect(knowledge->addAction(QStringLiteral("八字断语")), &QAction::triggered, this,
            &TFrmMain::smnuduanClick);
    connect(knowledge->addAction(QStringLiteral("河洛图像")), &QAction::triggered, this,
            &TFrmMain::TmnuHeLuoClick);
    connect(knowledge->addAction(QStringLiteral("相关知识")), &QAction::triggered, this,
            [this] { OpenBook(script::ui::KnowledgeBook(), Knowledge); });
    connect(knowledge->addAction(QStringLiteral("解释语言")), &QAction::triggered, this,
            [this] { OpenScriptManual(); });

    QMenu* tools = bar->addMenu(QStringLiteral("辅助工具(&T)"));
    connect(tools->addAction(QStringLiteral("反推八字")), &QAction::triggered, this,
            &TFrmMain::TmfangtuiClick);
    connect(tools->addAction(QStringLiteral("测怀孕")), &QAction::triggered, this,
            &TFrmMain::TnumhyClick);
    connect(tools->addAction(QStringLiteral("巧猜姓氏")), &QAction::triggered, this,
            &TFrmMain::TmnuTnameClick);
    connect(tools->addAction(QStringLiteral("经纬度设置")), &QAction::triggered, this,
            &TFrmMain::TmnuDiliClick);
    connect(tools->addAction(QStringLiteral("万年历")), &QAction::triggered, this,
            &TFrmMain::TmnuwnlClick);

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
            [this] { OpenBook(script::ui::UserGuideBook(), Guide); });

    // The case tree's popup.
    PopMingLi = new QMenu(Tree);
    auto popup = [this](const QString& caption, void (TFrmMain::*slot)()) {
        QAction* a = PopMingLi->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    pop_ming_pai = popup(QStringLiteral("查看命例"), &TFrmMain::pop_ming_paiClick);
    pop_ming_edit = popup(QStringLiteral("编辑命例"), &TFrmMain::pop_ming_editClick);
    MoveMenu = PopMingLi->addMenu(QStringLiteral("移动到"));
    pop_ming_delete = popup(QStringLiteral("删除命例"), &TFrmMain::pop_ming_deleteClick);
    PopMingLi->addSeparator();
    pop_add_class = popup(QStringLiteral("增加类别"), &TFrmMain::AddClassClick);
    pop_rename_class = popup(QStringLiteral("修改类名"), &TFrmMain::RenameClassClick);
    pop_delete_class = popup(QStringLiteral("删除类别"), &TFrmMain::DeleteClassClick);
    pop_save_classes = popup(QStringLiteral("保存类别"), &TFrmMain::SaveClassesClick);
    PopMingLi->addSeparator();
    pop_search = popup(QStringLiteral("查找"), &TFrmMain::pop_searchClick);
    pop_s_full = popup(QStringLiteral("显示全部命例"), &TFrmMain::pop_s_fullClick);
    PopMingLi->addSeparator();
    pop_expand = popup(QStringLiteral("展开"), &TFrmMain::ExpandClick);
    pop_collapse = popup(QStringLiteral("收缩"), &TFrmMain::CollapseClick);

    inputText = [this](const QString& caption, const QString& prompt,
                       const QString& preset) -> std::optional<QString> {
        bool ok = false;
        const QString typed =
            QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, preset, &ok);
        if (!ok) return std::nullopt;
        return typed;
    };
    chooseExportFolder = [this]() -> std::optional<std::filesystem::path> {
        const QString kind = QStringLiteral("history");
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("导出历史记录"), LastFolderFor(kind));
        if (folder.isEmpty()) return std::nullopt;
        RememberFolder(kind, folder);
        return std::filesystem::path(folder.toStdString());
    };
    chooseImportFile = [this]() -> std::optional<std::filesystem::path> {
        const QString kind = QStringLiteral("history");
        QFileDialog dialog(this, QStringLiteral("导入历史记录"), LastFolderFor(kind));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("all.dat (*.dat)"));
        dialog.selectFile(QStringLiteral("bazi0.dat"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        RememberFolderFor(kind, dialog.selectedFiles().front());
        return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    };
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
    for (const std::string& item : report::QuickViewItems()) Lstpind->addItem(FromUtf8(item));
    Lstpind->setCurrentIndex(0);

    FillBirthLists(Panel());
    for (std::string_view province : kProvinces) cbodiZ->addItem(FromUtf8(province));
    cbodiC->addItem(QStringLiteral("未知地"));

    settings_ = std::make_unique<SettingsFile>(programFolder_);
    if (!settings_->LoadError().empty()) {
        const QString file = QString::fromStdString(settings_->Path().string());
        const QString why = FromUtf8(settings_->LoadError());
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

    // The case store and the tree of its first slots. A store that does not open
    // leaves the tree unbuilt, and then shut-down leaves the category list alone.
    book_ = std::make_unique<cases::CaseBook>(&settings_->Ini());
    std::vector<std::int32_t> startup;
    if (!book_->Open(programFolder_, &storeError_) ||
        !book_->StartupNumbers(startup, &storeError_)) {
        Show(QStringLiteral("错误"), QStringLiteral("命例库无法打开：") + FromUtf8(storeError_),
             QMessageBox::Critical);
    } else {
        treeBuilt_ = BuildTree(startup);
        // The chart index of 命盘特征 computes each case's chart with the place text
        // the case opens with here.
        book_->Index().SetPlaceNamer([this](std::int16_t province, std::int16_t city) {
            PlaceOfCase(province, city);
            return PlaceText(province, city);
        });
    }

    BuildSkinMenu();
    if (window.skined) {
        for (QAction* a : Opt_Skin->actions()) {
            if (!a->isSeparator() && a->text() == FromUtf8(window.skinname) &&
                ApplySkinFile(a->text())) {
                a->setChecked(true);
                skinChecked_ = a;
                break;
            }
        }
    } else if (Opt_Skin->actions().size() > 1) {
        Opt_Skin->actions().back()->setChecked(true);
        skinChecked_ = Opt_Skin->actions().back();
    }

    BuildScriptPage();
    RestoreGeometry(window);
    ApplyPaneFont(settings_->ReadReportFont());
}

int TFrmMain::MenuBarHeight() const {
    return menuBar()->sizeHint().height();
}

QSize TFrmMain::ClientSize() const {
    return {width(), height() - MenuBarHeight()};
}

void TFrmMain::RestoreGeometry(const WindowSettings& stored) {
    // The file keeps the client size, without the menu bar. Its numbers can be anything
    // (2147483647, -5): the sums are made in 64 bits and the result always fits an int.
    using Wide = long long;
    UpdateMinimumSize();
    WindowSettings window = stored;
    if (!window.sizeStored) {
        // First start: room for the panel on one row and a report pane of a fair height;
        // the screen clamp below shrinks it on a small screen, where the panel wraps.
        constexpr int kFirstStartWidth = 1000;
        constexpr int kFirstStartHeight = 680;
        window.width = std::max(kFirstStartWidth, inputPanel_->layout()->sizeHint().width());
        window.height = kFirstStartHeight;
    }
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
    QFont f(FromUtf8(font.fname));
    f.setPointSize(font.fsize > 0 ? font.fsize : kDefaultPaneFontSize);
    SetPaneLook(Panes(), f, ColourOf(font.bcolor));
}

std::vector<QTextEdit*> TFrmMain::Panes() const {
    if (ScriptPage) return {Redtbazi, ScriptPage->RedtParser};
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
        if (!JianPan)
            JianPan = new tools::ui::TFrmJianPan(FromUtf8(engine_->BaseReportText()), this);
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
    QString shown = FromUtf8(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tools::ui::TFrmDateDuan window(this);
    window.setWindowTitle(CboExOther->currentText());
    window.Memo1->setPlainText(shown);
    showModal(window);
}

// The verdict browser: one window at most; a second use brings it forward. It
// deletes itself on closing, which clears PingYu, so the next use builds a new one.
void TFrmMain::smnuduanClick() {
    if (!PingYu) PingYu = new tools::ui::TFrmPingYu(programFolder_, this);
    PingYu->show();
    PingYu->raise();
    PingYu->activateWindow();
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
    settings_->WriteSkin(true, ToUtf8(item->text()));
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
    for (const CityEntry& city : CitiesOf(programFolder_, province)) {
        cbodiC->addItem(city.name);
        cityCoordinates_.push_back(city.coordinates);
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

BirthControls TFrmMain::Panel() const {
    return {EdtYear, UpDyear, cbom,  cbod,  cbos,    cbomin, Rdogl,
            Rdonl,   Chkrun,  Rdona, Rdonv, Edtname, cbodiZ, cbodiC};
}

chart::BirthInput TFrmMain::GatherBirthInput(int typedYear) const {
    chart::BirthInput in = ReadBirthControls(Panel(), typedYear);
    const auto coordinates = CityCoordinates();
    in.longitude = coordinates[0];
    in.latitude = coordinates[1];
    in.place = PlaceText(cbodiZ->currentIndex(), cbodiC->currentIndex());
    return in;
}

std::string TFrmMain::PlaceText(int province, int city) const {
    if (province < 0 || province >= kProvinceCount - 1) return std::string(kUnknownPlace);
    std::string name;
    if (province == cbodiZ->currentIndex()) {
        name = ToUtf8(cbodiC->itemText(city));
    } else {
        const std::vector<CityEntry> cities = Cities(province);
        if (city >= 0 && static_cast<std::size_t>(city) < cities.size())
            name = ToUtf8(cities[static_cast<std::size_t>(city)].name);
    }
    return text::truncGb(std::string(kProvinces[static_cast<std::size_t>(province)]) + "-" + name,
                         kPlaceBytes);
}

void TFrmMain::PlaceOfCase(std::int16_t& province, std::int16_t& city) const {
    // Indexes beyond the lists (an imported or hand-made store): an unknown place.
    if (province < 0 || province >= kProvinceCount) {
        province = static_cast<std::int16_t>(kProvinceCount - 1);
        city = 0;
    }
    if (city < 0 || static_cast<std::size_t>(city) >= Cities(province).size()) city = 0;
}

std::vector<CityEntry> TFrmMain::Cities(int province) const {
    if (!searchCities_) return CitiesOf(programFolder_, province);
    const auto [it, added] = searchCities_->try_emplace(province);
    if (added) it->second = CitiesOf(programFolder_, province);
    return it->second;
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
    AskToSaveEditedCase();

    // The engine keeps its previous chart when it refuses a request; the pane and
    // the window's flags are touched only once the new chart stands, so a refusal
    // leaves the previous report, chart and pictures as they were.
    const chart::BirthInput input = GatherBirthInput(year);
    BtnPai->setEnabled(false);
    const bool replaceBefore = engine_->replaceReport;
    engine_->replaceReport = true;
    if (!engine_->Compute(input)) {
        engine_->replaceReport = replaceBefore;
        Show(QStringLiteral("错误"), FromUtf8(engine_->ErrorText()), QMessageBox::Critical);
        BtnPai->setEnabled(true);
        return;
    }
    chartValid_ = false;
    Redtbazi->clear();
    QTextCharFormat plain;
    plain.setFont(Redtbazi->font());
    plain.setForeground(Qt::black);
    Redtbazi->setCurrentCharFormat(plain);
    Redtbazi->setPlainText(QStringLiteral("排八字运算中.............."));
    Redtbazi->repaint();
    BtnPai->setEnabled(true);
    reportText_ = report::WriteReport(*engine_);
    ShowReport();
    AfterCompute(input);
    if (engine_->SaveAfterCompute()) SbtoSaveClick();
}

void TFrmMain::AfterCompute(const chart::BirthInput& input) {
    chartInput_ = input;
    if (JianPan) JianPan->close();
    pillars_ = engine_->PillarBytes();
    Pagebazi->setCurrentIndex(0);
    chartValid_ = true;
    curveMonth_ = engine_->CurrentOrBirthMonth().month;
    curveYear_ = engine_->CurrentOrBirthMonth().year;
    RedrawPictures();
}

void TFrmMain::ShowReport() {
    const chart::ChartRecord& record = engine_->Record();
    const std::string& report = reportText_;
    const report::ReportPositions positions(report);
    ShowStyledReport(*Redtbazi, report,
                     report::StyleReport(positions, record.startAge, record.settings.leftpos),
                     report::KnowledgeLinks(positions, record.startAge));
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

// ---- the tools ----------------------------------------------------------------------------

void TFrmMain::TmfangtuiClick() {
    const bool zishi = chart::LoadChartSettings(programFolder_).zishi;
    tools::ui::TFrmFanTui dialog(pillars_, Rdona->isChecked(), zishi, this);
    dialog.showMessage = messages_;
    showModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    HandBackBirth(dialog.Found(), dialog.Male());
}

void TFrmMain::HandBackBirth(const calendar::CalendarDate& moment, bool male) {
    Rdogl->setChecked(true);
    Chkrun->setChecked(false);
    (male ? Rdona : Rdonv)->setChecked(true);
    EdtYear->setText(QString::number(calendar::AstronomicalToHistorical(moment.year)));
    cbom->setCurrentIndex(moment.month - 1);
    cbod->setCurrentIndex(moment.day - 1);
    cbos->setCurrentIndex(moment.hour);
    cbomin->setCurrentIndex(moment.minute);
    // The found minute is Beijing time: a true solar or local mean time correction
    // would move it into another hour (or day) and so give other pillars.
    engine_->SetSettingOverrides({{"idate", "0"}});
    BtnPaiClick();
    engine_->SetSettingOverrides({});
}

void TFrmMain::TnumhyClick() {
    tools::ui::TFrmHuaiYun dialog(this);
    dialog.showMessage = messages_;
    showModal(dialog);
}

void TFrmMain::TmnuTnameClick() {
    tools::ui::TFrmTestName dialog(this);
    dialog.showMessage = messages_;
    showModal(dialog);
}

void TFrmMain::TmnuwnlClick() {
    if (!Wnl) {
        Wnl = new tools::ui::TFrmWnl(this);
        Wnl->setAttribute(Qt::WA_DeleteOnClose);
        Wnl->showMessage = messages_;
    }
    Wnl->show();
    Wnl->raise();
    Wnl->activateWindow();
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
    AskToSaveEditedCase();
    Pagebazi->setCurrentIndex(0);
    engine_->replaceReport = true;
    std::string why;
    if (!engine_->ApplyYongOverride(buffer, &why)) {
        Show(QStringLiteral("错误"), FromUtf8(why), QMessageBox::Critical);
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
    if (answered) Show(QStringLiteral("提示信息"), FromUtf8(text), QMessageBox::Information);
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
        Show(QStringLiteral("错误"), FromUtf8(error), QMessageBox::Critical);
        return false;
    }
    Show(QStringLiteral("提示"), QStringLiteral("已保存！"), QMessageBox::Information);
    return true;
}

void TFrmMain::TmnuHeLuoClick() {
    picture::ui::TFrmHeLuo dialog(messages_, *dialogs_, this);
    showModal(dialog);
}

// ---- the script page ------------------------------------------------------------------------

void TFrmMain::BuildScriptPage() {
    ScriptPage = new script::ui::ScriptPage(programFolder_, messages_, *dialogs_, *settings_);
    Pagebazi->addTab(ScriptPage, GlyphIcon(QStringLiteral("程"), QColor(120, 80, 40)),
                     QStringLiteral("解释程序"));
    ScriptPage->chart = [this]() -> std::optional<script::ScriptChartData> {
        if (!chartValid_ || !engine_) return std::nullopt;
        return engine_->CopyScriptData();
    };
    ScriptPage->runningChanged = [this](bool running) { ScriptRunning(running); };
    ScriptPage->inputText = [this](const QString& caption, const QString& prompt,
                                   const QString& preset) {
        return inputText(caption, prompt, preset);
    };
    ScriptPage->chooseImportFile = [this]() -> std::optional<std::filesystem::path> {
        QFileDialog dialog(this, QStringLiteral("导入脚本文件"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("All.txt (*.txt)"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    };
    ScriptPage->openExternally = [](const std::filesystem::path& file) {
        return QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(file.string())));
    };
    ScriptPage->openEditor = [this](const std::filesystem::path& file, const QString& caption) {
        OpenScriptEditor(file, caption);
    };
    ScriptPage->openHelp = [this] { OpenScriptManual(); };
}

void TFrmMain::OpenScriptEditor(const std::filesystem::path& file, const QString& caption) {
    script::ui::TFrmScriptEdit editor(file, settings_->Ini(), messages_, *dialogs_, this);
    editor.setWindowTitle(caption);
    editor.openHelp = [this] { OpenScriptManual(); };
    if (!editor.Load()) return;
    CentreOnScreen(editor);
    editor.setWindowModality(Qt::WindowModal);
    if (showScriptEditor)
        showScriptEditor(editor);
    else
        editor.exec();
}

void TFrmMain::OpenScriptManual() {
    OpenBook(script::ui::ScriptManualBook(), Manual);
}

void TFrmMain::OpenKnowledge(const QString& entry) {
    OpenBook(script::ui::KnowledgeBook(), Knowledge);
    if (Knowledge) Knowledge->ShowEntry(entry);
}

void TFrmMain::OpenBook(const script::ui::HelpBook& book, QPointer<script::ui::TFrmManual>& open) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(script::ui::BookStart(programFolder_, book), ec)) {
        Show(QStringLiteral("提示"), QString::fromUtf8(book.missing), QMessageBox::Information);
        return;
    }
    // A window without a parent, so that it stays usable beside the script editor,
    // which is modal to the main window only.
    if (!open) {
        open = new script::ui::TFrmManual(programFolder_, book);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void TFrmMain::ScriptRunning(bool running) {
    // While a script runs, the commands that would change the chart, the cases or the
    // settings it reads are refused: the panel, the tree and the menus are disabled.
    if (running) {
        disabledForRun_.clear();
        disabledWidgetsForRun_.clear();
        const QList<QAction*> top = menuBar()->actions();
        std::vector<QAction*> actions(top.begin(), top.end());
        while (!actions.empty()) {
            QAction* a = actions.back();
            actions.pop_back();
            if (a->menu())
                for (QAction* sub : a->menu()->actions()) actions.push_back(sub);
            if (!a->isSeparator() && a->isEnabled()) disabledForRun_.push_back(a);
        }
        for (QWidget* w : {static_cast<QWidget*>(Tree), static_cast<QWidget*>(inputPanel_)})
            if (w && w->isEnabled()) disabledWidgetsForRun_.push_back(w);
        for (QAction* a : disabledForRun_) a->setEnabled(false);
        for (QWidget* w : disabledWidgetsForRun_) w->setEnabled(false);
        return;
    }
    for (QAction* a : disabledForRun_)
        if (a) a->setEnabled(true);
    for (QWidget* w : disabledWidgetsForRun_)
        if (w) w->setEnabled(true);
    disabledForRun_.clear();
    disabledWidgetsForRun_.clear();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// ---- shut-down --------------------------------------------------------------------------

void TFrmMain::closeEvent(QCloseEvent* event) {
    // A script is running under this event: stop it and close once it has returned,
    // so that nothing the run uses is freed under it.
    if (ScriptPage && ScriptPage->Running()) {
        closeAfterRun_ = true;
        ScriptPage->Cancel();
        event->ignore();
        return;
    }
    AskToSaveEditedCase();
    FormClose();
    event->accept();
}

void TFrmMain::FormClose() {
    if (closed_ || !settings_) return;
    closed_ = true;
    cityCoordinates_.clear();
    // The tree's categories, in tree order; only a tree built from the store has them
    // all (an unbuilt tree would erase the list).
    if (treeBuilt_ && book_) {
        const cases::BookResult saved = book_->SaveClasses(NamedCategories());
        if (!saved.ok) Show(FromUtf8(saved.title), FromUtf8(saved.message), QMessageBox::Critical);
    }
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
    font.fname = ToUtf8(Redtbazi->font().family());
    font.fsize = Redtbazi->font().pointSize();
    font.bcolor = BgrOf(Redtbazi->palette().color(QPalette::Base));
    settings_->WriteReportFont(font);
}

// ---- the case tree, saving and opening ---------------------------------------------------

void TFrmMain::ShowResult(const cases::BookResult& result) {
    if (result.message.empty()) return;
    Show(FromUtf8(result.title), FromUtf8(result.message),
         result.ok ? QMessageBox::Information : QMessageBox::Critical);
}

bool TFrmMain::BuildTree(const std::vector<std::int32_t>& numbers) {
    std::vector<cases::CategoryNode> tree;
    std::string error;
    if (!book_->BuildTree(numbers, tree, &error)) {
        Show(QStringLiteral("错误"), FromUtf8(error), QMessageBox::Critical);
        return false;
    }
    TreeModel->SetTree(tree);
    Tree->expand(TreeModel->RootIndex());
    return true;
}

std::vector<std::string> TFrmMain::NamedCategories() const {
    // The node of cases without a category has no name the list could keep.
    std::vector<std::string> names = TreeModel->CategoryNames();
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return names;
}

bool TFrmMain::StoreReady() {
    // Without a store every case command stops here: a store object that is not open
    // has no folder, and its paths would be relative to wherever the program runs.
    if (treeBuilt_ && book_ && book_->Store().IsOpen()) return true;
    Show(QStringLiteral("错误"),
         QStringLiteral("命例库没有打开，命例命令不能使用：") + FromUtf8(storeError_),
         QMessageBox::Critical);
    return false;
}

void TFrmMain::SetSaveButton(bool old) {
    SbtoSave->setText(old ? QStringLiteral("存旧") : QStringLiteral("存新"));
    // Blue, or the skin's accent colour.
    SetAccent(*SbtoSave, old);
}

void TFrmMain::ForgetCurrentCase() {
    currentCase_ = false;
    currentCaseNumber_ = -1;
    SetSaveButton(false);
}

void TFrmMain::AskToSaveEditedCase() {
    if (currentCase_ && Redtbazi->document()->isModified() &&
        Ask(FromUtf8(cases::kHintTitle), FromUtf8(cases::kReportChangedQuestion)))
        SbtoSaveClick();
}

std::optional<std::int32_t> TFrmMain::SelectedCase() {
    const auto number = TreeModel->NumberAt(Tree->currentIndex());
    if (!number)
        Show(FromUtf8(cases::kHintTitle), FromUtf8(cases::kSelectCaseMessage),
             QMessageBox::Information);
    return number;
}

void TFrmMain::SbtoSaveClick() {
    if (!StoreReady()) return;
    // Both kinds of save need a chart: the one shown (a refused 排八字 leaves the
    // previous one shown and current), never the request typed since.
    if (!chartValid_) {
        Show(FromUtf8(cases::kHintTitle), FromUtf8(cases::kSaveFirstMessage),
             QMessageBox::Information);
        return;
    }
    if (currentCase_) {
        // The question names the stored case, which the chart shown may no longer be.
        cases::OpenedCase stored;
        const cases::BookResult read = book_->OpenCase(currentCaseNumber_, stored);
        if (!read.ok) {
            ShowResult(read);
            if (read.missing) ForgetCurrentCase();
            return;
        }
        if (!Ask(FromUtf8(cases::kHintTitle), FromUtf8(cases::UpdateQuestion(stored.record.name))))
            return;
        const std::int32_t n = currentCaseNumber_;
        const cases::BookResult saved = book_->SaveCurrent(n, chartInput_, PaneRtfBytes(*Redtbazi));
        if (!saved.ok) {
            ShowResult(saved);
            if (saved.missing) ForgetCurrentCase();
            return;
        }
        Redtbazi->document()->setModified(false);
        const cases::CaseRecord record = cases::RecordFromInput(chartInput_, {}, {});
        TreeModel->UpdateCase({n, cases::CaseNodeText(record, n), record.male != 0});
        ShowResult(saved);
        return;
    }
    TFrmFenLei dialog(book_->ClassChoices(), this);
    dialog.showMessage = messages_;
    showModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    const cases::BookResult saved =
        book_->SaveNew(chartInput_, dialog.Category(), dialog.Note(), PaneRtfBytes(*Redtbazi));
    if (saved.number >= 0) {
        // Saving does not make the new case the current one.
        const cases::CaseRecord record = cases::RecordFromInput(chartInput_, {}, {});
        const QModelIndex node = TreeModel->AddCase(
            dialog.Category(),
            {saved.number, cases::CaseNodeText(record, saved.number), record.male != 0});
        Tree->expand(TreeModel->RootIndex());
        Tree->expand(node.parent());
    }
    if (!saved.ok) ShowResult(saved);
}

void TFrmMain::BtoNewClick() {
    AskToSaveEditedCase();
    DropCaseShown();
}

void TFrmMain::FillBirthControls(const cases::CaseRecord& record) {
    ShowInBirthControls(Panel(), record, [this] { cbodiZClick(); });
}

void TFrmMain::DropCaseShown() {
    Redtbazi->clear();
    Redtbazi->document()->setModified(false);
    chartValid_ = false;
    ForgetCurrentCase();
}

void TFrmMain::pop_ming_paiClick() {
    if (!StoreReady()) return;
    const auto n = SelectedCase();
    if (!n) return;
    // An edited report of the case shown is saved while that case is still current.
    AskToSaveEditedCase();

    // Everything is read and checked, and the chart computed, before anything of the
    // window changes: a refused case leaves the case shown current and its controls
    // as they are.
    cases::OpenedCase opened;
    const cases::BookResult result = book_->OpenCase(*n, opened);
    if (!result.ok) {
        ShowResult(result);
        return;
    }
    cases::CaseRecord record = opened.record;
    if (const auto refusal = cases::CheckBirthInput(opened.input)) {
        Show(FromUtf8(refusal->title), FromUtf8(refusal->message), QMessageBox::Warning);
        return;
    }
    PlaceOfCase(record.province, record.city);
    chart::BirthInput input = opened.input;
    input.province = record.province;
    input.city = record.city;
    input.place = PlaceText(record.province, record.city);
    engine_->replaceReport = !opened.hasReport;
    if (!engine_->Compute(input)) {
        Show(QStringLiteral("错误"), FromUtf8(engine_->ErrorText()), QMessageBox::Critical);
        return;
    }

    FillBirthControls(record);
    currentCase_ = true;
    currentCaseNumber_ = *n;
    reportText_ = report::WriteReport(*engine_);
    std::string error;
    bool shown = false;
    if (opened.hasReport) {
        shown = LoadPaneFile(*Redtbazi, opened.reportPath, &error);
        if (shown) picture::LinkKnowledgeTerms(*Redtbazi->document(), engine_->Record().startAge);
        if (!shown)
            Show(QStringLiteral("错误"), QStringLiteral("命稿无法读取：") + FromUtf8(error),
                 QMessageBox::Critical);
    }
    if (!shown) {
        ShowReport();
        // Only a case without a report file gets the new one; an unreadable file is
        // left for the user.
        if (!opened.hasReport) ShowResult(book_->SaveReport(*n, PaneRtfBytes(*Redtbazi)));
    }
    AfterCompute(input);
    Redtbazi->document()->setModified(false);
    SetSaveButton(true);
}

void TFrmMain::pop_ming_editClick() {
    if (!StoreReady()) return;
    const auto n = SelectedCase();
    if (!n) return;
    cases::OpenedCase opened;
    const cases::BookResult read = book_->OpenCase(*n, opened);
    if (!read.ok) {
        ShowResult(read);
        return;
    }
    const std::int32_t number = *n;
    TFrmInfo dialog(
        programFolder_, opened.record,
        [this, number](const cases::CaseRecord& edited) { return book_->EditCase(number, edited); },
        this);
    dialog.showMessage = messages_;
    showModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    if (!book_->OpenCase(number, opened).ok) return;
    TreeModel->UpdateCase(
        {number, cases::CaseNodeText(opened.record, number), opened.record.male != 0});
    // The case shown: its panel takes the edit, so that the next 存旧 keeps it; the
    // chart shown is the old one, so 存 waits for the next 排八字.
    if (currentCase_ && currentCaseNumber_ == number) {
        FillBirthControls(opened.record);
        chartValid_ = false;
    }
}

void TFrmMain::MoveCaseTo(int category) {
    if (!StoreReady()) return;
    const QModelIndex at = Tree->currentIndex();
    const CaseTreeModel::Case* node = TreeModel->CaseAt(at);
    if (!node || category < 0 || category >= TreeModel->CategoryCount()) return;
    const CaseTreeModel::Case moved = *node;
    const std::string target = TreeModel->CategoryName(category);
    const cases::BookResult result = book_->MoveCase(moved.number, target);
    if (!result.ok) {
        ShowResult(result);
        return;
    }
    TreeModel->RemoveCase(moved.number);
    const QModelIndex added = TreeModel->AddCase(target, moved);
    Tree->setCurrentIndex(added);
}

void TFrmMain::pop_ming_deleteClick() {
    if (!StoreReady()) return;
    const auto n = SelectedCase();
    if (!n) return;
    const std::string text = TreeModel->CaseAt(Tree->currentIndex())->text;
    if (!Ask(FromUtf8(cases::kWarningTitle), FromUtf8(cases::DeleteCaseQuestion(text)))) return;
    const bool shown = currentCase_ && currentCaseNumber_ == *n;
    if (shown && !Ask(FromUtf8(cases::kHintTitle), FromUtf8(cases::kDeleteCurrentQuestion))) return;
    const cases::BookResult result = book_->DeleteCase(*n);
    if (!result.ok && !result.missing) {
        ShowResult(result);
        return;
    }
    // The slot may soon hold another person: nothing may be saved into it again.
    if (shown) DropCaseShown();
    TreeModel->RemoveCase(*n);
}

void TFrmMain::AddClassClick() {
    if (!StoreReady()) return;
    const auto typed = inputText(QStringLiteral("新建类别"), QStringLiteral("请输入新建类别名："),
                                 QStringLiteral("新类别"));
    if (!typed) return;
    const std::string name = cases::TrimText(ToUtf8(*typed));
    const cases::BookResult result = book_->AddClass(name);
    if (!result.ok) {
        ShowResult(result);
        if (const int existing = TreeModel->FindCategory(name); existing >= 0)
            Tree->setCurrentIndex(TreeModel->CategoryIndex(existing));
        return;
    }
    Tree->setCurrentIndex(TreeModel->CategoryIndex(TreeModel->AddCategory(name)));
}

void TFrmMain::RenameClassClick() {
    if (!StoreReady()) return;
    const QModelIndex at = Tree->currentIndex();
    if (TreeModel->LevelOf(at) != CaseTreeModel::Level::Category) return;
    const int category = at.row();
    const std::string old = TreeModel->CategoryName(category);
    const auto typed = inputText(QStringLiteral("修改类别名"), QStringLiteral("请输入新的类别名："),
                                 FromUtf8(old));
    if (!typed) return;
    const std::string name = cases::TrimText(ToUtf8(*typed));
    const cases::BookResult result = book_->RenameClass(old, name);
    if (!result.ok) {
        ShowResult(result);
        if (const int existing = TreeModel->FindCategory(name); existing >= 0)
            Tree->setCurrentIndex(TreeModel->CategoryIndex(existing));
        return;
    }
    TreeModel->RenameCategory(category, name);
}

void TFrmMain::DeleteClassClick() {
    if (!StoreReady()) return;
    const QModelIndex at = Tree->currentIndex();
    if (TreeModel->LevelOf(at) != CaseTreeModel::Level::Category) return;
    const int category = at.row();
    const std::string name = TreeModel->CategoryName(category);
    if (!Ask(FromUtf8(cases::kWarningTitle), FromUtf8(cases::DeleteClassQuestion(name)))) return;
    // Whether the case shown goes too: it belongs to the category whether the tree
    // lists it or not.
    bool shownGoes = false;
    if (currentCase_) {
        cases::OpenedCase shown;
        shownGoes = book_->OpenCase(currentCaseNumber_, shown).ok &&
                    cases::SameCategory(shown.record.category, name);
    }
    const cases::BookResult result = book_->DeleteClass(name);
    if (!result.ok) {
        ShowResult(result);
        return;
    }
    if (shownGoes) DropCaseShown();
    TreeModel->RemoveCategory(category);
}

void TFrmMain::SaveClassesClick() {
    if (!StoreReady()) return;
    ShowResult(book_->SaveClasses(NamedCategories()));
}

void TFrmMain::pop_searchClick() {
    if (!StoreReady()) return;
    TFrmSearch dialog(*book_, criteria_, chartCriteria_, this);
    dialog.showMessage = messages_;
    // The places table does not change while the dialog is open: the index's place
    // namer reads it once for each province.
    searchCities_.emplace();
    showModal(dialog);
    searchCities_.reset();
    if (dialog.ShowFound()) BuildTree(dialog.Found());
}

void TFrmMain::pop_s_fullClick() {
    if (!StoreReady()) return;
    std::vector<std::int32_t> found;
    const cases::BookResult result = book_->FindAll(found);
    if (!result.ok) {
        ShowResult(result);
        return;
    }
    BuildTree(found);
}

void TFrmMain::ExpandClick() {
    const QModelIndex at = Tree->currentIndex();
    const auto level = TreeModel->LevelOf(at);
    if (level == CaseTreeModel::Level::Root) {
        Tree->expand(at);
        for (int c = 0; c < TreeModel->CategoryCount(); ++c)
            Tree->expand(TreeModel->CategoryIndex(c));
    } else if (level == CaseTreeModel::Level::Category) {
        Tree->expand(at);
    }
}

void TFrmMain::CollapseClick() {
    const QModelIndex at = Tree->currentIndex();
    const auto level = TreeModel->LevelOf(at);
    if (level == CaseTreeModel::Level::Root) {
        for (int c = 0; c < TreeModel->CategoryCount(); ++c)
            Tree->collapse(TreeModel->CategoryIndex(c));
        Tree->collapse(at);
    } else if (level == CaseTreeModel::Level::Category) {
        Tree->collapse(at);
    }
}

void TFrmMain::UpdatePopup() {
    const QModelIndex at = Tree->currentIndex();
    const auto level = TreeModel->LevelOf(at);
    const bool isCase = level == CaseTreeModel::Level::Case;
    const bool isCategory = level == CaseTreeModel::Level::Category;
    const bool isBranch = isCategory || level == CaseTreeModel::Level::Root;
    for (QAction* a : {pop_ming_pai, pop_ming_edit, pop_ming_delete}) a->setEnabled(isCase);
    MoveMenu->setEnabled(isCase);
    pop_rename_class->setEnabled(isCategory);
    pop_delete_class->setEnabled(isCategory);
    pop_expand->setEnabled(isBranch);
    pop_collapse->setEnabled(isBranch);
    MoveMenu->clear();
    if (!isCase) return;
    const int own = TreeModel->CategoryRowOf(at);
    for (int c = 0; c < TreeModel->CategoryCount(); ++c) {
        if (c == own || TreeModel->CategoryName(c).empty()) continue;  // no case moves there
        connect(MoveMenu->addAction(FromUtf8(TreeModel->CategoryName(c))), &QAction::triggered,
                this, [this, c] { MoveCaseTo(c); });
    }
}

void TFrmMain::ShowCasesMenuContext(const QPoint& at) {
    // The node under the cursor is selected first, then the items follow its level.
    const QModelIndex index = Tree->indexAt(at);
    if (index.isValid()) Tree->setCurrentIndex(index);
    UpdatePopup();
    PopMingLi->exec(Tree->viewport()->mapToGlobal(at));
}

// ---- the history ------------------------------------------------------------------------

void TFrmMain::mnuF_exportClick() {
    if (!StoreReady()) return;
    const auto folder = chooseExportFolder();
    if (!folder) return;
    ShowResult(book_->ExportHistory(*folder));
}

void TFrmMain::mnuF_impotrClick() {
    if (!StoreReady()) return;
    if (!Ask(FromUtf8(cases::kHistoryTitle), FromUtf8(cases::kImportQuestion))) return;
    const auto source = chooseImportFile();
    if (!source) return;
    // The source is checked and copied aside before the store is touched; a refused
    // source leaves the store and the window as they are.
    const cases::BookResult result = book_->ImportHistory(*source);
    ShowResult(result);
    if (!result.ok) return;
    // The case shown is no case of the new store: shut-down must not save it there.
    DropCaseShown();
    close();
}

void TFrmMain::mnuF_deleteClick() {
    if (!StoreReady()) return;
    if (!Ask(FromUtf8(cases::kHistoryTitle), FromUtf8(cases::kClearQuestion)) ||
        !Ask(FromUtf8(cases::kHistoryTitle), FromUtf8(cases::kClearAgainQuestion)))
        return;
    const cases::BookResult result = book_->ClearHistory();
    ShowResult(result);
    if (!result.ok) return;
    DropCaseShown();
    close();
}

}  // namespace bazi::shell::ui
