#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tools/command_run_for_test.h"
#include "tools/system.h"

namespace hwid {
namespace {

int files_in(const std::wstring& directory) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int files = 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

// audit - keeps standard input in the user's temporary directory, which a
// user who is not elevated may write to, unlike the root of the drive, and
// leaves nothing there.
TEST(SystemWindowsTest, TheSpoolIsInTheUsersTemporaryDirectoryAndGoes) {
  wchar_t base[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, base), 0u);
  const std::wstring directory = std::wstring(base) + L"hwid-spool-test";
  CreateDirectoryW(directory.c_str(), nullptr);
  wchar_t saved[MAX_PATH + 1];
  const DWORD saved_length = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1);
  ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", directory.c_str()));

  std::string problem;
  FilePointer file = open_temporary_file(problem);
  ASSERT_NE(file, nullptr) << problem;
  EXPECT_EQ(std::fputs("identifier,user,computer\n", file.get()) >= 0, true);
  EXPECT_EQ(files_in(directory), 1);
  file.reset();
  EXPECT_EQ(files_in(directory), 0);

  CommandEnvironment environment;
  environment.range = {0, 9};
  const ToolRun run = run_machine_id_for_test(
      {"audit", "-"}, "identifier,user,computer\ncfcd208495d565ef66e7dff9f98764da,,\n",
      environment);
  EXPECT_EQ(run.status, kToolSuccess) << run.err;
  EXPECT_EQ(files_in(directory), 0);

  // A directory that is not there is named, with Windows' reason.
  ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", (directory + L"\\missing").c_str()));
  EXPECT_EQ(open_temporary_file(problem), nullptr);
  EXPECT_NE(problem.find("hwid-spool-test\\missing"), std::string::npos) << problem;
  EXPECT_NE(problem.find("(TMP, TEMP)"), std::string::npos) << problem;

  SetEnvironmentVariableW(L"TMP", saved_length ? saved : nullptr);
  RemoveDirectoryW(directory.c_str());
}

}  // namespace
}  // namespace hwid
