#include "ui/shell/CommonImages.h"

#include <gtest/gtest.h>

#include "platform/os/ProcessInfo.h"
#include "runtime/Exceptions.h"
#include "tests/shell/StartScope.h"

namespace qvx {
namespace {

using test::StartScope;

TEST(CommonImages, TheProductTypeChoosesThePicture) {
  EXPECT_EQ(CommonImageName(pt2DQuelto), "2DX");
  EXPECT_EQ(CommonImageName(pt2DVistarViewer), "2DX");
  EXPECT_EQ(CommonImageName(pt3DQuelto), "3D");
  EXPECT_EQ(CommonImageName(pt3DVistarViewer), "3D");
  for (const TMainProductType type : {ptNone, ptPylora}) {
    try {
      CommonImageName(type);
      ADD_FAILURE() << "no exception for " << static_cast<int>(type);
    } catch (const Exception& E) {
      EXPECT_EQ(std::string(E.what()), "Unexpected product type: " + std::to_string(static_cast<int>(type)));
    }
  }
}

TEST(CommonImages, TheManualsFolderIsInTheLanguagesName) {
  StartScope scope({"--language=ja"});
  EXPECT_EQ(GetManualsFolder(""), GetExecutableFolder() + "Manuals/Japanese/");
  EXPECT_EQ(GetManualsFolder("German"), GetExecutableFolder() + "Manuals/German/");
}

TEST(CommonImages, TheDatabaseLocationNamesTheCopyAndItsTime) {
  StartScope scope;
  const std::string home = scope.Folder().WriteFile("home.db", "x");
  const std::string missing = scope.Folder().Path("missing.db");
  EXPECT_EQ(DescribeDatabaseLocation(home, missing, false), "TEMP DIR, unknown time");
  EXPECT_EQ(DescribeDatabaseLocation(missing, home, true), "PROJECT DIR, unknown time");
  const std::string known = DescribeDatabaseLocation(home, missing, true);
  EXPECT_EQ(known.rfind("PROJECT DIR, 20", 0), 0u) << known;
  EXPECT_EQ(known.find("unknown"), std::string::npos);
}

}  // namespace
}  // namespace qvx
