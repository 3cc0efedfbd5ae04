#include "tools/bash_completion.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/code_page.h"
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

}  // namespace

std::string bash_completion_script() {
  const std::span<const Command> commands = machine_id_commands();
  // The value options of every command, once each: those with listed
  // values complete them, --code-page its pages, the others nothing (names,
  // serials and thread counts are the user's own).
  std::vector<std::string> value_cases, quiet_options, file_options;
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
        value_cases.push_back("    " + option +
                              ")\n      mapfile -t COMPREPLY < <(compgen -W \"" + values +
                              "\" -- \"$cur\")\n      return\n      ;;\n");
      }
    }
  }

  std::string script =
      "# bash completion for machine-id, written by machine-id-completion from\n"
      "# the program's own tables: its subcommands and the options not given\n"
      "# yet; code pages and formats by name, files where a command reads one;\n"
      "# after other options that take a value, nothing (names, serials and\n"
      "# thread counts are the user's own).\n"
      "_machine_id() {\n"
      "  local cur prev words cword\n"
      "  _init_completion || return\n"
      "  case \"$prev\" in\n";
  for (const std::string& line : value_cases) script += line;
  const auto alternatives = [](const std::vector<std::string>& options) {
    std::string cases;
    for (const std::string& option : options)
      cases += (cases.empty() ? "" : " | ") + option;
    return cases;
  };
  if (!file_options.empty()) {
    script += "    " + alternatives(file_options) +
              ")\n      _filedir\n      return\n      ;;\n";
  }
  if (!quiet_options.empty())
    script += "    " + alternatives(quiet_options) + ") return ;;\n";
  script += "  esac\n";

  // A command is one word ("recover") or a group's and its own ("licence
  // check"): the subcommand is the first word, or the first two.
  std::vector<std::string> single_words, groups;
  std::vector<std::pair<std::string, std::string>> group_commands;  // group, its words
  for (const Command& command : commands.subspan(1)) {
    const std::string word(command.word);
    const std::size_t space = word.find(' ');
    if (space == std::string::npos) {
      single_words.push_back(word);
      continue;
    }
    const std::string group = word.substr(0, space);
    if (std::ranges::find(groups, group) == groups.end()) {
      groups.push_back(group);
      group_commands.emplace_back(group, "");
    }
    for (auto& [name, words] : group_commands) {
      if (name == group) words += word.substr(space + 1) + ' ';
    }
  }
  script +=
      "  local subcommand=\"\" options word\n"
      "  [ \"$cword\" -gt 1 ] && case \"${words[1]}\" in\n"
      "    " +
      alternatives(single_words) + ") subcommand=${words[1]} ;;\n";
  if (!groups.empty()) {
    script += "    " + alternatives(groups) +
              ")\n"
              "      subcommand=${words[1]}\n"
              "      [ \"$cword\" -gt 2 ] && subcommand=\"${words[1]} ${words[2]}\"\n"
              "      ;;\n";
  }
  script +=
      "  esac\n"
      "  case \"$subcommand\" in\n";
  for (const auto& [group, words] : group_commands) {
    script += "    " + group + ")\n      options=\" " + words + "\"\n      ;;\n";
  }
  for (const Command& command : commands.subspan(1)) {
    const CommandWords words = command_words(command.synopsis);
    const std::string word(command.word);
    const std::string pattern =
        word.find(' ') == std::string::npos ? word : "\"" + word + "\"";
    script += "    " + pattern + ")\n      options=\" " + joined(words.value_options) +
              joined(words.flags) + "--help " + (words.takes_dash ? "- " : "") + "\"\n";
    if (words.takes_files) {
      script +=
          "      if [[ \"$cur\" != -* ]]; then\n"
          "        _filedir\n"
          "        return\n"
          "      fi\n";
    }
    script += "      ;;\n";
  }
  const CommandWords default_words = command_words(commands.front().synopsis);
  std::string subcommands;
  for (const std::string& word : single_words) subcommands += word + ' ';
  for (const std::string& group : groups) subcommands += group + ' ';
  const std::string default_options =
      joined(default_words.value_options) + joined(default_words.flags);
  script +=
      "    *)\n"
      "      if [ \"$cword\" -eq 1 ]; then\n"
      "        options=\" " +
      subcommands + default_options +
      "--help --version \"\n"
      "      else\n"
      "        options=\" " +
      default_options +
      "\"\n"
      "      fi\n"
      "      ;;\n"
      "  esac\n"
      "  for word in \"${words[@]:1:cword-1}\"; do\n"
      "    options=${options/ $word / }\n"
      "  done\n"
      "  mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
      "} &&\n"
      "  complete -F _machine_id machine-id\n";
  return script;
}

}  // namespace hwid
