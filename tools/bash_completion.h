// machine-id's bash completion, written from its tables: the commands and
// their synopses (the options, and the values an option takes when its
// synopsis lists them, as "csv|jsonl|html"), and the code pages. The build
// writes it with machine-id-completion; the packages install it.
#ifndef HWID_TOOLS_BASH_COMPLETION_H_
#define HWID_TOOLS_BASH_COMPLETION_H_

#include <string>

namespace hwid {

std::string bash_completion_script();

}  // namespace hwid

#endif  // HWID_TOOLS_BASH_COMPLETION_H_
