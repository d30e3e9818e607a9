#include "results/ProviderResultData.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureAnchor.h"
#include "results/RootDataProvider.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace provider_result_data_test {

using test::TRecordingDataProvider;
constexpr TContourType ctUx = TContourType::ctUx;

TEST(ProviderResultData, TheDataModelMakesItOnceTheResultUnitsAreStarted) {
  EXPECT_NE(dynamic_cast<TProviderResultData*>(CreateResultData({}).get()), nullptr);
}

// With the database route on when the result data was made, a contour type
// that the step's loader marked not present (the database stores none of it)
// is not present for the views either; the database's providers are still
// asked for it, the legacy ones not.
TEST(ProviderResultData, OnTheDatabaseRouteThePresenceFlagsHoldAndTheDatabaseIsStillAsked) {
  test::ScopedNDMInvolvement involvement;
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("ENABLE_NDM");
  auto data = CreateResultData({});
  const TContourType missing[] = {ctUx};
  data->SetContourTypeNotPresent(missing);
  EXPECT_FALSE(data->IsContourTypePresent(ctUx));
  EXPECT_TRUE(data->IsContourTypePresent(TContourType::ctUy));
  {
    const TLegacyProviderActiveScope legacy;
    EXPECT_FALSE(data->IsContourTypePresent(ctUx));
  }
  TRootDataProvider root;
  auto chain = test::BuildChain(root, {{"TLegacy"}, {"TDatabase", srcSQLite}});
  chain[0]->Scalars = {{ctUx, 2.0}};
  chain[1]->Scalars = {{ctUx, 1.0}};
  TDataQueryContext context;
  context.InitializeRecord(data.get(), ctUx);
  double value = 0.0;
  EXPECT_TRUE(root.GetScalarData(context, value));
  EXPECT_EQ(value, 1.0);
  EXPECT_TRUE(chain[0]->Asked.empty());
}

// The spacing of a fixed-end anchor in an axisymmetric model is per radian:
// divided by the radius the structure chain gives.
TEST(ProviderResultData, AxisymmetricAnchorSpacingIsDividedByTheRadius) {
  test::ScopedNDMInvolvement involvement;
  auto model = test::CreateDataModel();
  model->GenInfo()->SetIs3D(false);
  model->GenInfo()->SetAnalysisType(TAnalysisType::atAxisymmetric);
  test::TFakeMaterialXList materials;
  materials.Add("Anchor", 1, &test::FakeMaterialClasses().AnchorMaterialX)->Set("LSpacing", 8.0);
  TResultData::TCreateArgs args;
  args.GenInfo = model->GenInfo();
  args.MaterialsX = &materials;
  TProviderResultData data(args);
  TStructureFixedAnchor anchor(1);
  anchor.SetMaterialID(1);

  TRootDataProvider root;
  auto* radius = root.AddDataProvider<TRecordingDataProvider>("TRadius");
  radius->Scalars = {{TContourType::ctX, 4.0}};
  TDataQueryContext context;
  context.InitializeRecord(&data, &anchor);
  EXPECT_EQ(radius->GetMaterialLSpacing(context), 2.0);

  // The registry's structure chain has no radius for a structure without a node: unknown, not an error.
  TRootDataProvider* registered = TProviderResultData::StructureRootDataProvider();
  ASSERT_NE(registered, nullptr);
  EXPECT_TRUE(std::isnan(data.GetMaterialLSpacing(&anchor)));
  TProviderResultData::SetStructureRootDataProvider(nullptr);
  EXPECT_TRUE(std::isnan(data.GetMaterialLSpacing(&anchor)));  // no structure chain
  TProviderResultData::SetStructureRootDataProvider(&root);
  EXPECT_EQ(data.GetMaterialLSpacing(&anchor), 2.0);
  TProviderResultData::SetStructureRootDataProvider(registered);

  anchor.SetMaterialID(2);
  EXPECT_THROW(data.GetMaterialLSpacing(&anchor), EDataProviderMaterialMissing);
  EXPECT_THROW(radius->GetMaterialLSpacing(context), EDataProviderMaterialMissing);
}

}  // namespace provider_result_data_test
}  // namespace qvx
