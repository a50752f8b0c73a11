#include "cases/CaseIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <ctime>
#include <map>
#include <system_error>
#include <thread>
#include <type_traits>

#include "calendar/Names.h"
#include "chart/CBaZiEx.h"
#include "chart/ChartSettings.h"
#include "chart/Spirits.h"
#include "chart/Strength.h"
#include "text/GbCodec.h"
#include "text/IniFile.h"

namespace bazi::cases {

namespace {

namespace fs = std::filesystem;

// Bumped whenever the facts an entry holds, or the rules that compute them, change:
// an index of another version is rebuilt.
constexpr std::uint32_t kFactsVersion = 1;

constexpr std::array<char, 8> kMagic = {'B', 'Z', 'I', 'D', 'X', '0', '1', '\n'};
constexpr std::uint32_t kFormatVersion = 2;
constexpr std::size_t kFileHeaderBytes = 56;
constexpr std::size_t kEntryBytes = 36;
constexpr std::uint32_t kRacyFlag = 1;
// Largest index file read: one entry for every slot a store can count.
// The bytes of an index of `count` slots.
constexpr std::uintmax_t IndexBytes(std::int32_t count) {
    return kFileHeaderBytes + static_cast<std::uintmax_t>(std::max(count, 0)) * kEntryBytes;
}
// Below this many charts a rebuild computes on the calling thread.
constexpr std::size_t kChartsPerThread = 512;

// ---- hashing -------------------------------------------------------------------------------

// A 64-bit hash of bytes, eight at a time (for the checksums of a file of megabytes).
class Hasher {
  public:
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
            p += 8;
            size -= 8;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    template <class T>
    void AddValue(const T& value) {
        Add(&value, sizeof value);
    }
    void AddText(std::string_view text) {
        AddValue(text.size());
        Add(text.data(), text.size());
    }
    std::uint64_t Value() const {
        std::uint64_t h = state_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }

