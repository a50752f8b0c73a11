// The tools menu: 反推八字 with its hand-back, 万年历, 测怀孕 and 巧猜姓氏, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <string>

#include "calendar/CYiDate.h"
#include "calendar/Names.h"
#include "chart/FolkTables.h"
#include "chart/Pillars.h"
#include "tests/gui/MainWindowFixture.h"
#include "text/IniFile.h"
#include "tools/ui/UntFanTui.h"
#include "tools/ui/UntHuaiYun.h"
#include "tools/ui/UntTestName.h"
#include "tools/ui/UntWnl.h"

namespace bazi::shell::ui::test {
namespace {

using calendar::CalendarDate;
using calendar::MakeCalendarDate;
using tools::ui::TFrmFanTui;
using tools::ui::TFrmHuaiYun;
using tools::ui::TFrmTestName;
using tools::ui::TFrmWnl;

// Selects "甲子 丙寅 甲子 甲子" in the dialog's lists (stems from 甲, branches from 子).
void Choose(TFrmFanTui& d, const std::string& text) {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string pair = text.substr(i * 7, 6);
        const auto s = static_cast<int>(calendar::kStemText.find(pair.substr(0, 3)) / 3);
        const auto b = static_cast<int>(calendar::kBranchText.find(pair.substr(3, 3)) / 3);
        d.cbotian[i]->setCurrentIndex((s + 9) % 10);
        d.cbodi[i]->setCurrentIndex((b + 11) % 12);
    }
}

std::string PairText(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

std::string ChartPillars(const TFrmMain& w) {
    const auto& p = w.Engine().Record().pillars;
    using chart::Pillar;
    return PairText(p[Pillar::Year]) + " " + PairText(p[Pillar::Month]) + " " +
           PairText(p[Pillar::Day]) + " " + PairText(p[Pillar::Hour]);
}

class ToolsTest : public MainWindowTest {
  protected:
    std::unique_ptr<TFrmFanTui> Lookup(const std::array<std::uint8_t, 4>& bytes = {},
                                       bool zishi = false) {
        auto d = std::make_unique<TFrmFanTui>(bytes, true, zishi);
        d->showMessage = boxes_.seam();
        return d;
    }
};

// ---- 反推八字 ---------------------------------------------------------------------------

TEST_F(ToolsTest, LookupPresetsFromTheLastChartsPillars) {
    auto none = Lookup();  // before any chart the bytes are zero: 癸亥, the last items
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(none->cbotian[i]->currentText(), QStringLiteral("癸"));
        EXPECT_EQ(none->cbodi[i]->currentText(), QStringLiteral("亥"));
    }
    auto some = Lookup({1, 3, 59, 12});  // 甲子 丙寅 壬戌 乙亥
    EXPECT_EQ(some->cbotian[0]->currentText() + some->cbodi[0]->currentText(),
              QStringLiteral("甲子"));
    EXPECT_EQ(some->cbotian[1]->currentText() + some->cbodi[1]->currentText(),
              QStringLiteral("丙寅"));
    EXPECT_EQ(some->cbotian[2]->currentText() + some->cbodi[2]->currentText(),
              QStringLiteral("壬戌"));
    EXPECT_EQ(some->cbotian[3]->currentText() + some->cbodi[3]->currentText(),
              QStringLiteral("乙亥"));
    EXPECT_EQ(some->Edtyear->text(), QStringLiteral("1950"));
    EXPECT_FALSE(some->Btnpai->isEnabled());
}

TEST_F(ToolsTest, LookupRefusesImpossiblePillarsAndYears) {
    struct Case {
        const char* pillars;
        const char* year;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"甲子 丁寅 甲子 甲子", "1950", "无效的八字", "不存在这个月柱！"},
        {"甲子 乙丑 甲子 甲子", "1950", "无效的八字", "不存在这个月柱！"},
        {"甲子 丙寅 甲丑 甲子", "1950", "无效的八字", "不存在这个日柱！"},
        {"甲子 丙寅 甲子 丙子", "1950", "无效的八字", "不存在这个时柱！"},
        {"甲子 丙寅 甲子 甲子", "0", "年份错误", nullptr},
        {"甲子 丙寅 甲子 甲子", "-851", "年份错误", nullptr},
        {"甲子 丙寅 甲子 甲子", "2101", "年份错误", nullptr},
        {"甲子 丙寅 甲子 甲子", "abc", "年份错误", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pillars) + " " + c.year);
        boxes_.boxes.clear();
        auto d = Lookup();
        Choose(*d, c.pillars);
        d->Edtyear->setText(QString::fromUtf8(c.year));
        d->BtnchaClick();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].title, QString::fromUtf8(c.title));
        if (c.text) {
            EXPECT_EQ(boxes_.boxes[0].text, QString::fromUtf8(c.text));
        }
        EXPECT_FALSE(d->Btnpai->isEnabled());
    }
}

