// The data model's value, text and calculated-result queries, over a result
// data that answers fixed values (storage units) and over the real one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace {

using enum TContourType;
using enum TQuantityType_DataModel;
using test::CreateDataModel;

// The two tetrahedra over a fake result data; the first element, its first
// node and first stress point.
struct QueryFixture : ::testing::Test {
  // Members are constructed in declaration order and destroyed in reverse, so the fake is in place
  // before CreateDataModel() runs and outlives the model. Keep this member ahead of model.
  test::ScopedFakeResultData results;
  std::unique_ptr<TDataModel> model = CreateDataModel();
  TSoilElem* element = nullptr;
  TNode node;
  TStressPoint* stressPoint = nullptr;

  // The model has to be populated before anything is picked from it. element and stressPoint are
  // borrowed from the model and are valid only as long as it lives, while node is held by value.
  void SetUp() override {
    test::BuildTwoTetrahedraModel(*model);
    element = model->SoilElementList()[0];
    node = element->Node(0);
    stressPoint = element->GetStressPoint(0);
  }
  // Gives access to the fake's settings. Tests change them between two queries and expect the next
  // answer to follow at once, without telling the model that anything changed.
  test::TFakeResultData& data() { return results.Last(); }

  // Appends a calculated result of that formula over the variables.
  void addCalc(const std::string& AFormula, std::initializer_list<std::pair<TContourType, std::int32_t>> AVariables,
               const std::string& ADescription = "") {
    // The result is configured completely while the unique_ptr still owns it, and is released only
    // when the model's list takes it over.
    auto result = std::make_unique<TCalculatedResult>();
    result->SetFormula(AFormula);
    result->SetDescription(ADescription);
    // The order of the variables matters: the formula calls the first one A, the second B, and so
    // on. With {{ctUx, 0}, {ctUy, 0}}, "A * B" multiplies ctUx by ctUy.
    for (const auto& [type, index] : AVariables)
      result->Variables().Add(std::make_unique<TExtendedContourType>(type, index).release());
    // The position in this list is the index by which ctCalcParameter finds the result, so the
    // first addCalc of a test creates result 0, the next result 1.
    model->CalculatedResults().Add(result.release());
  }
  // Passes no hidden flag, so a caller sees only the number; NaN stands for every case without a
  // value.
  double calcAtNode(std::int32_t AIndex) {
    return model->GetSoilNodeContourTypeData(ctCalcParameter, element, node, nullptr, AIndex, 0, false, nullptr);
  }
  // Unlike calcAtNode, this hands the flag through, which lets a test tell a hidden result from
  // one that is NaN for another reason. AHidden may be null.
  double calcAtStressPoint(std::int32_t AIndex, bool* AHidden) {
    return model->GetSoilStressPointContourTypeData(ctCalcParameter, element, stressPoint, AIndex, 0, AHidden);
  }
};

// --- values and texts ------------------------------------------------------------------------

TEST_F(QueryFixture, HiddenValuesAreNaNOrUnconvertedAndShowAsNotAvailable) {
  // With millimetres shown and metres stored, a converted value differs from a raw one by a factor
  // of 1000, so the checks below can tell which of the two came back.
  model->GenInfo()->PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  data().Scalar = 0.002;  // m
  data().Hidden = true;
  bool hidden = false;
  // An element value: NaN.
  EXPECT_TRUE(std::isnan(model->GetSoilContourTypeData(ctUx, element, &hidden)));
  EXPECT_TRUE(hidden);
  EXPECT_EQ(model->GetSoilContourTypeText(ctUx, element, &hidden), "N/A");
  // A node value: the value as the result data gave it, with the flag.
  hidden = false;
  // Exactly 0.002, not 2: the hidden value skips the conversion. A caller has to look at the flag,
  // because the number alone looks like an ordinary value.
  EXPECT_EQ(model->GetSoilNodeContourTypeData(ctUx, element, node, nullptr, 0, 0, false, &hidden), 0.002);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(model->GetSoilNodeContourTypeText(ctUx, element, node, nullptr, 0, 0, false, &hidden), "N/A");
  // The stress point vector query has no flag parameter; an empty optional is how it reports a
  // hidden value.
  EXPECT_FALSE(model->GetSoilStressPointContourTypeVector(ctFlowField, element, stressPoint, 0, 0).has_value());

  data().Hidden = false;
  // 0.002 m becomes 2 mm. hidden is still true from the queries above, so the check after this one
  // also proves that the query clears the flag.
  EXPECT_DOUBLE_EQ(model->GetSoilNodeContourTypeData(ctUx, element, node, nullptr, 0, 0, false, &hidden), 2.0);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(model->GetSoilNodeContourTypeText(ctUx, element, node, nullptr, 0, 0, false, nullptr), "2");
  // An infinite value is not hidden: the number query returns it as it is, and only the text
  // queries turn it into N/A.
  data().Scalar = INFINITY;
  EXPECT_EQ(model->GetSoilNodeContourTypeData(ctUx, element, node, nullptr, 0, 0, false, nullptr), INFINITY);
  EXPECT_EQ(model->GetSoilNodeContourTypeText(ctUx, element, node, nullptr, 0, 0, false, nullptr), "N/A");
  EXPECT_EQ(model->GetSoilStressPointContourTypeText(ctUx, element, stressPoint, 0, 0, nullptr), "N/A");
}

