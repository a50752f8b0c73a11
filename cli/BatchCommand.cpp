// bazi batch: many births in one process, on every core. Rows are read as a stream
// (CSV with a header, or JSON lines), computed by a pool of workers that each keep
// their own engine, and written in input order; at most a few chunks are in flight,
// so memory does not grow with the input.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "chart/CBaZiEx.h"
#include "cli/BatchInput.h"
#include "cli/BirthArgs.h"
#include "cli/ChartArgs.h"
#include "cli/ChartOutput.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "report/ReportDriver.h"
#include "text/GbCodec.h"

namespace bazi::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBatchUsage =
    "用法: bazi batch [IN] [--out DIR] [--json | --text | --gb] [--report] [--jobs N]\n"
    "                 [出生资料与预测设置的默认值] [--root DIR]\n"
    "  一次排许多八字。IN 为输入文件（默认或 - 为标准输入），UTF-8，两种格式：\n"
    "    CSV：第一行为列名，可取 date,time,sex,name,place,longitude,latitude,lunar,leap\n"
    "         中的任意几列（date 为 YYYY-MM-DD[THH:MM]，sex 为 男/女、male/female、m/f、1/0，\n"
    "         lunar、leap 为 0/1）；含逗号或引号的值用双引号括起，引号写两遍\n"
    "    JSON：每行一个对象，键同上（值可为字符串、数字或 true/false）\n"
    "  输出（按输入的顺序）：\n"
    "    --json（默认）  每行一个 JSON 对象：\"line\" 为输入的行号，其余为命盘记录；\n"
    "                    加 --report 时还有 \"report\"（命稿）\n"
    "    --text | --gb   命稿（UTF-8，或原样的 GB18030 字节），每份之前一行“# 第N行”\n"
    "    --out DIR       每个出生资料写一个文件到 DIR：行号-姓名.json / .txt\n"
    "  --jobs N         同时计算的线程数（默认为全部处理器核）\n"
    "  命令行上的出生资料（如 --female --place 北京市-北京）是各行的默认值，\n"
    "  预测设置（如 --idate 1）用于每一行。被拒绝的行在标准错误上给出行号和原因，\n"
    "  其余照常输出；有行被拒绝时退出码为1。标准错误是终端时显示进度。\n";

enum class Output { Json, Text, Gb };

struct BatchOptions {
    std::string input = "-";
    std::optional<fs::path> outDir;
    Output output = Output::Json;
    bool report = false;
    unsigned jobs = 0;
    Args defaults;  // birth options and settings for every row
    std::optional<std::string> root;
};

bool ParseBatchOptions(const Args& args, BatchOptions& o, std::string& error, bool& help) {
    bool inputGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " 缺少值";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--json") {
            o.output = Output::Json;
        } else if (a == "--text") {
            o.output = Output::Text;
        } else if (a == "--gb") {
            o.output = Output::Gb;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--out") {
            if (!value(v)) return false;
            o.outDir = v;
        } else if (a == "--jobs") {
            if (!value(v)) return false;
            const auto n = ParseInteger(v);
            if (!n || *n < 1 || *n > 1024) {
                error = "--jobs 应为1到1024之间的整数: " + v;
                return false;
            }
            o.jobs = static_cast<unsigned>(*n);
        } else if (a == "--root") {
            if (!value(v)) return false;
            o.root = v;
        } else if (a == "-" || !a.starts_with("--")) {
            if (inputGiven) {
                error = "只能给出一个输入文件: " + a;
                return false;
            }
            o.input = a;
            inputGiven = true;
        } else if (IsBirthFlag(a)) {
            o.defaults.push_back(a);
        } else {
            // A birth option or a setting, with its value; ParseBirthOptions checks both.
            if (!value(v)) return false;
            o.defaults.push_back(a);
            o.defaults.push_back(v);
        }
    }
    return true;
}

// One row's work and its answer.
struct Row {
    std::size_t line = 0;
    BatchRow fields;
    std::string output;  // what is written for the row (stdout or its file)
    std::string error;   // why it was refused
    std::string name;    // for the file name under --out
};

struct Chunk {
    std::size_t sequence = 0;
    std::vector<Row> rows;
};

// The arguments of `bazi chart` for one row: the command line's defaults, then the
// row's own fields, which win.
Args RowArgs(const Args& defaults, const BatchRow& row) {
    Args args = defaults;
    auto add = [&](const char* option, const std::optional<std::string>& value) {
        if (!value) return;
        args.push_back(option);
        args.push_back(*value);
    };
    add("--date", row.date);
    add("--time", row.time);
    add("--name", row.name);
    add("--place", row.place);
    add("--longitude", row.longitude);
    add("--latitude", row.latitude);
    if (row.male) args.push_back(*row.male ? "--male" : "--female");
    if (row.lunar && *row.lunar) args.push_back("--lunar");
    if (row.leap && *row.leap) args.push_back("--leap");
    return args;
}