TEST_F(ToolsTest, LookupFindsThe子HourOf1924AndNothingFrom1950) {
    auto d = Lookup();
    Choose(*d, "甲子 丙寅 甲子 甲子");
    d->Edtyear->setText(QStringLiteral("1900"));
    d->BtnchaClick();
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(d->Memo1->toPlainText().contains(QStringLiteral("符合命例\n1924年2月15日0时")))
        << d->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(d->Btnpai->isEnabled());
    EXPECT_EQ(d->Found(), MakeCalendarDate(1924, 2, 15, 0, 5));  // the 子 hour at 00:05
    ASSERT_GE(d->LstAll->currentRow(), 0);
    // The 子 hour of the 15th: its minutes after midnight, which hold under either
    // reading of the late 子 hour, and its span from 23:00 of the evening before.
    EXPECT_EQ(d->LstAll->currentItem()->text(),
              QStringLiteral("1924年2月15日0时5分  （2月14日23:00–00:59）"));
    EXPECT_EQ(static_cast<std::size_t>(d->LstAll->count()), d->Matches().size());

    // Picking another hour of the list chooses it.
    d->LstAll->setCurrentRow(0);
    EXPECT_EQ(d->Found(), chart::HandBackMoment(d->Matches()[0]));

    // From 1950 nothing is found up to 2100; the list still holds the earlier hours.
    d->Edtyear->setText(QStringLiteral("1950"));
    d->BtnchaClick();
    EXPECT_EQ(d->Memo1->toPlainText(),
              QStringLiteral("没有符合的八字，改变起始年反推，或许可以找到。\n\n"));
    EXPECT_FALSE(d->Btnpai->isEnabled());
    EXPECT_GT(d->LstAll->count(), 0);
}

TEST_F(ToolsTest, LookupAccepts甲年丁丑月AndChangesDisable排八字) {
    auto d = Lookup();
    Choose(*d, "甲子 丁丑 甲子 甲子");
    d->Edtyear->setText(QStringLiteral("-850"));
    d->BtnchaClick();
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(d->Btnpai->isEnabled());
    EXPECT_FALSE(d->Matches().empty());
    EXPECT_EQ(d->Upyear->value(), -849);  // the up-down counts 1 BC as 0
    d->cbodi[3]->setCurrentIndex(1);
    EXPECT_FALSE(d->Btnpai->isEnabled());
    EXPECT_EQ(d->LstAll->count(), 0);
    // So does a change of the start year, typed or by the up-down (which skips year 0).
    d->cbodi[3]->setCurrentIndex(0);
    d->BtnchaClick();
    ASSERT_TRUE(d->Btnpai->isEnabled());
    d->Upyear->setValue(0);
    EXPECT_EQ(d->Edtyear->text(), QStringLiteral("-1"));
    EXPECT_FALSE(d->Btnpai->isEnabled());
}

TEST_F(ToolsTest, HandBackComputesTheSearchedPillarsAlsoWithTrueSolarTime) {
    TFrmMain& w = *window_;
    w.Edtname->setText(QStringLiteral("张三"));
    for (const int idate : {0, 1, 2}) {
        SCOPED_TRACE(idate);
        // The time correction on, at the default place (120° E): 03:00 true solar time
        // is about 02:46 in February, the 丑 hour.
        ASSERT_TRUE(w.Settings().Ini().WriteInteger("set", "idate", idate));
        bool shown = false;
        w.showModal = [&](QDialog& dialog) {
            auto& d = dynamic_cast<TFrmFanTui&>(dialog);
            Choose(d, "甲子 丙寅 甲子 丙寅");
            d.Edtyear->setText(QStringLiteral("1900"));
            d.BtnchaClick();
            d.Rdonv1->setChecked(true);
            shown = true;
            d.BtnpaiClick();
        };
        MenuItem(QStringLiteral("反推八字"))->trigger();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(w.ChartValid()) << boxes_.last().toStdString();
        EXPECT_EQ(ChartPillars(w), "甲子 丙寅 甲子 丙寅");
        EXPECT_EQ(w.EdtYear->text(), QStringLiteral("1924"));
        EXPECT_EQ(w.cbom->currentIndex(), 1);
        EXPECT_EQ(w.cbod->currentIndex(), 14);
        EXPECT_EQ(w.cbos->currentIndex(), 3);
        EXPECT_EQ(w.cbomin->currentIndex(), 5);  // the found minute, 03:05
        EXPECT_TRUE(w.Rdonv->isChecked());
        EXPECT_TRUE(w.Rdogl->isChecked());
        // 排八字 of the same minute afterwards corrects it again.
        w.BtnPaiClick();
        // (Local mean time at 120° E is Beijing time itself.)
        if (idate == 1) {
            EXPECT_EQ(ChartPillars(w), "甲子 丙寅 甲子 乙丑");
        } else {
            EXPECT_EQ(ChartPillars(w), "甲子 丙寅 甲子 丙寅");
        }
    }
}

