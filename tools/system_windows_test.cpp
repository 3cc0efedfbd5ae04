#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: aclapi.h needs its types.
#include <aclapi.h>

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

// keygen's key: a DACL of its own, the creating user alone allowed in,
// whatever the folder would have it inherit; other files as the folder has
// them.
TEST(SystemWindowsTest, APrivateFileLetsItsOwnerAloneIn) {
  wchar_t base[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, base), 0u);
  const std::wstring wide = std::wstring(base) + L"hwid-private-file-test.pem";
  DeleteFileW(wide.c_str());
  std::string name(wide.begin(), wide.end());  // ASCII
  std::string problem;
  ASSERT_TRUE(create_new_file(name, "secret", FileReaders::kOwnerOnly, problem)) << problem;
  EXPECT_FALSE(create_new_file(name, "again", FileReaders::kOwnerOnly, problem));
  EXPECT_NE(problem.find("exists: it is never overwritten"), std::string::npos) << problem;

  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, &dacl, nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  ASSERT_NE(dacl, nullptr);
  EXPECT_TRUE(control & SE_DACL_PROTECTED);
  ASSERT_EQ(dacl->AceCount, 1);
  void* ace = nullptr;
  ASSERT_TRUE(GetAce(dacl, 0, &ace));
  const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(allowed->Mask & FILE_ALL_ACCESS, static_cast<DWORD>(FILE_ALL_ACCESS));

  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  char user[256];
  DWORD size = sizeof user;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, size, &size));
  CloseHandle(token);
  EXPECT_TRUE(EqualSid(reinterpret_cast<TOKEN_USER*>(user)->User.Sid,
                       const_cast<DWORD*>(&allowed->SidStart)));
  LocalFree(descriptor);
  DeleteFileW(wide.c_str());
}

}  // namespace
}  // namespace hwid
