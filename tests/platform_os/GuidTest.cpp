#include "platform/os/Guid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "runtime/Exceptions.h"

namespace qvx {
namespace guid_test {

TEST(GuidTest, TextAndStoredBytesFollowTheWindowsLayout) {
  TGUID g;
  g.D1 = 0x0123ABCD;
  g.D2 = 0x4567;
  g.D3 = 0x89EF;
  g.D4 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
  EXPECT_EQ(GUIDToString(g), "{0123ABCD-4567-89EF-1032-547698BADCFE}");
  const auto bytes = g.ToBytes();
  const std::uint8_t expected[16] = {0xCD, 0xAB, 0x23, 0x01, 0x67, 0x45, 0xEF, 0x89,
                                     0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected));
  EXPECT_EQ(TGUID::FromBytes(bytes.data()), g);
  // Lower-case digits are read too; the text written is upper case.
  EXPECT_EQ(StringToGUID("{0123abcd-4567-89ef-1032-547698badcfe}"), g);
}

TEST(GuidTest, MalformedTextIsAConversionError) {
  for (const char* text : {"", "{}", "0123ABCD-4567-89EF-1032-547698BADCFE", "{0123ABCD-4567-89EF-1032-547698BADCFE",
                           "{0123ABCD-4567-89EF-1032+547698BADCFE}", "{0123ABCG-4567-89EF-1032-547698BADCFE}",
                           "{0123ABCD-4567-89EF-1032-547698BADCFE} "}) {
    SCOPED_TRACE(text);
    TGUID g;
    EXPECT_FALSE(TryStringToGUID(text, g));
    try {
      StringToGUID(text);
      FAIL() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid GUID value");
    }
  }
}

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    TGUID g;
    ASSERT_TRUE(CreateGuid(g));
    EXPECT_EQ(g.D3 >> 12, 4);
    EXPECT_EQ(g.D4[0] & 0xC0, 0x80);
    seen.insert(GUIDToString(g));
  }
  EXPECT_EQ(seen.size(), 2000u);
}

// A child process must not repeat the GUIDs of its parent's generator.
TEST(GuidTest, ForkedChildDrawsOtherGuids) {
  TGUID first;
  ASSERT_TRUE(CreateGuid(first));  // the parent's generator is seeded now
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TGUID g;
    CreateGuid(g);
    const auto bytes = g.ToBytes();
    (void)!::write(fds[1], bytes.data(), bytes.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::uint8_t bytes[16] = {};
  ASSERT_EQ(::read(fds[0], bytes, sizeof bytes), 16);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  TGUID parentNext;
  ASSERT_TRUE(CreateGuid(parentNext));
  EXPECT_NE(TGUID::FromBytes(bytes), parentNext);
}

}  // namespace guid_test
}  // namespace qvx