TEST_F(QueryFixture, ElementValuesAreTheMeansOfTheirStressPointsAndNodes) {
  // Any four consecutive IDs give the remainders 0 to 3 in some order, so the values are 1, 2, 3
  // and 4 whatever the first ID is, and their mean is 10 / 4 = 2.5.
  data().StressPointScalar = [](TContourType, const TStressPoint* p) { return p->ID() % 4 + 1.0; };  // 1 .. 4
  EXPECT_DOUBLE_EQ(model->GetSoilContourTypeData(ctPActive, element, nullptr), 2.5);
  // Now every contour type is hidden, which leaves no stress point to average. The mean is then
  // NaN, also when the caller passes no flag.
  data().HiddenByType = [](TContourType) { return true; };
  EXPECT_TRUE(std::isnan(model->GetSoilContourTypeData(ctPActive, element, nullptr)));

  TStructure* plate = nullptr;
  for (TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsPlate) plate = s;
  ASSERT_NE(plate, nullptr);
  // Clears the per-type hiding set above; otherwise it could still hide the plate's values in the
  // checks that follow.
  data().HiddenByType = nullptr;
  double sum = 0;
  // Each node's value will be its own ID, so the expected mean is the sum of the IDs over the node
  // count. The fixed divisor 6 below assumes a plate of six nodes.
  for (const TNode& n : plate->Nodes()) sum += n.ID();
  data().StructureNodeScalar = [](const TStructure*, const TNode& n) { return double(n.ID()); };
  EXPECT_DOUBLE_EQ(model->GetStructureContourTypeData(ctPlaneStructureN11, plate, nullptr), sum / 6);
  EXPECT_EQ(model->GetStructureContourTypeText(ctPlaneStructureN11, plate, nullptr), FloatToStr(sum / 6));
  // Hides the values through the general switch instead of the per-type function. The structure
  // query must then give NaN and also set the caller's flag, which starts as false.
  data().Hidden = true;
  bool hidden = false;
  EXPECT_TRUE(std::isnan(model->GetStructureContourTypeData(ctPlaneStructureN11, plate, &hidden)));
  EXPECT_TRUE(hidden);
}

// The state the results give names its kind (the point's own state, or the database's), a state not held reads as
// none (N/A, not elastic); a history value marks its kind.
TEST_F(QueryFixture, PlasticPointTextsNameTheKindOrMarkTheHistory) {
  // The entries of a braced list must share one type for the loop to deduce it. NAN is a float, so
  // without the cast its pair would be a pair of float and the list would not compile.
  for (const auto& [value, text] : {std::pair{2.0, "Tension cut-off"}, std::pair{13.0, "Cap *"},
                                    std::pair{0.0, "Elastic"}, std::pair{static_cast<double>(NAN), "N/A"}}) {
    data().Scalar = value;
    EXPECT_EQ(model->GetSoilStressPointContourTypeText(ctPlasticPoint, element, stressPoint, 0, 0, nullptr), text)
        << value;
  }
  // The same value 2.0 named a state a moment ago; once hidden it reads N/A, so the flag takes
  // precedence over the state.
  data().Scalar = 2.0;
  data().Hidden = true;
  EXPECT_EQ(model->GetSoilStressPointContourTypeText(ctPlasticPoint, element, stressPoint, 0, 0, nullptr), "N/A");
  data().Hidden = false;
  struct TCase {
    double Value;
    const char* Text;
  };
  // Only a finite value above zero gives the mark: 0.5 counts just as 1.0 does, while zero,
  // negative, NaN and infinite values give an empty text, not N/A. The first entry spells out
  // TCase because the loop cannot deduce a type from bare braces.
  for (const TCase c : {TCase{1.0, "X"}, {0.5, "X"}, {0.0, ""}, {-1.0, ""}, {NAN, ""}, {INFINITY, ""}}) {
    data().Scalar = c.Value;
    EXPECT_EQ(model->GetSoilStressPointContourTypeText(ctPlasticPointHistoryCap, element, stressPoint, 0, 0, nullptr),
              c.Text)
        << c.Value;
  }
  data().Scalar = 1.0;
  data().Hidden = true;  // a hidden history value is no mark
  EXPECT_EQ(model->GetSoilStressPointContourTypeText(ctPlasticPointHistoryCap, element, stressPoint, 0, 0, nullptr),
            "");
}

