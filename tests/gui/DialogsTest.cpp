// The modal dialogs of the desktop program: prediction settings, closing text,
// places table and the useful-god override, driven without a screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/ui/UntSyong.h"
#include "shell/ui/UntDiLi.h"
#include "shell/ui/UntEndFo.h"
#include "shell/ui/UntSet.h"
#include "tests/gui/OffscreenApp.h"
#include "tests/gui/RecordedMessages.h"
#include "tests/text/TempFolder.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace fs = std::filesystem;
using bazi::text::IniFile;
using bazi::text::test::TempFolder;
namespace ui = bazi::shell::ui;

namespace {

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bazi::shell::ui::test::EnsureOffscreenApp();
        fs::create_directories(tmp.path() / "dat");
    }
    IniFile Settings() { return *IniFile::Open(tmp.path() / "dat" / "bzinit.ini"); }
    std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempFolder tmp;
    bazi::shell::ui::test::RecordedMessages messages;
};

// ---- the window kit ----------------------------------------------------------------

TEST_F(DialogTest, KitRadioGroupOutOfRangeChecksNone) {
    ui::RadioGroupBox group(QStringLiteral("组"), {"甲", "乙", "丙"}, 2);
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(2);
    EXPECT_EQ(group.itemIndex(), 2);
    for (const int outside : {-1, 3}) {
        group.setItemIndex(outside);
        EXPECT_EQ(group.itemIndex(), -1) << outside;
        EXPECT_EQ(group.button(outside), nullptr) << outside;
        EXPECT_TRUE(group.itemText(outside).isEmpty()) << outside;
    }
    group.setItems({"子", "丑", "寅", "卯"});  // the fourth has no button
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.itemText(2), QStringLiteral("寅"));
}

TEST_F(DialogTest, KitValidatorCountsGbBytes) {
    ui::GbBytesValidator validator(10, nullptr);
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"", true},           {"欧阳娜娜娜", true},   {"欧阳娜娜娜a", false},
        {"abcdefghij", true}, {"abcdefghijk", false}, {"Li欧阳娜娜", true},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int position = 0;
        EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, c.accepted)
            << c.text;
    }
}

TEST_F(DialogTest, KitWarningQuestionsDefaultToNo) {
    using B = QMessageBox;
    const struct {
        B::Icon icon;
        B::StandardButtons buttons;
        B::StandardButton expected;
    } cases[] = {
        {B::Warning, B::Yes | B::No, B::No}, {B::Question, B::Yes | B::No, B::NoButton},
        {B::Warning, B::Ok, B::NoButton},    {B::Warning, B::Yes | B::No | B::Cancel, B::NoButton},
        {B::Critical, B::Ok, B::NoButton},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::DefaultButtonOf(c.icon, c.buttons), c.expected)
            << c.icon << " " << c.buttons.toInt();
}

// ---- 命稿预测选项设置 ------------------------------------------------------------------

TEST_F(DialogTest, SettingsLeftMarginLimits) {
    IniFile ini = Settings();
    ui::TFrmSet dlg(ini);
    dlg.showMessage = messages.seam();
    for (const char* bad : {"501", "-1", "", "abc"}) {
        dlg.LedtLeftPos->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(dlg.BtnokClick()) << bad;
        ASSERT_FALSE(messages.boxes.empty());
        EXPECT_EQ(messages.boxes.back().title, QStringLiteral("输入错误"));
        EXPECT_EQ(messages.last(), QStringLiteral("文本左边距离在0-500之间"));
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "dat" / "bzinit.ini"));
    const auto refused = messages.boxes.size();
    dlg.LedtLeftPos->setText("500");
    EXPECT_TRUE(dlg.BtnokClick());
    EXPECT_EQ(messages.boxes.size(), refused);
    EXPECT_EQ(Settings().ReadInteger("set", "leftpos", 0), 500);
}

