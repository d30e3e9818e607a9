#include <gtest/gtest.h>

#include <cmath>

#include "results/RootDataProvider.h"
#include "results/TessikAtomicDataProviders.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedMPMMode.h"

namespace qvx {
namespace tessik_atomic_providers_test {

using enum TContourType;
using test::TAtomicProviderModel;

struct TKernelModel : TAtomicProviderModel {
  TKernelModel() { Data->SetTessikResults(test::KernelResults(Model->Nodes().Count(), First->NrStressPoints())); }
  TDataQueryContext AtGlobalNode(TContourType AType, const TNode& ANode) const {
    TDataQueryContext context;
    context.InitializeRecord(Data, AType, nullptr, ANode, nullptr);
    return context;
  }
  TDataQueryContext AtMaterialPoint(TContourType AType, std::uint64_t AID) const {
    TMaterialPoint point;
    point.Initialize(AID);
    TDataQueryContext context;
    context.InitializeRecord(Data, AType, point);
    return context;
  }
};

TEST(TessikAtomicProviders, NodeValuesByElementOrGlobalNodeAndTheLegacyBuffersBehind) {
  TKernelModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicNodeDataProviderTessik>();
  const TNode third = m.First->Node(2);
  // An element's own node values are its discontinuous ones.
  TStressRec s;
  EXPECT_TRUE(provider->GetStressTensorData(m.AtNode(ctSig, m.First, third), s));
  EXPECT_EQ(s, (TStressRec{-2, 1, 2, 3, 4, 5}));
  // Without an element: the global (fully continuous) value at node index ID - 1.
  TQvxPointRec v;
  EXPECT_TRUE(provider->GetVectorData(m.AtGlobalNode(ctUtot, third), v));
  const double i = third.ID() - 1.0;
  EXPECT_EQ(v, (TQvxPointRec{i, 2 * i, 3 * i}));
  // Smoothed requests try the fully, then the partially continuous results.
  TDataQueryContext smoothed = m.AtNode(ctTemperature, m.First, m.First->Node(0));
  double value = 0.0;
  EXPECT_TRUE(provider->GetScalarData(smoothed, value));
  EXPECT_EQ(value, test::TAtomicProviderModel::GroupValue(16, 0));  // unsmoothed: the legacy buffer
  smoothed.FSmoothingType = stNormalSmoothing;
  EXPECT_TRUE(provider->GetScalarData(smoothed, value));
  EXPECT_EQ(value, 17.5);
  // Positions are the node's own.
  EXPECT_TRUE(provider->GetVectorData(m.AtNode(ctXYZ, m.First, third), v));
  EXPECT_EQ(v, third.Coord());
}

TEST(TessikAtomicProviders, StressPointTensorIsFoundAfterSizesThreeAndFour) {
  TKernelModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStressPointDataProviderTessik>();
  TStressRec s;
  // Sig has six components: filed under 9, found after 3 and 4 have missed.
  EXPECT_TRUE(provider->GetStressTensorData(m.AtStressPoint(ctSig, m.First, 3), s));
  EXPECT_EQ(s, (TStressRec{3, 1, 2, 3, 4, 5}));
  // Eps has three: found at the first size.
  TStrainRec e;
  EXPECT_TRUE(provider->GetStrainTensorData(m.AtStressPoint(ctEps, m.First, 2), e));
  EXPECT_EQ(e.Exx, 2.0);
  EXPECT_EQ(e.Gzx, 0.0);
  // What the kernel does not hold comes from the legacy buffers.
  double value = 0.0;
  EXPECT_TRUE(provider->GetScalarData(m.AtStressPoint(ctTemperature, m.First, 0), value));
  EXPECT_EQ(value, test::TAtomicProviderModel::GroupValue(16, 0));
  // A stress point's position is its own; any other vector is a result, never the position.
  const TQvxPointRec position = m.First->GetStressPoint(1)->Coord();
  TQvxPointRec v;
  EXPECT_TRUE(provider->GetVectorData(m.AtStressPoint(ctXYZ, m.First, 1), v));
  EXPECT_EQ(v, position);
  provider->GetVectorData(m.AtStressPoint(ctUtot, m.First, 1), v);
  EXPECT_NE(v, position);
}

TEST(TessikAtomicProviders, MaterialPointsNeedKernelResultsAndMaterialPointMode) {
  TKernelModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicMaterialPointDataProviderTessik>();
  double value = 0.0;
  {
    test::ScopedMPMMode off(false);
    try {
      provider->GetScalarData(m.AtMaterialPoint(ctPExcess, 5), value);
      ADD_FAILURE() << "no error";
    } catch (const EDataProviderExceptionWrapper& e) {
      EXPECT_EQ(std::string(e.what()), "MPM not supported in this version");
    }
  }
  test::ScopedMPMMode on(true);
  EXPECT_TRUE(provider->GetScalarData(m.AtMaterialPoint(ctPExcess, 6), value));
  EXPECT_EQ(value, -6.0);
  EXPECT_TRUE(provider->GetScalarData(m.AtMaterialPoint(ctMaterialPointID, 6), value));
  EXPECT_EQ(value, 6.0);
  EXPECT_TRUE(provider->GetScalarData(m.AtMaterialPoint(ctY, 5), value));
  EXPECT_EQ(value, 0.25);
  // Nothing mapped: the default, answered.
  TDataQueryContext unmapped = m.AtMaterialPoint(ctTemperature, 5);
  unmapped.FDefaultScalar = -1.0;
  EXPECT_TRUE(provider->GetScalarData(unmapped, value));
  EXPECT_EQ(value, -1.0);
  TQvxPointRec v;
  EXPECT_TRUE(provider->GetVectorData(m.AtMaterialPoint(ctXYZ, 6), v));
  EXPECT_EQ(v, (TQvxPointRec{1, 2, 3}));
  EXPECT_FALSE(provider->GetVectorData(m.AtMaterialPoint(ctFlowField, 6), v));
  TStrainRec e;
  EXPECT_FALSE(provider->GetStrainTensorData(m.AtMaterialPoint(ctEps, 6), e));

  m.Data->SetTessikResults(nullptr);
  try {
    provider->GetScalarData(m.AtMaterialPoint(ctPExcess, 5), value);
    ADD_FAILURE() << "no error";
  } catch (const EDataProviderExceptionWrapper& e) {
    EXPECT_EQ(std::string(e.what()), "This is not a Tessik project");
  }
}

// Kernel results the mapper cannot file fail the request with the mapper's
// message; without kernel results the legacy slots answer.
TEST(TessikAtomicProviders, UnknownResultLocationFailsTheRequest) {
  TKernelModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicNodeDataProviderTessik>();
  m.Data->SetTessikResults(test::KernelResultsOfUnknownLocation());
  double value = 0.0;
  try {
    provider->GetScalarData(m.AtNode(ctPExcess, m.First, m.First->Node(0)), value);
    ADD_FAILURE() << "no error";
  } catch (const EDataProviderExceptionWrapper& e) {
    EXPECT_EQ(std::string(e.what()), "Unsupported result location: Cell");
  }
  m.Data->SetTessikResults(nullptr);
  EXPECT_TRUE(provider->GetScalarData(m.AtNode(ctPExcess, m.First, m.First->Node(0)), value));
  EXPECT_EQ(value, -1.0);
}

}  // namespace tessik_atomic_providers_test
}  // namespace qvx