TEST_F(QueryFixture, PointQueriesDispatchByKindAndRefuseOthers) {
  // Nodes answer 1 and stress points 2 for the same contour type, so the number returned shows
  // which branch the point query took.
  data().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 1.0; };
  data().StressPointScalar = [](TContourType, const TStressPoint*) { return 2.0; };
  EXPECT_EQ(model->GetSoilPointContourTypeData(ctPActive, element, TNodeStressPoint(TPointVariant(node)), nullptr, 0, 0,
                                               false, nullptr),
            1.0);
  EXPECT_EQ(model->GetSoilPointContourTypeData(ctPActive, element, TNodeStressPoint(TPointVariant(stressPoint)),
                                               nullptr, 0, 0, false, nullptr),
            2.0);
  // A third kind of point, which TNodeStressPoint can carry but the point queries do not accept.
  // It is used here to provoke the exception.
  TMaterialPointWithCoordinateRec materialPoint;
  materialPoint.Initialize(7, 0, 0, 0);
  const TNodeStressPoint other{TPointVariant(materialPoint)};
  EXPECT_EQ(test::MessageOf(
                [&] { model->GetSoilPointContourTypeData(ctPActive, element, other, nullptr, 0, 0, false, nullptr); }),
            "Invalid TNodeStressPoint instance.");
  // The structure is null here, so the kind of point has to be checked before the structure is
  // used for this message to appear.
  EXPECT_EQ(
      test::MessageOf([&] { model->GetStructurePointContourTypeData(ctPActive, nullptr, other, false, nullptr); }),
      "Invalid TNodeStressPoint instance.");
  // A material point has no calculated result and its text is always a number.
  EXPECT_EQ(model->GetSoilMaterialPointContourTypeData(ctCalcParameter, materialPoint.FMaterialPoint, 0, 0), 0.0);
  // The NaN is formatted as a number by FloatToStr and not replaced by N/A, unlike the texts at
  // nodes and stress points.
  EXPECT_EQ(model->GetSoilMaterialPointContourTypeText(ctPActive, materialPoint.FMaterialPoint, 0, 0), FloatToStr(NAN));
}

// The drawing takes the length of a principal direction from its value: the directions are unit vectors, in
// any presentation unit.
TEST_F(QueryFixture, PrincipalDirectionsAreTheTensorsUnitAxesInAnyUnit) {
  model->GenInfo()->PresentationSystemOfUnits()->Force->SetPresentationUnit("N");
  // Guards the test itself: if the stress factor were 1, axes wrongly scaled by the unit
  // conversion would pass unnoticed.
  ASSERT_NE(model->ToPresentationValue(1.0, ctSig, 0), 1.0);
  data().StressPointStress = [](const TStressPoint*) {
    TStressRec s;
    // Without shear components the principal axes coincide with x, y and z, and three different
    // values make their order unambiguous.
    s.Sxx = -10, s.Syy = -30, s.Szz = -20;
    return s;
  };
  const TTensor tensor = model->GetSoilStressPointContourTypeTensor(ctSig, element, stressPoint, 0, 0);
  // Smallest principal stress first: -30 along y, then -20 along z, -10 along x.
  EXPECT_NEAR(std::fabs(tensor.T1.Y), 1, 1e-9);
  // Absolute values are compared because a principal direction has no sign: an axis and its
  // opposite are equally valid answers.
  EXPECT_NEAR(std::fabs(tensor.T2.Z), 1, 1e-9);
  EXPECT_NEAR(std::fabs(tensor.T3.X), 1, 1e-9);
  EXPECT_NEAR(tensor.T1.X, 0, 1e-9);
  // No tensor: the unit axes, as they are.
  const TTensor axes = model->GetSoilStressPointContourTypeTensor(ctUx, element, stressPoint, 0, 0);
  EXPECT_EQ(axes.T1, (TQvxPointRec{1, 0, 0}));
  EXPECT_EQ(axes.T3, (TQvxPointRec{0, 0, 1}));
}

