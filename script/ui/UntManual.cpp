#include "script/ui/UntManual.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/ui/WindowKit.h"

namespace bazi::script::ui {

namespace {

constexpr BookPage kManualPages[] = {{"index.html", "目录"},
                                     {"lexical.html", "词法"},
                                     {"statements.html", "语句和表达式"},
                                     {"builtins.html", "命理函数一览"},
                                     {"messages.html", "提示信息"},
                                     {"examples.html", "示例脚本"}};
constexpr BookPage kGuidePages[] = {{"index.html", "目录"},
                                    {"birth.html", "出生时间的输入和校正"},
                                    {"pages.html", "四个页面"},
                                    {"report.html", "命盘报告的各部分"},
                                    {"cases.html", "命例的保存和查找"},
                                    {"scripts.html", "解释脚本"},
                                    {"tools.html", "工具"},
                                    {"settings.html", "设置"},
                                    {"folder.html", "程序文件夹"}};
constexpr BookPage kKnowledgePages[] = {
    {"index.html", "目录"},           {"ganzhi.html", "干支和五行"},
    {"shishen.html", "十神"},         {"changsheng.html", "十二长生、纳音、藏干"},
    {"relations.html", "合冲刑害破"}, {"shensha.html", "神煞"},
    {"strength.html", "旺衰和用神"},  {"patterns.html", "格局"},
    {"luck.html", "大运和流年"},      {"time.html", "真太阳时和子时"}};
constexpr HelpBook kManual{"manual", "解释语言手册", "解释语言帮助文件丢失，请重新安装软件。",
                           kManualPages};
constexpr HelpBook kGuide{"help", "软件帮助", "软件帮助文件丢失，请重新安装软件。", kGuidePages};
constexpr HelpBook kKnowledge{"knowledge", "相关知识", "命理知识帮助文件丢失，请重新安装软件。",
                              kKnowledgePages};

QString PlainTextOf(const std::filesystem::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}

}  // namespace

const HelpBook& ScriptManualBook() {
    return kManual;
}
const HelpBook& UserGuideBook() {
    return kGuide;
}
const HelpBook& KnowledgeBook() {
    return kKnowledge;
}

std::filesystem::path BookFolder(const std::filesystem::path& programFolder, const HelpBook& book) {
    return programFolder / "dat" / book.folder;
}

std::filesystem::path BookStart(const std::filesystem::path& programFolder, const HelpBook& book) {
    return BookFolder(programFolder, book) / book.pages.front().file;
}

std::filesystem::path ManualFolder(const std::filesystem::path& programFolder) {
    return BookFolder(programFolder, kManual);
}

std::filesystem::path ManualStart(const std::filesystem::path& programFolder) {
    return BookStart(programFolder, kManual);
}

TFrmManual::TFrmManual(const std::filesystem::path& programFolder, const HelpBook& book,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), book_(book), folder_(BookFolder(programFolder, book)) {
    setObjectName(QStringLiteral("TFrmManual"));
    setWindowTitle(QString::fromUtf8(book.title));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    Back = new QToolButton(this);
    Back->setText(QStringLiteral("后退"));
    Forward = new QToolButton(this);
    Forward->setText(QStringLiteral("前进"));
    SearchText = new QLineEdit(this);
    SearchText->setPlaceholderText(QStringLiteral("查找"));
    auto* find = new QToolButton(this);
    find->setText(QStringLiteral("查找下一个"));
    bar->addWidget(Back);
    bar->addWidget(Forward);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("查找："), this));
    bar->addWidget(SearchText, 1);
    bar->addWidget(find);
    layout->addLayout(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    Contents = new QListWidget(splitter);
    Browser = new QTextBrowser(splitter);
    Browser->setSearchPaths({QString::fromStdString(folder_.string())});
    Browser->setOpenExternalLinks(false);
    splitter->setStretchFactor(1, 4);
    layout->addWidget(splitter, 1);
    for (const BookPage& p : book.pages) {
        pages_ << QString::fromUtf8(p.file);
        Contents->addItem(QString::fromUtf8(p.title));
    }

    Back->setEnabled(false);
    Forward->setEnabled(false);
    connect(Back, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(Forward, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, Back, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, Forward, &QToolButton::setEnabled);
    connect(Contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenPage(Contents->row(item)); });
    connect(Contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenPage(Contents->row(item)); });
    connect(find, &QToolButton::clicked, this, &TFrmManual::FindNext);
    connect(SearchText, &QLineEdit::returnPressed, this, &TFrmManual::FindNext);
    OpenPage(0);
}

void TFrmManual::OpenPage(int row) {
    if (row < 0 || row >= pages_.size()) return;
    Browser->setSource(QUrl::fromLocalFile(
        QString::fromStdString((folder_ / pages_[row].toStdString()).string())));
}

bool TFrmManual::ShowEntry(const QString& entry) {
    const qsizetype hash = entry.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? entry : entry.left(hash);
    const int row = static_cast<int>(pages_.indexOf(file));
    if (row < 0) return false;
    QUrl url = QUrl::fromLocalFile(QString::fromStdString((folder_ / file.toStdString()).string()));
    if (hash >= 0) url.setFragment(entry.mid(hash + 1));
    Browser->setSource(url);
    Contents->setCurrentRow(row);
    return true;
}

bool TFrmManual::FindNext() {
    const QString wanted = SearchText->text();
    if (wanted.isEmpty()) return false;
    if (Browser->find(wanted)) return true;
    // The current page's row, then the following pages.
    const QString current = Browser->source().fileName();
    int row = static_cast<int>(pages_.indexOf(current));
    for (int step = 1; step <= pages_.size(); ++step) {
        const int next = (row + step) % static_cast<int>(pages_.size());
        if (!PlainTextOf(folder_ / pages_[next].toStdString()).contains(wanted)) continue;
        OpenPage(next);
        Contents->setCurrentRow(next);
        QTextCursor start(Browser->document());
        Browser->setTextCursor(start);
        return Browser->find(wanted);
    }
    return false;
}

}  // namespace bazi::script::ui
