#include "script/ui/ScriptPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "shell/ui/SettingsFile.h"

namespace bazi::script::ui {

namespace fs = std::filesystem;
using shell::ui::FromUtf8;
using shell::ui::ToUtf8;

namespace {

constexpr int kSlotRole = Qt::UserRole;
const char* const kSelectFirst = "请先选择一个脚本！";

QString Q(std::string_view utf8) {
    return FromUtf8(utf8);
}

}  // namespace

int RunOutputFontSize(int paneSize) {
    return std::max(kMinScriptPaneFontSize, paneSize - 2);
}

std::vector<int> DocumentPositions(std::string_view text, const std::vector<std::size_t>& offsets) {
    std::vector<int> positions;
    positions.reserve(offsets.size());
    std::size_t from = 0;
    long long position = 0;
    for (std::size_t offset : offsets) {
        offset = std::min(offset, text.size());
        if (offset < from) offset = from;
        const QString piece =
            QString::fromUtf8(text.data() + from, static_cast<qsizetype>(offset - from));
        position += piece.size() - piece.count(QStringLiteral("\r\n"));
        // A CR that ended the previous piece and an LF that starts this one are one
        // separator too.
        if (from > 0 && offset > from && text[from - 1] == '\r' && text[from] == '\n') --position;
        positions.push_back(static_cast<int>(position));
        from = offset;
    }
    return positions;
}

// The message list box behind the interpreter's message list.
class ScriptPage::MessageListBox : public MessageList {
  public:
    explicit MessageListBox(QListWidget& list) : list_(list) {}
    void AddLine(std::string_view line) override {
        QString text = Q(line);
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
        list_.addItem(text);
        list_.scrollToBottom();
    }
    void Clear() override { list_.clear(); }

  private:
    QListWidget& list_;
};

// The input box of 输入 and 输入数字: the page's input seam.
class ScriptPage::InputBox : public InputHost {
  public:
    explicit InputBox(ScriptPage& page) : page_(page) {}
    std::optional<std::string> AskLine(std::string_view caption, std::string_view prompt) override {
        if (!page_.inputText) return std::nullopt;
        const std::optional<QString> typed = page_.inputText(Q(caption), Q(prompt), QString());
        if (!typed) return std::nullopt;
        return ToUtf8(*typed);
    }

