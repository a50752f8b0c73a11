/*
 * Fills the placeholders of a message from an argument list and keeps the result within a byte
 * limit.
 */
#include "script/ScriptError.h"

#include "text/GbText.h"

namespace bazi::script {

std::string FormatMessage(std::string_view format, std::initializer_list<MessageArg> args) {
    std::string out;
    const MessageArg* next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A lone % at the end is kept as text.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char conversion = format[++i];
        if (conversion == '%') {
            out += '%';
        } else if (next != args.end()) {
            // An argument of the wrong type prints nothing yet is used up, as with an unknown
            // conversion.
            if (conversion == 'd' && !next->isText) out += std::to_string(next->number);
            if (conversion == 's' && next->isText) out += next->text;
            ++next;
        }
    }
    if (out.size() > kMessageBytes || text::gbWidth(out) > kMessageBytes)
        out = text::truncGb(out, kMessageBytes);
    return out;
}

}  // namespace bazi::script