TEST_F(QueryFixture, AForceOnlyUnitChangeReachesStressesAndLeavesDisplacements) {
  // Buffers keep storage units and every answer converts: a change of the force
  // unit alone reaches stresses at once, leaves displacements as they are and
  // converts no buffer.
  const TQvxPointRec stored{0.001, -0.002, 0.003};
  data().Vector = stored;
  data().PointVector = [stored](TContourType) { return stored; };
  data().NodeStress = [](const TNode&) {
    TStressRec s;
    s.Syy = -30;
    return s;
  };
  // Both lambdas ask the model afresh on each call, so the same query can be compared before and
  // after the unit change.
  const auto displacement = [&] {
    bool hidden = false;
    return model->GetSoilNodeContourTypeVector(ctUtot, element, node, nullptr, 0, 0, false, &hidden);
  };
  const auto stress = [&] {
    bool hidden = false;
    return model->GetSoilNodeContourTypeStressTensor(ctSig, element, node, nullptr, 0, 0, false, &hidden).Syy;
  };
  const TQvxPointRec displacementBefore = displacement();
  const double stressBefore = stress();
  model->GenInfo()->PresentationSystemOfUnits()->Force->SetPresentationUnit("N");
  // The change is reported; nothing stored is converted, so each answer converts once.
  EXPECT_TRUE(model->UnitsChanged());
  // Only the force unit changed, so a length must come back the same up to rounding.
  test::ExpectNear(displacement(), displacementBefore, 1e-15);
  // Going from kN to N multiplies the answer by 1000 exactly once. If the stored value were
  // converted as well, the ratio would be 1000000.
  EXPECT_DOUBLE_EQ(stress(), 1000.0 * stressBefore);  // kN/m2 to N/m2
}

