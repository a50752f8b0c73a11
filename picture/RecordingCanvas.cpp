#include "picture/RecordingCanvas.h"

namespace bazi::picture {

int RecordingCanvas::TextWidth(std::string_view utf8) {
    // Every character (not every byte) is one cell wide; an ASCII character half a cell.
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += n == 1 ? charWidth_ / 2 : charWidth_;
        i += n;
    }
    return width;
}

std::vector<CanvasCall> RecordingCanvas::Of(CanvasCall::Kind kind) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

const CanvasCall* RecordingCanvas::FindText(std::string_view text) const {
    for (const CanvasCall& c : calls)
        if (c.kind == CanvasCall::Text && c.text == text) return &c;
    return nullptr;
}

CanvasCall& RecordingCanvas::Add(CanvasCall::Kind kind, std::vector<int> args) {
    CanvasCall call;
    call.kind = kind;
    call.args = std::move(args);
    call.pen = Pen();
    call.brush = Brush();
    call.font = Font();
    calls.push_back(std::move(call));
    return calls.back();
}

}  // namespace bazi::picture
