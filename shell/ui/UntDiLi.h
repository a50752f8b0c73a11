#pragma once
// The places dialog 经纬度设置 (TFrmDiLi): adds, changes and deletes the cities of
// dat/dili.ini, writing the file at once.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ui/WindowKit.h"
#include "text/IniFile.h"

namespace bazi::shell::ui {

inline constexpr int kDialogProvinces = 34;        // provinces listed (all but 未知地)
inline constexpr int kMaxPlaceNameChars = 10;      // characters of a typed city name
inline constexpr std::size_t kMaxPlaceBytes = 31;  // GB bytes of "province-city"

// <folder>/dat/dili.ini
std::filesystem::path PlacesPath(const std::filesystem::path& programFolder);

// Checks the four coordinate edits and builds the stored value "%d:%d*%d:%d". Empty
// when acceptable, else the message of the refused longitude or latitude.
QString BuildPlaceValue(const QString& jingDu, const QString& jingFen, const QString& weiDu,
                        const QString& weiFen, std::string& value);

// Empty when `name` can be stored as a city of `province`, else why not: characters
// that break the file's lines, more than kMaxPlaceNameChars characters, or a place
// text "province-city" longer than kMaxPlaceBytes GB bytes.
QString CheckPlaceName(std::string_view province, std::string_view name);

class TFrmDiLi : public QDialog {
  public:
    explicit TFrmDiLi(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    // Opens dat/dili.ini, fills CboSheng, selects the first province.
    void FormCreate();
    // Lists the selected province's cities (values that do not parse are skipped).
    void CboShengClick();
    // Shows the selected city's degrees and minutes.
    void CboShiClick();
    // 修改, 删除, 增加: each true when the file was written.
    bool BtoEditClick();
    bool BtoDelClick();
    bool BtoAddClick();

    MessageFn showMessage;  // replaced by tests

    QComboBox* CboSheng = nullptr;
    QComboBox* CboShi = nullptr;
    QLineEdit* LedtJingDu = nullptr;
    QLineEdit* LedtJingFen = nullptr;
    QLineEdit* LedtWeiDu = nullptr;
    QLineEdit* LedtWeiFen = nullptr;
    QPushButton* BtoEdit = nullptr;
    QPushButton* BtoDel = nullptr;
    QLineEdit* LedtShiName = nullptr;
    QPushButton* BtoAdd = nullptr;

  private:
    // Validates the edits and writes the value of `city`; false when refused.
    bool WriteCity(const std::string& province, const std::string& city);
    void Done();

    std::filesystem::path folder_;
    std::optional<text::IniFile> places_;
};

}  // namespace bazi::shell::ui
