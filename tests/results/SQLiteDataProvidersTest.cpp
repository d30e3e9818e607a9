// The database providers over the canonical databases, their mesh loaded by
// the database mesh loader: values of the stored variables at nodes, stress
// points and elements, the plane vector of a three-component variable, tensors
// of four stored components, the second mapped variable, the legacy provider
// after a key without mapping, the layouts and indexes of every location, and
// the identifier provider.
#include "results/SQLiteDataProviders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructureWell.h"
#include "project/manager/VistarProjectManager.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "results/RootDataProvider.h"
#include "results/SQLiteDataProvider_MeshRelatedIDs.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/DatabaseRouteFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx {
namespace sqlite_data_providers_test {

using namespace TProjectDB;
using enum TContourType;

// The writer's pore pressure at every stress point of element AElement.
double PorePressure(std::int32_t AElement) { return -10.0 - AElement; }

// Builds a context for one node of a soil element. The node is named by its position within the
// element, so AElement must not be null and APosition must be below its NodeCount(). The context
// then carries both the element and the node, which the nodal provider needs to find its value.
TDataQueryContext AtNode(TResultData& AData, TContourType AType, TSoilElem* AElement, std::int32_t APosition,
                         TSmoothingType ASmoothing = stNoSmoothing) {
  TDataQueryContext context;
  // The cast gives the null structure a type. InitializeRecord has several forms, and a plain
  // nullptr would not tell the compiler which pointer is meant.
  context.InitializeRecord(&AData, AType, AElement, AElement->Node(APosition), static_cast<TStructure*>(nullptr));
  context.FSmoothingType = ASmoothing;
  return context;
}

// Counterpart of AtNode for a stress point, with AIndex counted from 0 within the element. No
// smoothing is set here: the layout of the stress-point provider is dlStressPoint whatever the
// smoothing.
TDataQueryContext AtStressPoint(TResultData& AData, TContourType AType, TSoilElem* AElement, std::int32_t AIndex) {
  TDataQueryContext context;
  context.InitializeRecord(&AData, AType, AElement, AElement->GetStressPoint(AIndex));
  return context;
}

// Inserts a result of the soil entities at every stress point: AComponents values a point, component c of
// element e being 10 e + c.
test::TDatabaseChange StressPointResult(TResultVariable AVariable, int AComponents, std::int32_t APoints) {
  // Captures by copy, because the change runs after StressPointResult has returned, when the route
  // writes its database. A reference to the parameters would dangle by then.
  return [=](TSQLiteApi& AApi, const test::TWrittenProject& AProject) {
    for (std::size_t s = 0; s < AProject.SoilEntities.size(); ++s) {
      // The buffer runs by element, then point, then component. With 3 components, element 2
      // contributes 20, 21, 22 once for each point. All points of an element hold the same
      // numbers, so these values tell elements and components apart but not points. APoints has to
      // match the mesh, or the values of later elements shift.
      std::vector<double> values;
      for (const std::uint64_t e : AProject.SoilElements[s])
        for (std::int32_t p = 0; p < APoints; ++p)
          for (int c = 0; c < AComponents; ++c) values.push_back(10.0 * static_cast<double>(e) + c);
      AApi.InsertMeshEntityResult(AProject.Steps[0], ToDatabaseId(AVariable), ToDatabaseId(crKernel),
                                  AProject.SoilEntities[s], ToDatabaseId(dlStressPoint),
                                  static_cast<std::uint64_t>(AComponents), ToDatabaseId(diDouble),
                                  test::BytesOf(values));
    }
  };
}

// Reads the number of stress points from a throwaway route over the same database. The tests need
// it before they build their own route, since the inserted result is written as that route is
// made. The first element stands for the whole strip. The temporary route lives until the count
// has been copied out.
std::int32_t StripStressPoints() {
  return test::TDatabaseRoute(test::TriangleStripDatabase(), ptQuelto2DX)
      .Model()
      .SoilElementList()[0]
      ->NrStressPoints();
}

// Asks the two providers directly and not through the root, so a failure points at one provider
// and no other link of the chain can answer for it. Each node and stress point of each element is
// compared with the formula the canonical database was written from.
TEST(SQLiteDataProviders, StoredVariablesAtNodesStressPointsAndElementsOfAPlaneModel) {
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  TResultData& data = strip.Data();
  TRootDataProvider root;
  auto* nodes = root.AddDataProvider<TSQLiteDataProvider_NodeInSoilElem>();
  auto* points = root.AddDataProvider<TSQLiteDataProvider_StressPointInSoilElem>();
  (void)nodes, (void)points;
  const double step = strip.StepNumber();
  // Guards against an empty pass: with no elements the loops below would check nothing. A second
  // element also makes a provider that reads the first element's values for all of them fail.
  ASSERT_GT(strip.Model().SoilElementList().Count(), 1);
  for (TSoilElem* element : strip.Model().SoilElementList()) {
    for (std::int32_t i = 0; i < element->NodeCount(); ++i) {
      // The expected displacement follows from the node's coordinates and the step number, not
      // from the element. A node shared by two elements must therefore give the same value from
      // both.
      const TNode node = element->Node(i);
      const test::canonical::TPoint expected =
          test::canonical::Displacement({node.Coord().X, node.Coord().Y, node.Coord().Z}, step, 2);
      double ux = 0.0;
      ASSERT_TRUE(nodes->GetScalarData(AtNode(data, ctUx, element, i), ux));
      EXPECT_NEAR(ux, expected.X, 1e-12) << node.ID();
      // A plane vector of two stored components: z stays 0.
      TQvxPointRec u;
      ASSERT_TRUE(nodes->GetVectorData(AtNode(data, ctUtot, element, i), u));
      EXPECT_NEAR(u.X, expected.X, 1e-12);
      EXPECT_NEAR(u.Y, expected.Y, 1e-12);
      EXPECT_EQ(u.Z, 0.0);
    }
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      double p = 0.0;
      ASSERT_TRUE(points->GetScalarData(AtStressPoint(data, ctPActive, element, k), p));
      // Exact comparison is fine here, as the stored values are small whole numbers that a double
      // holds exactly: element 3 has -13. The element number counts from 1.
      EXPECT_EQ(p, PorePressure(element->GlobalID().AsOneBasedIndex()));
      // Four stored stress components in a plane model: the shear stresses out of plane stay 0.
      TStressRec s;
      ASSERT_TRUE(points->GetStressTensorData(AtStressPoint(data, ctSig, element, k), s));
      const std::uint64_t e = static_cast<std::uint64_t>(element->GlobalID().AsOneBasedIndex());
      // Stresses are compared at single precision, so the expected double is narrowed first. The
      // stored components come in the order xx, yy, zz, xy, numbered 0 to 3.
      EXPECT_FLOAT_EQ(s.Sxx, static_cast<float>(test::canonical::Stress(e, 0)));
      EXPECT_FLOAT_EQ(s.Syy, static_cast<float>(test::canonical::Stress(e, 1)));
      EXPECT_FLOAT_EQ(s.Szz, static_cast<float>(test::canonical::Stress(e, 2)));
      EXPECT_FLOAT_EQ(s.Sxy, static_cast<float>(test::canonical::Stress(e, 3)));
      EXPECT_EQ(s.Syz, 0.0);
      EXPECT_EQ(s.Szx, 0.0);
    }
  }
}

