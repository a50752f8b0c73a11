#include "cli/picture/PictureCommand.h"

#include <QImage>
#include <QString>
#include <string>

#include "calendar/CalendarDate.h"
#include "cli/BirthArgs.h"
#include "cli/ChartArgs.h"
#include "picture/PalaceBoard.h"
#include "picture/Render.h"
#include "picture/ReportPdf.h"
#include "report/ReportDriver.h"

namespace bazi::cli {

namespace {

const char* const kPictureUsage =
    "用法: bazi picture chart|palaces|fortune|daily|hetu|luoshu [DATE 出生资料选项] --out FILE\n"
    "  chart     图解八字 (700×518)\n"
    "  palaces   十二宫神煞 (700×489)，--age N 岁数 1..150，默认 2\n"
    "  fortune   运势曲线 (929×279)\n"
    "  daily     每日曲线 (929×227)，--year Y --month M，默认本月（或出生后的第一个月）\n"
    "  hetu      河图 (450×450)，不需出生资料\n"
    "  luoshu    洛书 (450×450)，不需出生资料\n"
    "  --out FILE  .png .jpg .bmp 或 .pdf（按扩展名）\n"
    "  --scale R   像素倍数 1..4（高分辨率图片），默认 1\n";

struct PictureOptions {
    std::string kind;
    std::string out;
    int age = 2;
    std::optional<int> year;  // as typed (no year 0)
    std::optional<int> month;
    double scale = 1.0;
    Args birth;  // what is left for the birth options
};

bool TakeInteger(const std::string& option, const std::string& value, int low, int high, int& out,
                 std::string& error) {
    const auto n = ParseInteger(value);
    if (!n || *n < low || *n > high) {
        error = option + " 须为 " + std::to_string(low) + " 到 " + std::to_string(high) +
                " 之间的整数: " + value;
        return false;
    }
    out = *n;
    return true;
}

bool ParsePictureOptions(const Args& args, PictureOptions& o, std::string& error) {
    if (args.empty()) {
        error = "缺少图片种类";
        return false;
    }
    o.kind = args.front();
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valued =
            a == "--out" || a == "--age" || a == "--year" || a == "--month" || a == "--scale";
        if (!valued) {
            o.birth.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " 缺少值";
            return false;
        }
        const std::string& v = args[++i];
        int n = 0;
        if (a == "--out") {
            o.out = v;
        } else if (a == "--age") {
            if (!TakeInteger(a, v, 1, picture::kMaxPalaceAge, o.age, error)) return false;
        } else if (a == "--year") {
            if (!TakeInteger(a, v, -850, 2200, n, error) || n == 0) {
                if (error.empty()) error = "没有公元0年";
                return false;
            }
            o.year = n;
        } else if (a == "--month") {
            if (!TakeInteger(a, v, 1, 12, n, error)) return false;
            o.month = n;
        } else {
            if (!TakeInteger(a, v, 1, 4, n, error)) return false;
            o.scale = n;
        }
    }
    if (o.out.empty()) {
        error = "缺少 --out FILE";
        return false;
    }
    if (picture::PictureFormatOf(QString::fromStdString(o.out)).isEmpty()) {
        error = "--out 的扩展名须为 .png .jpg .bmp 或 .pdf: " + o.out;
        return false;
    }
    return true;
}

}  // namespace

int RunPicture(const Args& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
        out << kPictureUsage << kBirthOptionsHelp;
        return kExitOk;
    }
    PictureOptions o;
    std::string error;
    if (!ParsePictureOptions(args, o, error)) {
        err << error << "\n" << kPictureUsage;
        return kExitUsage;
    }
    QImage image;
    if (o.kind == "hetu" || o.kind == "luoshu") {
        if (!o.birth.empty()) {
            err << "未知的参数: " << o.birth.front() << "\n" << kPictureUsage;
            return kExitUsage;
        }
        image = o.kind == "hetu" ? picture::RenderHeTu(o.scale) : picture::RenderLuoShu(o.scale);
    } else if (o.kind == "chart" || o.kind == "palaces" || o.kind == "fortune" ||
               o.kind == "daily") {
        BirthOptions birth;
        if (!ParseBirthOptions(o.birth, birth, error)) {
            err << error << "\n" << kPictureUsage;
            return kExitUsage;
        }
        if (!birth.rest.empty()) {
            err << "未知的参数: " << birth.rest.front() << "\n" << kPictureUsage;
            return kExitUsage;
        }
        const auto engine = ComputeRequestedChart(birth, err);
        if (!engine) return kExitRefused;
        if (o.kind == "chart") {
            image = picture::RenderChartPicture(engine->Record(), o.scale);
        } else if (o.kind == "palaces") {
            image = picture::RenderPalaceBoard(engine->PalaceInput(), o.age, o.scale);
        } else if (o.kind == "fortune") {
            image = picture::RenderFortuneCurves(engine->Record(), o.scale);
        } else {
            const chart::YearMonth start = engine->CurrentOrBirthMonth();
            const int year = o.year ? calendar::HistoricalToAstronomical(*o.year) : start.year;
            const int month = o.month.value_or(start.month);
            image = picture::RenderDailyCurve(engine->CurveInput(), year, month, o.scale);
            if (image.isNull()) {
                err << "流日时间应当在出生日之后，并且岁数在150岁以内，1582年10月不可用。\n";
                return kExitRefused;
            }
        }
    } else {
        err << "没有这种图片: " << o.kind << "\n" << kPictureUsage;
        return kExitUsage;
    }
    if (!picture::SavePicture(image, QString::fromStdString(o.out), &error)) {
        err << error << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

int RunChartPdf(const Args& args, std::ostream& out, std::ostream& err) {
    Args birthArgs;
    std::string path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pdf") {
            if (i + 1 >= args.size()) {
                err << "--pdf 缺少文件名\n";
                return kExitUsage;
            }
            path = args[++i];
        } else {
            birthArgs.push_back(args[i]);
        }
    }
    BirthOptions birth;
    std::string error;
    if (!ParseBirthOptions(birthArgs, birth, error)) {
        err << error << "\n" << kBirthOptionsHelp;
        return kExitUsage;
    }
    if (birth.help) {
        out << "用法: bazi chart DATE [出生资料与预测设置] --pdf FILE.pdf\n" << kBirthOptionsHelp;
        return kExitOk;
    }
    if (path.empty() || !birth.rest.empty() || birth.json || birth.gb || birth.color) {
        err << "用法: bazi chart DATE [出生资料与预测设置] --pdf FILE.pdf（不与 --json --gb "
               "--color "
               "同用）\n";
        return kExitUsage;
    }
    const auto engine = ComputeRequestedChart(birth, err);
    if (!engine) return kExitRefused;
    if (!picture::WriteReportPdf(*engine, report::WriteReport(*engine),
                                 QString::fromStdString(path), &error)) {
        err << error << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

}  // namespace bazi::cli
