// The chart-feature index: the names of the conditions, search by features through
// the case book on a store of hand-made cases, and the index file: reused while
// current, rebuilt when missing, stale (store or settings changed) or damaged.
#include <gtest/gtest.h>

#include <set>

#include "cases/CaseBook.h"
#include "cases/CaseIndex.h"
#include "chart/CBaZiEx.h"
#include "tests/cases/CaseTestSupport.h"
#include "text/GbCodec.h"

namespace bazi::cases::test {
namespace {

constexpr std::chrono::nanoseconds kNoRacyWindow{0};

TEST(ChartFeatureNames, EveryChoiceSetsItsConditionAndNamesItBack) {
    const std::vector<std::pair<Feature, std::size_t>> sizes = {
        {Feature::YearPillar, 60}, {Feature::MonthPillar, 60}, {Feature::DayPillar, 60},
        {Feature::HourPillar, 60}, {Feature::DayStem, 10},     {Feature::Pattern, 27},
        {Feature::Level, 7},       {Feature::UsefulGod, 5},    {Feature::Spirit, 30},
    };
    for (const auto& [feature, size] : sizes) {
        const std::vector<std::string> choices = FeatureChoices(feature);
        ASSERT_EQ(choices.size(), size) << static_cast<int>(feature);
        EXPECT_EQ(std::set<std::string>(choices.begin(), choices.end()).size(), size);
        for (const std::string& name : choices) {
            ChartCriteria c;
            ASSERT_TRUE(SetFeature(c, feature, name)) << name;
            EXPECT_TRUE(c.Any());
            EXPECT_EQ(FeatureName(c, feature), name);
            ClearFeature(c, feature);
            EXPECT_FALSE(c.Any()) << name;
        }
    }
    EXPECT_EQ(FeatureChoices(Feature::DayPillar).front(), "甲子");
    EXPECT_EQ(FeatureChoices(Feature::DayPillar).back(), "癸亥");
    EXPECT_EQ(FeatureChoices(Feature::Pattern)[16], "戊癸化火格");
    EXPECT_EQ(FeatureChoices(Feature::Pattern)[17], "建禄格");
}

TEST(ChartFeatureNames, NamesAreMatchedExactlyAndAFailedNameChangesNothing) {
    ChartCriteria c;
    ASSERT_TRUE(SetFeature(c, Feature::DayStem, "庚"));
    ASSERT_TRUE(SetFeature(c, Feature::Pattern, "建禄"));  // a month pattern without 格
    EXPECT_EQ(FeatureName(c, Feature::Pattern), "建禄格");
    const ChartCriteria before = c;
    for (const auto& [feature, name] : std::vector<std::pair<Feature, std::string>>{
             {Feature::DayPillar, "甲丑"},  // not one of the sixty
             {Feature::DayPillar, "甲"},
             {Feature::DayStem, "子"},
             {Feature::Pattern, "从弱"},  // a level, not a pattern
             {Feature::Level, "从弱格"},
             {Feature::UsefulGod, "火 "},
             {Feature::Spirit, "-"},  // the unused slot
             {Feature::Spirit, ""}}) {
        EXPECT_FALSE(SetFeature(c, feature, name)) << name;
        EXPECT_EQ(c, before) << name;
    }
    // A special pattern replaces a month pattern and the other way round.
    ASSERT_TRUE(SetFeature(c, Feature::Pattern, "从旺格"));
    EXPECT_EQ(FeatureName(c, Feature::Pattern), "从旺格");
}

TEST(ChartFeatureNames, NoConditionMatchesNothingAndOnlyChartedSlotsMatch) {
    ChartFeatures charted;
    charted.state = ChartFeatures::kCharted;
    EXPECT_FALSE(ChartCriteria{}.Matches(charted));
    ChartCriteria c;
    c.yongLevel = 0;
    EXPECT_TRUE(c.Matches(charted));
    for (const auto state : {ChartFeatures::kNoCase, ChartFeatures::kNoChart}) {
        ChartFeatures f = charted;
        f.state = state;
        EXPECT_FALSE(c.Matches(f));
    }
}

// ---- a store of hand-made cases ---------------------------------------------------------

chart::BirthInput Birth(const char* name, int year, int month, int day, int hour, int minute,
                        bool male = true) {
    chart::BirthInput in;
    in.name = name;
    in.year = static_cast<std::int16_t>(year);
    in.month = static_cast<std::int16_t>(month);
    in.day = static_cast<std::int16_t>(day);
    in.hour = static_cast<std::int16_t>(hour);
    in.minute = static_cast<std::int16_t>(minute);
    in.male = male ? 1 : 0;
    in.province = 34;
    in.longitude = 120.0f;
    in.latitude = 30.0f;
    return in;
}

class FeatureSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(book.Open(tmp.path(), &error)) << error;
        book.Index().SetRacyWindow(kNoRacyWindow);
        // Pillars as almanacs give them: 2000-01-01 is a 戊午 day in a 丙子 month of
        // the year 己卯 (before 立春); 1984 is a 甲子 year.
        Save(Birth("甲", 2000, 1, 1, 12, 0));          // 0: 己卯 丙子 戊午 戊午
        Save(Birth("乙", 1984, 5, 6, 8, 30, false));   // 1: 甲子 己巳 庚子 庚辰
        Save(Birth("丙", 1984, 3, 10, 6, 0));          // 2: a 甲子 year
        Save(Birth("丁", 2000, 1, 1, 23, 30, false));  // 3: a late 子 hour
        Save(Birth("戊", 1970, 7, 7, 7, 7));           // 4: deleted below
        ASSERT_TRUE(book.DeleteCase(4).ok);
    }
    void Save(const chart::BirthInput& in) {
        ASSERT_TRUE(book.SaveNew(in, "朋友", "备注:", std::nullopt).ok);
    }
    std::vector<std::int32_t> Find(const ChartCriteria& features,
                                   const SearchCriteria& criteria = {}) {
        std::vector<std::int32_t> found;
        const BookResult result = book.Find(criteria, features, found);
        if (!result.ok) {
            EXPECT_EQ(result.message, kNoneFoundMessage);
        }
        return found;
    }
    static ChartCriteria With(Feature feature, const char* name) {
        ChartCriteria c;
        EXPECT_TRUE(SetFeature(c, feature, name)) << name;
        return c;
    }
    // The features the engine gives the case's birth data now.
    ChartFeatures Computed(std::int32_t n) {
        CaseRecord r;
        EXPECT_EQ(book.Store().Read(n, r), ReadStatus::Ok);
        chart::CBaZiEx engine(tmp.path());
        EXPECT_TRUE(engine.Compute(InputFromRecord(r)));
        return FeaturesOf(engine.Record());
    }
    void WriteSettings(std::string_view set) {
        writeBytes(tmp / "dat" / "bzinit.ini", "[set]\r\n" + std::string(set));
    }