TEST_F(QueryFixture, VectorsAndTensorsAreConvertedUnlessHidden) {
  model->GenInfo()->PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  model->GenInfo()->PresentationSystemOfUnits()->Force->SetPresentationUnit("N");
  const double toMillimetres = model->ToPresentationValue(1.0, ctUtot, 0);
  // Both units changed, and a stress depends on both: 1 kN/m² is 1000 N over 1000000 mm², so the
  // factor is 0.001 and a stored -30 is shown as -0.03.
  const double toNewtons = model->ToPresentationValue(1.0, ctSig, 0);
  ASSERT_DOUBLE_EQ(toMillimetres, 1000.0);
  ASSERT_NE(toNewtons, 1.0);
  const TQvxPointRec stored{0.001, -0.002, 0.003};
  data().Vector = stored;
  data().PointVector = [stored](TContourType) { return stored; };
  data().NodeStress = [](const TNode&) {
    TStressRec s;
    s.Sxx = -10, s.Syy = -30, s.Szz = -20, s.Sxy = 5;
    return s;
  };
  data().NodeStrain = [](const TNode&) {
    TStrainRec e;
    e.Exx = 0.01, e.Gxy = -0.02;
    return e;
  };
  TStructure* plate = nullptr;
  for (TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsPlate) plate = s;
  ASSERT_NE(plate, nullptr);
  TMaterialPointWithCoordinateRec materialPoint;
  materialPoint.Initialize(7, 0, 0, 0);

  // The same queries run twice. Shown values must carry the presentation factor; hidden ones must
  // come back as stored, which is why the expected factor is then 1.
  for (const bool isHidden : {false, true}) {
    SCOPED_TRACE(isHidden ? "hidden" : "shown");
    data().Hidden = isHidden;
    const double factor = isHidden ? 1.0 : toMillimetres;
    // The flag starts at the opposite of the expected answer and is reset before most queries, so
    // a query that fails to write it is caught.
    bool hidden = !isHidden;
    test::ExpectNear(model->GetSoilNodeContourTypeVector(ctUtot, element, node, nullptr, 0, 0, false, &hidden),
                     factor * stored, 1e-12);
    EXPECT_EQ(hidden, isHidden);
    hidden = !isHidden;
    test::ExpectNear(model->GetStructureNodeContourTypeVector(ctUtot, plate, plate->Nodes()[0], false, &hidden),
                     factor * stored, 1e-12);
    EXPECT_EQ(hidden, isHidden);
    // Here a hidden value yields no vector at all, whereas the node queries return the raw vector
    // together with a flag. That is why no hidden factor is needed in the comparison below.
    const std::optional<TQvxPointRec> atStressPoint =
        model->GetSoilStressPointContourTypeVector(ctUtot, element, stressPoint, 0, 0);
    EXPECT_EQ(atStressPoint.has_value(), !isHidden);
    if (atStressPoint) test::ExpectNear(*atStressPoint, toMillimetres * stored, 1e-12);

    hidden = !isHidden;
    const TStressRec stress =
        model->GetSoilNodeContourTypeStressTensor(ctSig, element, node, nullptr, 0, 0, false, &hidden);
    EXPECT_EQ(hidden, isHidden);
    const double stressFactor = isHidden ? 1.0 : toNewtons;
    EXPECT_DOUBLE_EQ(stress.Syy, -30 * stressFactor);
    EXPECT_DOUBLE_EQ(stress.Sxy, 5 * stressFactor);
    const TStrainRec strain =
        model->GetSoilNodeContourTypeStrainTensor(ctEps, element, node, nullptr, 0, 0, false, &hidden);
    EXPECT_EQ(hidden, isHidden);
    // The strain factor is asked from the model instead of being written out, so the check holds
    // whatever unit strains are shown in.
    const double strainFactor = isHidden ? 1.0 : model->ToPresentationValue(1.0, ctEps, 0);
    EXPECT_DOUBLE_EQ(strain.Exx, 0.01 * strainFactor);
    EXPECT_DOUBLE_EQ(strain.Gxy, -0.02 * strainFactor);
  }

  // Material points have no hidden flag; values inside a structure are the shape-weighted node
  // vectors, none at all when a node's value is hidden.
  data().Hidden = false;
  test::ExpectNear(model->GetSoilMaterialPointContourTypeVector(ctUtot, materialPoint.FMaterialPoint, 0),
                   toMillimetres * stored, 1e-12);
  // All nodes hold the same vector and shape functions sum to one, so the interpolated vector
  // equals the node vector at any position. The wider tolerance leaves room for rounding in the
  // weighted sum.
  test::ExpectNear(model->GetStructureContourTypeVectorAt(ctUtot, plate, 0.25, 0.25, 0, false), toMillimetres * stored,
                   1e-9);
  data().Hidden = true;
  EXPECT_TRUE(std::isnan(model->GetStructureContourTypeVectorAt(ctUtot, plate, 0.25, 0.25, 0, false).X));
  // A null structure is accepted and answered with NaN, in the same way as a hidden node value.
  EXPECT_TRUE(std::isnan(model->GetStructureContourTypeVectorAt(ctUtot, nullptr, 0.25, 0.25, 0, false).Y));
}

TEST(DataModelQueries, FootForcesComeFromTheChainsRecordInForceUnits) {
  auto model = CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  TStructure* plate = model->StructureList()[0];
  auto foot = std::make_unique<TStructureFootData>(plate, 3);
  foot->SetFNValue(5.0);
  foot->SetFSValue(-1.0);
  // From here on the list owns the foot data; the test keeps no pointer to it.
  model->ResultData()->EmbeddedPileFootDataList().Add(foot.release());
  model->GenInfo()->PresentationSystemOfUnits()->Force->SetPresentationUnit("N");
  const std::int32_t chain = plate->ChainNo();
  // Without a structure the chain number passed in selects the record: 5 kN is shown as 5000 N.
  EXPECT_DOUBLE_EQ(model->GetFootForceN(chain, nullptr), 5000.0);
  // No record exists for chain + 7, so getting 5000 proves that a structure, when given, overrides
  // the number argument.
  EXPECT_DOUBLE_EQ(model->GetFootForceN(chain + 7, plate), 5000.0);  // by the structure's chain
  EXPECT_DOUBLE_EQ(model->GetFootForceS(chain), -1000.0);
  // This component was not set on the record and reads as zero. A chain without a record also
  // gives zero, so the two cases cannot be told apart by the value.
  EXPECT_EQ(model->GetFootForceT(chain), 0.0);
  EXPECT_EQ(model->GetFootForceS(chain + 7), 0.0);  // a chain without foot data
}

