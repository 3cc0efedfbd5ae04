#include "tools/bash_completion.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "names/code_page.h"
#include "tools/commands.h"

namespace hwid {
namespace {

// What a command's synopsis says it takes.
struct CommandWords {
  std::vector<std::string> flags;          // --explain
  std::vector<std::string> value_options;  // --user NAME
  std::vector<std::string> listed_values;  // one a value option: "csv jsonl html", or ""
  std::vector<std::string> file_options;   // --key KEYFILE
  bool takes_dash = false;                 // IDENTIFIER... and FILE|- read "-" too
  bool takes_files = false;                // FILE, LICENCE
};

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream stream{std::string(text)};
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string without_brackets(std::string word) {
  std::string bare;
  for (const char ch : word) {
    if (ch != '[' && ch != ']') bare += ch;
  }
  return bare;
}

std::string with_spaces(std::string_view text, char separator) {
  std::string spaced(text);
  for (char& ch : spaced) {
    if (ch == separator) ch = ' ';
  }
  return spaced;
}

CommandWords command_words(const CommandSynopsis& synopsis) {
  CommandWords words;
  const std::vector<std::string> raw = words_of(synopsis.arguments);
  for (std::size_t k = 0; k < raw.size(); ++k) {
    const std::string word = without_brackets(raw[k]);
    if (word.rfind("--", 0) == 0) {
      // An option takes a value when the next word, inside its brackets,
      // names one.
      const bool closes = raw[k].back() == ']';
      if (closes || k + 1 == raw.size() ||
          without_brackets(raw[k + 1]).rfind("--", 0) == 0) {
        words.flags.push_back(word);
        continue;
      }
      const std::string value = without_brackets(raw[++k]);
      // An option given again ([--identifier HEX]...) is listed once.
      if (std::ranges::find(words.value_options, word) != words.value_options.end())
        continue;
      if (value.find("FILE") != std::string::npos) words.file_options.push_back(word);
      words.value_options.push_back(word);
      words.listed_values.push_back(
          value.find('|') != std::string::npos ? with_spaces(value, '|') : "");
      continue;
    }
    if (word == "|") continue;
    const bool identifiers = word.find("IDENTIFIER") != std::string::npos;
    if (identifiers || word.find("|-") != std::string::npos) words.takes_dash = true;
    if (!identifiers) words.takes_files = true;
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += word + ' ';
  return line;
}

std::string code_page_words() {
  std::string words;
  for (const unsigned page : kSupportedCodePages) {
    if (!words.empty()) words += ' ';
    words += std::to_string(page);
  }
  return words;
}

std::string alternatives(const std::vector<std::string>& options) {
  std::string cases;
  for (const std::string& option : options)
    cases += (cases.empty() ? "" : " | ") + option;
  return cases;
}

// The commands by the words that pick them: those of one word, and groups
// ("licence") with the words of their commands ("check issue ...").
struct CommandNames {
  std::vector<std::string> single_words;
  std::vector<std::pair<std::string, std::string>> groups;  // group, its words
};

CommandNames command_names(std::span<const Command> commands) {
  CommandNames names;
  for (const Command& command : commands.subspan(1)) {
    const std::string word(command.word);
    const std::size_t space = word.find(' ');
    if (space == std::string::npos) {
      names.single_words.push_back(word);
      continue;
    }
    const std::string group = word.substr(0, space);
    auto found = std::ranges::find(names.groups, group,
                                   &std::pair<std::string, std::string>::first);
    if (found == names.groups.end()) found = names.groups.emplace(found, group, "");
    found->second += word.substr(space + 1) + ' ';
  }
  return names;
}

// After an option that takes a value: the values it lists, --code-page's
// pages, files, or nothing (names, serials and thread counts are the
// user's own). Each option once, whichever commands take it.
std::string value_option_cases(std::span<const Command> commands) {
  std::string cases;
  std::vector<std::string> quiet_options, file_options;
  std::set<std::string> handled;
  for (const Command& command : commands) {
    const CommandWords words = command_words(command.synopsis);
    for (std::size_t k = 0; k < words.value_options.size(); ++k) {
      const std::string& option = words.value_options[k];
      if (!handled.insert(option).second) continue;
      if (std::ranges::find(words.file_options, option) != words.file_options.end()) {
        file_options.push_back(option);
        continue;
      }
      const std::string values =
          option == "--code-page" ? code_page_words() : words.listed_values[k];
      if (values.empty()) {
        quiet_options.push_back(option);
      } else {
        cases += "    " + option + ")\n      mapfile -t COMPREPLY < <(compgen -W \"" +
                 values + "\" -- \"$cur\")\n      return\n      ;;\n";
      }
    }
  }
  if (!file_options.empty()) {
    cases += "    " + alternatives(file_options) +
             ")\n      _filedir\n      return\n      ;;\n";
  }
  if (!quiet_options.empty())
    cases += "    " + alternatives(quiet_options) + ") return ;;\n";
  return "  case \"$prev\" in\n" + cases + "  esac\n";
}

// The subcommand: the first word, or a group's first two ("licence check").
std::string subcommand_dispatch(const CommandNames& names) {
  std::string script =
      "  local subcommand=\"\" options word\n"
      "  [ \"$cword\" -gt 1 ] && case \"${words[1]}\" in\n"
      "    " +
      alternatives(names.single_words) + ") subcommand=${words[1]} ;;\n";
  std::vector<std::string> groups;
  for (const auto& group : names.groups) groups.push_back(group.first);
  if (!groups.empty()) {
    script += "    " + alternatives(groups) +
              ")\n"
              "      subcommand=${words[1]}\n"
              "      [ \"$cword\" -gt 2 ] && subcommand=\"${words[1]} ${words[2]}\"\n"
              "      ;;\n";
  }
  return script + "  esac\n";
}

// Each command's options, and its files where it reads some; a group's
// commands after the group's word.
std::string command_option_cases(std::span<const Command> commands,
                                 const CommandNames& names) {
  std::string cases;
  for (const auto& [group, words] : names.groups) {
    cases += "    " + group + ")\n      options=\" " + words + "--help \"\n      ;;\n";
  }
  for (const Command& command : commands.subspan(1)) {
    const CommandWords words = command_words(command.synopsis);
    const std::string word(command.word);
    const std::string pattern =
        word.find(' ') == std::string::npos ? word : "\"" + word + "\"";
    cases += "    " + pattern + ")\n      options=\" " + joined(words.value_options) +
             joined(words.flags) + "--help " + (words.takes_dash ? "- " : "") + "\"\n";
    if (words.takes_files) {
      cases +=
          "      if [[ \"$cur\" != -* ]]; then\n"
          "        _filedir\n"
          "        return\n"
          "      fi\n";
    }
    cases += "      ;;\n";
  }
  return cases;
}

// The default command's options; first, the subcommands too.
std::string default_command_case(std::span<const Command> commands,
                                 const CommandNames& names) {
  const CommandWords default_words = command_words(commands.front().synopsis);
  std::string subcommands;
  for (const std::string& word : names.single_words) subcommands += word + ' ';
  for (const auto& group : names.groups) subcommands += group.first + ' ';
  const std::string default_options =
      joined(default_words.value_options) + joined(default_words.flags);
  return "    *)\n"
         "      if [ \"$cword\" -eq 1 ]; then\n"
         "        options=\" " +
         subcommands + default_options +
         "--help --version \"\n"
         "      else\n"
         "        options=\" " +
         default_options +
         "\"\n"
         "      fi\n"
         "      ;;\n";
}

}  // namespace

std::string bash_completion_script() {
  const std::span<const Command> commands = machine_id_commands();
  const CommandNames names = command_names(commands);
  return "# bash completion for machine-id, written by machine-id-completion from\n"
         "# the program's own tables: its subcommands and the options not given\n"
         "# yet; code pages and formats by name, files where a command reads one;\n"
         "# after other options that take a value, nothing (names, serials and\n"
         "# thread counts are the user's own).\n"
         "_machine_id() {\n"
         "  local cur prev words cword\n"
         "  _init_completion || return\n" +
         value_option_cases(commands) + subcommand_dispatch(names) +
         "  case \"$subcommand\" in\n" + command_option_cases(commands, names) +
         default_command_case(commands, names) +
         "  esac\n"
         "  for word in \"${words[@]:1:cword-1}\"; do\n"
         "    options=${options/ $word / }\n"
         "  done\n"
         "  mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
         "} &&\n"
         "  complete -F _machine_id machine-id\n";
}

}  // namespace hwid