    TempFolder tmp;
    CaseBook book;
};

TEST_F(FeatureSearch, EachFeatureFindsTheCasesWhoseChartHasIt) {
    struct Case {
        Feature feature;
        const char* name;
        std::vector<std::int32_t> found;
    };
    const std::vector<Case> cases = {
        {Feature::YearPillar, "己卯", {0, 3}},  {Feature::YearPillar, "甲子", {1, 2}},
        {Feature::MonthPillar, "丙子", {0, 3}}, {Feature::MonthPillar, "己巳", {1}},
        {Feature::DayPillar, "戊午", {0}},      {Feature::DayPillar, "庚子", {1}},
        {Feature::HourPillar, "庚辰", {1}},     {Feature::DayStem, "庚", {1}},
        {Feature::DayPillar, "甲子", {}},       {Feature::HourPillar, "癸亥", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(With(c.feature, c.name)), c.found) << c.name;
}

TEST_F(FeatureSearch, TheIndexHoldsWhatTheEngineComputesForEveryCase) {
    ASSERT_TRUE(book.Index().Refresh());
    for (std::int32_t n = 0; n < 4; ++n) {
        ASSERT_NE(book.Index().Features(n), nullptr);
        EXPECT_EQ(*book.Index().Features(n), Computed(n)) << n;
    }
    EXPECT_EQ(book.Index().Features(4)->state, ChartFeatures::kNoCase);  // deleted
    EXPECT_EQ(book.Index().Features(5), nullptr);

    // Every level, pattern, useful element and spirit of those charts finds its case.
    for (std::int32_t n = 0; n < 4; ++n) {
        const ChartFeatures f = Computed(n);
        std::vector<ChartCriteria> asked(3);
        asked[0].yongLevel = f.yongLevel;
        asked[1].usefulElement = f.usefulElement;
        asked[2].pattern = f.specialPattern;
        for (int code = 0; code < 10; ++code)
            if (f.monthPatterns >> code & 1u)
                asked.emplace_back().pattern =
                    static_cast<std::int16_t>(ChartCriteria::kMonthPatternBase + code);
        for (int s = 0; s < chart::kSpiritSlots; ++s)
            if (f.spirits >> s & 1u) asked.emplace_back().spirit = static_cast<std::int16_t>(s);
        for (const ChartCriteria& c : asked) {
            if (!c.Any()) continue;  // no special pattern
            const auto found = Find(c);
            EXPECT_NE(std::find(found.begin(), found.end(), n), found.end()) << n;
        }
    }
}

TEST_F(FeatureSearch, SpiritsAreFoundWhenTheirReportSectionIsOff) {
    ASSERT_TRUE(book.Index().Refresh());
    const std::uint32_t spirits = book.Index().Features(1)->spirits;
    ASSERT_NE(spirits, 0u);
    WriteSettings("jp1=10111111\r\n");  // 吉神凶煞 off
    ASSERT_TRUE(book.Index().Refresh());
    EXPECT_EQ(book.Index().Features(1)->spirits, spirits);
}

TEST_F(FeatureSearch, FeaturesCombineWithEachOtherAndWithTheStoresConditions) {
    SearchCriteria women;
    women.sexOn = true;
    women.male = 0;
    // Without a feature the search is the store's alone and builds no index.
    std::vector<std::int32_t> found;
    EXPECT_TRUE(book.Find(women, ChartCriteria{}, found).ok);
    EXPECT_EQ(found, (std::vector<std::int32_t>{1, 3}));
    EXPECT_FALSE(fs::exists(book.Index().Path()));

    ChartCriteria year = With(Feature::YearPillar, "甲子");
    EXPECT_EQ(Find(year), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Find(year, women), (std::vector<std::int32_t>{1}));
    SearchCriteria named;
    named.name = "丙";
    named.nameMode = TextMatch::Equals;
    EXPECT_EQ(Find(year, named), (std::vector<std::int32_t>{2}));
    ChartCriteria both = year;
    ASSERT_TRUE(SetFeature(both, Feature::DayStem, "庚"));
    EXPECT_EQ(Find(both), (std::vector<std::int32_t>{1}));
    ASSERT_TRUE(SetFeature(both, Feature::MonthPillar, "丙子"));
    EXPECT_EQ(Find(both), (std::vector<std::int32_t>{}));
}

TEST_F(FeatureSearch, ASettingsChangeRebuildsTheIndexAndChangesWhatIsFound) {
    const ChartCriteria sameDay = With(Feature::DayPillar, "戊午");
    const ChartCriteria nextDay = With(Feature::DayPillar, "己未");
    // By default the late 子 hour of 2000-01-01 belongs to the next day.
    EXPECT_EQ(Find(sameDay), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Find(nextDay), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(book.Index().LastSource(), CaseIndex::Source::Memory);

    WriteSettings("zishi=1\r\n");
    EXPECT_EQ(Find(sameDay), (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(book.Index().LastSource(), CaseIndex::Source::Built);
    EXPECT_EQ(book.Index().LastComputed(), 4u);  // every chart, not only the changed one
    EXPECT_EQ(Find(nextDay), (std::vector<std::int32_t>{}));

    // A new program finds the file written under the new settings current.
    CaseIndex fresh(book.Store());
    fresh.SetRacyWindow(kNoRacyWindow);
    ASSERT_TRUE(fresh.Refresh());
    EXPECT_EQ(fresh.LastSource(), CaseIndex::Source::File);
    EXPECT_EQ(*fresh.Features(3), Computed(3));
}

TEST_F(FeatureSearch, AChangedStoreRecomputesOnlyTheChangedCases) {
    ASSERT_TRUE(book.Index().Refresh());
    ASSERT_EQ(book.Index().LastComputed(), 4u);
    ASSERT_TRUE(book.Index().Refresh());
    EXPECT_EQ(book.Index().LastSource(), CaseIndex::Source::Memory);

    Save(Birth("己", 2000, 1, 1, 12, 0));  // 5 (slot 4 stays deleted)
    CaseRecord edited;
    ASSERT_EQ(book.Store().Read(1, edited), ReadStatus::Ok);
    edited.day = 7;
    ASSERT_TRUE(book.EditCase(1, edited).ok);
    CaseRecord renamed;
    ASSERT_EQ(book.Store().Read(2, renamed), ReadStatus::Ok);
    renamed.name = "丙丙";  // not a birth datum: the chart is kept
    ASSERT_TRUE(book.EditCase(2, renamed).ok);

    EXPECT_EQ(Find(With(Feature::DayPillar, "戊午")), (std::vector<std::int32_t>{0, 5}));
    EXPECT_EQ(book.Index().LastSource(), CaseIndex::Source::Built);
    EXPECT_EQ(book.Index().LastComputed(), 2u);
    EXPECT_EQ(Find(With(Feature::DayPillar, "庚子")), (std::vector<std::int32_t>{}));
    EXPECT_EQ(Find(With(Feature::DayPillar, "辛丑")), (std::vector<std::int32_t>{1}));

    ASSERT_TRUE(book.DeleteCase(0).ok);
    EXPECT_EQ(Find(With(Feature::DayPillar, "戊午")), (std::vector<std::int32_t>{5}));
}

TEST_F(FeatureSearch, ThePlaceNamerIsAskedOncePerPlaceAndAMovedCaseIsRecomputed) {
    std::vector<std::pair<int, int>> asked;
    book.Index().SetPlaceNamer([&](std::int16_t province, std::int16_t city) {
        asked.emplace_back(province, city);
        return std::string("未知");
    });
    ASSERT_TRUE(book.Index().Refresh());
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{34, 0}}));  // four cases, one place

    CaseRecord moved;
    ASSERT_EQ(book.Store().Read(1, moved), ReadStatus::Ok);
    moved.province = 1;
    moved.city = 2;
    ASSERT_TRUE(book.Store().Write(1, moved));
    ASSERT_TRUE(book.Index().Refresh());
    EXPECT_EQ(book.Index().LastComputed(), 1u);
    EXPECT_EQ(asked.back(), std::make_pair(1, 2));
    EXPECT_EQ(*book.Index().Features(1), Computed(1));
}

TEST_F(FeatureSearch, ADamagedOrTruncatedIndexFileIsRebuiltWhole) {
    ASSERT_TRUE(book.Index().Refresh());
    const fs::path path = book.Index().Path();
    const std::string good = FileBytes(path);
    ASSERT_EQ(good.size(), 56u + 5u * 36u);

    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[56 + 36 + 3] ^= 0x01;  // a pillar of case 1
    std::string header = good;
    header[16] ^= 0x01;  // the slot count
    const std::vector<Damage> damages = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 56)},
        {"empty", ""},
        {"an entry's byte flipped", flipped},
        {"the header's count changed", header},
        {"not an index", std::string(good.size(), 'x')},
    };
    for (const Damage& d : damages) {
        writeBytes(path, d.bytes);
        CaseIndex fresh(book.Store());
        fresh.SetRacyWindow(kNoRacyWindow);
        ASSERT_TRUE(fresh.Refresh()) << d.what;
        EXPECT_EQ(fresh.LastSource(), CaseIndex::Source::Built) << d.what;
        EXPECT_EQ(fresh.LastComputed(), 4u) << d.what;
        EXPECT_EQ(*fresh.Features(1), Computed(1)) << d.what;
        EXPECT_EQ(FileBytes(path), good) << d.what;
    }
    // A missing file is rebuilt the same way; the search never depended on it.
    fs::remove(path);
    book.Index().Forget();
    EXPECT_EQ(Find(With(Feature::DayPillar, "庚子")), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(FileBytes(path), good);
}

