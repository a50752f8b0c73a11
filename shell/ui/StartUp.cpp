#include "shell/ui/StartUp.h"

#include <string_view>
#include <system_error>

namespace bazi::shell::ui {

const char* const kGuiUsage =
    "用法: bazi-gui [--root DIR]\n"
    "  --root DIR   程序目录（存放 dat/、bazi_f/、script/、skins/ 的目录）；\n"
    "               不给出时，构建目录或解压的便携版用程序所在的目录，\n"
    "               安装的程序用 $XDG_DATA_HOME/bazi（或 ~/.local/share/bazi）\n"
    "  --help, -h   显示本说明\n";

StartArguments ParseStartArguments(const QStringList& arguments) {
    StartArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            parsed.help = true;
        } else if (a == QLatin1String("--root") || a.startsWith(QLatin1String("--root="))) {
            QString dir;
            if (a == QLatin1String("--root")) {
                if (i + 1 >= arguments.size()) {
                    parsed.error = QStringLiteral("--root 后面缺少目录");
                    return parsed;
                }
                dir = arguments[++i];
            } else {
                dir = a.mid(7);
            }
            if (dir.isEmpty()) {
                parsed.error = QStringLiteral("--root 后面缺少目录");
                return parsed;
            }
            parsed.root = std::filesystem::path(dir.toStdString());
        } else {
            parsed.error = QStringLiteral("未知的参数: %1").arg(a);
            return parsed;
        }
    }
    return parsed;
}

bool AsksForHelp(int argc, char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return true;
        if (a == "--root") ++i;  // its directory may be called -h
    }
    return false;
}

std::optional<QString> MissingPlacesNotice(const std::filesystem::path& programFolder) {
    const std::filesystem::path places = programFolder / "dat" / "dili.ini";
    std::error_code ec;
    if (std::filesystem::is_regular_file(places, ec)) return std::nullopt;
    return QStringLiteral(
               "程序目录 %1 中没有地名表 dat/dili.ini，省市列表是空的，出生地只能是“未知”。\n"
               "请用 --root 指定含有数据文件的程序目录，或把 dat/dili.ini 放进这个目录。")
        .arg(QString::fromStdString(programFolder.string()));
}

}  // namespace bazi::shell::ui
