// The library as shipped where Windows is absent: it reads no machine, and
// says so with a status of its own.
#include <gtest/gtest.h>

#include <variant>

#include "machine/hwid.h"
#include "machine/machine_query.h"

namespace hwid {
namespace {

TEST(MachineUnavailable, QueriesSayNotAvailableAndWriteNothing) {
  const auto properties = query_machine_properties();
  ASSERT_TRUE(std::holds_alternative<QueryFailure>(properties));
  EXPECT_EQ(std::get<QueryFailure>(properties).status, QueryStatus::kNotAvailable);
  const auto identifier = this_machine_identifier();
  ASSERT_TRUE(std::holds_alternative<QueryFailure>(identifier));
  EXPECT_EQ(std::get<QueryFailure>(identifier).status, QueryStatus::kNotAvailable);

  char out[HWID_IDENTIFIER_SIZE] = "untouched";
  EXPECT_EQ(hwid_machine_identifier(out, sizeof out), HWID_NOT_AVAILABLE);
  EXPECT_STREQ(out, "untouched");
  char user[HWID_NAME_SIZE] = "untouched";
  char computer[HWID_NAME_SIZE] = "untouched";
  std::uint32_t serial = 7;
  EXPECT_EQ(hwid_machine_properties(user, sizeof user, computer, sizeof computer, &serial),
            HWID_NOT_AVAILABLE);
  EXPECT_STREQ(user, "untouched");
  EXPECT_EQ(serial, 7u);
  // Deriving needs no machine.
  EXPECT_EQ(hwid_derive_identifier("dev01", 5, 0x1A2B3C4D, "PC-4F", 5, out, sizeof out),
            HWID_OK);
  EXPECT_STREQ(out, "9d95d5278cbd6ac4957bb0540dd6a07b");
}

}  // namespace
}  // namespace hwid