TEST(DataModelQueries, StructureStressPointsAnswerTheirForcesByTheRowsOfTheNodeForces) {
  auto model = CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  TStructurePlate* plate = nullptr;
  for (TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsPlate) plate = dynamic_cast<TStructurePlate*>(s);
  ASSERT_NE(plate, nullptr);
  // Has to come before the forces are added, since the loop below adds one force record per stress
  // point up to NrStressPoints().
  plate->CreateStressPoints();
  ASSERT_GE(plate->NrStressPoints(), 2);
  // Forces of each of the plate's stress points.
  while (plate->SPForcesList().Count() < plate->NrStressPoints())
    plate->SPForcesList().Add(new TStructureForces(0, plate));
  TStressPoint* first = plate->GetStressPoints(0);
  // Stored through the result type rtNxx and read back below as ctPlaneStructureN11. Only the
  // force unit changes, so 7 becomes 7000.
  plate->GetSPForce(first)->SetResult(TStructureForcesResultType::rtNxx, 7.0);
  model->GenInfo()->PresentationSystemOfUnits()->Force->SetPresentationUnit("N");
  bool hidden = true;
  EXPECT_DOUBLE_EQ(model->GetStructureStressPointContourTypeData(ctPlaneStructureN11, plate, first, &hidden), 7000.0);
  EXPECT_FALSE(hidden);
  // The general point query must reach the same value as the direct one, here with a null flag.
  EXPECT_DOUBLE_EQ(model->GetStructurePointContourTypeData(ctPlaneStructureN11, plate,
                                                           TNodeStressPoint(TPointVariant(first)), false, nullptr),
                   7000.0);
  EXPECT_EQ(model->GetStructureStressPointContourTypeText(ctPlaneStructureN11, plate, first, nullptr), "7000");
  // A force a plate has not: NaN, not hidden; a point not the plate's, or a contour type no force: hidden.
  EXPECT_TRUE(std::isnan(model->GetStructureStressPointContourTypeData(ctLinearStructureM2, plate, first, &hidden)));
  EXPECT_FALSE(hidden);
  model->GetStructureStressPointContourTypeData(ctPlaneStructureN11, plate, model->StressPoints().Items(0), &hidden);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(model->GetStructureStressPointContourTypeText(ctUx, plate, first, &hidden), "N/A");
  EXPECT_TRUE(hidden);
}

TEST(DataModelQueries, UnitTextsFollowThePresentationUnits) {
  auto model = CreateDataModel();
  model->GenInfo()->PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  EXPECT_EQ(model->GetUnit(ctUx), model->GenInfo()->QuantityTypeToString(qtdmDeformation));
  EXPECT_NE(model->GetUnit(ctUx).find("mm"), std::string::npos);
  // GetUnit receives only the contour type, not the index of a calculated result, so it answers
  // the undefined quantity. The unit of one particular result comes from GetCalcParameterData.
  EXPECT_EQ(model->GetUnit(ctCalcParameter), model->GenInfo()->QuantityTypeToString(qtdmUndefined));
}

// --- calculated results ------------------------------------------------------------------------

TEST_F(QueryFixture, ACalculatedResultEvaluatesItsFormulaOverItsVariablesInPresentationUnits) {
  model->GenInfo()->PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  data().SoilNodeValue = [](TContourType t, const TSoilElem*, const TNode&) {
    // Types the formula does not use answer NaN, so reading a wrong variable would spoil the
    // result visibly.
    return t == ctUx ? 0.001 : t == ctUy ? 0.002 : t == ctPActive ? -5.0 : NAN;  // m, m, kN/m²
  };
  // The variables are converted before the formula runs: A is 1 mm and B is 2 mm, which gives 2
  // and not 0.000002. The small c shows that variable names ignore case.
  addCalc("A * B + c", {{ctUx, 0}, {ctUy, 0}, {ctPActive, 0}});
  // A square metre is 1000000 mm², so -5 kN/m² becomes -0.000005 kN/mm² and the whole formula
  // gives 1.999995.
  const double pressure = model->ToPresentationValue(-5.0, ctPActive, 0);  // kN/mm²
  ASSERT_NEAR(pressure, -5e-6, 1e-18);
  EXPECT_DOUBLE_EQ(calcAtNode(0), 1.0 * 2.0 + pressure);
  // Interpolated inside the element from its node values: the same everywhere here.
  EXPECT_DOUBLE_EQ(model->GetSoilContourTypeDataAt(ctCalcParameter, element, 0.2, 0.3, 0.1, 0, 0, false, nullptr),
                   2.0 + pressure);
  // Outside the list: NaN and no contour types.
  EXPECT_TRUE(std::isnan(calcAtNode(1)));
  EXPECT_TRUE(std::isnan(calcAtNode(-1)));
  EXPECT_TRUE(model->GetCalcContourTypes(1).empty());
}