TEST_F(ToolsTest, HandBackOfA子HourWithTheLateHourKeepingItsDay) {
    TFrmMain& w = *window_;
    w.Edtname->setText(QStringLiteral("张三"));
    ASSERT_TRUE(w.Settings().Ini().WriteBool("set", "zishi", true));
    ASSERT_TRUE(w.Settings().Ini().WriteInteger("set", "idate", 1));
    w.showModal = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TFrmFanTui&>(dialog);
        Choose(d, "甲子 丙寅 甲子 甲子");
        d.Edtyear->setText(QStringLiteral("1900"));
        d.BtnchaClick();
        d.BtnpaiClick();
    };
    MenuItem(QStringLiteral("反推八字"))->trigger();
    ASSERT_TRUE(w.ChartValid()) << boxes_.last().toStdString();
    EXPECT_EQ(ChartPillars(w), "甲子 丙寅 甲子 甲子");
    EXPECT_EQ(w.cbos->currentIndex(), 0);
}

TEST_F(ToolsTest, TheMainWindowPresetsTheLastChartsPillarsAndSex) {
    ComputeSample();
    ASSERT_TRUE(window_->ChartValid());
    window_->Rdonv->setChecked(true);
    const std::string chart = ChartPillars(*window_);
    bool shown = false;
    window_->showModal = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TFrmFanTui&>(dialog);
        std::string preset;
        for (std::size_t i = 0; i < 4; ++i)
            preset += (i ? " " : "") +
                      (d.cbotian[i]->currentText() + d.cbodi[i]->currentText()).toStdString();
        EXPECT_EQ(preset, chart);
        EXPECT_TRUE(d.Rdonv1->isChecked());
        shown = true;
    };
    MenuItem(QStringLiteral("反推八字"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(ToolsTest, LookupCancelledChangesNothing) {
    TFrmMain& w = *window_;
    w.showModal = [](QDialog& d) { d.reject(); };
    const QString year = w.EdtYear->text();
    MenuItem(QStringLiteral("反推八字"))->trigger();
    EXPECT_FALSE(w.ChartValid());
    EXPECT_EQ(w.EdtYear->text(), year);
    EXPECT_TRUE(boxes_.boxes.empty());
}

// ---- 万年历 ------------------------------------------------------------------------------

class CalendarWindowTest : public ToolsTest {
  protected:
    std::unique_ptr<TFrmWnl> Open(const CalendarDate& moment) {
        auto d = std::make_unique<TFrmWnl>();
        d->showMessage = boxes_.seam();
        d->SetMoment(moment);
        return d;
    }
};

TEST_F(CalendarWindowTest, February2000) {
    auto d = Open(MakeCalendarDate(2000, 2, 5, 12, 0));
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(d->labtitle->text(), QStringLiteral("2000年2月"));
    // Day 1 in the Tuesday column of the first week, 29 days.
    const int cw = 450 / 7, ch = 330 / 7;
    auto at = [&](int column, int row) { return d->DayAt({column * cw + 3, row * ch + 3}); };
    EXPECT_EQ(at(0, 1), 0);
    EXPECT_EQ(at(1, 1), 1);
    EXPECT_EQ(at(1, 5), 29);
    EXPECT_EQ(at(2, 5), 0);
    EXPECT_EQ(at(3, 0), 0);  // the header
    // The two-pixel strip right of the last column is Sunday of the same week.
    EXPECT_EQ(d->DayAt({448, ch + 3}), 6);
    EXPECT_EQ(d->DayAt({449, ch + 3}), 6);
    EXPECT_TRUE(d->memjie1->text().startsWith(QStringLiteral("立春4日")));
    EXPECT_TRUE(d->memjie2->text().startsWith(QStringLiteral("雨水")));
    EXPECT_TRUE(d->memgz->toPlainText().startsWith(QStringLiteral("庚辰年\n戊寅月\n")));
    EXPECT_EQ(d->labxiao->text(), QStringLiteral("龙年"));
    // The marker sits on the chosen day's cell (the 5th: Saturday of the first week) and
    // follows a click into another cell.
    auto marked = [&](int column, int row) {
        return d->Grid().pixelColor(column * cw + 3, row * ch + 3) != QColor(255, 255, 200);
    };
    EXPECT_TRUE(marked(5, 1));
    EXPECT_FALSE(marked(4, 1));
    d->ClickAt({2 * cw + 10, 3 * ch + 10});
    EXPECT_EQ(d->cbod->currentIndex(), 15);  // the 16th, Wednesday of the third week
    EXPECT_TRUE(marked(2, 3));
    EXPECT_FALSE(marked(5, 1));
    // A click on the header or past the last day changes nothing.
    d->ClickAt({10, 10});
    EXPECT_EQ(d->cbod->currentIndex(), 15);
}

TEST_F(CalendarWindowTest, JanuaryPillarsAroundTheTerms) {
    auto d = Open(MakeCalendarDate(2000, 1, 3, 12, 0));
    EXPECT_TRUE(d->memgz->toPlainText().startsWith(QStringLiteral("己卯年\n丙子月\n")));
    d->cbod->setCurrentIndex(19);  // 2000-01-20
    EXPECT_TRUE(d->memgz->toPlainText().startsWith(QStringLiteral("己卯年\n丁丑月\n")));
    // The pillars are the chart engine's in Beijing time.
    const CalendarDate m = MakeCalendarDate(2000, 1, 20, 12, 0);
    chart::PillarInput in;
    in.beijing = m;
    in.beijingJd = calendar::CYiDate::JulianDayOf(m);
    in.corrected = m;
    const auto p = chart::ComputeFourPillars(in);
    EXPECT_TRUE(d->memgz->toPlainText().contains(QString::fromStdString(
        PairText(p[chart::Pillar::Day]) + "日\n" + PairText(p[chart::Pillar::Hour]) + "时")));
    // Unchecked, the lunar date decides: 2001-01-30 is in the lunar year 2001.
    d->SetMoment(MakeCalendarDate(2001, 1, 30, 10, 0));
    EXPECT_TRUE(d->memgz->toPlainText().startsWith(QStringLiteral("庚辰年\n己丑月\n")));
    d->chkjq->setChecked(false);
    EXPECT_TRUE(d->memgz->toPlainText().startsWith(QStringLiteral("辛巳年\n庚寅月\n")));
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(CalendarWindowTest, MissingDaysAndYearsAreRefused) {
    auto d = Open(MakeCalendarDate(2000, 4, 1, 0, 0));
    d->cbod->setCurrentIndex(30);  // 31 April
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("日期不对"));
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("不存在这个日期，请重新输入！"));
    d->cbod->setCurrentIndex(0);
    boxes_.boxes.clear();
    d->EdtYear->setText(QStringLiteral("1899"));
    d->YearEntered();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("错误"));
    EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("年份在1900-2050之间"));
    boxes_.boxes.clear();
    EXPECT_FALSE(d->DrawMonth());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("年份不对"));
}