  private:
    void Mix(std::uint64_t word) {
        word *= 0x9e3779b97f4a7c15ULL;
        word ^= word >> 29;
        state_ = (state_ ^ word) * 0xbf58476d1ce4e5b9ULL + 0x94d049bb133111ebULL;
    }
    std::uint64_t state_ = 0x6a09e667f3bcc908ULL;
};

std::uint64_t SettingsHash(const chart::ChartSettings& s) {
    Hasher h;
    h.AddValue(kFactsVersion);
    for (const int v : {int{s.zishi}, int{s.biange}, s.mgong, int{s.endinfo}, s.pai, s.zhong,
                        s.selgua, s.idate, s.yundate, int{s.save}, s.leftpos, int{s.dst}})
        h.AddValue(v);
    h.AddText(s.sectionFlags);
    return h.Value();
}

// ---- little-endian fields ----------------------------------------------------------------

template <class T>
void Put(std::string& out, std::size_t at, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(out.data() + at, bytes, sizeof(T));
}

template <class T>
T Get(std::string_view in, std::size_t at) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, in.data() + at, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

void EncodeEntry(const IndexEntry& e, std::string& out, std::size_t at) {
    const ChartFeatures& f = e.features;
    Put<std::uint8_t>(out, at + 0, f.state);
    for (std::size_t p = 0; p < 4; ++p) Put<std::uint8_t>(out, at + 1 + p, f.pillars[p]);
    Put<std::int8_t>(out, at + 5, f.specialPattern);
    Put<std::uint8_t>(out, at + 6, f.yongLevel);
    Put<std::uint8_t>(out, at + 7, f.usefulElement);
    Put<std::uint16_t>(out, at + 8, f.monthPatterns);
    Put<std::uint32_t>(out, at + 10, f.spirits);
    Put<std::int16_t>(out, at + 14, e.year);
    Put<std::uint8_t>(out, at + 16, e.month);
    Put<std::uint8_t>(out, at + 17, e.day);
    Put<std::uint8_t>(out, at + 18, e.hour);
    Put<std::uint8_t>(out, at + 19, e.minute);
    Put<std::uint8_t>(out, at + 20, e.flags);
    Put<float>(out, at + 21, e.longitude);
    Put<float>(out, at + 25, e.latitude);
    Put<std::int16_t>(out, at + 29, e.province);
    Put<std::int16_t>(out, at + 31, e.city);
    // bytes 33..35 stay zero
}

IndexEntry DecodeEntry(std::string_view in, std::size_t at) {
    IndexEntry e;
    ChartFeatures& f = e.features;
    f.state = Get<std::uint8_t>(in, at + 0);
    for (std::size_t p = 0; p < 4; ++p) f.pillars[p] = Get<std::uint8_t>(in, at + 1 + p);
    f.specialPattern = Get<std::int8_t>(in, at + 5);
    f.yongLevel = Get<std::uint8_t>(in, at + 6);
    f.usefulElement = Get<std::uint8_t>(in, at + 7);
    f.monthPatterns = Get<std::uint16_t>(in, at + 8);
    f.spirits = Get<std::uint32_t>(in, at + 10);
    e.year = Get<std::int16_t>(in, at + 14);
    e.month = Get<std::uint8_t>(in, at + 16);
    e.day = Get<std::uint8_t>(in, at + 17);
    e.hour = Get<std::uint8_t>(in, at + 18);
    e.minute = Get<std::uint8_t>(in, at + 19);
    e.flags = Get<std::uint8_t>(in, at + 20);
    e.longitude = Get<float>(in, at + 21);
    e.latitude = Get<float>(in, at + 25);
    e.province = Get<std::int16_t>(in, at + 29);
    e.city = Get<std::int16_t>(in, at + 31);
    return e;
}

// The entry's birth data from a record (features not yet known).
IndexEntry KeyOf(const CaseRecord& r) {
    IndexEntry e;
    e.year = r.year;
    e.month = static_cast<std::uint8_t>(r.month);
    e.day = static_cast<std::uint8_t>(r.day);
    e.hour = static_cast<std::uint8_t>(r.hour);
    e.minute = static_cast<std::uint8_t>(r.minute);
    e.flags = static_cast<std::uint8_t>((r.lunar ? 1 : 0) | (r.leap ? 2 : 0) | (r.male ? 4 : 0));
    e.longitude = r.longitude;
    e.latitude = r.latitude;
    e.province = r.province;
    e.city = r.city;
    return e;
}

// The birth request of an entry's birth data with its place text (the name does not
// change the chart's facts).
chart::BirthInput InputOf(const IndexEntry& e, std::string place) {
    chart::BirthInput in;
    in.name = "无名";
    in.year = e.year;
    in.month = e.month;
    in.day = e.day;
    in.hour = e.hour;
    in.minute = e.minute;
    in.lunar = e.flags & 1u ? 1 : 0;
    in.leap = e.flags & 2u ? 1 : 0;
    in.male = e.flags & 4u ? 1 : 0;
    in.longitude = e.longitude;
    in.latitude = e.latitude;
    in.province = e.province;
    in.city = e.city;
    in.place = std::move(place);
    return in;
}

bool SameKey(const IndexEntry& a, const IndexEntry& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.flags == b.flags &&
           std::memcmp(&a.longitude, &b.longitude, sizeof(float)) == 0 &&
           std::memcmp(&a.latitude, &b.latitude, sizeof(float)) == 0 && a.province == b.province &&
           a.city == b.city;
}

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t NowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

// ---- names ---------------------------------------------------------------------------------

// A name a condition can be given by, and the value it sets.
struct Choice {
    std::string name;
    std::int16_t value;
};

std::string PillarName(int cycle) {
    return std::string(calendar::StemName(calendar::CycleStem(cycle))) +
           std::string(calendar::BranchName(calendar::CycleBranch(cycle)));
}

std::vector<Choice> MakeChoices(Feature feature) {
    std::vector<Choice> out;
    auto add = [&](std::string_view name, int value) {
        out.push_back({std::string(name), static_cast<std::int16_t>(value)});
    };
    switch (feature) {
        case Feature::YearPillar:
        case Feature::MonthPillar:
        case Feature::DayPillar:
        case Feature::HourPillar:
            // 甲子 first: CycleNumber 1.
            for (int k = 0; k < 60; ++k) add(PillarName((k + 1) % 60), (k + 1) % 60);
            break;
        case Feature::DayStem:
            for (int k = 0; k < 10; ++k) add(calendar::StemName((k + 1) % 10), (k + 1) % 10);
            break;
        case Feature::Pattern:
            for (int p = 0; p < 17; ++p) add(chart::SpecialPatternName(p), p);
            for (int c = 0; c < 10; ++c)
                add(std::string(chart::MonthPatternName(c)) + "格",
                    ChartCriteria::kMonthPatternBase + c);
            break;
        case Feature::Level:
            for (int l = 0; l < 7; ++l) add(chart::YongLevelName(l), l);
            break;
        case Feature::UsefulGod:
            for (const int e : {1, 2, 3, 4, 0}) add(calendar::ElementName(e), e);  // 木 .. 水
            break;
        case Feature::Spirit: {
            std::string_view text = chart::kSpiritNameText;
            for (int slot = 0; !text.empty(); ++slot) {
                const std::size_t end = std::min(text.find(' '), text.size());
                if (text.substr(0, end) != "-") add(text.substr(0, end), slot);
                text.remove_prefix(std::min(end + 1, text.size()));
            }
            break;
        }
    }
    return out;
}

const std::vector<Choice>& ChoicesOf(Feature feature) {
    static const std::array<std::vector<Choice>, kFeatureCount> choices = [] {
        std::array<std::vector<Choice>, kFeatureCount> all;
        for (int f = 0; f < kFeatureCount; ++f)
            all[static_cast<std::size_t>(f)] = MakeChoices(static_cast<Feature>(f));
        return all;
    }();
    return choices[static_cast<std::size_t>(feature)];
}

// The field of the criteria that a condition of `feature` sets.
std::int16_t& Field(ChartCriteria& c, Feature feature) {
    switch (feature) {
        case Feature::YearPillar:
        case Feature::MonthPillar:
        case Feature::DayPillar:
        case Feature::HourPillar:
            return c.pillar[static_cast<std::size_t>(feature)];
        case Feature::DayStem:
            return c.dayStem;
        case Feature::Pattern:
            return c.pattern;
        case Feature::Level:
            return c.yongLevel;
        case Feature::UsefulGod:
            return c.usefulElement;
        case Feature::Spirit:
            break;
    }
    return c.spirit;
}

}  // namespace

// ---- features --------------------------------------------------------------------------------

ChartFeatures FeaturesOf(const chart::ChartRecord& record) {
    ChartFeatures f;
    f.state = ChartFeatures::kCharted;
    for (const chart::Pillar p : chart::kPillars)
        f.pillars[chart::PillarIndex(p)] = static_cast<std::uint8_t>(record.pillars[p]);
    f.specialPattern = static_cast<std::int8_t>(record.specialPattern);
    f.yongLevel = record.yongLevel;
    f.usefulElement = record.RoleElement(chart::Role::Yong);
    for (const auto code : record.monthPatterns) {
        if (code < 0) break;
        if (code < 16) f.monthPatterns = static_cast<std::uint16_t>(f.monthPatterns | (1u << code));
    }
    auto addSpirits = [&](const chart::ChartRecord& r) {
        for (const auto& row : r.spiritCount)
            for (int s = 0; s < chart::kSpiritSlots; ++s)
                if (row[static_cast<std::size_t>(s)] > 0) f.spirits |= 1u << s;
    };
    if (record.settings.SectionOn(1)) {
        addSpirits(record);
    } else {
        chart::ChartRecord counted = record;
        std::string scratch;
        chart::AppendSpiritsBlock(counted, scratch);
        addSpirits(counted);
    }
    return f;
}

bool ChartCriteria::Any() const {
    return std::any_of(pillar.begin(), pillar.end(), [](auto v) { return v >= 0; }) ||
           dayStem >= 0 || pattern >= 0 || yongLevel >= 0 || usefulElement >= 0 || spirit >= 0;
}

bool ChartCriteria::Matches(const ChartFeatures& f) const {
    if (f.state != ChartFeatures::kCharted || !Any()) return false;
    for (std::size_t p = 0; p < 4; ++p)
        if (pillar[p] >= 0 && f.pillars[p] != pillar[p]) return false;
    if (dayStem >= 0 && calendar::CycleStem(f.pillars[2]) != dayStem) return false;
    if (pattern >= 0 && pattern < kMonthPatternBase && f.specialPattern != pattern) return false;
    if (pattern >= kMonthPatternBase &&
        (f.monthPatterns >> (pattern - kMonthPatternBase) & 1u) == 0)
        return false;
    if (yongLevel >= 0 && f.yongLevel != yongLevel) return false;
    if (usefulElement >= 0 && f.usefulElement != usefulElement) return false;
    if (spirit >= 0 && (f.spirits >> spirit & 1u) == 0) return false;
    return true;
}

std::vector<std::string> FeatureChoices(Feature feature) {
    std::vector<std::string> names;
    for (const Choice& choice : ChoicesOf(feature)) names.push_back(choice.name);
    return names;
}

bool SetFeature(ChartCriteria& c, Feature feature, std::string_view name) {
    for (const Choice& choice : ChoicesOf(feature)) {
        // A month pattern may be named without its final 格.
        const bool shortName =
            choice.value >= ChartCriteria::kMonthPatternBase && feature == Feature::Pattern &&
            std::string_view(choice.name).substr(0, choice.name.size() - 3) == name;
        if (choice.name == name || shortName) {
            Field(c, feature) = choice.value;
            return true;
        }
    }
    return false;
}

void ClearFeature(ChartCriteria& c, Feature feature) {
    Field(c, feature) = -1;
}

std::string FeatureName(const ChartCriteria& c, Feature feature) {
    ChartCriteria copy = c;
    const std::int16_t value = Field(copy, feature);
    for (const Choice& choice : ChoicesOf(feature))
        if (choice.value == value) return choice.name;
    return {};
}

// ---- the index -----------------------------------------------------------------------------

namespace {

// The birth data of a reference chart (flags: bit 0 lunar, bit 1 leap, bit 2 male).
constexpr IndexEntry Reference(std::int16_t year, std::uint8_t month, std::uint8_t day,
                               std::uint8_t hour, std::uint8_t minute, std::uint8_t flags,
                               float longitude, float latitude) {
    IndexEntry e;
    e.year = year;
    e.month = month;
    e.day = day;
    e.hour = hour;
    e.minute = minute;
    e.flags = flags;
    e.longitude = longitude;
    e.latitude = latitude;
    return e;
}

// Births whose charts stand for the rules: leap and ordinary lunar months, the late 子
// hour, far east and west, both sexes, BC and the last accepted years.
constexpr std::array<IndexEntry, 12> kReferenceBirths = {{
    Reference(1984, 2, 5, 10, 30, 4, 116.4f, 39.9f),
    Reference(1990, 8, 27, 15, 20, 1, 120.0f, 30.0f),
    Reference(2020, 4, 15, 6, 0, 7, 121.5f, 31.2f),
    Reference(2000, 1, 1, 23, 30, 0, 120.0f, 30.0f),
    Reference(1975, 11, 30, 23, 40, 4, 87.6f, 43.8f),
    Reference(1949, 10, 1, 15, 0, 4, 126.6f, 45.8f),
    Reference(-119, 3, 1, 12, 0, 4, 108.9f, 34.3f),
    Reference(2099, 12, 31, 1, 5, 0, 75.9f, 39.5f),
    Reference(1966, 6, 6, 6, 6, 0, 113.3f, 23.1f),
    Reference(1900, 1, 1, 0, 0, 5, 120.0f, 30.0f),
    Reference(2008, 8, 8, 20, 8, 0, 116.4f, 39.9f),
    Reference(1937, 7, 7, 4, 44, 4, -74.0f, 40.7f),
}};

}  // namespace

// The settings and the rules the index was computed with: the prediction settings of
// the folder, and the facts of the reference charts under them, so that a program
// whose chart rules changed does not take an index computed by another as current.
std::uint64_t CaseIndex::RulesHash(const fs::path& root) {
    Hasher h;
    h.AddValue(SettingsHash(chart::LoadChartSettings(root)));
    // Every key of the settings section as written, so that a setting this index does
    // not know of by name still makes it stale when it changes.
    if (const auto ini = text::IniFile::Open(chart::SettingsFilePath(root))) {
        for (const auto& [key, value] : ini->ReadSectionValues(chart::kSettingsSection)) {
            std::string lower = key;
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            h.AddText(lower);
            h.AddText(value);
        }
    }
    chart::CBaZiEx engine(root);
    for (IndexEntry key : kReferenceBirths) {
        if (!engine.Compute(InputOf(key, {}))) {
            h.AddValue(-1);
            continue;
        }
        std::string bytes(kEntryBytes, '\0');
        key.features = FeaturesOf(engine.Record());
        EncodeEntry(key, bytes, 0);
        h.AddText(bytes);
        // Facts the index does not keep but that the kept ones follow from.
        h.AddValue(engine.Record().dayScore);
        h.AddValue(engine.Record().elementStrength);
    }
    return h.Value();
}

fs::path CaseIndex::Path() const {
    return store_.Root() / "dat" / std::string(kIndexFileName);
}

void CaseIndex::Forget() {
    entries_.clear();
    loaded_ = false;
    racy_ = false;
    stamp_ = Stamp{};
}

bool CaseIndex::TakeStamp(Stamp& stamp, std::string* error) {
    stamp = Stamp{};
    const std::optional<StoreHeader> header = store_.ReadHeader(error);
    if (!header) return false;
    Hasher h;
    const HeaderImage image = EncodeHeader(*header);
    h.Add(image.data(), image.size());
    for (int f = 0; f < header->fileCount; ++f) {
        struct stat st {};
        if (::stat(store_.DataFilePath(f).c_str(), &st) != 0) {
            h.AddValue(-1);
            continue;
        }
        for (const std::int64_t v :
             {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
              static_cast<std::int64_t>(st.st_size), Nanoseconds(st.st_mtim),
              Nanoseconds(st.st_ctim)})
            h.AddValue(v);
        stamp.newestNs =
            std::max({stamp.newestNs, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)});
    }
    stamp.store = h.Value();
    stamp.count = header->count;
    stamp.settings = RulesHash(store_.Root());
    stamp.ok = true;
    return true;
}

