// bazi batch: CSV and JSON-lines input, refused rows, output in input order with
// several jobs, the same charts as bazi chart, and memory that does not grow with
// the input.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/BatchInput.h"
#include "cli/Commands.h"
#include "tests/cli/CommandRun.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"

namespace cli = bazi::cli;
using cli::test::Outcome;

namespace {

Outcome Batch(const std::string& input, cli::Args args, const std::filesystem::path& root) {
    args.push_back("--root");
    args.push_back(root.string());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunBatch(args, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(root.path() / "dat");
        std::ofstream(root.path() / "dat" / "dili.ini", std::ios::binary)
            << *bazi::text::Utf8ToGb("[北京市]\r\n北京=116:28*39:54\r\n");
    }
    // What bazi chart prints for the same options.
    std::string ChartJson(cli::Args args) {
        args.push_back("--json");
        return cli::test::InvokeUnderRoot(cli::RunChart, args, root.path()).out;
    }
    bazi::text::test::TempFolder root;
};

TEST_F(BatchTest, EachFormOfInputGivesTheChartOfBaziChart) {
    const std::string want = ChartJson(
        {"1984-02-05T10:30", "--name", "张三", "--female", "--place", "北京市-北京", "--lunar"});
    ASSERT_FALSE(want.empty());
    const std::string expected = "{\"line\":2," + want.substr(1);
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        {"CSV with every column",
         "date,time,sex,name,place,longitude,latitude,lunar,leap\n"
         "1984-02-05,10:30,女,张三,北京市-北京,,,1,0\n"},
        {"CSV, columns in another order, quoted, CR LF",
         "name,lunar,date,sex,place\r\n\"张三\",1,1984-02-05T10:30,f,\"北京市-北京\"\r\n"},
        {"JSON lines",
         "{\"date\":\"1984-02-05\",\"time\":\"10:30\",\"sex\":\"female\",\"name\":\"\\u5f20三\","
         "\"place\":\"北京市-北京\",\"lunar\":true,\"leap\":null}\n"},
    };
    for (const auto& c : cases) {
        const std::string input =
            std::string(c.what).starts_with("JSON") ? "\n" + c.input : c.input;
        const Outcome got = Batch(input, {}, root.path());
        EXPECT_EQ(got.status, 0) << c.what << ": " << got.err;
        EXPECT_EQ(got.out, expected) << c.what;
    }
}

TEST_F(BatchTest, RefusedRowsAreNamedByLineAndTheRestIsWritten) {
    const std::string input =
        "date,sex,name,place\n"
        "2000-01-01,男,甲,\n"
        "2000-13-01,男,乙,\n"           // a date that is not understood
        "2000-01-01,X,丙,\n"            // a sex that is not understood
        "2000-01-01,男,丁,火星-一城\n"  // a place the table does not hold
        "\n"
        "\"2000-01-01,男,戊\n"  // an open quote
        "2000-01-02,女,己,北京市-北京\n"
        "3000-01-01,女,庚,\n";  // the year range
    const Outcome got = Batch(input, {}, root.path());
    EXPECT_EQ(got.status, 1);
    const auto out = Lines(got.out);
    ASSERT_EQ(out.size(), 2u) << got.out;
    EXPECT_TRUE(out[0].starts_with("{\"line\":2,")) << out[0];
    EXPECT_TRUE(out[1].starts_with("{\"line\":8,")) << out[1];
    const auto err = Lines(got.err);
    ASSERT_EQ(err.size(), 5u) << got.err;
    EXPECT_TRUE(err[0].starts_with("第3行: 日期格式应为")) << err[0];
    EXPECT_TRUE(err[1].starts_with("第4行: sex 应为")) << err[1];
    EXPECT_TRUE(err[2].starts_with("第5行: 出生地“火星-一城”不在地名表")) << err[2];
    EXPECT_EQ(err[3], "第7行: 引号没有结束");
    EXPECT_TRUE(err[4].starts_with("第9行: 年份必须在-850到2100年之间")) << err[4];
}

TEST_F(BatchTest, InputAndOptionErrors) {
    const struct {
        const char* what;
        std::string input;
        cli::Args args;
        int status;
        const char* err;  // the start of stderr
    } cases[] = {
        {"an empty input", "", {}, 0, ""},
        {"only a header", "date,name\n", {}, 0, ""},
        {"an unknown column", "date,birthday\n2000-01-01,x\n", {}, 2, "CSV 第一行的列名只能是"},
        {"an unknown JSON key", "{\"day\":\"2000-01-01\"}\n", {}, 1, "第1行: 未知的键: day"},
        {"a JSON line that is not an object", "{\"date\":\"2000-01-01\"\n", {}, 1, "第1行: JSON"},
        {"no date", "name\n甲\n", {}, 1, "第2行: 缺少出生日期"},
        {"a bad default", "date\n2000-01-01\n", {"--idate", "7"}, 2, "--idate"},
        {"a bad job count", "date\n2000-01-01\n", {"--jobs", "0"}, 2, "--jobs 应为"},
        {"two inputs", "", {"a.csv", "b.csv"}, 2, "只能给出一个输入文件"},
    };
    for (const auto& c : cases) {
        const Outcome got = Batch(c.input, c.args, root.path());
        EXPECT_EQ(got.status, c.status) << c.what << ": " << got.err;
        EXPECT_EQ(got.err.rfind(c.err, 0), 0u) << c.what << ": " << got.err;
        if (c.status != 0) {
            EXPECT_TRUE(got.out.empty()) << c.what;
        }
    }
}

