// The shipped skins (Qt style sheets in resources/data/skins): every text colour the
// windows use has a contrast of at least 4.5:1 to the background it is drawn on, by
// the relative luminance of sRGB colours, and a checked radio button or check box is
// told from an unchecked one by its fill (at least 3:1, as for any part of a control
// one has to see). The accent text of the windows takes the skin's colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "shell/ui/WindowKit.h"
#include "tests/gui/OffscreenApp.h"

namespace bazi::shell::ui::test {
namespace {

// selector -> property -> value, as the sheet gives them (a later rule wins).
using Sheet = std::map<QString, std::map<QString, QString>>;

Sheet Parse(QString text) {
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    text.remove(comment);
    Sheet sheet;
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const QString& selector : m.captured(1).split(QLatin1Char(','))) {
            for (const QString& declaration : m.captured(2).split(QLatin1Char(';'))) {
                const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
                if (colon < 0) continue;
                sheet[selector.simplified()][declaration.left(colon).trimmed()] =
                    declaration.mid(colon + 1).trimmed();
            }
        }
    }
    return sheet;
}

double Luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of the first "selector/property" of `chain` the sheet sets; a border gives
// its colour (its last word); "background-color" also takes "background".
QColor Find(const Sheet& sheet, const std::vector<QString>& chain, QString* found) {
    for (const QString& entry : chain) {
        const QString selector = entry.section(QLatin1Char('/'), 0, 0);
        const QString property = entry.section(QLatin1Char('/'), 1);
        const auto rule = sheet.find(selector);
        if (rule == sheet.end()) continue;
        QStringList names{property};
        if (property == QLatin1String("background-color")) names << QStringLiteral("background");
        for (const QString& name : names) {
            const auto value = rule->second.find(name);
            if (value == rule->second.end()) continue;
            *found = entry;
            return QColor(value->second.split(QLatin1Char(' ')).last());
        }
    }
    return QColor();
}

struct Pair {
    const char* what;
    std::vector<QString> text;        // the colour in front
    std::vector<QString> background;  // the colour behind it
    double least;
};

const QString kAccent = QStringLiteral("*[accent=\"true\"]/color");

// Every text the windows draw with a skin on, and what it is drawn on.
const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = {
        {"window text", {"QMainWindow/color"}, {"QMainWindow/background-color"}, 4.5},
        {"dialog text", {"QDialog/color"}, {"QDialog/background-color"}, 4.5},
        {"labels on the input panel", {"QLabel/color"}, {"QWidget#Panel2/background-color"}, 4.5},
        {"labels in dialogs", {"QLabel/color"}, {"QDialog/background-color"}, 4.5},
        {"radio buttons on the sex panel",
         {"QRadioButton/color"},
         {"QWidget#Panel1/background-color"},
         4.5},
        {"radio buttons on the input panel",
         {"QRadioButton/color"},
         {"QWidget#Panel2/background-color"},
         4.5},
        {"radio buttons in dialogs", {"QRadioButton/color"}, {"QDialog/background-color"}, 4.5},
        {"check boxes on the input panel",
         {"QCheckBox/color"},
         {"QWidget#Panel2/background-color"},
         4.5},
        {"check boxes in dialogs", {"QCheckBox/color"}, {"QDialog/background-color"}, 4.5},
        {"group titles", {"QGroupBox/color"}, {"QDialog/background-color"}, 4.5},
        {"speed buttons", {"QToolButton/color"}, {"QWidget#Panel2/background-color"}, 4.5},
        {"speed buttons under the mouse",
         {"QToolButton/color"},
         {"QToolButton:hover/background-color"},
         4.5},
        {"buttons", {"QPushButton/color"}, {"QPushButton/background-color"}, 4.5},
        {"buttons under the mouse",
         {"QPushButton:hover/color", "QPushButton/color"},
         {"QPushButton:hover/background-color"},
         4.5},
        {"pressed buttons",
         {"QPushButton:pressed/color", "QPushButton/color"},
         {"QPushButton:pressed/background-color"},
         4.5},
        {"lists", {"QComboBox/color"}, {"QComboBox/background-color"}, 4.5},
        {"edits", {"QLineEdit/color"}, {"QLineEdit/background-color"}, 4.5},
        {"open lists",
         {"QComboBox QAbstractItemView/color"},
         {"QComboBox QAbstractItemView/background-color"},
         4.5},
        {"the chosen item of an open list",
         {"QComboBox QAbstractItemView/selection-color"},
         {"QComboBox QAbstractItemView/selection-background-color"},
         4.5},
        {"case tree", {"QTreeView/color"}, {"QTreeView/background-color"}, 4.5},
        {"the chosen case",
         {"QTreeView/selection-color"},
         {"QTreeView/selection-background-color"},
         4.5},
        {"list boxes", {"QListView/color"}, {"QListView/background-color"}, 4.5},
        {"text boxes", {"QPlainTextEdit/color"}, {"QPlainTextEdit/background-color"}, 4.5},
        {"menu bar", {"QMenuBar/color"}, {"QMenuBar/background-color"}, 4.5},
        {"menu bar item under the mouse",
         {"QMenuBar::item:selected/color", "QMenuBar/color"},
         {"QMenuBar::item:selected/background-color"},
         4.5},
        {"menus", {"QMenu/color"}, {"QMenu/background-color"}, 4.5},
        {"menu item under the mouse",
         {"QMenu::item:selected/color", "QMenu/color"},
         {"QMenu::item:selected/background-color"},
         4.5},
        {"tabs", {"QTabBar::tab/color"}, {"QTabBar::tab/background-color"}, 4.5},
        {"the open tab",
         {"QTabBar::tab:selected/color", "QTabBar::tab/color"},
         {"QTabBar::tab:selected/background-color"},
         4.5},
        {"hints", {"QToolTip/color"}, {"QToolTip/background-color"}, 4.5},
        {"accent text on the input panel", {kAccent}, {"QWidget#Panel2/background-color"}, 4.5},
        {"accent text in dialogs", {kAccent}, {"QDialog/background-color"}, 4.5},
        {"accent list (快速查看)", {kAccent}, {"QComboBox/background-color"}, 4.5},
        {"accent list boxes (预测设置)", {kAccent}, {"QListView/background-color"}, 4.5},
        // An indicator is found by its edge, and checked from unchecked by its fill.
        {"radio button edge on the panel",
         {"QRadioButton::indicator/border"},
         {"QWidget#Panel2/background-color"},
         3.0},
        {"radio button edge in dialogs",
         {"QRadioButton::indicator/border"},
         {"QDialog/background-color"},
         3.0},
        {"checked against unchecked radio button",
         {"QRadioButton::indicator:checked/background-color"},
         {"QRadioButton::indicator/background-color"},
         3.0},
        {"checked radio button on the panel",
         {"QRadioButton::indicator:checked/background-color"},
         {"QWidget#Panel2/background-color"},
         3.0},
        {"check box edge on the panel",
         {"QCheckBox::indicator/border"},
         {"QWidget#Panel2/background-color"},
         3.0},
        {"check box edge in dialogs",
         {"QCheckBox::indicator/border"},
         {"QDialog/background-color"},
         3.0},
        {"checked against unchecked check box",
         {"QCheckBox::indicator:checked/background-color"},
         {"QCheckBox::indicator/background-color"},
         3.0},
        {"checked check box on the panel",
         {"QCheckBox::indicator:checked/background-color"},
         {"QWidget#Panel2/background-color"},
         3.0},
    };
    return pairs;
}

