// Names as a Windows machine saw them. hwid.exe reads the user and computer
// names through Windows' ANSI functions, so their bytes are those of the
// machine's ANSI code page ("Language for non-Unicode programs"): José is
// 4A 6F 73 E9 under code page 1252, but 4A 6F 73 C3 A9 as UTF-8. machine-id
// takes names as UTF-8 text (on Windows too: it reads its command line as
// UTF-16) and folds the bytes a code page gives them.
#ifndef HWID_NAMES_CODE_PAGE_H_
#define HWID_NAMES_CODE_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hwid {

// The Windows ANSI code pages that names can be converted to, in order
// (65001 is UTF-8, which Windows can use as its ANSI code page): what
// --code-page and the audit's code_page column take, and what the help,
// the completion and the messages list.
inline constexpr unsigned kSupportedCodePages[] = {
    874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001};
bool is_supported_code_page(unsigned code_page);
// A code page of one byte a character (874, 1250 to 1258).
bool is_single_byte_code_page(unsigned code_page);
// The list for people: "874, 932, 936, 949, 950, 1250 to 1258, 65001".
std::string supported_code_pages_text();
// A supported code page written as its decimal number; nullopt otherwise.
std::optional<unsigned> parse_code_page(std::string_view text);

// Where the code page of a conversion came from, for the message when a
// character is missing from it: the user's --code-page, this Windows
// machine's own ANSI code page, which names typed without --code-page take,
// or an audited row's code_page column.
enum class CodePageOrigin { kGiven, kThisMachine, kRow };

// `name`, UTF-8 text, in the bytes of `code_page`. nullopt, with `problem`
// set to a sentence for the user, when the text is not valid UTF-8 or has a
// character that the code page lacks: never a look-alike.
std::optional<std::string> name_in_code_page(
    std::string_view name, unsigned code_page, std::string& problem,
    CodePageOrigin origin = CodePageOrigin::kGiven);

// The bytes that fold for `name`, UTF-8 text: those `code_page` gives it,
// or, without one, the text's own bytes, with `taken_as_utf8` set when they
// hold a non-ASCII character (which Windows folded as other bytes).
// nullopt, with `problem` set, when the code page cannot give them.
std::optional<std::string> folding_bytes(std::string_view name,
                                         std::optional<unsigned> code_page,
                                         CodePageOrigin origin, bool& taken_as_utf8,
                                         std::string& problem);

// True when `name` holds a non-ASCII character written in UTF-8: taken as
// bytes, it does not fold as Windows folded it.
bool has_non_ascii_utf8(std::string_view name);

// The length of the UTF-8 sequence that starts `text` (1 to 4), or 0 when
// it does not start with a valid one (overlong forms and surrogates are
// not valid).
std::size_t utf8_sequence_length(std::string_view text);

// The code point of one character's valid UTF-8 bytes.
std::uint32_t utf8_code_point(std::string_view utf8);

// A character for a message: "'Ł' (U+0141)", from its UTF-8 bytes.
std::string describe_character(std::string_view utf8);

// Text for quoting in a message: whole up to 64 bytes (any Windows user or
// computer name in UTF-8), else its start, cut where a character starts,
// and "...": never a whole file's worth.
std::string start_for_message(std::string_view text);

// The platform half (code_page_posix.cpp, code_page_windows.cpp).
// Whether this system converts to `code_page`; `problem` says why not.
bool code_page_available(unsigned code_page, std::string& problem);
// One character, as valid UTF-8, in the bytes of `code_page` (one that
// code_page_available accepts); nullopt when the code page lacks it.
std::optional<std::string> character_in_code_page(std::string_view utf8_character,
                                                  unsigned code_page);

}  // namespace hwid

#endif  // HWID_NAMES_CODE_PAGE_H_