TEST_F(QueryFixture, AFormulaIsCompiledOnceAndAgainWhenItChanges) {
  data().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 3.0; };
  addCalc("A * 2", {{ctPActive, 0}});
  const TCalculatedResultsEvaluator& evaluator = model->CalcEvaluator();
  // A hundred evaluations of an unchanged formula must leave the compile count at one.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(calcAtNode(0), 6.0);
  EXPECT_EQ(evaluator.CompileCount(), 1);
  model->CalculatedResults().Items(0)->SetFormula("A + 1");
  EXPECT_EQ(calcAtNode(0), 4.0);
  EXPECT_EQ(evaluator.CompileCount(), 2);
  // A variable more: B exists now.
  model->CalculatedResults().Items(0)->Variables().Add(new TExtendedContourType(ctPActive, 0));
  model->CalculatedResults().Items(0)->SetFormula("A + B");
  EXPECT_EQ(calcAtNode(0), 6.0);
  EXPECT_EQ(evaluator.CompileCount(), 3);
  model->CalculatedResults().Items(0)->SetFormula("A +");  // broken: NaN, no error, compiled once too
  EXPECT_TRUE(std::isnan(calcAtNode(0)));
  EXPECT_TRUE(std::isnan(calcAtNode(0)));
  // Two evaluations of the broken formula add just one to the count, so the failure is remembered
  // until the formula changes.
  EXPECT_EQ(evaluator.CompileCount(), 4);
}

TEST_F(QueryFixture, AHiddenVariableHidesTheCalculatedResultAtAStressPoint) {
  data().StressPointScalar = [](TContourType t, const TStressPoint*) { return t == ctPActive ? 4.0 : 1.0; };
  // Only ctUx is hidden. Result 0 uses it and is hidden as a whole; result 1 reads just ctPActive
  // and stays visible with 4 * 3 = 12.
  data().HiddenByType = [](TContourType t) { return t == ctUx; };
  addCalc("A + B", {{ctPActive, 0}, {ctUx, 0}});
  addCalc("A * 3", {{ctPActive, 0}});
  bool hidden = false;
  EXPECT_TRUE(std::isnan(calcAtStressPoint(0, &hidden)));
  EXPECT_TRUE(hidden);
  EXPECT_EQ(model->GetSoilStressPointContourTypeText(ctCalcParameter, element, stressPoint, 0, 0, &hidden), "N/A");
  // hidden is still true from result 0, so this also checks that a visible result resets the flag.
  EXPECT_EQ(calcAtStressPoint(1, &hidden), 12.0);
  EXPECT_FALSE(hidden);
  EXPECT_TRUE(std::isnan(calcAtStressPoint(0, nullptr)));
}

TEST_F(QueryFixture, CalculatedResultsReadOtherResultsAndListTheirContourTypes) {
  data().SoilNodeValue = [](TContourType t, const TSoilElem*, const TNode&) { return t == ctPActive ? 2.0 : 10.0; };
  addCalc("A + B", {{ctPActive, 0}, {ctSigxxE, 0}});
  addCalc("A * B", {{ctCalcParameter, 0}, {ctUx, 0}});
  // Result 0 is 2 + 10 = 12, and result 1 multiplies that by ctUx: 12 * 10 = 120.
  EXPECT_EQ(calcAtNode(1), 120.0);
  // A reference to another result is replaced in place by that result's own types, so
  // ctCalcParameter itself does not appear in the list.
  EXPECT_EQ(model->GetCalcContourTypes(1), (TContourTypeArray{ctPActive, ctSigxxE, ctUx}));
  // The lists of all results are joined in order without removing repeats across results: two
  // types from result 0, then three from result 1.
  EXPECT_EQ(model->GetAllCalcContourTypes(), (TContourTypeArray{ctPActive, ctSigxxE, ctPActive, ctSigxxE, ctUx}));
}

