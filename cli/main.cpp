// The bazi command: the calendar and chart engines on the command line.
#include <iostream>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    return bazi::cli::RunMain(bazi::cli::Args(argv + 1, argv + argc), std::cout, std::cerr);
}
