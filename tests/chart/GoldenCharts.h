#pragma once
// The charts of the golden-file tests: varied births and settings (man and woman,
// Gregorian and lunar input, a leap month, the three time kinds, both pillar layouts,
// both hexagram starts, the lunar luck start, the late 子 hour with the middle-term
// palace, a birth before 1 AD and a special pattern).
#include <vector>

#include "chart/ChartRecord.h"
#include "chart/ChartSettings.h"

namespace bazi::chart::golden {

struct GoldenChart {
    const char* file;
    BirthInput input;
    SettingOverrides settings;
};

inline BirthInput Birth(const char* name, int y, int m, int d, int h, int mi, bool male,
                        bool lunar = false, bool leap = false) {
    BirthInput in;
    in.name = name;
    in.year = static_cast<std::int16_t>(y);
    in.month = static_cast<std::int16_t>(m);
    in.day = static_cast<std::int16_t>(d);
    in.hour = static_cast<std::int16_t>(h);
    in.minute = static_cast<std::int16_t>(mi);
    in.male = male ? 1 : 0;
    in.lunar = lunar ? 1 : 0;
    in.leap = leap ? 1 : 0;
    in.place = "未知";
    return in;
}

inline BirthInput At(BirthInput in, const char* place, float longitude, float latitude) {
    in.place = place;
    in.longitude = longitude;
    in.latitude = latitude;
    return in;
}

inline std::vector<GoldenChart> Charts() {
    return {
        {"man-gregorian.txt", Birth("张三", 1984, 2, 5, 10, 30, true), {}},
        {"woman-lunar-vertical.txt",
         Birth("李四", 1990, 8, 27, 15, 20, false, true),
         {{"pai", "1"}}},
        {"leap-month-year-branch.txt",
         Birth("王五", 2020, 4, 10, 8, 0, true, true, true),
         {{"selgua", "1"}}},
        {"true-solar-time.txt",
         At(Birth("赵六", 1975, 11, 30, 23, 40, false), "北京市-北京", 116.4f, 39.9f),
         {{"idate", "1"}}},
        {"local-time-lunar-luck.txt",
         At(Birth("孙七", 1949, 10, 1, 15, 0, true), "重庆市-重庆", 106.55f, 29.57f),
         {{"idate", "2"}, {"yundate", "1"}}},
        {"before-one-ad.txt", Birth("周八", -119, 3, 1, 12, 0, true), {}},
        {"special-pattern.txt", Birth("吴九", 1952, 2, 19, 6, 0, true), {}},
        {"late-zi-hour-middle-term.txt",
         Birth("郑十", 2008, 8, 8, 23, 30, false),
         {{"zishi", "1"}, {"mgong", "1"}}},
    };
}

}  // namespace bazi::chart::golden