TEST_F(DialogTest, SettingsDefaultsAndItems) {
    IniFile ini = Settings();
    ui::TFrmSet dlg(ini);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("命稿预测选项设置"));
    EXPECT_EQ(dlg.ControlValues(), ui::SetValues{});
    ASSERT_EQ(dlg.chkbox3->count(), 9);
    EXPECT_EQ(dlg.chkbox3->item(1)->text(), QStringLiteral("第一步大运"));
    EXPECT_EQ(dlg.chkbox3->item(8)->text(), QStringLiteral("第八步大运"));
    EXPECT_EQ(dlg.chkbox1->item(4)->text(), QStringLiteral("穷通宝鉴-调侯"));
    EXPECT_EQ(dlg.CboSelDate->itemText(2), QStringLiteral("地方时"));
    // Daylight-saving correction: on by default, inside the chart settings group.
    EXPECT_EQ(dlg.ChkDst->text(), QStringLiteral("夏令时校正"));
    EXPECT_TRUE(dlg.ChkDst->isChecked());
    EXPECT_EQ(dlg.ChkDst->parentWidget(), dlg.chkzishi->parentWidget());
    // Laid out: inside its group, clear of the controls around it, and the group clear of
    // the radio group below it.
    dlg.show();
    const QRect dst = dlg.ChkDst->geometry();
    EXPECT_TRUE(dlg.ChkDst->parentWidget()->rect().contains(dst));
    for (const QWidget* other :
         {static_cast<QWidget*>(dlg.chkzishi), static_cast<QWidget*>(dlg.CboSelDate),
          static_cast<QWidget*>(dlg.RdoHengPai), static_cast<QWidget*>(dlg.RdoShuPai)})
        EXPECT_FALSE(dst.intersects(other->geometry())) << other->metaObject()->className();
    EXPECT_TRUE(dlg.RdoShuPai->parentWidget()->rect().contains(dlg.RdoShuPai->geometry()));
    EXPECT_FALSE(dlg.ChkDst->parentWidget()->geometry().intersects(dlg.RdoMingGong->geometry()));
    EXPECT_TRUE(dlg.rect().contains(dlg.ChkBianGe->geometry()));
    EXPECT_TRUE(dlg.rect().contains(dlg.Btncancel->geometry()));
}

TEST_F(DialogTest, SettingsRoundTripOfAllKeys) {
    {
        IniFile ini = Settings();
        ini.WriteString("set", "jp3", "10101010");  // one character short
        ui::TFrmSet dlg(ini);
        EXPECT_EQ(dlg.chkbox3->item(8)->checkState(), Qt::Unchecked);
        ui::SetValues v;
        v.jp1 = "10000001";
        v.jp2 = "01111110";
        v.jp3 = "101010100";
        v.zishi = true;
        v.idate = 2;
        v.dst = false;
        v.pai = 1;
        v.selgua = 1;
        v.zhong = 1;
        v.yundate = 1;
        v.mgong = 1;
        v.biange = false;
        v.save = true;
        v.leftpos = 24;
        dlg.SetControlValues(v);
        ASSERT_TRUE(dlg.BtnokClick());
        IniFile back = Settings();
        EXPECT_EQ(ui::ReadSetValues(back), v);
        EXPECT_EQ(back.ReadSection("set").size(), 14u);
        EXPECT_EQ(back.ReadInteger("set", "dst", 1), 0);
        ui::TFrmSet again(back);
        EXPECT_EQ(again.ControlValues(), v);
    }
    // Confirming without changes rewrites the same fourteen values.
    const auto path = tmp.path() / "dat" / "bzinit.ini";
    const std::string before = Bytes(path);
    IniFile ini = Settings();
    ui::TFrmSet dlg(ini);
    ASSERT_TRUE(dlg.BtnokClick());
    EXPECT_EQ(Bytes(path), before);
}

// ---- 编辑尾部信息 -----------------------------------------------------------------------

TEST_F(DialogTest, EndInfoEmptyRefusedSpaceAccepted) {
    IniFile ini = Settings();
    ui::TFrmEndfo dlg(tmp.path(), ini);
    dlg.showMessage = messages.seam();
    EXPECT_TRUE(dlg.Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(dlg.BtnokClick());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("信息"));
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("输入不能为空"));
    EXPECT_FALSE(fs::exists(ui::EndInfoPath(tmp.path())));

    dlg.Memo1->setPlainText(" ");
    dlg.ChkAuto->setChecked(true);
    EXPECT_TRUE(dlg.BtnokClick());
    EXPECT_EQ(Bytes(ui::EndInfoPath(tmp.path())), " \r\n");
    EXPECT_TRUE(Settings().ReadBool("set", "endinfo", false));
}

