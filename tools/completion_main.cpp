// Writes machine-id's bash completion to standard output, for the build.
#include <iostream>

#include "tools/bash_completion.h"

int main() {
  std::cout << hwid::bash_completion_script();
  return std::cout.flush() ? 0 : 1;
}
