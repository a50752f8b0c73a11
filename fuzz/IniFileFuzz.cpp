// Feeds arbitrary bytes to the settings-file reader and checks what must hold for
// any input: nothing crashes, a file that reads is written back as text that reads
// the same, listings agree with lookups, and lossy decoding always gives UTF-8
// whose GB width matches its lossy encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "text/GbCodec.h"
#include "text/GbText.h"
#include "text/IniFile.h"

namespace {

using namespace bazi::text;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string shown = GbToUtf8Lossy(bytes);
    check(IsValidUtf8(shown));
    check(gbWidth(shown) == Utf8ToGbLossy(shown).size());

    std::optional<IniFile> ini = IniFile::FromBytes(bytes, "fuzz.ini");
    if (!ini) {
        check(!GbToUtf8(bytes));
        return 0;
    }
    const std::string text = ini->Text();
    const std::optional<std::string> written = Utf8ToGb(text);
    check(written.has_value());
    const std::optional<IniFile> again = IniFile::FromBytes(*written, "fuzz.ini");
    check(again && again->Text() == text);

    for (const std::string& section : ini->ReadSections()) {
        check(ini->SectionExists(section));
        for (const auto& [key, value] : ini->ReadSectionValues(section)) {
            check(ini->ValueExists(section, key));
            check(ini->ReadString(section, key) == value);
            check(again->ReadString(section, key) == value);
        }
    }

    // Inside a batch that is never ended the changes stay in memory: no file is written.
    ini->BeginUpdate();
    const auto sections = ini->ReadSections();
    if (!sections.empty()) {
        const std::string& section = sections.front();
        if (ini->WriteString(section, "fuzz", "值"))
            check(ini->ReadString(section, "fuzz") == "值");
        check(ini->DeleteKey(section, "fuzz"));
        check(!ini->ValueExists(section, "fuzz"));
        check(ini->EraseSection(section));
        check(!ini->SectionExists(section));
    }
    return 0;
}