TEST_F(DialogTest, EndInfoLinesRoundTrip) {
    IniFile ini = Settings();
    {
        ui::TFrmEndfo dlg(tmp.path(), ini);
        dlg.Memo1->setPlainText(QStringLiteral("命理工作室\n电话 123"));
        ASSERT_TRUE(dlg.BtnokClick());
    }
    EXPECT_EQ(Bytes(ui::EndInfoPath(tmp.path())),
              *bazi::text::Utf8ToGb("命理工作室\r\n电话 123\r\n"));
    EXPECT_FALSE(Settings().ReadBool("set", "endinfo", true));
    ui::TFrmEndfo again(tmp.path(), ini);
    EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("命理工作室\n电话 123"));
    // A line break after the last line adds no empty closing line.
    again.Memo1->setPlainText(QStringLiteral("命理工作室\n"));
    ASSERT_TRUE(again.BtnokClick());
    EXPECT_EQ(Bytes(ui::EndInfoPath(tmp.path())), *bazi::text::Utf8ToGb("命理工作室\r\n"));
}

// ---- 经纬度设置 -------------------------------------------------------------------------

class DialogPlacesTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::ofstream(tmp.path() / "dat" / "dili.ini", std::ios::binary) << *bazi::text::Utf8ToGb(
            "[福建省]\r\n福州=119:18*26:5\r\n坏值=abc\r\n厦门=118:6*24:27\r\n"
            "[北京市]\r\n北京=116:28*39:54\r\n");
    }
    IniFile Places() { return *IniFile::Open(tmp.path() / "dat" / "dili.ini"); }
};

TEST_F(DialogPlacesTest, ListsAndShowsCities) {
    ui::TFrmDiLi dlg(tmp.path());
    EXPECT_EQ(dlg.CboSheng->count(), 34);
    EXPECT_EQ(dlg.CboSheng->itemText(33), QStringLiteral("澳门"));
    ASSERT_EQ(dlg.CboShi->count(), 2);  // the unreadable value is skipped
    EXPECT_EQ(dlg.CboShi->itemText(1), QStringLiteral("厦门"));
    EXPECT_EQ(dlg.LedtJingDu->text(), "119");
    EXPECT_EQ(dlg.LedtJingFen->text(), "18");
    EXPECT_EQ(dlg.LedtWeiDu->text(), "26");
    EXPECT_EQ(dlg.LedtWeiFen->text(), "5");
}

TEST_F(DialogPlacesTest, ValidationMessages) {
    std::string value;
    const QString lon = QStringLiteral("经度在-180到180之间，分数在0-60之间");
    const QString lat = QStringLiteral("纬度在-90到90之间，分数在0-60之间");
    EXPECT_EQ(ui::BuildPlaceValue("180", "0", "30", "0", value), lon);
    EXPECT_EQ(ui::BuildPlaceValue("-180", "0", "30", "0", value), lon);
    EXPECT_EQ(ui::BuildPlaceValue("120", "60", "30", "0", value), lon);
    EXPECT_EQ(ui::BuildPlaceValue("x", "0", "30", "0", value), lon);
    EXPECT_EQ(ui::BuildPlaceValue("120", "", "30", "0", value), lon);
    EXPECT_EQ(ui::BuildPlaceValue("120", "0", "90", "0", value), lat);
    EXPECT_EQ(ui::BuildPlaceValue("120", "0", "30", "-1", value), lat);
    EXPECT_TRUE(ui::BuildPlaceValue("179", "59", "89", "59", value).isEmpty());
    EXPECT_EQ(value, "179:59*89:59");
    EXPECT_TRUE(ui::BuildPlaceValue("-075", "+30", "040", "15", value).isEmpty());
    EXPECT_EQ(value, "-75:30*40:15");

    ui::TFrmDiLi dlg(tmp.path());
    dlg.showMessage = messages.seam();
    dlg.LedtJingDu->setText("180");
    EXPECT_FALSE(dlg.BtoEditClick());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("输入错误"));
    EXPECT_EQ(messages.boxes[0].text, lon);
    EXPECT_EQ(Places().ReadString("福建省", "福州"), "119:18*26:5");
}

