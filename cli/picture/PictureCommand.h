#pragma once
// `bazi picture KIND DATE [birth options] …`: one picture of a chart written to a file.
// Runs in the program bazi-picture, which links Qt's GUI module; bazi itself hands the
// command over to it (see cli/main.cpp), so that bazi needs no Qt.
#include <ostream>

#include "cli/Commands.h"

namespace bazi::cli {

// Needs a QGuiApplication (the offscreen platform suffices).
int RunPicture(const Args& args, std::ostream& out, std::ostream& err);
// `bazi chart DATE [birth options] --pdf FILE.pdf`: the styled report as a PDF.
int RunChartPdf(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace bazi::cli
