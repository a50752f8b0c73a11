// The lunar month run generator: the committed runs are what it builds from the record, the
// modern rule and the series, and a record with a gap is refused with nothing written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(BAZI_BINARY_DIR) / "gen/months/bazi-month-gen";

int RunGenerator(const std::string& arguments) {
    return std::system(("\"" + kProgram.string() + "\" " + arguments + " 2>/dev/null").c_str());
}

}  // namespace

TEST(MonthProgram, TheCommittedRunsAreWhatItBuilds) {
    ASSERT_TRUE(fs::exists(kProgram));
    EXPECT_EQ(RunGenerator("--root \"" BAZI_SOURCE_DIR "\" --check"), 0);
}

TEST(MonthProgram, ARecordWithAGapIsRefusedAndNothingWritten) {
    const fs::path dir =
        fs::temp_directory_path() / ("bazi-month-gen-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(BAZI_SOURCE_DIR "/gen/data/HistoricalMonths.csv");
    std::ofstream out(dir / "record.csv");
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        if (row++ != 500) out << line << "\n";  // one month left out
    }
    out.close();
    const fs::path tables = dir / "tables";
    EXPECT_NE(RunGenerator("--root \"" BAZI_SOURCE_DIR "\" --csv \"" +
                           (dir / "record.csv").string() + "\" --out \"" + tables.string() + "\""),
              0);
    EXPECT_FALSE(fs::exists(tables / "LunarRuns.inc"));
    fs::remove_all(dir);
}