TEST_F(DialogPlacesTest, AddOverwriteAndDelete) {
    ui::TFrmDiLi dlg(tmp.path());
    dlg.showMessage = messages.seam();
    // Add a new city.
    dlg.LedtShiName->setText(QStringLiteral("泉州"));
    dlg.LedtJingDu->setText("118");
    dlg.LedtJingFen->setText("35");
    dlg.LedtWeiDu->setText("24");
    dlg.LedtWeiFen->setText("54");
    ASSERT_TRUE(dlg.BtoAddClick());
    EXPECT_EQ(messages.last(), QStringLiteral("完成"));
    EXPECT_EQ(dlg.CboShi->count(), 3);
    EXPECT_EQ(Places().ReadString("福建省", "泉州"), "118:35*24:54");

    // Overwrite: No stops, Yes writes without listing the city twice.
    messages.answer = false;
    dlg.LedtJingFen->setText("36");
    EXPECT_FALSE(dlg.BtoAddClick());
    EXPECT_EQ(messages.last(), QStringLiteral("已有这个地方的地理数据，要覆盖吗？"));
    EXPECT_EQ(Places().ReadString("福建省", "泉州"), "118:35*24:54");
    messages.answer = true;
    EXPECT_TRUE(dlg.BtoAddClick());
    EXPECT_EQ(Places().ReadString("福建省", "泉州"), "118:36*24:54");
    EXPECT_EQ(dlg.CboShi->count(), 3);

    // Edit the selected city.
    dlg.CboShi->setCurrentIndex(0);
    dlg.CboShiClick();
    dlg.LedtWeiFen->setText("6");
    EXPECT_TRUE(dlg.BtoEditClick());
    EXPECT_EQ(Places().ReadString("福建省", "福州"), "119:18*26:6");

    // Delete: No keeps it, Yes removes it.
    messages.answer = false;
    EXPECT_FALSE(dlg.BtoDelClick());
    EXPECT_EQ(messages.last(), QStringLiteral("确定要删除\"福建省福州\"吗？"));
    EXPECT_EQ(messages.boxes.back().title, QStringLiteral("注意"));
    EXPECT_TRUE(Places().ValueExists("福建省", "福州"));
    messages.answer = true;
    EXPECT_TRUE(dlg.BtoDelClick());
    EXPECT_FALSE(Places().ValueExists("福建省", "福州"));
    EXPECT_EQ(dlg.CboShi->count(), 2);
    EXPECT_EQ(dlg.CboShi->currentIndex(), -1);  // no city selected, its values gone
    for (const QLineEdit* box : {dlg.LedtJingDu, dlg.LedtJingFen, dlg.LedtWeiDu, dlg.LedtWeiFen})
        EXPECT_TRUE(box->text().isEmpty()) << box->text().toStdString();

    // The same name in another province is an independent key.
    dlg.CboSheng->setCurrentIndex(1);
    dlg.CboShengClick();
    dlg.LedtShiName->setText(QStringLiteral("泉州"));
    EXPECT_TRUE(dlg.BtoAddClick());
    EXPECT_EQ(Places().ReadString("北京市", "泉州"), "116:28*39:54");  // 北京's edits
    EXPECT_EQ(Places().ReadString("福建省", "泉州"), "118:36*24:54");
    EXPECT_EQ(dlg.CboShi->count(), 2);
}

TEST_F(DialogPlacesTest, RefusedNames) {
    for (const char* name : {"a=b", "[x", "x]", "a;b", "a\nb", "a\rb"})
        EXPECT_FALSE(ui::CheckPlaceName("福建省", name).isEmpty()) << name;
    EXPECT_FALSE(ui::CheckPlaceName("福建省", "一二三四五六七八九十一").isEmpty());
    // "黑龙江省-" is 9 bytes: ten characters (20 bytes) make 29, fit; 31 is the limit.
    EXPECT_TRUE(ui::CheckPlaceName("黑龙江省", "一二三四五六七八九十").isEmpty());
    EXPECT_TRUE(ui::CheckPlaceName("福建省", "Fuzhou").isEmpty());

    ui::TFrmDiLi dlg(tmp.path());
    dlg.showMessage = messages.seam();
    const std::string before = Bytes(tmp.path() / "dat" / "dili.ini");
    dlg.LedtShiName->setText("a=b");
    EXPECT_FALSE(dlg.BtoAddClick());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("输入错误"));
    dlg.LedtShiName->setText("");
    EXPECT_FALSE(dlg.BtoAddClick());
    EXPECT_EQ(messages.boxes.size(), 1u);  // an empty name does nothing
    EXPECT_EQ(Bytes(tmp.path() / "dat" / "dili.ini"), before);
}