// A worker's engine and its memory of the places table.
class Worker {
  public:
    Worker(const fs::path& folder, const chart::SettingOverrides& settings, const BatchOptions& o)
        : folder_(folder), options_(o), engine_(folder) {
        engine_.SetSettingOverrides(settings);
    }

    void Compute(Row& row) {
        if (!row.error.empty()) return;  // refused while it was read
        BirthOptions birth;
        std::string error;
        if (!ParseBirthOptions(RowArgs(options_.defaults, row.fields), birth, error)) {
            row.error = error;
            return;
        }
        if (!birth.rest.empty()) {
            row.error = "未知的参数: " + birth.rest.front();
            return;
        }
        if (!Place(birth, row.error)) return;
        if (!engine_.Compute(birth.input)) {
            row.error = engine_.ErrorText();
            return;
        }
        row.name = birth.input.name;
        if (options_.output == Output::Json) {
            std::string json = ChartJson(engine_);
            if (options_.report)
                json.insert(json.size() - 1,
                            ",\"report\":" + JsonObject::Quoted(report::WriteReport(engine_)));
            row.output = "{\"line\":" + std::to_string(row.line) + "," + json.substr(1) + "\n";
        } else {
            std::ostringstream text;
            if (!options_.outDir) text << "# 第" << row.line << "行\n";
            PrintReport(engine_, options_.output == Output::Gb ? ReportForm::Gb : ReportForm::Text,
                        text);
            row.output = text.str();
        }
    }

  private:
    // The places table is read once per place name, not once per row.
    bool Place(BirthOptions& birth, std::string& error) {
        if (birth.coordinatesGiven) return true;
        const auto known = places_.find(birth.input.place);
        if (known == places_.end()) {
            Looked looked;
            looked.ok = ApplyPlaceTable(folder_, birth, looked.error);
            looked.longitude = birth.input.longitude;
            looked.latitude = birth.input.latitude;
            places_.emplace(birth.input.place, looked);
            error = looked.error;
            return looked.ok;
        }
        if (!known->second.ok) {
            error = known->second.error;
            return false;
        }
        birth.input.longitude = known->second.longitude;
        birth.input.latitude = known->second.latitude;
        return true;
    }

    struct Looked {
        bool ok = false;
        std::string error;
        float longitude = 0;
        float latitude = 0;
    };
    fs::path folder_;
    const BatchOptions& options_;
    chart::CBaZiEx engine_;
    std::unordered_map<std::string, Looked> places_;
};

// A file name for a row's report: its line number and the name, without path
// separators or control characters.
std::string RowFileName(const Row& row, Output output) {
    char number[16];
    std::snprintf(number, sizeof number, "%06zu", row.line);
    std::string name;
    for (const char c : row.name) {
        const auto u = static_cast<unsigned char>(c);
        name += (u < 0x20 || c == '/' || c == '\\' || c == 0x7f) ? '_' : c;
    }
    return std::string(number) + "-" + name + (output == Output::Json ? ".json" : ".txt");
}

// A message on one line, so that each refused row is one line of stderr.
std::string OneLine(std::string message) {
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\r') continue;
        out += message[i] == '\n' ? ' ' : message[i];
    }
    return out;
}

class Progress {
  public:
    Progress(std::ostream& err, std::uintmax_t totalBytes)
        : err_(err),
          total_(totalBytes),
          shown_(::isatty(STDERR_FILENO) == 1 && &err == &std::cerr) {}
    void Update(std::size_t rows, std::uintmax_t bytes, bool last = false) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - lastShown_ < std::chrono::milliseconds(100)) return;
        lastShown_ = now;
        err_ << "\r已完成 " << rows << " 条";
        if (total_ > 0)
            err_ << "（" << std::min<std::uintmax_t>(100, bytes * 100 / total_) << "%）";
        if (last) err_ << "\n";
        err_.flush();
    }

  private:
    std::ostream& err_;
    std::uintmax_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace

