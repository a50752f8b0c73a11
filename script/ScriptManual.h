#pragma once
// The built-ins' part of the script language manual, made from the interpreter's own
// table of built-ins, so that the manual names exactly the functions a script can call,
// with the argument and result types the interpreter checks.
#include <string>
#include <string_view>

namespace bazi::script {

// What the manual says of one built-in.
struct BuiltinDoc {
    std::string params;   // the arguments' names, one per signature letter, comma-separated
    std::string meaning;  // what it answers (Chinese prose)
    std::string args;     // the arguments of its example call
};

// The description of a built-in by name; `meaning` is empty for a name the manual
// does not describe.
BuiltinDoc DocumentBuiltin(std::string_view name);

// The signature as the manual writes it: "整数 天干五行数(整数 n)".
std::string SignatureText(std::string_view name, std::string_view signature,
                          std::string_view params);

// A whole script that calls the built-in once and prints what it answers.
std::string BuiltinExample(std::string_view name, std::string_view signature,
                           std::string_view args);

// The page builtins.html of the manual (UTF-8): every entry of the built-in table in
// table order, each with its signature, meaning and example.
std::string BuiltinReferenceHtml();

// Text for HTML: & < > " escaped.
std::string HtmlEscape(std::string_view text);

}  // namespace bazi::script