bool CaseIndex::Refresh(std::string* error) {
    Stamp now;
    if (!TakeStamp(now, error)) return false;
    if (loaded_ && !racy_ && now == stamp_) {
        source_ = Source::Memory;
        return true;
    }
    if (!loaded_) {
        std::vector<IndexEntry> entries;
        Stamp fileStamp;
        bool racy = false;
        if (LoadFile(now.count, entries, fileStamp, racy)) {
            // A whole file is the base of a rebuild even when it is stale: its slots
            // whose birth data did not change are carried over.
            entries_ = std::move(entries);
            stamp_ = fileStamp;
            loaded_ = true;
            racy_ = racy;
            if (!racy && fileStamp.store == now.store && fileStamp.settings == now.settings) {
                stamp_ = now;
                source_ = Source::File;
                return true;
            }
        }
    }
    return Build(now, error);
}

bool CaseIndex::LoadFile(std::int32_t storeCount, std::vector<IndexEntry>& entries, Stamp& stamp,
                         bool& racy) const {
    // An index of more slots than the store has is of another store (cleared or
    // replaced since) and is not read.
    std::string bytes;
    std::string ignored;
    if (!text::ReadFileBytes(Path(), IndexBytes(storeCount), bytes, &ignored)) return false;
    if (bytes.size() < kFileHeaderBytes ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return false;
    const std::string_view in(bytes);
    Hasher headerHash;
    headerHash.Add(bytes.data(), 48);
    if (Get<std::uint64_t>(in, 48) != headerHash.Value()) return false;
    if (Get<std::uint32_t>(in, 8) != kFormatVersion || Get<std::uint32_t>(in, 12) != kEntryBytes)
        return false;
    const std::int32_t count = Get<std::int32_t>(in, 16);
    if (count < 0 || count > kMaxCount ||
        bytes.size() != kFileHeaderBytes + static_cast<std::size_t>(count) * kEntryBytes)
        return false;
    Hasher entriesHash;
    entriesHash.Add(bytes.data() + kFileHeaderBytes, bytes.size() - kFileHeaderBytes);
    if (Get<std::uint64_t>(in, 40) != entriesHash.Value()) return false;
    racy = (Get<std::uint32_t>(in, 20) & kRacyFlag) != 0;
    stamp = Stamp{};
    stamp.store = Get<std::uint64_t>(in, 24);
    stamp.settings = Get<std::uint64_t>(in, 32);
    stamp.ok = true;
    entries.resize(static_cast<std::size_t>(count));
    for (std::size_t n = 0; n < entries.size(); ++n)
        entries[n] = DecodeEntry(in, kFileHeaderBytes + n * kEntryBytes);
    return true;
}

void CaseIndex::WriteFile() {
    std::string bytes(kFileHeaderBytes + entries_.size() * kEntryBytes, '\0');
    for (std::size_t n = 0; n < entries_.size(); ++n)
        EncodeEntry(entries_[n], bytes, kFileHeaderBytes + n * kEntryBytes);
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    Put<std::uint32_t>(bytes, 8, kFormatVersion);
    Put<std::uint32_t>(bytes, 12, kEntryBytes);
    Put<std::int32_t>(bytes, 16, static_cast<std::int32_t>(entries_.size()));
    Put<std::uint32_t>(bytes, 20, racy_ ? kRacyFlag : 0u);
    Put<std::uint64_t>(bytes, 24, stamp_.store);
    Put<std::uint64_t>(bytes, 32, stamp_.settings);
    Hasher entriesHash;
    entriesHash.Add(bytes.data() + kFileHeaderBytes, bytes.size() - kFileHeaderBytes);
    Put<std::uint64_t>(bytes, 40, entriesHash.Value());
    Hasher headerHash;
    headerHash.Add(bytes.data(), 48);
    Put<std::uint64_t>(bytes, 48, headerHash.Value());
    writeWarning_.clear();
    text::WriteFileAtomically(Path(), bytes, &writeWarning_);
}

bool CaseIndex::Build(const Stamp& first, std::string* error) {
    // The records are read between two stamps; when the store changed meanwhile they
    // are read again, a few times at most, after which the index is kept in memory
    // only, marked to be rebuilt at its next use.
    Stamp before = first;
    // Of each case only its number and birth data are kept, read a chunk at a time.
    struct Birth {
        std::int32_t number = 0;
        IndexEntry key;
    };
    std::vector<Birth> births;
    std::int32_t count = 0;
    bool steady = false;
    std::int64_t startNs = 0;
    for (int attempt = 0; attempt < 3 && !steady; ++attempt) {
        startNs = NowNs();
        births.clear();
        std::vector<std::int32_t> live;
        std::vector<std::int32_t> damaged;
        if (!store_.Search(SearchCriteria{}, live, error, &damaged)) return false;
        births.reserve(live.size());
        constexpr std::size_t kReadChunk = 4096;
        std::vector<std::int32_t> chunk;
        std::vector<CaseRecord> records;
        for (std::size_t from = 0; from < live.size(); from += kReadChunk) {
            chunk.assign(live.begin() + static_cast<std::ptrdiff_t>(from),
                         live.begin() +
                             static_cast<std::ptrdiff_t>(std::min(from + kReadChunk, live.size())));
            if (!store_.ReadMany(chunk, records, error)) return false;
            for (const CaseRecord& r : records)
                births.push_back({static_cast<std::int32_t>(r.recordNumber), KeyOf(r)});
        }
        const std::optional<std::int32_t> counted = store_.Count(error);
        if (!counted) return false;
        count = *counted;
        Stamp after;
        if (!TakeStamp(after, error)) return false;
        steady = after == before;
        before = after;
    }

    // The entries of the old index whose birth data are unchanged are carried over
    // when the settings are the same.
    const bool reuse = loaded_ && stamp_.settings == before.settings;
    std::vector<IndexEntry> entries(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<std::size_t> pending;  // indices into `births`
    for (std::size_t i = 0; i < births.size(); ++i) {
        const auto n = static_cast<std::size_t>(births[i].number);
        if (n >= entries.size()) continue;
        IndexEntry key = births[i].key;
        if (reuse && n < entries_.size() && entries_[n].features.state != ChartFeatures::kNoCase &&
            SameKey(entries_[n], key)) {
            entries[n] = entries_[n];
            continue;
        }
        key.features.state = ChartFeatures::kNoChart;
        entries[n] = key;
        pending.push_back(i);
    }

    // The place texts, each asked of the namer once, on this thread.
    std::map<std::pair<std::int16_t, std::int16_t>, std::string> places;
    if (namer_) {
        for (const std::size_t i : pending) {
            const IndexEntry& key = births[i].key;
            const auto [it, added] = places.try_emplace({key.province, key.city});
            if (added) it->second = namer_(key.province, key.city);
        }
    }
    const auto placeOf = [&](const IndexEntry& key) {
        const auto it = places.find({key.province, key.city});
        return it == places.end() ? std::string() : it->second;
    };

    // The charts, in chunks taken by the threads in turn; each thread has its own engine.
    const fs::path root = store_.Root();
    std::atomic<std::size_t> next{0};
    constexpr std::size_t kChunk = 256;
    auto work = [&] {
        chart::CBaZiEx engine(root);
        for (;;) {
            const std::size_t from = next.fetch_add(kChunk);
            if (from >= pending.size()) return;
            const std::size_t to = std::min(from + kChunk, pending.size());
            for (std::size_t k = from; k < to; ++k) {
                const Birth& b = births[pending[k]];
                if (!engine.Compute(InputOf(b.key, placeOf(b.key)))) continue;
                entries[static_cast<std::size_t>(b.number)].features = FeaturesOf(engine.Record());
            }
        }
    };
    unsigned threads = threads_ ? threads_ : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(
        std::min<std::size_t>(threads, (pending.size() + kChartsPerThread - 1) / kChartsPerThread));
    // The calling thread computes too; a thread that cannot be started leaves its
    // share to the others.
    std::vector<std::thread> pool;
    pool.reserve(threads > 0 ? threads - 1 : 0);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : pool) t.join();

    entries_ = std::move(entries);
    stamp_ = before;
    loaded_ = true;
    computed_ = pending.size();
    source_ = Source::Built;
    // A data file changed so shortly before the build that a later change could keep
    // its times: the index is trusted only once it is rebuilt later.
    racy_ = !steady || before.newestNs + racyWindow_.count() > startNs;
    writeWarning_.clear();
    if (!racy_) WriteFile();
    return true;
}

const ChartFeatures* CaseIndex::Features(std::int32_t n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(n)].features;
}

bool CaseIndex::Filter(const ChartCriteria& criteria, std::vector<std::int32_t>& numbers,
                       std::string* error) {
    if (!Refresh(error)) return false;
    std::erase_if(numbers, [&](std::int32_t n) {
        const ChartFeatures* f = Features(n);
        return !f || !criteria.Matches(*f);
    });
    return true;
}

}  // namespace bazi::cases