// A plane vector is first sought with two components. Where the mapping has three, the provider
// has to go on and take the third as Z, instead of failing or leaving Z at 0.
TEST(SQLiteDataProviders, APlaneVectorOfAThreeComponentMappingTakesAllThree) {
  const std::int32_t points = StripStressPoints();
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX, 0,
                             StressPointResult(rvPrincipalEffectiveStress, 3, points));
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TSQLiteDataProvider_StressPointInSoilElem>();
  // Takes the second element of the list, not the first. Values depend on the element number by 10
  // e, so reading a neighbour's values would be off by at least 10 and fail the exact comparison
  // below.
  TSoilElem* element = strip.Model().SoilElementList()[1];
  const TDataQueryContext context = AtStressPoint(strip.Data(), ctPrincipalEffectiveStress, element, 0);
  // Two components, as a plane vector asks first, have no mapped variable.
  TSQLiteDataProvider_Abstract::TQueries queries;
  std::size_t count = 0;
  EXPECT_FALSE(provider->CreateMappedVariableQueries(context, TOptional<std::int32_t>(2), queries, count));
  const double e = element->GlobalID().AsOneBasedIndex();
  TQvxPointRec v;
  ASSERT_TRUE(root.GetVectorData(context, v));
  EXPECT_EQ(v, TQvxPointRec(10 * e, 10 * e + 1, 10 * e + 2));
}

