#pragma once
// The verdict book dat/bzpingyu.dat: classical verdict sentences grouped by topic, an
// INI file with one section per topic. In a section the key "tol" holds the number
// of verdicts and the keys "1", "2", … one sentence each. The topics and their order
// are fixed here, not read from the file, so any file of this form can be shown.
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

namespace bazi::text {
class IniFile;
}

namespace bazi::shell {

// The topics, in the order the browser lists them.
inline constexpr std::string_view kVerdictTopics[] = {"性格", "职业", "财运",     "官运", "婚姻",
                                                      "学业", "祖业", "父母兄姐", "子女", "名气",
                                                      "病伤", "仪表", "僧佛艺术"};
inline constexpr int kVerdictTopicCount = static_cast<int>(std::size(kVerdictTopics));

// The most verdicts one topic shows. A "tol" above it is taken for a slip of the pen
// rather than a count: the topic then runs only to its highest numbered sentence.
inline constexpr int kMaxVerdicts = 10000;

// dat/bzpingyu.dat in a program folder.
std::filesystem::path VerdictBookPath(const std::filesystem::path& programFolder);

// How many numbered lines a topic shows: its "tol" (missing, negative or not a
// number: 0), and for a "tol" above kMaxVerdicts the highest key "n" present, n at
// most kMaxVerdicts.
int VerdictLineCount(const text::IniFile& book, std::string_view topic);

// The text of a topic: for n = 1 .. VerdictLineCount the line "n:sentence\n", a
// missing sentence written as a single space. Empty for a missing section.
std::string VerdictTopicText(const text::IniFile& book, std::string_view topic);

}  // namespace bazi::shell