TEST_F(CalendarWindowTest, NavigationNeverPassesThroughAMissingDay) {
    auto d = Open(MakeCalendarDate(2000, 1, 31, 8, 0));
    const int draws = d->DrawCount();
    d->NextMonth();
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.last().toStdString();
    EXPECT_EQ(d->DrawCount(), draws + 1);
    EXPECT_EQ(d->labtitle->text(), QStringLiteral("2000年2月"));
    EXPECT_EQ(d->cbod->currentIndex(), 0);
    d->SetMoment(MakeCalendarDate(2000, 3, 31, 8, 0));
    d->PreviousMonth();
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(d->labtitle->text(), QStringLiteral("2000年2月"));
    // The ends of the range stay where they are.
    d->SetMoment(MakeCalendarDate(1900, 1, 15, 8, 0));
    d->PreviousMonth();
    EXPECT_EQ(d->labtitle->text(), QStringLiteral("1900年1月"));
    d->SetMoment(MakeCalendarDate(2050, 12, 15, 8, 0));
    d->NextMonth();
    EXPECT_EQ(d->labtitle->text(), QStringLiteral("2050年12月"));
    d->SetMoment(MakeCalendarDate(2049, 12, 31, 8, 0));
    d->NextMonth();
    EXPECT_EQ(d->labtitle->text(), QStringLiteral("2050年1月"));
    EXPECT_EQ(d->EdtYear->text(), QStringLiteral("2050"));
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(CalendarWindowTest, TheMainWindowKeepsOneCalendar) {
    TFrmMain& w = *window_;
    MenuItem(QStringLiteral("万年历"))->trigger();
    ASSERT_TRUE(w.Wnl);
    TFrmWnl* first = w.Wnl;
    MenuItem(QStringLiteral("万年历"))->trigger();
    EXPECT_EQ(w.Wnl, first);
    EXPECT_TRUE(boxes_.boxes.empty());
    w.Wnl->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.Wnl);
}