// A contour type may map to several stored variables in order of preference. The test first looks
// at the list of candidates, then at the raw values, then at the tensor built from them, so that a
// failure shows at which stage the fallback broke.
TEST(SQLiteDataProviders, TheSecondMappedVariableAnswersWhenTheFirstIsNotStored) {
  const std::int32_t points = StripStressPoints();
  // ctEps1 of a plane model maps to the principal strains, then to the first principal direction.
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX, 0,
                             StressPointResult(rvPrincipalStrainDirection1, 2, points));
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TSQLiteDataProvider_StressPointInSoilElem>();
  TSoilElem* element = strip.Model().SoilElementList()[0];
  const TDataQueryContext context = AtStressPoint(strip.Data(), ctEps1, element, 1);
  TSQLiteDataProvider_Abstract::TQueries queries;
  std::size_t count = 0;
  // The empty second argument asks for no particular size, unlike the 2 passed in the test before.
  // Both candidates are then returned, in the order they are to be tried, even though just the
  // second has values to give.
  ASSERT_TRUE(provider->CreateMappedVariableQueries(context, {}, queries, count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(queries[0].MappedVariable.ResultVariable, rvPrincipalStrain);
  EXPECT_EQ(queries[1].MappedVariable.ResultVariable, rvPrincipalStrainDirection1);
  EXPECT_EQ(queries[1].RequestedSize, 2);
  // The buffer is larger than the result. The provider fills it from the front and reports in
  // actual how many entries belong to the result, so nothing beyond values[1] is read here.
  std::array<double, 8> values{};
  std::int32_t actual = 0;
  ASSERT_EQ(provider->QueryResultValues(context, {}, values, actual), 2u);
  EXPECT_EQ(actual, 2);
  const double e = element->GlobalID().AsOneBasedIndex();
  EXPECT_EQ(values[0], 10 * e);
  EXPECT_EQ(values[1], 10 * e + 1);
  // The two values become the first two normal strains. Element 1 gives Exx = 10 and Eyy = 11, and
  // Ezz stays 0 because no third component was stored.
  TStrainRec strain;
  ASSERT_TRUE(root.GetStrainTensorData(context, strain));
  EXPECT_EQ(strain.Exx, 10 * e);
  EXPECT_EQ(strain.Eyy, 10 * e + 1);
  EXPECT_EQ(strain.Ezz, 0.0);
}

// The places of every element, one after the other, as AnswerScalarsAt asks for them: its nodes or stress points.
TSQLiteDataProvider_Abstract::TNextPlace EveryPlace(const TSoilElemList& AElements, bool AAtNodes) {
  // Works as a generator: e and k live in the closure and keep the position between calls, hence
  // mutable. k starts at -1 so that the first increment yields place 0. The list is held by
  // reference and must outlive the returned function, while a copy of the function carries on from
  // its own position.
  return [&AElements, AAtNodes, e = std::int32_t{0}, k = std::int32_t{-1}](TDataQueryContext& AContext,
                                                                           std::int64_t& ATag) mutable {
    // Without an initial clause the loop resumes at the stored element. Its step runs only through
    // the continue below, when an element has no place left. With three nodes, k goes 0, 1, 2; at
    // 3 the loop moves to the next element and k restarts at -1.
    for (; e < AElements.Count(); ++e, k = -1) {
      TSoilElem* element = AElements[e];
      if (++k >= (AAtNodes ? element->NodeCount() : element->NrStressPoints())) continue;
      // Writes just the element and its node or stress point. Contour type, smoothing and data set
      // stay as the caller prepared them, because the same context is reused for one place after
      // another.
      AContext.FSoilElem = element;
      if (AAtNodes) AContext.FNode = element->Node(k);
      else AContext.FStressPoint = element->GetStressPoint(k);
      // The tag packs both indexes into one number: element 2, place 5 gives 2005. It is unique as
      // long as an element has fewer than 1000 places. Widening e before the multiplication avoids
      // a 32-bit overflow for large meshes.
      ATag = std::int64_t{e} * 1000 + k;
      return true;
    }
    // At the end e stays at the count, so further calls keep returning false.
    return false;
  };
}

// Many places answered at once give what each place answered on its own gives, reading each result once and not
// once a place: a value stored at the stress points and displacements at the nodes. A scalar the provider does not
// give (a principal strain of a plane model, which it gives as a vector) leaves every place to be asked on its own.
TEST(SQLiteDataProviders, ManyPlacesAnsweredAtOnceGetWhatEachGetsOnItsOwn) {
  // Each case collects the answers twice, once place by place into alone and once through
  // AnswerScalarsAt into atOnce, under the same tags. The single answers serve as the expected
  // result, so no stored value has to be spelled out here.
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  TRootDataProvider root;
  auto* nodes = root.AddDataProvider<TSQLiteDataProvider_NodeInSoilElem>();
  auto* stressPoints = root.AddDataProvider<TSQLiteDataProvider_StressPointInSoilElem>();
  const TSoilElemList& elements = strip.Model().SoilElementList();
  const struct {
    TContourType Type;
    bool AtNodes;
    bool Answered;
  } cases[] = {{ctPActive, false, true}, {ctUx, true, true}, {ctPUx, true, true}, {ctEps1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ContourTypeIdentifierText(c.Type));
    // The two providers are of different classes, so both branches need the cast to their common
    // base before the conditional expression has one type.
    TSQLiteDataProvider_Abstract& provider = c.AtNodes ? static_cast<TSQLiteDataProvider_Abstract&>(*nodes)
                                                       : static_cast<TSQLiteDataProvider_Abstract&>(*stressPoints);
    std::map<std::int64_t, double> alone;
    std::size_t places = 0;
    for (std::int32_t e = 0; e < elements.Count(); ++e)
      for (std::int32_t k = 0; k < (c.AtNodes ? elements[e]->NodeCount() : elements[e]->NrStressPoints()); ++k) {
        ++places;
        double value = 0.0;
        const TDataQueryContext context = c.AtNodes ? AtNode(strip.Data(), c.Type, elements[e], k)
                                                    : AtStressPoint(strip.Data(), c.Type, elements[e], k);
        // The tag must be formed exactly as in EveryPlace, otherwise the two maps could not be
        // compared. Unanswered places are left out of the map and are counted through places.
        if (provider.GetScalarData(context, value)) alone.emplace(std::int64_t{e} * 1000 + k, value);
      }
    // A contour type is answered at all places or at none. This keeps the comparison below from
    // passing merely because both maps came out empty.
    EXPECT_EQ(alone.size(), c.Answered ? places : 0u);
    std::map<std::int64_t, double> atOnce;
    std::vector<std::int64_t> left;
    TDataQueryContext context;
    // Element, node and structure start empty, as EveryPlace sets the location of each place in
    // turn.
    context.InitializeRecord(&strip.Data(), c.Type, static_cast<TSoilElem*>(nullptr), TNode{},
                             static_cast<TStructure*>(nullptr));
    // The counter is read after the single requests, so that the difference taken later covers the
    // combined request alone.
    const std::uint64_t before = TFacadeResultValuesSupplier::QueriesOfThisThread();
    // The first callback receives the answered places, the second those the caller has to ask on
    // its own. The check on emplace fails if a tag is answered twice, which the map would
    // otherwise hide.
    provider.AnswerScalarsAt(
        context, EveryPlace(elements, c.AtNodes),
        [&](std::int64_t ATag, double AValue) { EXPECT_TRUE(atOnce.emplace(ATag, AValue).second); },
        [&](std::int64_t ATag) { left.push_back(ATag); });
    EXPECT_EQ(atOnce, alone);
    // Together with the equal maps this accounts for the places by number: those not answered must
    // have been handed to the second callback, none dropped and none reported twice.
    EXPECT_EQ(left.size(), places - alone.size());
    const std::uint64_t asked = TFacadeResultValuesSupplier::QueriesOfThisThread() - before;
    // Requires fewer than one query for every four places. With 48 places, 11 queries pass and 12
    // do not. A query for each place would break the limit at once, while the exact number of
    // queries stays free.
    if (c.Answered) {
      EXPECT_LT(4 * asked, places);
    }
  }
}

TEST(SQLiteDataProviders, AKeyWithoutMappingIsRecordedAndTheLegacyProviderAnswers) {
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  // Tracking has to be on before the request, since the recorded results are what the end of the
  // test examines.
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  TRootDataProvider root;
  root.AddDataProvider<TSQLiteDataProvider_NodeInSoilElem>();
  auto* legacy = root.AddDataProvider<test::TRecordingDataProvider>("TLegacy");
  // A precondition of the test: if ctIsCurved were given a mapping for soil, the database provider
  // might answer itself and the fallback would no longer be exercised. Another unmapped type would
  // then be needed.
  ASSERT_FALSE(TSQLiteDataProvider_VariableMappingRegistry::HasMappedVariableFor(ctIsCurved, TStructureType::fsSoil));
  legacy->Scalars = {{ctIsCurved, 1.0}};
  double value = 0.0;
  ASSERT_TRUE(root.GetScalarData(AtNode(strip.Data(), ctIsCurved, strip.Model().SoilElementList()[0], 0), value));
  EXPECT_EQ(value, 1.0);
  std::vector<TNDMResultCode> database;
  // Keeps the entries of the database alone, because the legacy provider that answers may leave
  // its own. The comparison with a vector of one entry also demands that the failed lookup is
  // recorded once, not once per attempt.
  for (const auto& [query, result] : TNDMInvolvement::QueryResults())
    if (query.DataSource == srcSQLite) database.push_back(result.ResultCode);
  EXPECT_EQ(database, std::vector<TNDMResultCode>{rcFailure_NoMappedVariable});
}

TEST(SQLiteDataProviders, SwitchedOffEveryGetterAnswersNothingAtOnce) {
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  TNDMInvolvement::SetUseNDMDatabaseForResults(false);
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TSQLiteDataProvider_NodeInSoilElem>();
  auto* ids = root.AddDataProvider<TSQLiteDataProvider_MeshRelatedIDs>();
  const TDataQueryContext context = AtNode(strip.Data(), ctUx, strip.Model().SoilElementList()[0], 0);
  // The outputs start with values that no refusal should leave behind, which shows that a getter
  // resets its output even when it answers nothing. Scalars become NaN, but vectors and tensors go
  // back to their defaults. This differs from the root, whose failed vector and tensor requests
  // give NaN.
  double scalar = 0.0;
  TQvxPointRec vector{9, 9, 9};
  TStressRec stress{9, 9, 9, 9, 9, 9};
  EXPECT_FALSE(provider->GetScalarData(context, scalar));
  EXPECT_TRUE(std::isnan(scalar));
  EXPECT_FALSE(provider->GetVectorData(context, vector));
  EXPECT_EQ(vector, TQvxPointRec());
  EXPECT_FALSE(provider->GetStressTensorData(context, stress));
  EXPECT_EQ(stress.Sxx, 0.0);
  EXPECT_EQ(stress.Szx, 0.0);
  // The identifier provider obeys the same switch, although it can give identifiers from the mesh
  // without any database, as IdentifiersByLocation shows.
  EXPECT_FALSE(ids->GetScalarData(context.CreateModifiedCopy(ctNodeID), scalar));
}

// A whole-entity result of several components is read at the entity's only
// value (the former sentinel index beyond it was a range error).
TEST(SQLiteDataProviders, AResultOfTheWholeStructureIsItsOnlyValue) {
  // Stores one pair of values for the plate as a whole. The layout dlMeshEntity has no node or
  // point index, so the buffer holds two numbers however many nodes the plate has.
  const auto plateDisplacement = [](TSQLiteApi& AApi, const test::TWrittenProject& AProject) {
    AApi.InsertMeshEntityResult(AProject.Steps[0], ToDatabaseId(rvDisplacement), ToDatabaseId(crKernel),
                                AProject.PlateEntity, ToDatabaseId(dlMeshEntity), 2, ToDatabaseId(diDouble),
                                test::BytesOf(std::vector<double>{7.0, 8.0}));
  };
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX, 0, plateDisplacement);
  TStructure* plate = nullptr;
  for (TStructure* structure : strip.Model().StructureList())
    if (structure->StructureType() == TStructureType::fsPlate2D) plate = structure;
  // The search leaves null if the model has no plate, and the pointer is used from here on.
  ASSERT_NE(plate, nullptr);
  TRootDataProvider root;
  root.AddDataProvider<TSQLiteDataProvider_Structure>();
  TDataQueryContext context;
  context.InitializeRecord(&strip.Data(), ctUtot, plate);
  TQvxPointRec u;
  ASSERT_TRUE(root.GetVectorData(context, u));
  EXPECT_EQ(u, TQvxPointRec(7.0, 8.0, 0.0));
  double length = 0.0;
  // Asked as a scalar, the total displacement is the length of the vector: the square root of 7² +
  // 8² = 113, about 10.63.
  ASSERT_TRUE(root.GetScalarData(context, length));
  EXPECT_NEAR(length, std::hypot(7.0, 8.0), 1e-12);
  // A structural provider without a structure in the context answers nothing and records nothing.
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  TDataQueryContext bare;
  bare.InitializeRecord(&strip.Data(), ctUtot);
  auto* nodeProvider = root.AddDataProvider<TSQLiteDataProvider_NodeInStructure>();
  // The node is set, so the structure is the one thing this context lacks for a nodal structural
  // provider. Were the node missing too, the refusal would not show which of them mattered.
  bare.FNode = strip.Model().Nodes().Items(0);
  EXPECT_FALSE(nodeProvider->GetScalarData(bare, length));
  for (const auto& [query, result] : TNDMInvolvement::QueryResults()) EXPECT_EQ(result.Info, "");
}

