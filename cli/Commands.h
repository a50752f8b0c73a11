#pragma once
// Sub-commands of the bazi program. Each takes its own arguments (after the
// sub-command name), writes to the given streams and returns the exit status:
// 0 done, 1 refused input (the system's message on stderr), 2 usage error.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace bazi::cli {

using Args = std::vector<std::string>;

int RunDate(const Args& args, std::ostream& out, std::ostream& err);
int RunTerms(const Args& args, std::ostream& out, std::ostream& err);
int RunLunar(const Args& args, std::ostream& out, std::ostream& err);
int RunScript(const Args& args, std::ostream& out, std::ostream& err);
int RunChart(const Args& args, std::ostream& out, std::ostream& err);
int RunCases(const Args& args, std::ostream& out, std::ostream& err);
int RunView(const Args& args, std::ostream& out, std::ostream& err);
int RunLookup(const Args& args, std::ostream& out, std::ostream& err);
int RunCalendar(const Args& args, std::ostream& out, std::ostream& err);
// Reads births from the file named in `args` (or standard input).
int RunBatch(const Args& args, std::ostream& out, std::ostream& err);
// Reads births from `in`.
int RunBatch(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);

// The whole command line after the program's name: the command and its arguments.
int RunMain(const Args& args, std::ostream& out, std::ostream& err);
// The list of every command, which `bazi --help` prints.
extern const char* const kMainUsage;

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;  // ended by SIGINT (128 + the signal)

}  // namespace bazi::cli
