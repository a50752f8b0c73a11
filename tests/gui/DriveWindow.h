#pragma once
// Driving the main window as the window tests and the screenshot tour do: its menu
// items found by what they read, and the sample birth typed into its panel.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QString>
#include <vector>

#include "shell/ui/UntMain.h"

namespace bazi::shell::ui::test {

// The item of the menu bar captioned `caption`, searched through every menu and submenu.
inline QAction* MenuItemOf(QMenuBar* bar, const QString& caption) {
    std::vector<QMenu*> menus;
    for (QAction* a : bar->actions())
        if (a->menu()) menus.push_back(a->menu());
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* a : menu->actions()) {
            if (a->menu()) menus.push_back(a->menu());
            if (a->text() == caption) return a;
        }
    }
    return nullptr;
}

// The sample birth into the panel: 张三, male, 1984-02-05 10:30 (the place as it is).
inline void TypeSampleBirth(TFrmMain& w) {
    w.Edtname->setText(QStringLiteral("张三"));
    w.EdtYear->setText(QStringLiteral("1984"));
    w.cbom->setCurrentIndex(1);
    w.cbod->setCurrentIndex(4);
    w.cbos->setCurrentIndex(10);
    w.cbomin->setCurrentIndex(30);
    w.Rdona->setChecked(true);
}

}  // namespace bazi::shell::ui::test