TEST_F(BatchTest, SeveralJobsKeepTheInputOrderAndDefaultsApplyToEveryRow) {
    std::string input = "date,time,name\n";
    for (int i = 0; i < 500; ++i)
        input += std::to_string(1900 + i % 150) + "-0" + std::to_string(1 + i % 9) + "-1" +
                 std::to_string(i % 10) + "," + std::to_string(i % 24) + ":" +
                 std::to_string(10 + i % 50) + ",例" + std::to_string(i) + "\n";
    const Outcome one = Batch(input, {"--jobs", "1", "--female"}, root.path());
    const Outcome many = Batch(input, {"--jobs", "7", "--female"}, root.path());
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, one.out);
    const auto lines = Lines(many.out);
    ASSERT_EQ(lines.size(), 500u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(lines[i].starts_with("{\"line\":" + std::to_string(i + 2) + ",")) << i;
    EXPECT_NE(lines[0].find("\"male\":false"), std::string::npos) << lines[0];
    // A row's own sex wins over the default.
    const Outcome row = Batch("date,sex\n2000-01-01,男\n", {"--female"}, root.path());
    EXPECT_EQ(row.out, "{\"line\":2," + ChartJson({"2000-01-01", "--male"}).substr(1));
}

TEST_F(BatchTest, ReportsAsTextOrAsOneFilePerBirth) {
    const std::string input = "date,name\n1984-02-05T10:30,张三\n2000-01-01,李/四\n";
    const Outcome text = Batch(input, {"--text"}, root.path());
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string report =
        cli::test::InvokeUnderRoot(cli::RunChart, {"1984-02-05T10:30", "--name", "张三"},
                                   root.path())
            .out;
    EXPECT_EQ(text.out.rfind("# 第2行\n" + report + "# 第3行\n", 0), 0u);

    bazi::text::test::TempFolder dir;
    const Outcome files = Batch(input, {"--gb", "--out", dir.path().string()}, root.path());
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_TRUE(files.out.empty());
    std::ifstream in(dir.path() / "000002-张三.txt", std::ios::binary);
    const std::string gb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(gb, cli::test::InvokeUnderRoot(
                      cli::RunChart, {"1984-02-05T10:30", "--name", "张三", "--gb"}, root.path())
                      .out);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "000003-李_四.txt"));

    const Outcome withReport = Batch("date\n2000-01-01\n", {"--report"}, root.path());
    EXPECT_NE(withReport.out.find(",\"report\":\"命主姓名:无名"), std::string::npos)
        << withReport.out.substr(0, 200);
}

// A stream of `rows` generated births that is never held whole.
class GeneratedInput : public std::streambuf {
  public:
    explicit GeneratedInput(std::size_t rows) : rows_(rows) {}

  protected:
    int_type underflow() override {
        if (next_ > rows_) return traits_type::eof();
        line_ = next_ == 0
                    ? "date,time,name\n"
                    : std::to_string(1950 + next_ % 100) + "-03-1" + std::to_string(next_ % 10) +
                          ",08:30" + std::string(4000, ' ') + ",甲\n";
        ++next_;
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

  private:
    std::size_t rows_;
    std::size_t next_ = 0;
    std::string line_;
};

// Counts what is written without keeping it.
class CountingOutput : public std::streambuf {
  public:
    std::size_t lines = 0;

  protected:
    int_type overflow(int_type c) override {
        if (c == '\n') ++lines;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) lines += s[i] == '\n' ? 1 : 0;
        return n;
    }
};

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(BatchTest, ALargeInputStreamsInBoundedMemory) {
    // Two runs of different length: the longer one must not need more memory than the
    // chunks in flight, whatever its length.
    long growth[2] = {};
    const std::size_t rows[2] = {10000, 40000};
    for (int run = 0; run < 2; ++run) {
        GeneratedInput source(rows[run]);
        std::istream in(&source);
        CountingOutput sink;
        std::ostream out(&sink);
        std::ostringstream err;
        const long before = PeakKilobytes();
        const int status =
            cli::RunBatch({"--jobs", "4", "--root", root.path().string()}, in, out, err);
        growth[run] = PeakKilobytes() - before;
        ASSERT_EQ(status, 0) << err.str();
        EXPECT_EQ(sink.lines, rows[run]);
    }
    // 40,000 rows are 160 MB of input and more of output; what is held stays a few megabytes.
    EXPECT_LT(growth[1], 64 * 1024) << growth[0] << " KB, then " << growth[1] << " KB";
}

TEST(BatchInput, CsvFieldsAndFlatJsonObjects) {
    std::vector<std::string> f;
    ASSERT_TRUE(cli::SplitCsvLine("a,\"b,c\",\"d\"\"e\",,f", f));
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b,c", "d\"e", "", "f"}));
    EXPECT_FALSE(cli::SplitCsvLine("a,\"b", f));

    std::vector<std::pair<std::string, std::string>> m;
    std::string error;
    ASSERT_TRUE(cli::ParseFlatJsonObject(
        R"({"a":"x\"y","b":116.4,"c":true,"d":null,"e":"\ud83d\ude00"})", m, error))
        << error;
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].second, "x\"y");
    EXPECT_EQ(m[1].second, "116.4");
    EXPECT_EQ(m[2].second, "true");
    EXPECT_EQ(m[4].second, "\xF0\x9F\x98\x80");
    for (const char* bad : {R"({"a":1,})", R"({"a":{}})", R"({"a":"\ud83d"})", R"({"a":1} x)",
                            R"([1])", R"({"a":tru})"}) {
        EXPECT_FALSE(cli::ParseFlatJsonObject(bad, m, error)) << bad;
    }
}

}  // namespace
