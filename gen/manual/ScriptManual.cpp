// bazi-scriptmanual FILE: writes the built-ins' page of the script language manual,
// made from the interpreter's own table of built-ins.
#include "script/ScriptManual.h"

#include <iostream>

#include "text/GbCodec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bazi-scriptmanual FILE\n";
        return 2;
    }
    std::string error;
    if (!bazi::text::WriteFileAtomically(argv[1], bazi::script::BuiltinReferenceHtml(), &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