// ---- 设定用神 ---------------------------------------------------------------------------

namespace cui = bazi::chart::ui;

bazi::chart::YongOverride BingDay() {
    bazi::chart::YongOverride b{};
    for (int g = 0; g < 10; ++g) b[static_cast<std::size_t>(g)] = 10;
    for (int r = 0; r < 5; ++r) b[static_cast<std::size_t>(10 + r)] = static_cast<std::int16_t>(r);
    b[15] = 3;
    b[16] = 3;  // 丙
    return b;
}

TEST_F(DialogTest, OverrideLabelsForBingDay) {
    auto buffer = BingDay();
    cui::TFrmSetYong dlg(buffer);
    const QStringList expected{"比劫-火", "食伤-土", "财星-金", "官杀-水", "印枭-木"};
    for (auto* group : {dlg.RdoYong, dlg.RdoXi, dlg.RdoJi, dlg.RdoChou, dlg.RdoXian})
        for (int k = 0; k < 5; ++k) EXPECT_EQ(group->itemText(k), expected[k]);
    EXPECT_EQ(dlg.RdoXi->title(), QStringLiteral("喜神"));
    EXPECT_EQ(dlg.RdoXi->itemIndex(), 1);
    EXPECT_EQ(dlg.RdoRi->count(), 7);
    EXPECT_EQ(dlg.RdoRi->itemText(0), QStringLiteral("从旺"));
    EXPECT_EQ(dlg.RdoRi->itemText(6), QStringLiteral("从弱"));
    EXPECT_EQ(dlg.RdoRi->itemIndex(), 3);
    EXPECT_EQ(dlg.LedtLabel[0]->text(), QStringLiteral("比肩丙火"));
    EXPECT_EQ(dlg.LedtLabel[1]->text(), QStringLiteral("劫财丁火"));
    EXPECT_EQ(dlg.LedtLabel[9]->text(), QStringLiteral("正印乙木"));
    EXPECT_EQ(dlg.Ledt[0]->text(), "10");
}

TEST_F(DialogTest, OverrideSumRule) {
    auto buffer = BingDay();
    cui::TFrmSetYong dlg(buffer);
    dlg.showMessage = messages.seam();
    for (int g = 0; g < 10; ++g) dlg.Ledt[static_cast<std::size_t>(g)]->setText("3");
    dlg.Ledt[9]->setText("8");  // 9 × 3 + 8 = 35
    dlg.RdoYong->setItemIndex(4);
    EXPECT_FALSE(dlg.BitBtn2Click());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("分数无效"));
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("十神之和不能小于36"));
    EXPECT_EQ(buffer[10], 0);  // the roles are not taken

    dlg.Ledt[9]->setText("9");  // 36
    EXPECT_TRUE(dlg.BitBtn2Click());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(buffer[9], 9);
    EXPECT_EQ(buffer[10], 4);
    EXPECT_EQ(buffer[15], 3);
    EXPECT_EQ(buffer[16], 3);
}

TEST_F(DialogTest, OverrideNegativeOrUnreadable) {
    auto buffer = BingDay();
    cui::TFrmSetYong dlg(buffer);
    dlg.showMessage = messages.seam();
    dlg.Ledt[4]->setText("-5");
    EXPECT_FALSE(dlg.BitBtn2Click());
    EXPECT_EQ(messages.last(), QStringLiteral("请输入0至999之间的数"));
    dlg.Ledt[4]->setText("ab");
    EXPECT_FALSE(dlg.BitBtn2Click());
    EXPECT_EQ(messages.last(), QStringLiteral("请输入0至999之间的数"));
    EXPECT_EQ(cui::ReadStrengthText(""), -1);
    EXPECT_EQ(cui::ReadStrengthText("999"), 999);
}

}  // namespace