  private:
    ScriptPage& page_;
};

ScriptPage::ScriptPage(fs::path programFolder, shell::ui::MessageFn messages,
                       shell::ui::PaneDialogs& dialogs, shell::ui::SettingsFile& settings,
                       QWidget* parent)
    : QWidget(parent),
      programFolder_(std::move(programFolder)),
      messages_(std::move(messages)),
      settings_(settings),
      parser_(callback_),
      run_(callback_, parser_) {
    setObjectName(QStringLiteral("ScriptPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);

    // The left side: the run button, the list and the progress panel under it.
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    ToolButton1 = new QToolButton(left);
    ToolButton1->setText(QStringLiteral("开始解释"));
    ToolButton1->setToolTip(QStringLiteral("运行"));
    ToolButton1->setIcon(shell::ui::GlyphIcon(QStringLiteral("运"), QColor(46, 125, 50)));
    ToolButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(ToolButton1, &QToolButton::clicked, this, &ScriptPage::ToolButton1Click);
    leftLayout->addWidget(ToolButton1);

    ListScript = new QTreeWidget(left);
    ListScript->setObjectName(QStringLiteral("ListScript"));
    ListScript->setColumnCount(2);
    ListScript->setHeaderLabels({QStringLiteral("脚本"), QStringLiteral("ID")});
    ListScript->setRootIsDecorated(false);
    ListScript->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListScript->setSelectionMode(QAbstractItemView::SingleSelection);
    ListScript->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListScript->header()->setStretchLastSection(false);
    ListScript->header()->resizeSection(0, 100);
    ListScript->header()->resizeSection(1, 40);
    ListScript->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(ListScript, 1);

    PanProcess = new QWidget(left);
    auto* panLayout = new QHBoxLayout(PanProcess);
    panLayout->setContentsMargins(0, 0, 0, 0);
    ProgScript = new QProgressBar(PanProcess);
    ProgScript->setFormat(QStringLiteral("%v / %m"));
    BtoProCan = new QPushButton(QStringLiteral("取消"), PanProcess);
    connect(BtoProCan, &QPushButton::clicked, this, &ScriptPage::BtoProCanClick);
    panLayout->addWidget(ProgScript, 1);
    panLayout->addWidget(BtoProCan);
    PanProcess->hide();
    leftLayout->addWidget(PanProcess);

    // The right side: the script pane over the message list.
    auto* right = new QSplitter(Qt::Vertical, splitter);
    RedtParser = new QTextEdit(right);
    RedtParser->setObjectName(QStringLiteral("RedtParser"));
    RedtParser->setAcceptRichText(true);
    RedtParser->setTabChangesFocus(false);
    RedtParser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScriptPane = new shell::ui::RichPane(*RedtParser, false, messages_, dialogs);
    ScriptPane->setParent(this);
    LstParserInfo = new QListWidget(right);
    LstParserInfo->setObjectName(QStringLiteral("LstParserInfo"));
    right->setStretchFactor(0, 4);
    right->setStretchFactor(1, 1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);

    // The list's popup.
    PMenuScript = new QMenu(ListScript);
    const auto item = [this](const char* caption, void (ScriptPage::*slot)()) {
        QAction* a = PMenuScript->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    N16 = item("新建", &ScriptPage::N16Click);
    N5 = item("编辑", &ScriptPage::N5Click);
    N8 = item("调用《写字板》编辑", &ScriptPage::N8Click);
    PMenuScript->addSeparator();
    N12 = item("修改名称", &ScriptPage::N12Click);
    N13 = item("删除脚本", &ScriptPage::N13Click);
    PMenuScript->addSeparator();
    N15 = item("导入脚本文件", &ScriptPage::N15Click);
    connect(ListScript, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (Running()) return;
        if (QTreeWidgetItem* under = ListScript->itemAt(at)) ListScript->setCurrentItem(under);
        PMenuScript->popup(ListScript->viewport()->mapToGlobal(at));
    });
    connect(ListScript, &QTreeWidget::itemDoubleClicked, this, [this] { N5Click(); });

    // The interpreter's seams.
    messageList_ = std::make_unique<MessageListBox>(*LstParserInfo);
    inputBox_ = std::make_unique<InputBox>(*this);
    callback_.SetMessageList(messageList_.get());
    callback_.SetInputHost(inputBox_.get());

    // The library, as script.ini lists it.
    std::string error;
    if (!library_.OpenLibrary(programFolder_ / "script", &error)) {
        Show(QStringLiteral("错误"), QStringLiteral("脚本库无法打开：") + Q(error),
             QMessageBox::Critical);
    } else if (!library_.LoadError().empty()) {
        Show(QStringLiteral("提示"),
             QStringLiteral("脚本库文件无法读取（%1），原文件已改名为%2保留。")
                 .arg(Q(library_.LoadError()), QString::fromStdString(library_.KeptAs().string())),
             QMessageBox::Warning);
    }
    for (const ScriptSlot& slot : library_.Scripts()) AddRow(slot.name, slot.number);
}

ScriptPage::~ScriptPage() {
    callback_.SetMessageList(nullptr);
    callback_.SetInputHost(nullptr);
}

void ScriptPage::Show(const QString& title, const QString& text, QMessageBox::Icon icon) {
    messages_(icon, title, text, QMessageBox::Ok);
}

bool ScriptPage::Ask(const QString& title, const QString& text) {
    return messages_(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void ScriptPage::ShowLibraryResult(const LibraryResult& result) {
    if (result.message.empty()) return;
    Show(Q(result.title), Q(result.message),
         result.ok ? QMessageBox::Information : QMessageBox::Critical);
}

QTreeWidgetItem* ScriptPage::AddRow(const std::string& name, int slot) {
    auto* row = new QTreeWidgetItem(ListScript);
    row->setText(0, Q(name));
    row->setText(1, QString::number(slot));
    row->setData(0, kSlotRole, slot);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

QTreeWidgetItem* ScriptPage::SelectedRow() {
    QTreeWidgetItem* row = ListScript->currentItem();
    if (!row || !row->isSelected()) {
        Show(QStringLiteral("提示"), QString::fromUtf8(kSelectFirst), QMessageBox::Information);
        return nullptr;
    }
    return row;
}

void ScriptPage::SetCommandsEnabled(bool on) {
    ToolButton1->setEnabled(on);
    ListScript->setEnabled(on);
    for (QAction* a : PMenuScript->actions()) a->setEnabled(on);
}

void ScriptPage::Cancel() {
    run_.Cancel();
}

// ---- runs ------------------------------------------------------------------------------

void ScriptPage::ToolButton1Click() {
    if (Running()) return;
    const std::optional<ScriptChartData> chartCopy = chart ? chart() : std::nullopt;
    std::vector<ScriptRunItem> items;
    for (int i = 0; i < ListScript->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListScript->topLevelItem(i);
        const std::string name = ToUtf8(row->text(0));
        items.push_back({name, library_.FileOf(name), row->checkState(0) == Qt::Checked});
    }
    const auto ticked =
        std::count_if(items.begin(), items.end(), [](const ScriptRunItem& i) { return i.ticked; });
    if (chartCopy && ticked > 0) {
        ProgScript->setRange(0, static_cast<int>(ticked));
        ProgScript->setValue(0);
        PanProcess->show();
        SetCommandsEnabled(false);
        if (runningChanged) runningChanged(true);
    }
    ScriptRunHooks hooks;
    hooks.progress = [this](const RunProgress& p) {
        ProgScript->setValue(static_cast<int>(p.done));
    };
    hooks.pump = [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    };
    ScriptRunResult result = run_.Run(chartCopy ? &*chartCopy : nullptr, items, hooks);
    const bool ran = result.end != RunEnd::NoChart && result.end != RunEnd::NothingTicked &&
                     result.end != RunEnd::Busy;
    if (ran) {
        PanProcess->hide();
        SetCommandsEnabled(true);
    }
    if (!result.notice.empty()) {
        const bool error = result.end == RunEnd::CompileError || result.end == RunEnd::ScriptError;
        Show(Q(result.noticeTitle), Q(result.notice),
             error ? QMessageBox::Critical : QMessageBox::Information);
    }
    if (ran) ShowRunResult(result);
    lastRun_ = std::move(result);
    if (ran && runningChanged) runningChanged(false);
}

void ScriptPage::ShowRunResult(const ScriptRunResult& result) {
    RedtParser->clear();
    QTextCharFormat plain;
    QFont font = RedtParser->font();
    font.setPointSize(RunOutputFontSize(font.pointSize() > 0 ? font.pointSize() : 12));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    plain.setFont(font);
    plain.setForeground(Qt::black);
    QTextCursor cursor(RedtParser->document());
    cursor.setCharFormat(plain);
    QString text = Q(result.paneText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cursor.insertText(text, plain);

    std::vector<std::size_t> offsets;
    for (const HeaderSpan& span : result.headers) {
        offsets.push_back(span.begin);
        offsets.push_back(span.end);
    }
    const std::vector<int> positions = DocumentPositions(result.paneText, offsets);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        QTextCursor header(RedtParser->document());
        header.setPosition(positions[i]);
        header.setPosition(positions[i + 1], QTextCursor::KeepAnchor);
        header.mergeCharFormat(red);
    }
    QTextCursor start(RedtParser->document());
    start.movePosition(QTextCursor::Start);
    RedtParser->setTextCursor(start);
}

void ScriptPage::BtoProCanClick() {
    Cancel();
    PanProcess->hide();
}

// ---- the list's commands -----------------------------------------------------------------

void ScriptPage::N16Click() {
    if (Running() || !inputText) return;
    const std::optional<QString> typed =
        inputText(QStringLiteral("脚本名"), QStringLiteral("请输入新建的脚本名称："),
                  QStringLiteral("新的脚本"));
    if (!typed) return;
    const LibraryResult made = library_.NewScript(ToUtf8(*typed));
    if (!made.ok) {
        ShowLibraryResult(made);
        return;
    }
    QTreeWidgetItem* row = AddRow(made.name, made.slot);
    ListScript->setCurrentItem(row);
    if (openEditor) openEditor(library_.FileOf(made.name), QStringLiteral("脚本：") + Q(made.name));
}

void ScriptPage::N5Click() {
    if (Running()) return;
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    const std::string name = ToUtf8(row->text(0));
    const fs::path file = library_.FileOf(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Show(QStringLiteral("文件丢失"), QStringLiteral("找不到这个脚本，请重新启动软件。"),
             QMessageBox::Critical);
        return;
    }
    if (openEditor) openEditor(file, QStringLiteral("脚本：") + row->text(0));
}

void ScriptPage::N8Click() {
    if (Running()) return;
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    const fs::path file = library_.FileOf(ToUtf8(row->text(0)));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Show(QStringLiteral("找不到脚本"), QStringLiteral("脚本文件丢失，请重新启动软件"),
             QMessageBox::Critical);
        return;
    }
    if (!openExternally || !openExternally(file))
        Show(QStringLiteral("提示"),
             QStringLiteral("你的电脑中没有“写字板”这个系统程序，无法调用！"),
             QMessageBox::Information);
}

void ScriptPage::N12Click() {
    if (Running() || !inputText) return;
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    const std::optional<QString> typed =
        inputText(QStringLiteral("新脚本名"), QStringLiteral("请输入新的脚本名称："), row->text(0));
    if (!typed) return;
    const LibraryResult renamed =
        library_.RenameScript(row->data(0, kSlotRole).toInt(), ToUtf8(*typed));
    ShowLibraryResult(renamed);
    if (renamed.ok) row->setText(0, Q(renamed.name));
}

void ScriptPage::N13Click() {
    if (Running()) return;
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    if (!Ask(Q(kDeleteQuestionTitle), Q(kDeleteQuestion))) return;
    if (!Ask(Q(kDeleteConfirmTitle), Q(DeleteConfirmQuestion(ToUtf8(row->text(0)))))) return;
    const LibraryResult deleted = library_.DeleteScript(row->data(0, kSlotRole).toInt());
    if (deleted.ok) delete row;
    ShowLibraryResult(deleted);
}

void ScriptPage::N15Click() {
    if (Running() || !chooseImportFile) return;
    const std::optional<fs::path> source = chooseImportFile();
    if (!source) return;
    const LibraryResult imported = library_.ImportScript(*source);
    if (imported.ok) ListScript->setCurrentItem(AddRow(imported.name, imported.slot));
    ShowLibraryResult(imported);
}

}  // namespace bazi::script::ui