// ---- 测怀孕 ------------------------------------------------------------------------------

TEST_F(ToolsTest, PregnancyTable) {
    TFrmHuaiYun d;
    d.showMessage = boxes_.seam();
    struct Case {
        const char* age;
        int month;
        const char* result;  // null: refused
    };
    const Case cases[] = {{"18", 1, "生女孩"}, {"21", 1, "生男孩"}, {"45", 12, "生男孩"},
                          {"22", 2, "生男孩"}, {"17", 1, nullptr},  {"46", 1, nullptr},
                          {"", 1, nullptr},    {"ab", 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        boxes_.boxes.clear();
        d.StxtOut->clear();
        d.LedtArg->setText(QString::fromUtf8(c.age));
        d.CboMonth->setCurrentIndex(c.month - 1);
        d.Button1Click();
        if (c.result) {
            EXPECT_TRUE(boxes_.boxes.empty());
            EXPECT_EQ(d.StxtOut->text(), QString::fromUtf8(c.result));
        } else {
            ASSERT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_EQ(boxes_.boxes[0].title, QStringLiteral("岁数"));
            EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("母亲年龄在18-45岁"));
            EXPECT_TRUE(d.StxtOut->text().isEmpty());
        }
    }
    EXPECT_EQ(d.LedtArg->maxLength(), 2);
    EXPECT_EQ(d.CboMonth->count(), 12);
    EXPECT_EQ(d.CboMonth->itemText(11), QStringLiteral("12月"));
}

// ---- 巧猜姓氏 -----------------------------------------------------------------------------

TEST_F(ToolsTest, SurnameGame) {
    struct Case {
        const char* answers;  // 1 有, 0 没有
        const char* title;
        const char* text;
    };
    const Case cases[] = {{"1110110", "猜中", "你姓:王"},
                          {"1111111", "猜中", "你姓:萧"},
                          {"0000001", "猜中", "你姓:白"},
                          {"0000000", "意外", "你的姓不在本字库中!"}};
    TFrmTestName d;
    d.showMessage = boxes_.seam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        boxes_.boxes.clear();
        d.BtnresClick();
        EXPECT_EQ(d.Panel1->text(), QStringLiteral("倒数 第7 张表"));
        // The first card holds the numbers 64..127.
        EXPECT_EQ(d.strbjx->item(0, 0)->text().toStdString(), chart::SurnameOf(64));
        EXPECT_EQ(d.strbjx->item(7, 7)->text().toStdString(), chart::SurnameOf(127));
        for (const char* a = c.answers; *a; ++a) {
            ASSERT_TRUE(d.Btnok->isEnabled());
            (*a == '1') ? d.BtnokClick() : d.BtnnoClick();
        }
        EXPECT_FALSE(d.Btnok->isEnabled());
        EXPECT_FALSE(d.Btnno->isEnabled());
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes_.boxes[0].text, QString::fromUtf8(c.text));
    }
    // The last card holds the odd numbers; Esc answers 没有 while a card is shown.
    d.BtnresClick();
    for (int i = 0; i < 6; ++i) d.BtnokClick();
    EXPECT_EQ(d.Panel1->text(), QStringLiteral("倒数 第1 张表"));
    EXPECT_EQ(d.strbjx->item(0, 0)->text().toStdString(), chart::SurnameOf(1));
    EXPECT_EQ(d.strbjx->item(0, 1)->text().toStdString(), chart::SurnameOf(3));
    boxes_.boxes.clear();
    static_cast<QDialog&>(d).reject();
    EXPECT_EQ(d.Number(), 126);
    EXPECT_EQ(boxes_.last(),
              QStringLiteral("你姓:") + QString::fromUtf8(chart::SurnameOf(126).data(), 3));
}

TEST_F(ToolsTest, TheToolsMenuOpensTheModalTools) {
    int shown = 0;
    window_->showModal = [&](QDialog& d) {
        ++shown;
        EXPECT_TRUE(dynamic_cast<TFrmHuaiYun*>(&d) || dynamic_cast<TFrmTestName*>(&d));
    };
    MenuItem(QStringLiteral("测怀孕"))->trigger();
    MenuItem(QStringLiteral("巧猜姓氏"))->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(boxes_.boxes.empty());
}

}  // namespace
}  // namespace bazi::shell::ui::test