int RunBatch(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    BatchOptions o;
    std::string error;
    bool help = false;
    if (!ParseBatchOptions(args, o, error, help)) {
        err << error << "\n" << kBatchUsage;
        return kExitUsage;
    }
    if (help) {
        out << kBatchUsage << kBirthOptionsHelp;
        return kExitOk;
    }
    // The defaults are checked once, as `bazi chart` checks them.
    BirthOptions defaults;
    Args probe = o.defaults;
    probe.push_back("--date");
    probe.push_back("2000-01-01");
    if (!ParseBirthOptions(probe, defaults, error)) {
        err << error << "\n" << kBatchUsage;
        return kExitUsage;
    }
    if (!defaults.rest.empty()) {
        err << "未知的参数: " << defaults.rest.front() << "\n" << kBatchUsage;
        return kExitUsage;
    }
    fs::path folder;
    if (!ResolveProgramFolder(o.root, folder, error)) {
        err << error << "\n";
        return kExitRefused;
    }
    if (o.outDir) {
        std::error_code ec;
        fs::create_directories(*o.outDir, ec);
        if (!fs::is_directory(*o.outDir, ec)) {
            err << "无法建立文件夹: " << o.outDir->string() << "\n";
            return kExitRefused;
        }
    }

    BatchReader reader(in);
    const unsigned jobs = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    constexpr std::size_t kChunkRows = 64;
    const std::size_t maxInFlight = static_cast<std::size_t>(jobs) * 4;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Chunk> queue;  // read, not yet taken by a worker
    std::map<std::size_t, Chunk> done;
    std::size_t inFlight = 0;
    bool readingDone = false;

    auto workerMain = [&] {
        Worker worker(folder, defaults.settings, o);
        for (;;) {
            Chunk chunk;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !queue.empty() || readingDone; });
                if (queue.empty()) return;
                chunk = std::move(queue.front());
                queue.erase(queue.begin());
            }
            for (Row& row : chunk.rows) worker.Compute(row);
            {
                std::lock_guard lock(mutex);
                done.emplace(chunk.sequence, std::move(chunk));
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    for (unsigned j = 0; j < jobs; ++j) workers.emplace_back(workerMain);

    std::uintmax_t totalBytes = 0;
    if (o.input != "-") {
        std::error_code ec;
        totalBytes = fs::file_size(o.input, ec);
        if (ec) totalBytes = 0;
    }
    Progress progress(err, totalBytes);
    std::size_t refused = 0;
    std::size_t written = 0;
    std::size_t nextToWrite = 0;
    // Writes the finished chunks that are next in order; the lock is held by the caller.
    auto drain = [&](std::unique_lock<std::mutex>& lock) {
        while (!done.empty() && done.begin()->first == nextToWrite) {
            Chunk chunk = std::move(done.begin()->second);
            done.erase(done.begin());
            lock.unlock();
            for (const Row& row : chunk.rows) {
                if (!row.error.empty()) {
                    ++refused;
                    err << "第" << row.line << "行: " << OneLine(row.error) << "\n";
                    continue;
                }
                if (o.outDir) {
                    std::string fileError;
                    if (!text::WriteFileAtomically(*o.outDir / RowFileName(row, o.output),
                                                   row.output, &fileError)) {
                        err << "第" << row.line << "行: " << fileError << "\n";
                        ++refused;
                        continue;
                    }
                } else {
                    out << row.output;
                }
                ++written;
            }
            progress.Update(written + refused, reader.BytesRead());
            lock.lock();
            ++nextToWrite;
            --inFlight;
            changed.notify_all();
        }
    };

    std::size_t sequence = 0;
    bool badHeader = false;
    for (;;) {
        Chunk chunk;
        chunk.sequence = sequence;
        while (chunk.rows.size() < kChunkRows) {
            Row row;
            const BatchReader::Result got = reader.Next(row.fields, row.line, row.error);
            if (got == BatchReader::Result::End) break;
            if (got == BatchReader::Result::BadHeader) {
                badHeader = true;
                break;
            }
            chunk.rows.push_back(std::move(row));
        }
        if (badHeader || chunk.rows.empty()) break;
        std::unique_lock lock(mutex);
        drain(lock);
        while (inFlight >= maxInFlight) {
            changed.wait(lock, [&] { return done.count(nextToWrite) > 0; });
            drain(lock);
        }
        queue.push_back(std::move(chunk));
        ++inFlight;
        ++sequence;
        lock.unlock();
        changed.notify_all();
    }
    {
        std::unique_lock lock(mutex);
        readingDone = true;
        changed.notify_all();
        while (inFlight > 0) {
            changed.wait(lock, [&] { return done.count(nextToWrite) > 0; });
            drain(lock);
        }
    }
    for (std::thread& t : workers) t.join();
    progress.Update(written + refused, reader.BytesRead(), true);
    out.flush();
    if (badHeader) {
        err << reader.HeaderError() << "\n";
        return kExitUsage;
    }
    if (!reader.ReadError().empty()) {
        err << reader.ReadError() << "\n";
        return kExitRefused;
    }
    return refused > 0 ? kExitRefused : kExitOk;
}

int RunBatch(const Args& args, std::ostream& out, std::ostream& err) {
    std::string input = "-";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out" || a == "--jobs" || a == "--root" ||
            (a.starts_with("--") && !IsBirthFlag(a) && a != "--json" && a != "--text" &&
             a != "--gb" && a != "--report" && a != "--help" && a != "-h")) {
            ++i;  // an option's value
        } else if (!a.starts_with("--")) {
            input = a;
        }
    }
    if (input == "-") return RunBatch(args, std::cin, out, err);
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        err << "无法打开输入文件: " << input << "\n";
        return kExitRefused;
    }
    return RunBatch(args, file, out, err);
}

}  // namespace bazi::cli