// --- layouts and indexes, without a database ------------------------------------------------

struct TIndexCase {
  const char* Name;
  TSmoothingType Smoothing;
  TProjectDB::TDataLayout Layout;
};

TEST(SQLiteDataProviderIndexes, LayoutsByLocationAndSmoothing) {
  using enum TProjectDB::TDataLayout;
  // No database is opened: the layout follows from the provider's class and the smoothing type
  // alone. The providers are held as pointers to their base so that one table can list them all.
  TRootDataProvider root;
  const TSQLiteDataProvider_Abstract* soilElem = root.AddDataProvider<TSQLiteDataProvider_SoilElem>();
  const TSQLiteDataProvider_Abstract* soilNode = root.AddDataProvider<TSQLiteDataProvider_NodeInSoilElem>();
  const TSQLiteDataProvider_Abstract* soilPoint = root.AddDataProvider<TSQLiteDataProvider_StressPointInSoilElem>();
  const TSQLiteDataProvider_Abstract* structure = root.AddDataProvider<TSQLiteDataProvider_Structure>();
  const TSQLiteDataProvider_Abstract* structureNode = root.AddDataProvider<TSQLiteDataProvider_NodeInStructure>();
  const TSQLiteDataProvider_Abstract* structurePoint =
      root.AddDataProvider<TSQLiteDataProvider_StressPointInStructure>();
  const TSQLiteDataProvider_Abstract* waterLoad = root.AddDataProvider<TSQLiteDataProvider_WaterLoads>();
  struct TRow {
    const TSQLiteDataProvider_Abstract* Provider;
    bool Structural;
    TDataLayout None, Normal, IgnoreTransitions;
  };
  // Smoothing changes the layout just for the three providers that work at nodes. Elements, stress
  // points and whole structures keep one layout in all three columns. Water loads count as
  // structural and are stored by node.
  const TRow rows[] = {
      {soilElem, false, dlElement, dlElement, dlElement},
      {soilNode, false, dlNodal, dlSmoothNodal, dlSmoothNodalIgnoreTransitions},
      {soilPoint, false, dlStressPoint, dlStressPoint, dlStressPoint},
      {structure, true, dlMeshEntity, dlMeshEntity, dlMeshEntity},
      {structureNode, true, dlNodal, dlSmoothNodal, dlSmoothNodalIgnoreTransitions},
      {structurePoint, true, dlStressPoint, dlStressPoint, dlStressPoint},
      {waterLoad, true, dlNodal, dlSmoothNodal, dlSmoothNodalIgnoreTransitions},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Provider->ClassName()));
    EXPECT_EQ(row.Provider->IsStructural(), row.Structural);
    EXPECT_EQ(row.Provider->GetDataLayout(stNoSmoothing), row.None);
    EXPECT_EQ(row.Provider->GetDataLayout(stNormalSmoothing), row.Normal);
    EXPECT_EQ(row.Provider->GetDataLayout(stSmoothingIgnoreTransitions), row.IgnoreTransitions);
  }
  // A value outside the enumeration raises an error where the layout depends on smoothing. The
  // element provider does not look at it and still returns dlElement.
  const auto bad = static_cast<TSmoothingType>(7);
  EXPECT_EQ(test::MessageOf([&] { soilNode->GetDataLayout(bad); }), "Unsupported SmoothingType encountered: 7");
  EXPECT_EQ(soilElem->GetDataLayout(bad), dlElement);
}

