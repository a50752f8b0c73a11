// The search dialog's first search by a chart feature in the desktop program: the
// chart index built from nothing over 20,000 cases, each chart computed with the
// place text its case opens with. Once with the cases spread over every city of the
// places table (the place namer asked for every place), once with them all in one
// city, so that the difference is the cost of naming the places. Qt runs on the
// offscreen platform; main() is in CaseTreeBench.cpp.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/CaseBook.h"
#include "shell/Places.h"
#include "shell/ui/UntMain.h"
#include "shell/ui/UntSearch.h"

namespace {

namespace fs = std::filesystem;
using namespace bazi::cases;
using bazi::shell::ui::TFrmMain;
using bazi::shell::ui::TFrmSearch;

constexpr std::int32_t kCases = 20000;

// A program folder with the places table and a store of kCases cases; `spread`: the
// n-th case in the n-th place of the table (round and round), else all in 北京市's
// first city.
fs::path MakeFolder(bool spread) {
    std::string pattern = (fs::temp_directory_path() / "bazi-bench-search-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    const fs::path folder(pattern);
    fs::create_directories(folder / "dat");
    fs::copy_file(fs::path(BAZI_BINARY_DIR) / "dat" / "dili.ini", folder / "dat" / "dili.ini");
    std::vector<std::pair<std::int16_t, std::int16_t>> places;
    for (int p = 0; p < bazi::shell::kProvinceCount - 1; ++p) {
        const auto cities = bazi::shell::ui::CitiesOf(folder, p);
        for (std::size_t c = 0; c < cities.size(); ++c)
            places.emplace_back(static_cast<std::int16_t>(p), static_cast<std::int16_t>(c));
    }
    if (places.empty()) std::abort();
    MDataBase db;
    if (!db.Open(folder)) std::abort();
    db.SetSyncWrites(false);
    for (std::int32_t n = 0; n < kCases; ++n) {
        CaseRecord r;
        r.name = "某" + std::to_string(n % 1000);
        r.category = "同事";
        r.year = static_cast<std::int16_t>(1900 + n % 120);
        r.month = static_cast<std::int16_t>(1 + n % 12);
        r.day = static_cast<std::int16_t>(1 + n % 28);
        r.hour = static_cast<std::int16_t>(n % 24);
        r.male = static_cast<std::uint8_t>(n % 2);
        const auto place = spread ? places[static_cast<std::size_t>(n) % places.size()]
                                  : std::pair<std::int16_t, std::int16_t>{1, 0};
        r.province = place.first;
        r.city = place.second;
        r.longitude = 116.4f;
        r.latitude = 39.9f;
        r.note = "备注:";
        if (!db.Add(r)) std::abort();
    }
    return folder;
}

void SearchFromNothing(benchmark::State& state, bool spread) {
    const fs::path folder = MakeFolder(spread);
    {
        TFrmMain window(folder, [](auto...) { return QMessageBox::No; });
        bool found = false;
        window.showModal = [&](QDialog& d) {
            auto& search = dynamic_cast<TFrmSearch&>(d);
            QComboBox* box = search.FeatureBox(Feature::DayPillar);
            box->setCurrentIndex(box->findText(QStringLiteral("甲子")));
            search.BtnSearchClick();  // answered No: the dialog stays open, then closes
            found = !search.Found().empty();
        };
        for (auto _ : state) {
            state.PauseTiming();
            window.Book().Index().Forget();
            fs::remove(window.Book().Index().Path());
            state.ResumeTiming();
            window.pop_searchClick();
        }
        if (!found) state.SkipWithError("nothing found");
        if (window.Book().Index().LastComputed() != static_cast<std::size_t>(kCases))
            state.SkipWithError("not every chart computed");
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void BM_SearchDialogFirstFeatureSearchEveryPlace(benchmark::State& state) {
    SearchFromNothing(state, true);
}
BENCHMARK(BM_SearchDialogFirstFeatureSearchEveryPlace)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SearchDialogFirstFeatureSearchOnePlace(benchmark::State& state) {
    SearchFromNothing(state, false);
}
BENCHMARK(BM_SearchDialogFirstFeatureSearchOnePlace)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
