// Feeds arbitrary bytes to the RTF reader and checks what must hold for any input:
// nothing crashes; what reads is a well-formed document (at least one paragraph, no
// empty runs, no two neighbouring runs alike, UTF-8 text without line breaks); its
// written form is 7-bit ASCII and reads back as the same document. The same bytes
// taken as the text of a run check the writer on text it should clean up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/GbCodec.h"
#include "text/Rtf.h"

namespace {

using namespace bazi::text;

void check(bool condition) {
    if (!condition) std::abort();
}

bool isAscii(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') return false;
    }
    return true;
}

bool hasControl(std::string_view s, bool tabAllowed) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) < 0x20 && !(tabAllowed && c == '\t')) return true;
    }
    return false;
}

void checkDocument(const RtfDocument& doc) {
    check(!doc.paragraphs.empty());
    check(IsValidUtf8(doc.defaultFont) && !hasControl(doc.defaultFont, false));
    check(doc.defaultPointSize > 0);
    for (const RtfParagraph& paragraph : doc.paragraphs) {
        for (std::size_t i = 0; i < paragraph.runs.size(); ++i) {
            const RtfRun& run = paragraph.runs[i];
            check(!run.text.empty() && IsValidUtf8(run.text) && !hasControl(run.text, true));
            check(IsValidUtf8(run.font) && !hasControl(run.font, false));
            check(run.font != doc.defaultFont && run.pointSize != doc.defaultPointSize);
            if (i > 0) {
                RtfRun before = paragraph.runs[i - 1];
                before.text = run.text;
                check(!(before == run));
            }
        }
    }
}

// What a run's text becomes on its way through RTF: ill-formed UTF-8 turns into
// U+FFFD, control characters other than tab are dropped.
std::string cleaned(std::string_view bytes) {
    std::string out;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Char ch = Utf8CharAt(bytes, pos);
        if (!ch.valid) {
            out += "\xEF\xBF\xBD";
        } else if (ch.codePoint >= 0x20 || ch.codePoint == '\t') {
            out += bytes.substr(pos, ch.length);
        }
        pos += ch.length;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    RtfDocument doc;
    std::string error;
    if (ReadRtf(bytes, doc, &error)) {
        checkDocument(doc);
        const std::string written = WriteRtf(doc);
        check(isAscii(written));
        RtfDocument again;
        check(ReadRtf(written, again, &error));
        check(again == doc);
    } else {
        check(!error.empty());
    }

    RtfDocument text;
    text.paragraphs = {{.runs = {{.text = std::string(bytes), .font = std::string(bytes)}}}};
    const std::string written = WriteRtf(text);
    check(isAscii(written));
    RtfDocument back;
    check(ReadRtf(written, back, &error));
    check(RtfPlainText(back) == cleaned(bytes));
    return 0;
}