QStringList SkinFiles() {
    const QDir dir(QStringLiteral(BAZI_SOURCE_DIR "/resources/data/skins"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.skn")}, QDir::Files))
        files << dir.filePath(name);
    return files;
}

QString Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(Skins, EveryTextIsReadableAndCheckedStatesStandOut) {
    const QStringList files = SkinFiles();
    ASSERT_GE(files.size(), 3);
    for (const QString& path : files) {
        const Sheet sheet = Parse(Read(path));
        const std::string skin = QFileInfo(path).baseName().toStdString();
        for (const Pair& pair : Pairs()) {
            QString textAt, backAt;
            const QColor text = Find(sheet, pair.text, &textAt);
            const QColor back = Find(sheet, pair.background, &backAt);
            ASSERT_TRUE(text.isValid()) << skin << ": no colour for " << pair.what;
            ASSERT_TRUE(back.isValid()) << skin << ": no background for " << pair.what;
            EXPECT_GE(Contrast(text, back), pair.least)
                << skin << ": " << pair.what << " (" << textAt.toStdString() << " "
                << text.name().toStdString() << " on " << backAt.toStdString() << " "
                << back.name().toStdString() << ")";
        }
    }
}

TEST(Skins, TheContrastIsMeasuredAsWcagDoes) {
    struct Case {
        const char* a;
        const char* b;
        double ratio;
    };
    const Case cases[] = {{"#000000", "#ffffff", 21.0},
                          {"#ffffff", "#ffffff", 1.0},
                          {"#0000ff", "#2b2d31", 1.61},   // the old blue labels on 墨夜
                          {"#777777", "#ffffff", 4.48}};  // just short of 4.5
    for (const Case& c : cases) {
        EXPECT_NEAR(Contrast(QColor(c.a), QColor(c.b)), c.ratio, 0.02) << c.a << " " << c.b;
    }
}

TEST(Skins, AccentTextTakesTheSkinsColourAndBlueWithout) {
    EnsureOffscreenApp();
    const QString sheet = Read(QStringLiteral(BAZI_SOURCE_DIR "/resources/data/skins/墨夜.skn"));
    const Sheet parsed = Parse(sheet);
    QWidget panel;
    panel.setObjectName(QStringLiteral("Panel2"));
    auto* button = new QToolButton(&panel);
    panel.show();

    qApp->setStyleSheet(sheet);
    SetAccent(*button, true);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText),
              QColor(parsed.at(QStringLiteral("*[accent=\"true\"]")).at(QStringLiteral("color"))));
    SetAccent(*button, false);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText),
              QColor(parsed.at(QStringLiteral("QToolButton")).at(QStringLiteral("color"))));

    qApp->setStyleSheet(QString());
    SetAccent(*button, true);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    SetAccent(*button, false);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText),
              panel.palette().color(QPalette::ButtonText));
}

}  // namespace
}  // namespace bazi::shell::ui::test