TEST(SQLiteDataProviderIndexes, EveryLocationIsAddressedByTheDataModelsNumbering) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  std::unique_ptr<TResultData> data = CreateResultData({});
  TSoilElem* second = mesh.Elements[1];
  // Gives the element a local number that differs from its place in the mesh, so an index taken
  // from the wrong numbering shows. Local number 4 is 3 when counted from 0, and this 3 appears in
  // the expected indexes of the soil rows.
  second->SetLocalID(TSoilElemGlobalID::CreateFromOneBasedIndex(4));
  test::TWithStressPoints<TStructurePlate> plate(1);
  plate.SetLocalNumber(5);
  for (std::int32_t id = 1; id <= 3; ++id) plate.AddStressPoint(id, {0.5 * id, 0, 0});

  TRootDataProvider root;
  const auto* soilElem = root.AddDataProvider<TSQLiteDataProvider_SoilElem>();
  const auto* soilNode = root.AddDataProvider<TSQLiteDataProvider_NodeInSoilElem>();
  const auto* soilPoint = root.AddDataProvider<TSQLiteDataProvider_StressPointInSoilElem>();
  const auto* structure = root.AddDataProvider<TSQLiteDataProvider_Structure>();
  const auto* structureNode = root.AddDataProvider<TSQLiteDataProvider_NodeInStructure>();
  const auto* structurePoint = root.AddDataProvider<TSQLiteDataProvider_StressPointInStructure>();

  const TNode node = second->Node(2);
  TDataQueryContext atNode;
  atNode.InitializeRecord(data.get(), ctUx, second, node, static_cast<TStructure*>(nullptr));
  TDataQueryContext atPoint;
  atPoint.InitializeRecord(data.get(), ctUx, second, second->GetStressPoint(2));
  TDataQueryContext atElement;
  atElement.InitializeRecord(data.get(), ctUx, second, static_cast<TStructure*>(nullptr));
  TDataQueryContext atStructure;
  atStructure.InitializeRecord(data.get(), ctUx, &plate);
  TDataQueryContext atStructureNode;
  atStructureNode.InitializeRecord(data.get(), ctUx, &plate, node);
  TDataQueryContext atStructurePoint;
  // The cast to the base class selects the form of InitializeRecord that takes a stress point.
  // Index 2 is the third of the points added above.
  atStructurePoint.InitializeRecord(data.get(), ctUx, &plate, static_cast<TStressPoint*>(plate.GetStressPoints(2)));

  // Global and Local are the two indexes a provider may fill; -1 marks the one that the location
  // does not use. Where Local is used it equals the local number counted from 0: 4 gives 3 for the
  // soil element, and 5 gives 4 for the plate.
  struct TCase {
    const char* Name;
    const TSQLiteDataProvider_Abstract* Provider;
    TDataQueryContext Context;
    std::int32_t Global, Local;
  };
  const std::int32_t points = second->NrStressPoints();
  // The remainder yields the position within the element whether the index runs within one element
  // or on through the mesh in blocks of equal size. With 4 points, both 2 and 6 give 2.
  const std::int32_t position = second->GetStressPointIndex(second->GetStressPoint(2)->ID()) % points;
  const TCase cases[] = {
      {"soil node", soilNode, atNode, node.ID(), 3},
      {"soil node, smoothed", soilNode,
       [&] {
         TDataQueryContext c = atNode;
         c.FSmoothingType = stNormalSmoothing;
         return c;
       }(),
       node.ID(), 3},
      {"soil stress point", soilPoint, atPoint, 3 * points + position, -1},
      {"soil element", soilElem, atElement, -1, 3},
      {"structure", structure, atStructure, TSQLiteDataProvider_Abstract::MeshEntityResultIndex, -1},
      {"structure node", structureNode, atStructureNode, node.ID(), 4},
      // Local number 5, three stress points, the third: (5 - 1) × 3 + 2.
      {"structure stress point", structurePoint, atStructurePoint, 14, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both start at 0, so an expected -1 has to be written by the provider and cannot be left over
    // from the initial value.
    std::int32_t global = 0, local = 0;
    c.Provider->DetermineResultIndexes(c.Context, global, local);
    EXPECT_EQ(global, c.Global);
    EXPECT_EQ(local, c.Local);
  }
  // A location without what its indexes need raises the context's error.
  TDataQueryContext noNode;
  noNode.InitializeRecord(data.get(), ctUx, second, static_cast<TStructure*>(nullptr));
  std::int32_t global = 0, local = 0;
  EXPECT_THROW(soilNode->DetermineResultIndexes(noNode, global, local), EDataProviderGetNode);
  EXPECT_THROW(structurePoint->DetermineResultIndexes(atStructure, global, local), EDataProviderGetStressPoint);
}

