// Pictures of the desktop program for the documentation: the main window at its first
// start and with a report, every dialog and window its menus, buttons and popups open,
// its pages, and the window in each shipped skin. Each window is saved with its frame as
// the screen shows it, so this runs on a real display (scripts/desktop-screenshots runs
// it under Xvfb with a window manager), on a fresh program folder:
//
//   bazi_screenshot_tour PROGRAM_FOLDER OUT_FOLDER
//
// The windows are opened through the same slots and menu items a user reaches; a
// timer finds each new window (inside the dialog's own event loop for the modal ones),
// saves it and closes it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "shell/ui/CaseTreeModel.h"
#include "shell/ui/RichPane.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/UntFenLei.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/WindowKit.h"
#include "tests/gui/DriveWindow.h"

namespace fs = std::filesystem;
namespace ui = bazi::shell::ui;

namespace {

// Lets the window manager map and Qt paint what was just shown.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QSet<QWidget*> VisibleWindows() {
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.insert(w);
    return out;
}

class Tour {
  public:
    explicit Tour(fs::path out) : out_(std::move(out)) {}

    // Saves `w` with its frame as out/<name>.png.
    void Save(QWidget* w, const QString& name) {
        w->raise();
        w->activateWindow();
        Settle(500);
        const QRect frame = w->frameGeometry();
        QPixmap shot =
            w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (shot.isNull()) shot = w->grab();  // a platform that cannot read the screen
        const QString path =
            QString::fromStdString((out_ / (name.toStdString() + ".png")).string());
        if (!shot.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
            ++failures_;
            return;
        }
        std::printf("%s\n", path.toLocal8Bit().constData());
    }

    // Runs `open`, saves the window it opens (modal or not) and then hands it to `after`
    // (default: closed).
    void Capture(const QString& name, const std::function<void()>& open,
                 const std::function<void(QWidget*)>& after = {}) {
        const QSet<QWidget*> before = VisibleWindows();
        bool done = false;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done) return;
            QWidget* found = QApplication::activeModalWidget();
            if (found == nullptr || before.contains(found)) {
                found = nullptr;
                for (QWidget* w : VisibleWindows())
                    if (!before.contains(w)) found = w;
            }
            if (found == nullptr) {
                if (waited.elapsed() > 5000) {
                    std::fprintf(stderr, "%s: no window opened\n", name.toLocal8Bit().constData());
                    ++failures_;
                    done = true;
                    poll.stop();
                }
                return;
            }
            done = true;
            poll.stop();
            Save(found, name);
            if (after) {
                after(found);
            } else if (auto* dialog = qobject_cast<QDialog*>(found)) {
                // done, not reject: a dialog may give Esc a meaning of its own (巧猜姓氏
                // answers 没有), while this only closes it.
                dialog->done(QDialog::Rejected);
            } else {
                found->close();
            }
        });
        poll.start();
        open();
        while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Settle(200);
    }

    int Failures() const { return failures_; }

  private:
    fs::path out_;
    int failures_ = 0;
};

