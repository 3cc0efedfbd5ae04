#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: aclapi.h needs its types.
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The SIDs that a file's DACL lets in; empty when it cannot be read.
std::vector<std::string> allowed_sids(const std::wstring& path) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::vector<std::string> sids;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, &dacl, nullptr,
                            &descriptor) != ERROR_SUCCESS) {
    return sids;
  }
  for (DWORD k = 0; dacl != nullptr && k < dacl->AceCount; ++k) {
    void* ace = nullptr;
    if (!GetAce(dacl, k, &ace)) continue;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    char* text = nullptr;
    if (ConvertSidToStringSidA(const_cast<DWORD*>(&allowed->SidStart), &text)) {
      sids.emplace_back(text);
      LocalFree(text);
    }
  }
  LocalFree(descriptor);
  return sids;
}

// keygen's key lets in its creator alone (and SYSTEM, which Wine always
// lists), where a licence, made as the folder has files made, lets others
// in too.
TEST(SystemWindowsTest, APrivateFileLetsItsOwnerAloneIn) {
  wchar_t base[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, base), 0u);
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  char user_buffer[256];
  DWORD size = sizeof user_buffer;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user_buffer, size, &size));
  CloseHandle(token);
  char* user_sid = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user_buffer)->User.Sid,
                                     &user_sid));
  const std::string user = user_sid;
  LocalFree(user_sid);
  const std::string system = "S-1-5-18";

  for (const FileReaders readers : {FileReaders::kOwnerOnly, FileReaders::kDefault}) {
    const std::wstring wide = std::wstring(base) + L"hwid-private-file-test.pem";
    DeleteFileW(wide.c_str());
    const std::string name(wide.begin(), wide.end());  // ASCII
    std::string problem;
    ASSERT_TRUE(create_new_file(name, "secret", readers, problem)) << problem;
    EXPECT_FALSE(create_new_file(name, "again", readers, problem));
    EXPECT_NE(problem.find("exists: it is never overwritten"), std::string::npos)
        << problem;
    const std::vector<std::string> sids = allowed_sids(wide);
    DeleteFileW(wide.c_str());
    ASSERT_FALSE(sids.empty());
    const bool others = std::ranges::any_of(
        sids, [&](const std::string& sid) { return sid != user && sid != system; });
    EXPECT_EQ(others, readers == FileReaders::kDefault);
    if (readers == FileReaders::kOwnerOnly) {
      EXPECT_NE(std::ranges::find(sids, user), sids.end());
    }
  }
}

}  // namespace
}  // namespace hwid
