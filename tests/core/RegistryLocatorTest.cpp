#include "core/RegistryLocator.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"

namespace qvx {
namespace registry_locator_test {

TEST(RegistryLocator, KeyPathsOfTheProductFamily) {
  EXPECT_EQ(TRegistryLocator::GetCorvaneInstalledProductsRoot(), "\\Software\\Corvane\\Installed_Products");
  EXPECT_EQ(TRegistryLocator::GetVersionlessQueltoRoot(), "\\Software\\Corvane\\Quelto");
  EXPECT_EQ(TRegistryLocator::GetQueltoProductRoot("2023.2.0.1234", TRegistryProduct::rp3DViewer),
            "\\Software\\Corvane\\Quelto\\23.00.00\\ResultViewer3D");
  EXPECT_EQ(TRegistryLocator::GetQuelto2DRoot("2024.1.0.1"), "\\Software\\Corvane\\Quelto\\24.00.00\\Quelto2D");
  EXPECT_EQ(TRegistryLocator::GetQuelto3DRoot("2024.1.0.1"), "\\Software\\Corvane\\Quelto\\24.00.00\\Quelto3D");
  const char* names[] = {"Shared", "Quelto2D", "Quelto3D", "QueltoPylora", "ResultViewer2D", "ResultViewer3D"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TRegistryLocator::GetProductRoot(static_cast<TRegistryProduct>(i)), names[i]);
  try {
    TRegistryLocator::GetProductRoot(static_cast<TRegistryProduct>(6));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Product type not handled by the registry locator: 6");
  }
}

TEST(RegistryLocator, VersionTexts) {
  struct Case {
    const char* Version;
    const char* Result;  // nullptr: raises
    const char* Message;
  };
  const Case cases[] = {
      {"2023.2.0.1234", "23.00.00", nullptr},
      {"2099.0.0.0", "99.00.00", nullptr},
      {"2023..0.1", "23.00.00", nullptr},  // four parts, one empty
      // Lengths count UTF-16 units.
      {"20\xC3\xA4"
       "3.1.2.3",
       "\xC3\xA4"
       "3.00.00",
       nullptr},
      {"20\xF0\x9F\x98\x80.1.2.3", "\xF0\x9F\x98\x80.00.00", nullptr},
      {"2\xF0\x9F\x98\x80.1.2.3", nullptr,
       "The expected length of the major version is 20aa. We have: 2\xF0\x9F\x98\x80"},
      {"2023.2.0", nullptr, "The expected version format is 20xx.x.x.x. We have: 2023.2.0"},
      {"2023.2.0.1.5", nullptr, "The expected version format is 20xx.x.x.x. We have: 2023.2.0.1.5"},
      {"2023,2,0,1", nullptr, "The expected version format is 20xx.x.x.x. We have: 2023,2,0,1"},
      {"", nullptr, "The expected version format is 20xx.x.x.x. We have: "},
      {"23.2.0.1", nullptr, "The expected length of the major version is 20aa. We have: 23"},
      {"20230.2.0.1", nullptr, "The expected length of the major version is 20aa. We have: 20230"},
  };
  for (const auto& c : cases) {
    if (c.Result) {
      EXPECT_EQ(TRegistryLocator::GetVersionRoot(c.Version), c.Result);
      continue;
    }
    try {
      TRegistryLocator::GetVersionRoot(c.Version);
      ADD_FAILURE() << c.Version;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

}  // namespace registry_locator_test
}  // namespace qvx
