// Names as a Windows machine saw them. hwid.exe reads the user and computer
// names through Windows' ANSI functions, so their bytes are those of the
// machine's ANSI code page ("Language for non-Unicode programs"): José is
// 4A 6F 73 E9 under code page 1252, but 4A 6F 73 C3 A9 as UTF-8. machine-id
// takes names as text and, given --code-page, folds the bytes that code
// page gives them.
#ifndef HWID_TOOLS_CODE_PAGE_H_
#define HWID_TOOLS_CODE_PAGE_H_

#include <optional>
#include <string>
#include <string_view>

namespace hwid {

// For usage texts and messages: the code pages --code-page accepts.
inline constexpr const char kSupportedCodePages[] =
    "874, 932, 936, 949, 950, 1250 to 1258, 65001";

// A Windows ANSI code page number that names can be converted to (65001 is
// UTF-8, which Windows can use as its ANSI code page); nullopt otherwise.
std::optional<unsigned> parse_code_page(std::string_view text);

// Where a name's text comes from: a program argument, in the encoding this
// machine gives them (UTF-8 on Linux, the ANSI code page on Windows), or a
// file of UTF-8 text on either.
enum class NameSource { kArgument, kUtf8Text };

// `name`, as text from `source`, in the bytes of `code_page`. nullopt,
// with `problem` set to a sentence for the user, when the text is not
// valid or has a character that the code page lacks.
std::optional<std::string> name_in_code_page(std::string_view name, unsigned code_page,
                                             std::string& problem,
                                             NameSource source = NameSource::kArgument);

// True when `name` holds a non-ASCII character written in UTF-8: taken as
// bytes, it does not fold as Windows folded it.
bool has_non_ascii_utf8(std::string_view name);

// The length of the UTF-8 sequence that starts `text` (1 to 4), or 0 when
// it does not start with a valid one (overlong forms and surrogates are
// not valid).
std::size_t utf8_sequence_length(std::string_view text);

// A character for a message: "'Ł' (U+0141)", from its UTF-8 bytes.
std::string describe_character(std::string_view utf8);

// The problem sentence for a character that `code_page` lacks.
std::string unmappable_problem(std::string_view name_utf8,
                               std::string_view character_utf8, unsigned code_page);

}  // namespace hwid

#endif  // HWID_TOOLS_CODE_PAGE_H_