TEST_F(FeatureSearch, AnIndexBuiltJustAfterAChangeIsNotTrusted) {
    // File times are coarse: a change moments after a build may not show in them, so
    // an index built within the window after a change is neither written nor reused.
    CaseIndex index(book.Store());
    index.SetRacyWindow(std::chrono::hours(1));
    ASSERT_TRUE(index.Refresh());
    EXPECT_EQ(index.LastSource(), CaseIndex::Source::Built);
    EXPECT_FALSE(fs::exists(index.Path()));
    ASSERT_TRUE(index.Refresh());
    EXPECT_EQ(index.LastSource(), CaseIndex::Source::Built);
    EXPECT_EQ(index.LastComputed(), 0u);  // the birth data are compared, nothing recomputed
}

TEST_F(FeatureSearch, CasesWithoutAChartNeverMatch) {
    // A case whose stored date the calendar refuses (a leap first month in a year
    // without one) gives no chart.
    CaseRecord bad;
    ASSERT_EQ(book.Store().Read(0, bad), ReadStatus::Ok);
    bad.year = 2000;
    bad.month = 1;
    bad.day = 1;
    bad.lunar = 1;
    bad.leap = 1;
    ASSERT_TRUE(book.Store().Write(0, bad));
    chart::CBaZiEx engine(tmp.path());
    ASSERT_FALSE(engine.Compute(InputFromRecord(bad)));
    ASSERT_TRUE(book.Index().Refresh());
    EXPECT_EQ(book.Index().Features(0)->state, ChartFeatures::kNoChart);
    ChartCriteria any;
    any.yongLevel = book.Index().Features(0)->yongLevel;
    const auto found = Find(any);
    EXPECT_EQ(std::find(found.begin(), found.end(), 0), found.end());
}

