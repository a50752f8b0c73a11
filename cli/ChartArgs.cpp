#include "cli/ChartArgs.h"

#include <algorithm>

#include "calendar/CalendarDate.h"
#include "cli/BirthArgs.h"
#include "cli/DateArgs.h"
#include "shell/Places.h"
#include "shell/ProgramFolder.h"
#include "text/GbCodec.h"
#include "text/GbText.h"

namespace bazi::cli {

namespace {

// Longest name and place, in GB bytes (the record's fields keep a terminator).
constexpr std::size_t kMaxNameBytes = 10;
constexpr std::size_t kMaxPlaceBytes = 31;

// The key in lower case (the settings file's keys are matched ignoring case).
std::string LowerKey(std::string_view key) {
    std::string lower(key);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A typed setting must be one of the values its option documents: the settings file
// reads whatever it holds by its own lenient rule, the command line does not.
bool CheckSettingValue(const std::string& option, const std::string& value, std::string& error) {
    const std::string key = LowerKey(std::string_view(option).substr(2));
    auto refuse = [&](const char* expected) {
        error = option + " 应为 " + expected + ": " + value;
        return false;
    };
    if (key == "jp1" || key == "jp2" || key == "jp3") {
        const std::size_t most = key == "jp3" ? 9 : 8;
        if (value.size() > most || value.find_first_not_of("01") != std::string::npos)
            return refuse(key == "jp3" ? "最多9个 0 或 1" : "最多8个 0 或 1");
        return true;
    }
    const auto number = ParseInteger(value);
    if (key == "leftpos") {
        if (!number || *number < 0 || *number > 500) return refuse("0到500之间的整数");
        return true;
    }
    if (key == "idate") {
        if (value.size() != 1 || !number || *number < 0 || *number > 2) return refuse("0、1 或 2");
        return true;
    }
    if (value != "0" && value != "1") return refuse("0 或 1");
    return true;
}

}  // namespace

const char* const kBirthOptionsHelp =
    "出生资料:\n"
    "  DATE | --date YYYY-MM-DD[THH:MM]  出生日期（公元前用负数，如 -120-03-01）\n"
    "  --time HH:MM          出生时间（默认 00:00）\n"
    "  --lunar [--leap]      日期为农历（闰月）\n"
    "  --name NAME           姓名（最多10个字节，默认“无名”）\n"
    "  --male | --female     乾造 / 坤造（默认乾造）\n"
    "  --place 省-市         出生地；在 dat/dili.ini 中查经纬度\n"
    "  --longitude DEG       经度（如 116.4 或 116:24 即116度24分，默认120；\n"
    "                        西经为负，-116:24 即 -116.4）\n"
    "  --latitude DEG        纬度（写法同经度，南纬为负，默认30）\n"
    "预测设置（代替 dat/bzinit.ini 的 [set]）:\n"
    "  --zishi 0|1  --biange 0|1  --mgong 0|1  --endinfo 0|1  --pai 0|1  --zhong 0|1\n"
    "  --selgua 0|1  --idate 0|1|2  --yundate 0|1  --save 0|1  --leftpos N\n"
    "  --dst 0|1             夏令时校正（默认1）：出生于实行夏令时的地区和时期（内地\n"
    "                        1919、1940–1949、1986–1991年，港、澳、台各自的年份）时，\n"
    "                        钟表时间先退回标准时间；--place 定地区，未知地不校正\n"
    "  --jp1 8位  --jp2 8位  --jp3 9位    各段的开关（1 开 0 关）\n"
    "  --sections 25位       一次给出25段的开关（jp1、jp2、jp3 相连）\n"
    "  命令行上的设置须取以上的值，否则为用法错误；dat/bzinit.ini 中的值照旧宽松读取\n"
    "  （不是整数的读作默认值，其他整数照读）\n"
    "其他:\n"
    "  命令行参数（姓名、出生地等）须为 UTF-8 文本\n"
    "  --root DIR            程序目录（默认程序所在目录）\n"
    "  --json                以 JSON 输出整个命盘记录\n"
    "  --gb                  输出命稿原样的字节（GB18030，CRLF 行尾）\n"
    "  --color               以终端颜色显示命稿的红、蓝、绿标记\n";

bool ParseBirthOptions(const Args& args, BirthOptions& out, std::string& error) {
    BirthArgs birth;
    auto value = [&](std::size_t& i, std::string& v) {
        if (i + 1 >= args.size()) {
            error = args[i] + " 缺少参数";
            return false;
        }
        v = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!text::IsValidUtf8(args[i])) {
            // The bytes are not repeated: they would make the message as bad as they are.
            error =
                (i > 0 && args[i - 1].starts_with("--") ? args[i - 1] + " 的值"
                                                        : "第" + std::to_string(i + 1) + "个参数") +
                "不是有效的 UTF-8 文本（命令行参数须为 UTF-8）";
            return false;
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--json") {
            out.json = true;
        } else if (a == "--gb") {
            out.gb = true;
        } else if (a == "--color") {
            out.color = true;
        } else if (a == "--sections") {
            // The 25 section flags at once: jp1 (8), jp2 (8) and jp3 (the rest).
            if (!value(i, v)) return false;
            if (v.size() > 25 || v.find_first_not_of("01") != std::string::npos) {
                error = "--sections 应为最多25个 0 或 1: " + v;
                return false;
            }
            out.settings.emplace_back("jp1", v.substr(0, std::min<std::size_t>(8, v.size())));
            out.settings.emplace_back("jp2", v.size() > 8 ? v.substr(8, 8) : std::string());
            out.settings.emplace_back("jp3", v.size() > 16 ? v.substr(16) : std::string());
        } else if (IsBirthFlag(a)) {
            ReadBirthFlag(a, birth);
        } else if (!a.starts_with("--") && !birth.date && LooksLikeDate(a)) {
            // The date may stand alone, once, in place of --date.
            birth.date = ParseTypedDate(a);
            if (!birth.date) {
                error = TypedDateError(a);
                return false;
            }
        } else if (IsBirthValueOption(a)) {
            if (!value(i, v)) return false;
            if (!ReadBirthValue(a, v, DateMessage::Forms, birth, error)) return false;
        } else if (a == "--root") {
            if (!value(i, v)) return false;
            out.root = v;
        } else if (a.starts_with("--") && chart::IsSettingKey(a.substr(2))) {
            if (!value(i, v)) return false;
            if (!CheckSettingValue(a, v, error)) return false;
            out.settings.emplace_back(a.substr(2), v);
        } else {
            out.rest.push_back(a);
        }
    }
    chart::BirthInput& in = out.input;
    in.name = birth.name ? text::truncGb(*birth.name, kMaxNameBytes) : "无名";
    in.place = birth.place ? text::truncGb(*birth.place, kMaxPlaceBytes)
                           : std::string(shell::kUnknownPlace);
    if (birth.lunar) in.lunar = 1;
    if (birth.leap) in.leap = 1;
    if (birth.male) in.male = *birth.male ? 1 : 0;
    if (birth.longitude) in.longitude = *birth.longitude;
    if (birth.latitude) in.latitude = *birth.latitude;
    if (out.help) return true;
    if (!birth.date) {
        error = "缺少出生日期（--date YYYY-MM-DD）";
        return false;
    }
    in.year = birth.date->year;
    in.month = birth.date->month;
    in.day = birth.date->day;
    in.hour = birth.time ? birth.time->hour : birth.date->hour;
    in.minute = birth.time ? birth.time->minute : birth.date->minute;
    out.coordinatesGiven = birth.longitude || birth.latitude;
    return true;
}

bool ResolveProgramFolder(const std::optional<std::string>& root, std::filesystem::path& folder,
                          std::string& error) {
    const shell::ProgramFolderResult choice =
        shell::DecideProgramFolder(shell::CurrentProgramFolderInputs(
            root ? std::optional<std::filesystem::path>(*root) : std::nullopt));
    if (!shell::PrepareProgramFolder(choice, &error)) return false;
    folder = choice.folder;
    return true;
}

bool ApplyPlaceTable(const std::filesystem::path& folder, BirthOptions& options,
                     std::string& error) {
    auto& in = options.input;
    if (options.coordinatesGiven || in.place == shell::kUnknownPlace) return true;
    const auto dash = in.place.find('-');
    const shell::PlaceLookup place =
        dash == std::string::npos
            ? shell::PlaceLookup{}
            : shell::FindPlace(folder, in.place.substr(0, dash), in.place.substr(dash + 1));
    // A place the table does not hold would silently stand at 120°E 30°N.
    if (place.found == shell::PlaceFound::NotListed) {
        error = "出生地“" + in.place +
                "”不在地名表 dat/dili.ini 中：请写成表中的“省-市”（如 北京市-北京），"
                "或用 --longitude 和 --latitude 给出经纬度";
        return false;
    }
    if (place.found == shell::PlaceFound::BadValue) {
        error = "dat/dili.ini 中“" + in.place +
                "”的经纬度不对（分在0到59之间，经度在-180到180之间，纬度在-90到90之间）: " +
                place.value;
        return false;
    }
    if (place.found == shell::PlaceFound::Yes) {
        in.longitude = place.coordinates.longitude;
        in.latitude = place.coordinates.latitude;
    }
    return true;
}

std::unique_ptr<chart::CBaZiEx> ComputeRequestedChart(BirthOptions& options, std::ostream& err) {
    std::filesystem::path folder;
    std::string error;
    if (!ResolveProgramFolder(options.root, folder, error)) {
        err << error << "\n";
        return nullptr;
    }
    if (!ApplyPlaceTable(folder, options, error)) {
        err << error << "\n";
        return nullptr;
    }
    return ComputeChart(folder, options.input, options.settings, err);
}

std::unique_ptr<chart::CBaZiEx> ComputeChart(const std::filesystem::path& folder,
                                             const chart::BirthInput& input,
                                             const chart::SettingOverrides& overrides,
                                             std::ostream& err) {
    auto engine = std::make_unique<chart::CBaZiEx>(folder);
    engine->SetSettingOverrides(overrides);
    const bool computed = engine->Compute(input);
    if (!engine->SettingsWarning().empty()) {
        err << "设置文件dat/bzinit.ini无法读取（" << engine->SettingsWarning()
            << "），本次使用默认设置。\n";
    }
    if (!computed) {
        err << engine->ErrorText() << "\n";
        return nullptr;
    }
    return engine;
}

}  // namespace bazi::cli
