// The case tree of the desktop program over a store of 100,000 cases in ten
// categories: the main window's whole start-up (settings, chart engine, store, the
// tree of the first 300 slots, shown and painted), 显示全部命例 (every case into the
// tree, the categories expanded, painted), and scrolling that tree by a page. Qt runs
// on the offscreen platform; every measured step ends with the view painted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/MDataBase.h"
#include "shell/ui/CaseTreeModel.h"
#include "shell/ui/UntMain.h"

namespace {

namespace fs = std::filesystem;
using namespace bazi::cases;
using bazi::shell::ui::TFrmMain;

constexpr std::int32_t kCases = 100000;
const char* const kCategories[] = {"朋友", "同事", "亲人", "客户", "名人",
                                   "同学", "邻居", "历史", "学生", "其他"};

// The program folder with the store, made once through the store itself.
const fs::path& Folder() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "bazi-bench-tree-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path folder(pattern);
        MDataBase db;
        if (!db.Open(folder)) std::abort();
        db.SetSyncWrites(false);
        for (std::int32_t n = 0; n < kCases; ++n) {
            CaseRecord r;
            r.name = "某" + std::to_string(n % 10000);
            r.category = kCategories[n % 10];
            r.year = static_cast<std::int16_t>(1900 + n % 150);
            r.month = static_cast<std::int16_t>(1 + n % 12);
            r.day = static_cast<std::int16_t>(1 + n % 28);
            r.male = static_cast<std::uint8_t>(n % 2);
            r.province = 34;
            r.note = "备注:" + std::string(100, 'x');
            if (!db.Add(r)) std::abort();
        }
        return folder;
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return root;
}

void Paint(TFrmMain& window) {
    window.Tree->viewport()->repaint();
    QApplication::processEvents();
}

void BM_TreeMainWindowStartup(benchmark::State& state) {
    const fs::path& folder = Folder();
    for (auto _ : state) {
        TFrmMain window(folder, [](auto...) { return QMessageBox::Ok; });
        window.show();
        Paint(window);
        if (window.TreeModel->TotalCases() != 300u) state.SkipWithError("not 300 cases listed");
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeMainWindowStartup)->Unit(benchmark::kMillisecond);

void BM_TreeShowAllCases(benchmark::State& state) {
    TFrmMain window(Folder(), [](auto...) { return QMessageBox::Ok; });
    window.show();
    for (auto _ : state) {
        window.pop_s_fullClick();
        for (int c = 0; c < window.TreeModel->CategoryCount(); ++c)
            window.Tree->expand(window.TreeModel->CategoryIndex(c));
        Paint(window);
    }
    if (window.TreeModel->TotalCases() != static_cast<std::size_t>(kCases))
        state.SkipWithError("not every case listed");
}
BENCHMARK(BM_TreeShowAllCases)->Unit(benchmark::kMillisecond);

// One page down through 100,000 expanded cases, wrapping at the end.
void BM_TreeScrollPage(benchmark::State& state) {
    TFrmMain window(Folder(), [](auto...) { return QMessageBox::Ok; });
    window.resize(900, 700);
    window.show();
    window.pop_s_fullClick();
    for (int c = 0; c < window.TreeModel->CategoryCount(); ++c)
        window.Tree->expand(window.TreeModel->CategoryIndex(c));
    Paint(window);
    QScrollBar* bar = window.Tree->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        Paint(window);
    }
    state.counters["rows"] = static_cast<double>(bar->maximum() + bar->pageStep());
}
BENCHMARK(BM_TreeScrollPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
