#pragma once
// The dialog 查找命例 (TFrmSearch): conditions on sex, birth years, province,
// category and name, and in the group 命盘特征 conditions on the cases' charts (the
// four pillars, the day stem, the pattern, the day master's level, the useful god's
// element, a spirit), all combined by AND and searched over the whole store through
// the case book. It ends with the record numbers found and whether the tree should
// show them; the conditions of the last search are kept by the main window and shown
// again.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cases/CaseBook.h"
#include "shell/ui/WindowKit.h"

namespace bazi::shell::ui {

class TFrmSearch : public QDialog {
  public:
    // `book`, `criteria` and `features` must outlive the dialog; they get the
    // conditions of every search that could be made.
    TFrmSearch(cases::CaseBook& book, cases::SearchCriteria& criteria,
               cases::ChartCriteria& features, QWidget* parent = nullptr);

    // "查找": true when the dialog closed with cases to show.
    bool BtnSearchClick();
    // "全部": asks, clears every condition and searches; true when it closed.
    bool BtoAllClick();

    bool ShowFound() const { return showFound_; }
    const std::vector<std::int32_t>& Found() const { return found_; }

    MessageFn showMessage;  // replaced by tests

    RadioGroupBox* RdoSex = nullptr;
    QComboBox* cbodiZ = nullptr;
    QLineEdit* LedtY1 = nullptr;
    QLineEdit* LedtY2 = nullptr;
    QComboBox* CboFenLei = nullptr;
    QCheckBox* ChkClass = nullptr;
    QLineEdit* Edtname = nullptr;
    QCheckBox* ChkName = nullptr;
    // 命盘特征: one box per feature, in the order of cases::Feature; item 0 不限 sets
    // no condition, the others are cases::FeatureChoices.
    std::array<QComboBox*, cases::kFeatureCount> CboFeature{};
    QComboBox* FeatureBox(cases::Feature feature) const {
        return CboFeature[static_cast<std::size_t>(feature)];
    }
    QPushButton* BtoAll = nullptr;
    QPushButton* BtnSearch = nullptr;
    QPushButton* BtoCancel = nullptr;

  private:
    // Collects the conditions and searches; `ask`: the question whether to show what
    // was found. True when the dialog closed.
    bool Search(bool ask);

    cases::CaseBook& book_;
    cases::SearchCriteria& criteria_;
    cases::ChartCriteria& features_;
    std::vector<std::int32_t> found_;
    bool showFound_ = false;
};

}  // namespace bazi::shell::ui
