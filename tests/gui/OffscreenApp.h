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
    // Never destroyed: a static application would be destroyed after Qt's own caches
    // (the hatched brushes' patterns), whose clean-up it then runs.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace bazi::shell::ui::test