TEST(CaseIndexBuild, ThreadsComputeWhatOneThreadComputes) {
    TempFolder tmp;
    constexpr std::int32_t kCount = 2500;
    std::vector<RecordImage> images;
    for (std::int32_t n = 0; n < kCount; ++n) {
        CaseRecord r = SampleRecord(static_cast<std::uint32_t>(n) * 7919u);
        r.recordNumber = static_cast<std::uint32_t>(n);
        images.push_back(ImageOf(r));
    }
    LayStore(tmp.path(), HeaderFor(kCount), images);
    MDataBase db;
    ASSERT_TRUE(db.Open(tmp.path()));

    CaseIndex one(db);
    one.SetThreads(1);
    one.SetRacyWindow(kNoRacyWindow);
    ASSERT_TRUE(one.Refresh());
    fs::remove(one.Path());
    CaseIndex many(db);
    many.SetThreads(4);
    many.SetRacyWindow(kNoRacyWindow);
    ASSERT_TRUE(many.Refresh());
    ASSERT_EQ(many.LastSource(), CaseIndex::Source::Built);
    ASSERT_EQ(many.LastComputed(), static_cast<std::size_t>(kCount));
    for (std::int32_t n = 0; n < kCount; ++n) {
        ASSERT_EQ(many.Features(n)->state, ChartFeatures::kCharted) << n;
        ASSERT_EQ(*many.Features(n), *one.Features(n)) << n;
    }
    for (const std::int32_t n : {0, kCount / 2, kCount - 1}) {
        CaseRecord r;
        ASSERT_EQ(db.Read(n, r), ReadStatus::Ok);
        chart::CBaZiEx engine(tmp.path());
        ASSERT_TRUE(engine.Compute(InputFromRecord(r)));
        EXPECT_EQ(*many.Features(n), FeaturesOf(engine.Record())) << n;
    }
}

}  // namespace
}  // namespace bazi::cases::test
