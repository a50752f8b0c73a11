#pragma once
// One QApplication for the whole window-test program, without a screen.
#include <QApplication>

namespace bazi::shell::ui::test {

inline void EnsureOffscreenApp() {
    if (QApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

}  // namespace bazi::shell::ui::test
