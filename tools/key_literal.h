// A PEM text as a string literal of a programming language, to paste into
// the program that checks licences: `machine-id licence public --as LANG`.
// A new language is a row in key_literal.cpp's table.
#ifndef HWID_TOOLS_KEY_LITERAL_H_
#define HWID_TOOLS_KEY_LITERAL_H_

#include <optional>
#include <string>
#include <string_view>

namespace hwid {

// The languages by name, as --as takes them: "c|csharp|python|javascript".
std::string key_literal_languages();

// The declaration of a constant holding `pem` (lines ending in LF, of
// characters that need no escape: PEM's base64 and boundaries) in
// `language`; nullopt for a language not in the table.
std::optional<std::string> key_literal(std::string_view language, std::string_view pem);

}  // namespace hwid

#endif  // HWID_TOOLS_KEY_LITERAL_H_
