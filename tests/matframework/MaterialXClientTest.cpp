/*
 * Exercises the one shared material client: what it answers under several product editions, and
 * how its single slot is filled, emptied and read. Each test first builds a ScopedMaterialXClient,
 * which leaves either a client or, with mxcgtNone, an empty slot. Install fills the slot and
 * raises if it is taken, and FreeInstance empties it. While it is empty, Instance returns null but
 * the MaterialXClient accessor raises, so the order of these calls matters within a test.
 */
#include "materials/framework/core/MaterialXClientVistar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/HiddenSettings.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::test;

namespace materialx_client_test {

// A client of another product, to see the base answers on their own.
class FixedClient : public TMaterialXClient_Abstract {
public:
  explicit FixedClient(TMaterialXClientGeometryType AGeometry) : FGeometry(AGeometry) {}
  std::string ClassName() const override { return "FixedClient"; }

protected:
  // With mxcgtNone both this and GetIs3D are false, the state BaseAnswersOfAClientWithoutGeometry
  // needs.
  bool GetIs2D() const override { return FGeometry == mxcgt2D; }
  bool GetIs3D() const override { return FGeometry == mxcgt3D; }
  TMaterialXClientGeometryType GetGeometryType() const override { return FGeometry; }
  bool GetIsThermalAvailable() const override { return false; }
  bool GetIsDynamicAvailable() const override { return false; }

private:
  TMaterialXClientGeometryType FGeometry;
};

struct EditionCase {
  VersionCompatibility::TProductType Edition;
  TMaterialXClientGeometryType Geometry;
};

class MaterialXClientEditions : public testing::TestWithParam<EditionCase> {};

TEST_P(MaterialXClientEditions, GeometryAxisFlowAndThermalFollowTheEdition) {
  ScopedMaterialXClient scoped(mxcgt3D);
  // Set after the client was requested as 3D, so the pt2DX case passes only if the answers follow
  // the edition in force when they are asked for.
  ScopedExecutableProductType edition(GetParam().Edition);
  const auto& client = MaterialXClient();
  const bool is2D = GetParam().Geometry == mxcgt2D;
  EXPECT_EQ(client.GeometryType(), GetParam().Geometry);
  EXPECT_EQ(client.Is2D(), is2D);
  EXPECT_EQ(client.Is3D(), !is2D);
  EXPECT_EQ(client.VerticalAxis(), is2D ? mxccaYAxis : mxccaZAxis);
  EXPECT_EQ(client.FlowAllowed(), is2D);
  EXPECT_EQ(client.IsThermalAvailable(), is2D);
  EXPECT_TRUE(client.IsDynamicAvailable());
}

// Of these four only pt2DX counts as 2D. For pt2D, is2D is false, hence the z axis, no flow and no
// thermal.
INSTANTIATE_TEST_SUITE_P(Editions, MaterialXClientEditions,
                         testing::Values(EditionCase{pt2DX, mxcgt2D}, EditionCase{pt2D, mxcgt3D},
                                         EditionCase{pt3D, mxcgt3D}, EditionCase{ptUnsupported, mxcgt3D}));

TEST(MaterialXClient, ASecondClientRaisesAndTheFirstStays) {
  ScopedMaterialXClient scoped(mxcgt2D);
  auto* first = TMaterialXClient_Abstract::Instance();
  ASSERT_NE(first, nullptr);
  try {
    TMaterialXClient_Abstract::Install(std::make_unique<TMaterialXClientVistar>());
    // FAIL returns from the test body, so the checks after the try block run only once the
    // expected exception was caught.
    FAIL() << "a second client was accepted";
  } catch (const EMaterialXClientException& e) {
    EXPECT_EQ(e.Message(), "TMaterialXClientVistar is a singleton class and is already instantiated before.");
  }
  EXPECT_EQ(&MaterialXClient(), first);
  // After the first is freed a new one may come.
  TMaterialXClient_Abstract::FreeInstance();
  // From here on first points to a freed client, so the check below compares with the pointer
  // Install returned.
  auto* second = TMaterialXClient_Abstract::Install(std::make_unique<TMaterialXClientVistar>());
  EXPECT_EQ(&MaterialXClient(), second);
}

TEST(MaterialXClient, WithoutClientTheAccessorRaises) {
  ScopedMaterialXClient none(mxcgtNone);
  EXPECT_EQ(TMaterialXClient_Abstract::Instance(), nullptr);
  try {
    MaterialXClient();
    FAIL() << "no client, yet an answer";
  } catch (const EMaterialXClientException& e) {
    EXPECT_EQ(e.Message(), "TMaterialXClient_Abstract is not instantiated yet");
  }
}

TEST(MaterialXClient, BaseAnswersOfAClientWithoutGeometry) {
  ScopedMaterialXClient none(mxcgtNone);
  TMaterialXClient_Abstract::Install(std::make_unique<FixedClient>(mxcgtNone));
  // Neither 2D nor 3D: the vertical axis is y and flow is allowed, as for every product that is not 3D.
  EXPECT_EQ(MaterialXClient().VerticalAxis(), mxccaYAxis);
  EXPECT_TRUE(MaterialXClient().FlowAllowed());
}

TEST(MaterialXClient, TheStartCreatesTheClientUnlessLegacyMaterialsAreOn) {
  ScopedMaterialXClient none(mxcgtNone);
  {
    // The inner scope ends the toggle before the second CreateMaterialXClient, which makes a
    // client only with the setting off.
    ScopedToggles toggles;
    SetHiddenSetting("USE_LEGACY_MATERIALS", true);
    CreateMaterialXClient();
    EXPECT_EQ(TMaterialXClient_Abstract::Instance(), nullptr);
    EXPECT_FALSE(IsMaterialFrameworkInUse());
  }
  CreateMaterialXClient();
  // ASSERT rather than EXPECT, since the accessor on the next line would raise without a client.
  ASSERT_NE(TMaterialXClient_Abstract::Instance(), nullptr);
  EXPECT_EQ(MaterialXClient().ClassName(), "TMaterialXClientVistar");
  EXPECT_TRUE(IsMaterialFrameworkInUse());
}

}  // namespace materialx_client_test
