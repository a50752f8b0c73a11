#pragma once
// The chart-feature index of the case store: for every slot the facts of its chart
// that a search may ask for (the four pillars, the patterns, the day master's level,
// the useful god's element, the spirits present), so that a search by chart features
// does not compute 100,000 charts.
//
// The index is derived data only. It is computed from the store's records and the
// prediction settings of dat/bzinit.ini, kept in memory by the CaseIndex object and
// in the file R/dat/bazi.idx so that the next program finds it. Whenever it is used
// it is checked against the store (the header and each data file's identity, size,
// modification and change times), against the settings read afresh and against the
// chart rules of this program (the facts of a dozen reference charts); a file that
// is missing, stale, cut short or damaged (wrong size, checksum) is rebuilt from the
// store. The file is written whole to a temporary file and renamed over the old one,
// so a crash while it is written leaves the old file or the new one, and losing it
// loses nothing. A store on read-only media is indexed in memory only.
//
// A rebuild reads every record but computes only the slots whose birth data or
// settings differ from the index it replaces, on all cores.
//
// File layout (little-endian): a 56-byte header (magic "BZIDX01\n", format version,
// entry size, slot count, flags, the store's stamp hash, the settings hash, the
// checksum of the entries, the checksum of the header's first 48 bytes), then one
// 36-byte entry per slot.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/MDataBase.h"
#include "chart/ChartRecord.h"

namespace bazi::cases {

inline constexpr std::string_view kIndexFileName = "bazi.idx";  // in R/dat

// ---- what a search may ask of a chart ---------------------------------------------------

// The kinds of chart features, in the order the search dialog's group 命盘特征 lists them.
enum class Feature : std::uint8_t {
    YearPillar,
    MonthPillar,
    DayPillar,
    HourPillar,
    DayStem,
    Pattern,    // the special patterns (变格) and the ordinary month patterns (正格)
    Level,      // the day master's level by which the useful god is chosen
    UsefulGod,  // the element of the useful god (用神)
    Spirit,     // a spirit or star (神煞) on some pillar
};
inline constexpr int kFeatureCount = 9;

// The facts of one slot's chart.
struct ChartFeatures {
    enum State : std::uint8_t {
        kNoCase = 0,   // deleted, damaged or outside the store
        kNoChart = 1,  // a case whose birth data give no chart
        kCharted = 2,
    };
    std::uint8_t state = kNoCase;
    std::array<std::uint8_t, 4> pillars{};  // CycleNumber, year .. hour
    std::int8_t specialPattern = -1;        // [0, 16] or -1
    std::uint8_t yongLevel = 0;       // [0, 6] 从旺 太弱 偏弱 平和 偏旺 太旺 从弱
    std::uint8_t usefulElement = 0;   // ElementIndex of the useful god
    std::uint16_t monthPatterns = 0;  // bit c: month pattern code c [0, 9]
    std::uint32_t spirits = 0;        // bit s: spirit slot s on some pillar

    friend bool operator==(const ChartFeatures&, const ChartFeatures&) = default;
};

// The features of a computed chart. Spirits are taken from the chart's counts when
// its 吉神凶煞 section was on, else counted for the purpose, so a spirit search does
// not depend on which report sections are shown.
ChartFeatures FeaturesOf(const chart::ChartRecord& record);

// Conditions on chart features; a case matches when every condition that is set
// holds. -1 means "any".
struct ChartCriteria {
    std::array<std::int16_t, 4> pillar{-1, -1, -1, -1};  // CycleNumber by position year .. hour
    std::int16_t dayStem = -1;                           // StemIndex (癸 0, 甲 1 .. 壬 9)
    // [0, 16] the special pattern; kMonthPatternBase + c: the month pattern c [0, 9] is
    // among the chart's month patterns.
    std::int16_t pattern = -1;
    std::int16_t yongLevel = -1;      // [0, 6]
    std::int16_t usefulElement = -1;  // ElementIndex
    std::int16_t spirit = -1;         // spirit slot [0, 30]

    static constexpr std::int16_t kMonthPatternBase = 17;

