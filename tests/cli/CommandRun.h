#pragma once
// Runs one sub-command of the bazi program as main does, with its output captured.
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/Commands.h"

namespace bazi::cli::test {

struct Outcome {
    int status = 0;
    std::string out;  // what the command wrote on stdout
    std::string err;  // and on stderr
};

using Command = int (*)(const Args&, std::ostream&, std::ostream&);

inline Outcome Invoke(Command command, const Args& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
}

// The same over the program folder `root` (`--root root` after the arguments).
inline Outcome InvokeUnderRoot(Command command, Args args, const std::filesystem::path& root) {
    args.push_back("--root");
    args.push_back(root.string());
    return Invoke(command, args);
}

}  // namespace bazi::cli::test
