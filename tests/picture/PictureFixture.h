#pragma once
// Charts for the picture tests: a record with chosen strengths (no engine), and a chart
// computed by the engine in a scratch program folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "chart/CBaZiEx.h"
#include "chart/ChartRecord.h"

namespace bazi::picture::test {

namespace fs = std::filesystem;

// A Qt application without a screen, for the tests that paint.
inline void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_picture";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application would be destroyed after Qt's own caches
    // (the hatched brushes' patterns), whose clean-up it then runs.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// A record whose strengths are given directly: 甲子 丙寅 甲子 甲子, a man.
inline chart::ChartRecord StrengthRecord() {
    chart::ChartRecord r;
    r.birthInput.male = 1;
    r.pillars[chart::Pillar::Year] = 1;
    r.pillars[chart::Pillar::Month] = 3;
    r.pillars[chart::Pillar::Day] = 1;
    r.pillars[chart::Pillar::Hour] = 1;
    r.dayScore = 12;
    r.yongLevel = 2;
    r.specialPattern = -1;
    r.elementStrength = {100, 200, 300, 150, 250};
    r.groupStrength = {300, 150, 200, 100, 250};
    r.polarStrength = {50, 100, 80, 120, 160, 140, 70, 80, 110, 90};
    r.tenGodStrength = {120, 80, 60, 90, 100, 70, 110, 90, 150, 130};
    r.yinStrength = 470;
    r.yangStrength = 530;
    return r;
}

// The engine in a scratch folder (default settings).
class EngineChart {
  public:
    EngineChart() {
        folder_ =
            fs::temp_directory_path() /
            ("bazi_picture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(folder_ / "dat");
        engine_ = std::make_unique<chart::CBaZiEx>(folder_);
    }
    ~EngineChart() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    chart::CBaZiEx& Compute(int year, int month, int day, int hour, int minute, bool male = true) {
        chart::BirthInput in;
        in.name = "测试";
        in.year = static_cast<std::int16_t>(year);
        in.month = static_cast<std::int16_t>(month);
        in.day = static_cast<std::int16_t>(day);
        in.hour = static_cast<std::int16_t>(hour);
        in.minute = static_cast<std::int16_t>(minute);
        in.male = male ? 1 : 0;
        EXPECT_TRUE(engine_->Compute(in)) << engine_->ErrorText();
        return *engine_;
    }

  private:
    fs::path folder_;
    std::unique_ptr<chart::CBaZiEx> engine_;
};

}  // namespace bazi::picture::test