// --- identifiers ------------------------------------------------------------------------------

TEST(SQLiteDataProviderMeshRelatedIDs, IdentifiersByLocation) {
  test::ScopedNDMInvolvement involvement;
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  std::unique_ptr<TResultData> data = CreateResultData({});
  TSoilElem* second = mesh.Elements[1];
  // The order of adding matters: the second element comes second in the cluster's list, which
  // gives the local number 2 expected below. The element is also pointed at its cluster, since the
  // cluster's identifier is asked through the element.
  TCluster& cluster = mesh.AddCluster("Sand", 1);
  cluster.SoilElemList().Add(mesh.Elements[0]);
  cluster.SoilElemList().Add(second);
  second->SetCluster(&cluster);
  TStructurePlate plate(1);
  plate.SetLocalNumber(5);
  TStructureWell well(7, 2);

  TRootDataProvider root;
  auto* ids = root.AddDataProvider<TSQLiteDataProvider_MeshRelatedIDs>();
  // Turns a refusal into an empty optional, so that it stays distinct from numeric answers such as
  // -1. The copy changes the contour type alone, so one context per location serves all the
  // questions.
  const auto ask = [&](TContourType AType, const TDataQueryContext& AContext) -> std::optional<double> {
    double value = 0.0;
    if (!ids->GetScalarData(AContext.CreateModifiedCopy(AType), value)) return std::nullopt;
    return value;
  };
  TDataQueryContext element, elementNode, bareNode, structure, wellContext;
  element.InitializeRecord(data.get(), ctUx, second, static_cast<TStructure*>(nullptr));
  elementNode.InitializeRecord(data.get(), ctUx, second, second->Node(2), static_cast<TStructure*>(nullptr));
  bareNode.InitializeRecord(data.get(), ctUx, static_cast<TSoilElem*>(nullptr), second->Node(2),
                            static_cast<TStructure*>(nullptr));
  structure.InitializeRecord(data.get(), ctUx, &plate);
  wellContext.InitializeRecord(data.get(), ctUx, &well);

  EXPECT_EQ(ask(ctElementID, element), second->GlobalID().AsOneBasedIndex());
  EXPECT_EQ(ask(ctElementID, structure), plate.ID());
  EXPECT_EQ(ask(ctElementID, bareNode), std::nullopt);
  EXPECT_EQ(ask(ctNodeID, elementNode), second->Node(2).ID());
  EXPECT_EQ(ask(ctClusterID, element), cluster.ID());
  // What a local number means depends on the most specific part of the location. With a node it is
  // the position in the element, with an element alone the position in its cluster, and for a
  // structure its own local number. Node(2) gives 3 because positions are reported from 1.
  EXPECT_EQ(ask(ctLocalNumber, elementNode), 3);  // the third node of the element
  EXPECT_EQ(ask(ctLocalNumber, element), 2);      // the second element of its cluster
  EXPECT_EQ(ask(ctLocalNumber, structure), 5);
  // A soil material that is not in the material index list: -1, still an answer.
  EXPECT_EQ(ask(ctMaterialIndex, element), -1);
  // A well gives no material index at all, in contrast to the -1 above. The enumeration for wells
  // below leaves ctMaterialIndex out accordingly, and the two have to stay in step.
  EXPECT_EQ(ask(ctMaterialIndex, wellContext), std::nullopt);
  EXPECT_EQ(ask(ctUx, element), std::nullopt);

  std::vector<TContourType> soil, plates, wells;
  TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedSoilContourTypes([&](TContourType t) { soil.push_back(t); });
  TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedStructureContourTypes(
      TStructureType::fsPlate, [&](TContourType t) { plates.push_back(t); });
  TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedStructureContourTypes(
      TStructureType::fsWell, [&](TContourType t) { wells.push_back(t); });
  // Comparing vectors fixes the order of enumeration as well as its content, so a reordering fails
  // here too. The cluster identifier is listed for soil alone, and the material index for soil and
  // plates but not for wells.
  EXPECT_EQ(soil, (std::vector<TContourType>{ctElementID, ctNodeID, ctLocalNumber, ctMaterialIndex, ctStressPointID,
                                             ctClusterID}));
  EXPECT_EQ(plates,
            (std::vector<TContourType>{ctElementID, ctNodeID, ctLocalNumber, ctStressPointID, ctMaterialIndex}));
  EXPECT_EQ(wells, (std::vector<TContourType>{ctElementID, ctNodeID, ctLocalNumber, ctStressPointID}));
}

}  // namespace sqlite_data_providers_test
}  // namespace qvx
