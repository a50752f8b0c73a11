#pragma once
// What the RTF reader and writer agree on: the units RTF stores sizes and indents in,
// the range of a control word's parameter, and the character set of the fonts
// written. Only text/RtfReader.cpp and text/RtfWriter.cpp include this.

namespace bazi::text::rtf {

inline constexpr double kTwipsPerPoint = 20;            // \fi, \li
inline constexpr double kHalfPointsPerPoint = 2;        // \fs
inline constexpr long long kMaxParameter = 2147483647;  // control word parameters are 32-bit
inline constexpr int kGbCharset = 134;                  // \fcharset of GB2312 fonts
inline constexpr char32_t kReplacement = 0xFFFD;        // stands for what cannot be read or written

}  // namespace bazi::text::rtf
