// The input panel of the main window: at the first-start size and at the smallest size
// every control shows whole and apart from the others; Tab walks the panel in its visual
// order; Enter computes; Tab leaves the report pane and Ctrl+Tab types a tab there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <vector>

#include "shell/ui/UntMain.h"
#include "tests/gui/MainWindowFixture.h"

namespace {

using bazi::shell::ui::TFrmMain;
using bazi::shell::ui::test::MainWindowTest;

void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods,
                    key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
}

void ShowActive(TFrmMain& w) {
    w.show();
    w.activateWindow();
    QApplication::processEvents();
}

// The labels and controls of the panel, without the parts inside a control (the spin
// box's line edit, the combo box's own children).
std::vector<QWidget*> PanelControls(QWidget* panel) {
    std::vector<QWidget*> controls;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        bool inside = false;
        for (QWidget* p = w->parentWidget(); p && p != panel; p = p->parentWidget())
            if (qobject_cast<QSpinBox*>(p) || qobject_cast<QComboBox*>(p)) inside = true;
        if (inside) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))
            controls.push_back(w);
    }
    return controls;
}

void ExpectEveryControlShown(TFrmMain& w, const char* when) {
    QWidget* panel = w.findChild<QWidget*>(QStringLiteral("Panel2"));
    ASSERT_NE(panel, nullptr);
    const std::vector<QWidget*> controls = PanelControls(panel);
    ASSERT_EQ(controls.size(), 25u) << when;
    const QRect window = w.rect();
    const QRect pane(w.Pagebazi->mapTo(&w, QPoint()), w.Pagebazi->size());
    EXPECT_GE(pane.height(), 100) << when;
    std::vector<QRect> places;
    for (QWidget* c : controls) {
        const QRect place(c->mapTo(&w, QPoint()), c->size());
        const QString name = c->objectName().isEmpty()
                                 ? QString::fromLatin1(c->metaObject()->className())
                                 : c->objectName();
        EXPECT_TRUE(c->isVisible()) << when << " " << name.toStdString();
        EXPECT_TRUE(window.contains(place))
            << when << " " << name.toStdString() << " " << place.x() << "," << place.y() << " "
            << place.width() << "x" << place.height() << " in " << window.width() << "x"
            << window.height();
        EXPECT_TRUE(place.width() >= c->minimumSizeHint().width() || qobject_cast<QSpinBox*>(c))
            << when << " " << name.toStdString();
        EXPECT_FALSE(place.intersects(pane)) << when << " " << name.toStdString();
        places.push_back(place);
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].intersects(places[j]))
                << when << " " << controls[i]->metaObject()->className() << " "
                << controls[j]->metaObject()->className();
}

TEST_F(MainWindowTest, FirstStartShowsEveryControlAndFitsTheScreen) {
    TFrmMain& w = *window_;
    w.show();
    QApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(w.pos(), w.size())));
    EXPECT_GE(w.width(), w.minimumWidth());
    ExpectEveryControlShown(w, "first start");
}

TEST_F(MainWindowTest, SmallestWindowShowsEveryControl) {
    TFrmMain& w = *window_;
    w.show();
    // The size the issue found cut, and smaller: the window stops at its minimum.
    for (const QSize asked : {QSize(650, 420), QSize(400, 400), QSize(1, 1)}) {
        w.resize(asked);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), w.minimumSize().expandedTo(asked));
        ExpectEveryControlShown(w, "minimum");
    }
    EXPECT_LE(w.minimumWidth(), 650);
}

TEST_F(MainWindowTest, TabFollowsThePanelInVisualOrder) {
    TFrmMain& w = *window_;
    ShowActive(w);
    w.EdtYear->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> expected = {
        w.EdtYear, w.UpDyear,    w.cbom,    w.cbod,       w.cbos,    w.cbomin, w.Rdogl,
        w.Chkrun,  w.cbodiZ,     w.cbodiC,  w.Rdona,      w.Edtname, w.BtnPai, w.SbtoSave,
        w.SbtoSet, w.SbtoYunShi, w.Lstpind, w.CboExOther, w.BtoNew};
    ASSERT_EQ(QApplication::focusWidget(), w.EdtYear);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        Press(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "step " << i;
    }
}

TEST_F(MainWindowTest, EnterInTheFormComputes) {
    TFrmMain& w = *window_;
    ShowActive(w);
    w.Edtname->setText(QStringLiteral("张三"));
    w.EdtYear->setText(QStringLiteral("1984"));
    for (QWidget* c : std::vector<QWidget*>{w.EdtYear, w.UpDyear, w.cbom, w.cbod, w.cbos, w.cbomin,
                                            w.Rdogl, w.Rdonl, w.Chkrun, w.cbodiZ, w.cbodiC, w.Rdona,
                                            w.Rdonv, w.Edtname, w.BtnPai}) {
        w.Redtbazi->clear();
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            w.Redtbazi->clear();
            c->setFocus();
            Press(c, key);
            EXPECT_FALSE(w.Redtbazi->toPlainText().isEmpty()) << c->metaObject()->className();
        }
    }
    EXPECT_TRUE(w.ChartValid());
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(MainWindowTest, TabLeavesTheReportPaneAndCtrlTabTypesATab) {
    TFrmMain& w = *window_;
    ShowActive(w);
    w.Redtbazi->setPlainText(QStringLiteral("甲乙"));
    w.Redtbazi->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.Redtbazi);
    Press(w.Redtbazi, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Redtbazi);
    EXPECT_TRUE(w.Redtbazi->toPlainText().contains(QLatin1Char('\t')));
    const QString text = w.Redtbazi->toPlainText();
    Press(w.Redtbazi, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w.Redtbazi);
    EXPECT_EQ(w.Redtbazi->toPlainText(), text);
    EXPECT_EQ(QApplication::focusWidget(), w.EdtYear);  // the chain closes back at 年
}

TEST_F(MainWindowTest, SpeedButtonsAreFramedButtonsWithIcons) {
    for (QToolButton* b : {window_->SbtoSave, window_->SbtoSet, window_->SbtoYunShi}) {
        EXPECT_FALSE(b->autoRaise()) << b->text().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus);
    }
}

}  // namespace