    bool Any() const;
    // Only charted slots match, and only when some condition is set.
    bool Matches(const ChartFeatures& features) const;
    friend bool operator==(const ChartCriteria&, const ChartCriteria&) = default;
};

// The names a condition of `feature` can be given by, in the order of a choice list:
// the sixty pillars 甲子 .. 癸亥, the ten stems 甲 .. 癸, the 17 special pattern names
// then the ten month patterns 建禄格 .. 正印格, the seven levels 从旺 .. 从弱, the five
// elements 木 火 土 金 水, the 30 spirit names.
std::vector<std::string> FeatureChoices(Feature feature);

// Sets the condition of `feature` to the named value (one of FeatureChoices; a month
// pattern also without its final 格). False, the criteria unchanged, for a name that
// is not one of them.
bool SetFeature(ChartCriteria& criteria, Feature feature, std::string_view name);
// Clears the condition of `feature`.
void ClearFeature(ChartCriteria& criteria, Feature feature);
// The name the condition of `feature` is set to; empty when it is not set.
std::string FeatureName(const ChartCriteria& criteria, Feature feature);

// ---- the index ------------------------------------------------------------------------

// One slot of the index file: the features and the birth data they were computed from.
struct IndexEntry {
    ChartFeatures features;
    // The record's fields the chart depends on, to tell a changed slot from an unchanged one.
    std::int16_t year = 0;
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
    std::uint8_t flags = 0;  // bit 0 lunar, bit 1 leap, bit 2 male
    float longitude = 0, latitude = 0;
    std::int16_t province = 0, city = 0;

    friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// One object is used from one thread at a time (it computes on threads of its own).
class CaseIndex {
  public:
    // Where the features of the last Refresh came from.
    enum class Source { None, Memory, File, Built };

    // The place text of a case's province and city indices, as the birth panel shows
    // it ("省-市"); the charts are computed with it, as opening the case computes its
    // chart. Without one the place text is left empty.
    using PlaceNamer = std::function<std::string(std::int16_t province, std::int16_t city)>;

    // The index of `store`, which must be open and outlive the index.
    explicit CaseIndex(MDataBase& store) : store_(store) {}
    // Set before the first Refresh (the names are not part of the index's checks). A
    // rebuild asks it once for each place, on the thread that called Refresh.
    void SetPlaceNamer(PlaceNamer namer) { namer_ = std::move(namer); }

    // Brings the index up to date with the store and the settings: the copy in memory
    // when it is still current, else the file when it is current and whole, else a
    // rebuild, which is then written to the file (a failure to write it is not an
    // error: WriteWarning says why). False with an error text only when the store
    // cannot be read.
    bool Refresh(std::string* error = nullptr);

    // The features of slot n as of the last Refresh; null outside the store.
    const ChartFeatures* Features(std::int32_t n) const;
    // Keeps of `numbers` those whose chart matches; refreshes the index first.
    bool Filter(const ChartCriteria& criteria, std::vector<std::int32_t>& numbers,
                std::string* error = nullptr);

    Source LastSource() const { return source_; }
    // Charts the last rebuild computed (the others were carried over unchanged).
    std::size_t LastComputed() const { return computed_; }
    const std::string& WriteWarning() const { return writeWarning_; }
    std::filesystem::path Path() const;

    // ---- seams for tests and benchmarks ------------------------------------------------
    // Threads a rebuild computes on; 0 (the default) for every core.
    void SetThreads(unsigned threads) { threads_ = threads; }
    // A data file changed less than this before a build may change again without its
    // times showing it (file times are coarse): such an index is rebuilt at its next
    // use instead of trusted. 1 s unless changed.
    void SetRacyWindow(std::chrono::nanoseconds window) { racyWindow_ = window; }
    // Forgets the copy in memory, as a new program would not have it.
    void Forget();

  private:
    struct Stamp {
        std::uint64_t store = 0;     // hash of the header and the data files' identities
        std::int64_t newestNs = 0;   // the latest modification or change time of a data file
        std::int32_t count = 0;      // the slots the header counts
        std::uint64_t settings = 0;  // hash of the prediction settings and the chart rules
        bool ok = false;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static std::uint64_t RulesHash(const std::filesystem::path& root);
    bool TakeStamp(Stamp& stamp, std::string* error);
    bool LoadFile(std::int32_t storeCount, std::vector<IndexEntry>& entries, Stamp& stamp,
                  bool& racy) const;
    bool Build(const Stamp& before, std::string* error);
    void WriteFile();

    MDataBase& store_;
    PlaceNamer namer_;
    std::vector<IndexEntry> entries_;
    Stamp stamp_;
    bool loaded_ = false;
    bool racy_ = false;
    Source source_ = Source::None;
    std::size_t computed_ = 0;
    std::string writeWarning_;
    unsigned threads_ = 0;
    std::chrono::nanoseconds racyWindow_ = std::chrono::seconds(1);
};

}  // namespace bazi::cases