void SelectText(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    if (at >= 0) box->setCurrentIndex(at);
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each picture named as it is written
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    ui::InstallQtTranslations();
    QApplication::setApplicationName(QString::fromUtf8(ui::kApplicationName));
    QApplication::setWindowIcon(
        QIcon(QStringLiteral(BAZI_SOURCE_DIR "/packaging/icons/bazi-256.png")));
    const fs::path folder = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out);
    Tour tour(out);

    ui::TFrmMain w(folder);
    w.show();
    tour.Save(&w, QStringLiteral("first-start"));

    // A report: 张三, a man born in Beijing on 1984-02-05 at 10:30.
    bazi::shell::ui::test::TypeSampleBirth(w);
    SelectText(w.cbodiZ, QStringLiteral("北京市"));
    w.cbodiZClick();
    SelectText(w.cbodiC, QStringLiteral("北京"));
    w.BtnPaiClick();
    tour.Save(&w, QStringLiteral("report"));

    // The case commands: 存新 (saved into 朋友), then the case's own dialogs.
    tour.Capture(
        QStringLiteral("save-case"), [&] { w.SbtoSaveClick(); },
        [](QWidget* found) {
            if (auto* d = dynamic_cast<ui::TFrmFenLei*>(found)) {
                d->CboFenLei->setEditText(QStringLiteral("朋友"));
                d->BtnOkClick();
            }
        });
    w.Tree->expandAll();
    w.Tree->setCurrentIndex(w.TreeModel->CaseIndex(0));
    w.UpdatePopup();
    tour.Capture(QStringLiteral("case-info"), [&] { w.pop_ming_editClick(); });
    tour.Capture(QStringLiteral("case-search"), [&] { w.pop_searchClick(); });
    tour.Capture(QStringLiteral("case-tree-menu"), [&] {
        w.PopMingLi->popup(w.Tree->viewport()->mapToGlobal(
            w.Tree->visualRect(w.TreeModel->CaseIndex(0)).center()));
    });

    // The panel's buttons and 更多信息.
    tour.Capture(QStringLiteral("useful-god"), [&] { w.SbtoSet->click(); });
    tour.Capture(QStringLiteral("fortune-curves"), [&] { w.SbtoYunShi->click(); });
    tour.Capture(QStringLiteral("more-text"), [&] {
        w.CboExOther->setCurrentIndex(0);
        w.CboExOtherClick();
    });
    tour.Capture(QStringLiteral("brief-chart"), [&] {
        SelectText(w.CboExOther, QStringLiteral("八字简盘"));
        w.CboExOtherClick();
    });

    // The report pane's popup over a heading (with 查看相关知识) and its print question.
    tour.Capture(QStringLiteral("report-menu"), [&] {
        QTextEdit& pane = *w.Redtbazi;
        QTextCursor at = pane.document()->find(QStringLiteral("排大运"));
        at.setPosition(at.selectionStart() + 1);
        pane.setTextCursor(at);
        pane.ensureCursorVisible();
        emit pane.customContextMenuRequested(pane.cursorRect(at).center());
    });
    tour.Capture(QStringLiteral("print-question"), [&] { w.ReportPane->Print(); });

    // Every menu item that opens a window.
    const std::pair<const char*, const char*> items[] = {
        {"八字断语", "verdicts"},         {"河洛图像", "heluo"},          {"相关知识", "knowledge"},
        {"解释语言", "script-manual"},    {"反推八字", "reverse-lookup"}, {"测怀孕", "pregnancy"},
        {"巧猜姓氏", "guess-surname"},    {"经纬度设置", "places"},       {"万年历", "calendar"},
        {"字体设置", "pane-font"},        {"背景色设置", "pane-colour"},  {"预测设置", "settings"},
        {"命稿结尾信息", "closing-text"}, {"软件帮助", "user-guide"},
    };
    for (const auto& [caption, name] : items) {
        QAction* item = bazi::shell::ui::test::MenuItemOf(w.menuBar(), QString::fromUtf8(caption));
        if (item == nullptr) {
            std::fprintf(stderr, "no menu item %s\n", caption);
            return 1;
        }
        tour.Capture(QString::fromUtf8(name), [item] { item->trigger(); });
    }

    // A refused input: the error box over the window (year 0 does not exist).
    tour.Capture(QStringLiteral("error-box"), [&] {
        w.EdtYear->setText(QStringLiteral("0"));
        w.BtnPaiClick();
    });
    w.EdtYear->setText(QStringLiteral("1984"));
    w.BtnPaiClick();

    // The other pages.
    const char* const pages[] = {"report", "page-chart-picture", "page-palaces", "page-script"};
    for (int i = 1; i < w.Pagebazi->count() && i < 4; ++i) {
        w.Pagebazi->setCurrentIndex(i);
        tour.Save(&w, QString::fromUtf8(pages[i]));
    }
    w.Pagebazi->setCurrentIndex(0);

    // Each skin, on the report; then the system look again.
    const std::map<QString, QString> skinNames = {
        {QStringLiteral("青瓷"), QStringLiteral("qingci")},
        {QStringLiteral("墨夜"), QStringLiteral("moye")},
        {QStringLiteral("宣纸"), QStringLiteral("xuanzhi")}};
    QAction* plain = nullptr;
    int n = 0;
    for (QAction* skin : w.Opt_Skin->actions()) {
        if (skin->isSeparator()) continue;
        if (skin->text() == QStringLiteral("系统默认")) {
            plain = skin;
            continue;
        }
        skin->trigger();
        const auto known = skinNames.find(skin->text());
        ++n;
        tour.Save(&w, QStringLiteral("skin-") +
                          (known != skinNames.end() ? known->second : QString::number(n)));
    }
    if (plain != nullptr) plain->trigger();
    return tour.Failures() == 0 ? 0 : 1;
}