TEST_F(QueryFixture, ACalculatedResultThatRefersToItselfIsNaNAndListsEachTypeOnce) {
  data().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 1.0; };
  data().StressPointScalar = [](TContourType, const TStressPoint*) { return 1.0; };
  addCalc("A", {{ctCalcParameter, 0}});                 // 0: itself
  addCalc("A + B", {{ctUx, 0}, {ctCalcParameter, 2}});  // 1: through 2 ...
  addCalc("A + B", {{ctUy, 0}, {ctCalcParameter, 1}});  // 2: ... back to 1
  // The formula would give 7 if the cyclic input counted as any finite number. NaN times zero is
  // still NaN, so the cycle shows through.
  addCalc("0 * A + 7", {{ctCalcParameter, 1}});         // 3: reads a cyclic one
  addCalc("A + 1", {{ctPActive, 0}});                   // 4: sound
  for (const std::int32_t k : {0, 1, 2, 3}) {
    EXPECT_TRUE(std::isnan(calcAtNode(k))) << k;
    bool hidden = true;
    EXPECT_TRUE(std::isnan(calcAtStressPoint(k, &hidden))) << k;
    // A cycle gives NaN without hiding: the flag, preset to true, must come back false. Compare a
    // hidden variable, which sets it.
    EXPECT_FALSE(hidden);
  }
  EXPECT_EQ(calcAtNode(4), 2.0);  // a cycle met before leaves later evaluations alone
  EXPECT_TRUE(model->GetCalcContourTypes(0).empty());
  // Result 1 contributes ctUx, then follows its reference to result 2 for ctUy. The way back to 1
  // adds nothing, so the walk ends. Starting from 2 gives the same types in the other order.
  EXPECT_EQ(model->GetCalcContourTypes(1), (TContourTypeArray{ctUx, ctUy}));
  EXPECT_EQ(model->GetCalcContourTypes(2), (TContourTypeArray{ctUy, ctUx}));
  EXPECT_EQ(model->GetCalcContourTypes(3), (TContourTypeArray{ctUx, ctUy}));
  // The five results contribute 0, 2, 2, 2 and 1 types. Each type is listed once within a result,
  // but repeats between results remain.
  EXPECT_EQ(model->GetAllCalcContourTypes().size(), 7u);
  EXPECT_EQ(model->GetSoilNodeContourTypeText(ctCalcParameter, element, node, nullptr, 1, 0, false, nullptr), "N/A");
}

TEST_F(QueryFixture, CalculatedResultsAreNamedAndGetTheirUnitText) {
  addCalc("A", {{ctUx, 0}}, "Shear ratio");
  addCalc("A", {{ctUx, 0}});
  model->CalculatedResults().Items(0)->SetQuantityType("F/L^2");
  // This text matches no known quantity, so it is shown literally as the unit while the quantity
  // becomes undefined.
  model->CalculatedResults().Items(1)->SetQuantityType("no unit");
  std::string name, unit;
  TQuantityType_DataModel quantity = qtdmStress;
  model->GetCalcParameterData(0, name, unit, quantity);
  EXPECT_EQ(name, "Shear ratio");
  EXPECT_EQ(quantity, TGenInfo::GetQuantityTypeFromString("F/L^2"));
  EXPECT_NE(quantity, qtdmUndefined);
  EXPECT_EQ(unit, model->GenInfo()->QuantityTypeToString(quantity));
  model->GetCalcParameterData(1, name, unit, quantity);
  // Without a description the name is built from the index counted from one, so index 1 becomes
  // number 2.
  EXPECT_EQ(name, "Calculated result 2");
  EXPECT_EQ(unit, "no unit");
  EXPECT_EQ(quantity, qtdmUndefined);
  // An index beyond the list is no error: it still gets a numbered name, but an empty unit.
  model->GetCalcParameterData(5, name, unit, quantity);
  EXPECT_EQ(name, "Calculated result 6");
  EXPECT_EQ(unit, "");
}

}  // namespace
}  // namespace qvx
