// The cut evaluators over the box and the two tetrahedra with linear result
// fields: every quantity at random cut points equals the field's value there,
// hidden quantities give none (NaN) and connectivity ones 0, undefined node values or stresses
// are not held (NaN), fixed bounds hold the value and leave NaN, and each node
// value is fetched once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>

#include "features/sections/CrossSectionEvaluator.h"
#include "model/datamodel/ResultFilter.h"
#include "runtime/Exceptions.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace cross_section_evaluator_test {

using enum TContourType;
using test::TEvaluatorKind;

// Relative 1e-12 of the value, or of the field's scale where the value is near 0
// (strains are of the order 1e-3, the other fields of 1 or more).
double Tolerance(TContourType AType, double AExpected) {
  const double scale = ContourTypeQuantityKinds()[AType] == TQuantityType_DataModel::qtdmStrain ? 1e-3 : 1.0;
  return 1e-12 * std::max(std::fabs(AExpected), scale);
}

struct EvaluatorFixture : ::testing::Test {
  test::ScopedFakeResultData results;
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  test::TAnalyticFields fields;
  std::mt19937 random{20261229};

  test::TFakeResultData& data() { return results.Last(); }

  TQvxPointRec RandomUnit() {
    std::normal_distribution<double> d;
    TQvxPointRec v{d(random), d(random), d(random)};
    v.Normalize();
    return v;
  }
  // Orthonormal axes a0, a1, a2 with a2 = ANormal.
  TLocalAxes AxesAround(const TQvxPointRec& ANormal) {
    const TQvxPointRec a0 = TQvxPointRec::Cross(ANormal, RandomUnit()).Normalized();
    return {{a0, TQvxPointRec::Cross(ANormal, a0).Normalized(), ANormal}};
  }

  // Every quantity of the kind at every point of the cuts of random planes
  // through the box (or the tetrahedra) equals the exact value (relative 1e-12).
  void ExpectExactValues(TEvaluatorKind AKind, const TQvxPointRec& ABoxSize, int APlanes) {
    fields.Install(data());
    std::uniform_real_distribution<double> u(0.1, 0.9);
    int polygons = 0, points = 0;
    for (int plane = 0; plane < APlanes; ++plane) {
      const TQvxPointRec through{u(random) * ABoxSize.X, u(random) * ABoxSize.Y, u(random) * ABoxSize.Z};
      // Half of the cuts are vertical ones, whose normal has no z; every cut takes its values in a frame of its own.
      TQvxPointRec normal = RandomUnit();
      if (plane % 2) normal = TQvxPointRec{normal.X, normal.Y, 0}.Normalized();
      const TLocalAxes axes = AxesAround(normal);
      const auto cut = test::CutModelWithPlane(*model, through, normal);
      std::vector<TContourType> types(std::begin(test::NodeFieldContourTypes), std::end(test::NodeFieldContourTypes));
      if (AKind == TEvaluatorKind::ek3DPlaneStructure)
        types.insert(types.end(), std::begin(test::PlaneStructureContourTypes),
                     std::end(test::PlaneStructureContourTypes));
      else types.insert(types.end(), std::begin(test::CutPlaneContourTypes), std::end(test::CutPlaneContourTypes));
      for (const TCrossSectionSoilElem* polygon : *cut) {
        ++polygons;
        auto evaluator = test::MakeEvaluator(AKind, *model, nullptr, *polygon->SoilElem(), axes);
        for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
          ++points;
          const TQvxPointRec& local = point->LocalPos();
          const TShapeArray shape = polygon->SoilElem()->GetShapeArray(local.X, local.Y, local.Z);
          for (const TContourType type : types) {
            const double expected = test::ExactCutValue(fields, AKind, type, point->Coord(), axes);
            const double actual = evaluator->CalculateCrossSectionPointValue(type, shape, 0);
            if (std::isnan(expected))
              ASSERT_TRUE(std::isnan(actual)) << ContourTypeIdentifiers()[type] << " reads " << actual;
            else
              ASSERT_NEAR(actual, expected, Tolerance(type, expected))
                  << ContourTypeIdentifiers()[type] << " at " << point->Coord().ToString();
          }
        }
      }
    }
    EXPECT_GT(polygons, 10 * APlanes / 2);
    EXPECT_GT(points, 6 * polygons - 1);
  }
};

TEST_F(EvaluatorFixture, EveryQuantityOfEveryEvaluatorIsTheFieldAtTheCutPoint) {
  test::BuildCrossSectionBox(*model);
  for (const TEvaluatorKind kind :
       {TEvaluatorKind::ekBase, TEvaluatorKind::ek2D, TEvaluatorKind::ekGeneric, TEvaluatorKind::ek3DPlaneStructure}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ExpectExactValues(kind, {3, 3, 3}, 6);
  }
}

TEST_F(EvaluatorFixture, TheTwoTetrahedraToo) {
  test::BuildCrossSectionTwoTetrahedra(*model);
  for (const TEvaluatorKind kind : {TEvaluatorKind::ekBase, TEvaluatorKind::ekGeneric}) {
    SCOPED_TRACE(static_cast<int>(kind));
    fields.Install(data());
    // Nearly x = 0.3: a triangle of the first tetrahedron, a quadrilateral of the second.
    const TQvxPointRec normal = TQvxPointRec{1, 0.2, 0.1}.Normalized();
    const auto cut = test::CutModelWithPlane(*model, {0.3, 0.2, 0.2}, normal);
    ASSERT_EQ(cut->Count(), 2);
    EXPECT_EQ(cut->Items(0)->NrPoints() + cut->Items(1)->NrPoints(), 15);
    const TLocalAxes axes = AxesAround(normal);
    for (const TCrossSectionSoilElem* polygon : *cut) {
      auto evaluator = test::MakeEvaluator(kind, *model, nullptr, *polygon->SoilElem(), axes);
      for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
        const TQvxPointRec& l = point->LocalPos();
        const TShapeArray shape = polygon->SoilElem()->GetShapeArray(l.X, l.Y, l.Z);
        for (const TContourType type : test::CutPlaneContourTypes) {
          const double expected = test::ExactCutValue(fields, kind, type, point->Coord(), axes);
          const double actual = evaluator->CalculateCrossSectionPointValue(type, shape, 0);
          if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << ContourTypeIdentifiers()[type];
          else EXPECT_NEAR(actual, expected, Tolerance(type, expected));
        }
      }
    }
  }
}

TEST_F(EvaluatorFixture, TheCutQuantitiesOfAxisAlignedNormals) {
  // The stress state of the fields at the first node; a shape array that picks that node.
  test::BuildCrossSectionBox(*model, {1, 1, 1});
  fields.Install(data());
  TSoilElem& element = *model->SoilElementList()[0];
  const TQvxPointRec x = element.Node(0).Coord();
  const TStressRec s = fields.Stress(x);
  const double p = fields.ActivePorePressure(x);
  const TStrainRec e = fields.Strain(ctEps);
  TShapeArray atNode{};
  atNode[0] = 1;
  // A vertical cut facing x: direction 2 along the cut, n × e_z = -e_y, direction 1 up.
  TCrossSectionEvaluator base(model.get(), nullptr, &element, {1, 0, 0}, false);
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctEffNormalStress, atNode, 0), s.Sxx);
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctHorizontalShearStress, atNode, 0), -s.Sxy);
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctVerticalShearStress, atNode, 0), s.Szx);
  // The shear of a plane model's cut has no formula on a 3D cut: not held, never 0.
  for (const TContourType type : {ctTotShearStress, ctTotalShearStrain, ctIncrementalShearStrain, ctPhaseShearStrain})
    EXPECT_TRUE(std::isnan(base.CalculateCrossSectionPointValue(type, atNode, 0))) << ContourTypeIdentifiers()[type];
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctTotNormalStress, atNode, 0), s.Sxx + p);
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctTotalNormalStrain, atNode, 0), e.Exx);
  // The shear strains have the signs of the shear stresses in their directions.
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctTotalHorizontalShearStrain, atNode, 0), -e.Gxy);
  EXPECT_DOUBLE_EQ(base.CalculateCrossSectionPointValue(ctTotalVerticalShearStrain, atNode, 0), e.Gzx);
  EXPECT_EQ(base.CalculateCrossSectionPointValue(ctPlasticPoint, atNode, 0), 0.0);
  // A horizontal cut: its normal stress and strain the vertical ones, its shears those in x and y.
  TCrossSectionEvaluator horizontal(model.get(), nullptr, &element, {0, 0, 1}, false);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctEffNormalStress, atNode, 0), s.Szz);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctTotNormalStress, atNode, 0), s.Szz + p);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctVerticalShearStress, atNode, 0), s.Szx);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctHorizontalShearStress, atNode, 0), s.Syz);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctTotalNormalStrain, atNode, 0), e.Ezz);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctTotalVerticalShearStrain, atNode, 0), e.Gzx);
  EXPECT_DOUBLE_EQ(horizontal.CalculateCrossSectionPointValue(ctTotalHorizontalShearStrain, atNode, 0), e.Gyz);
  TCrossSectionEvaluator2D twoD(model.get(), nullptr, &element, {0, 1, 0}, false);
  EXPECT_DOUBLE_EQ(twoD.CalculateCrossSectionPointValue(ctTotShearStress, atNode, 0), -s.Sxy);
  EXPECT_DOUBLE_EQ(twoD.CalculateCrossSectionPointValue(ctTotalShearStrain, atNode, 0), -e.Gxy);
  TCrossSectionEvaluatorGeneric generic(model.get(), nullptr, &element, {1, 0, 0}, false,
                                        {{TQvxPointRec{0, 0, 1}, TQvxPointRec{0, 1, 0}, TQvxPointRec{1, 0, 0}}});
  EXPECT_DOUBLE_EQ(generic.CalculateCrossSectionPointValue(ctVerticalShearStress, atNode, 0), s.Szx);
  EXPECT_DOUBLE_EQ(generic.CalculateCrossSectionPointValue(ctHorizontalShearStress, atNode, 0), s.Sxy);
}

TEST_F(EvaluatorFixture, HiddenQuantitiesAreNotShownAndConnectivityQuantitiesZeroWithoutAsking) {
  test::BuildCrossSectionBox(*model, {1, 1, 1});
  fields.Install(data());
  int asked = 0;
  data().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode&) { return ++asked, 5.0; };
  data().NodeStress = [&](const TNode&) { return ++asked, TStressRec{1, 1, 1, 1, 1, 1}; };
  TSoilElem& element = *model->SoilElementList()[0];
  const TShapeArray shape = element.GetShapeArray(0.2, 0.2, 0.2);
  TResultFilter hideAll(model.get());
  hideAll.AddSoilElemFilter([](const TSoilElem&) { return true; });
  TCrossSectionEvaluator hidden(model.get(), &hideAll, &element, {1, 0, 0}, false);
  for (const TContourType type : {ctUx, ctEffNormalStress, ctTotalNormalStrain, ctPActive})
    EXPECT_TRUE(std::isnan(hidden.CalculateCrossSectionPointValue(type, shape, 0))) << ContourTypeIdentifiers()[type];
  TResultFilter showAll(model.get());
  TCrossSectionEvaluator shown(model.get(), &showAll, &element, {1, 0, 0}, false);
  for (const TContourType type : {ctCUx, ctCUy, ctCUz, ctCUtot, ctNone, ctUndefined})
    EXPECT_EQ(shown.CalculateCrossSectionPointValue(type, shape, 0), 0.0) << ContourTypeIdentifiers()[type];
  EXPECT_EQ(asked, 0);
  // The filter lets the others through.
  EXPECT_NEAR(shown.CalculateCrossSectionPointValue(ctUx, shape, 0), 5.0, 1e-12);
}

TEST_F(EvaluatorFixture, UndefinedNodeValuesAndStressesAreNotHeld) {
  test::BuildCrossSectionBox(*model, {1, 1, 1});
  fields.Install(data());
  TSoilElem& element = *model->SoilElementList()[0];
  const TNode hiddenNode = element.Node(4);
  data().SoilNodeHidden = [&](const TNode& ANode) { return ANode == hiddenNode; };
  data().HiddenByType = [](TContourType AType) { return AType == ctSig; };  // every stress undefined
  TCrossSectionEvaluator evaluator(model.get(), nullptr, &element, {0.6, 0.8, 0}, false);
  const TShapeArray shape = element.GetShapeArray(0.3, 0.2, 0.1);
  // A value not held at one node leaves the element's points without it, whatever the bounds (|u| has a minimum
  // of 0, which a NaN used to become).
  for (const TContourType type : {ctUx, ctUtot, ctPActive})
    EXPECT_TRUE(std::isnan(evaluator.CalculateCrossSectionPointValue(type, shape, 0)))
        << ContourTypeIdentifiers()[type];
  // Undefined stresses: no stress on the cut, effective or total.
  for (const TContourType type : {ctEffNormalStress, ctTotNormalStress, ctHorizontalShearStress, ctVerticalShearStress})
    EXPECT_TRUE(std::isnan(evaluator.CalculateCrossSectionPointValue(type, shape, 0)))
        << ContourTypeIdentifiers()[type];
  // The elements without such a node hold their values.
  TSoilElem* other = nullptr;
  for (TSoilElem* candidate : model->SoilElementList()) {
    bool has = false;
    for (int k = 0; k < candidate->NodeCount(); ++k) has = has || candidate->Node(k) == hiddenNode;
    if (!has) other = candidate;
  }
  ASSERT_NE(other, nullptr);
  TCrossSectionEvaluator held(model.get(), nullptr, other, {0.6, 0.8, 0}, false);
  const TShapeArray otherShape = other->GetShapeArray(0.3, 0.2, 0.1);
  double expected = 0;
  for (int k = 0; k < other->NodeCount(); ++k)
    expected += otherShape[static_cast<std::size_t>(k)] * fields.Displacement(other->Node(k).Coord()).X;
  EXPECT_NEAR(held.CalculateCrossSectionPointValue(ctUx, otherShape, 0), expected, 1e-15);
}

TEST_F(EvaluatorFixture, FixedBoundsHoldTheValueAndLeaveNaN) {
  test::BuildCrossSectionBox(*model, {1, 1, 1});
  double nodeValue = 0;
  data().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode&) { return nodeValue; };
  TSoilElem& element = *model->SoilElementList()[0];
  const TShapeArray shape = element.GetShapeArray(0.25, 0.25, 0.25);
  struct TCase {
    TContourType Type;
    double NodeValue;
    double Expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // ctRelativeShearStress lies within 0 and 1; ctUtot has a minimum 0 only.
  const TCase cases[] = {{ctRelativeShearStress, -1e-7, 0},
                         {ctRelativeShearStress, 1.0000001, 1},
                         {ctRelativeShearStress, 0.5, 0.5},
                         {ctRelativeShearStress, nan, nan},
                         {ctUtot, nan, nan},
                         {ctUtot, -2, 0},
                         {ctUtot, 1e9, 1e9}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << ContourTypeIdentifiers()[c.Type] << " " << c.NodeValue);
    nodeValue = c.NodeValue;
    TCrossSectionEvaluator evaluator(model.get(), nullptr, &element, {1, 0, 0}, false);
    const double value = evaluator.CalculateCrossSectionPointValue(c.Type, shape, 0);
    if (std::isnan(c.Expected)) EXPECT_TRUE(std::isnan(value)) << value;
    else EXPECT_NEAR(value, c.Expected, 1e-9 * std::fabs(c.Expected));
  }
}

TEST_F(EvaluatorFixture, EachNodeValueIsFetchedOncePerQuantity) {
  test::BuildCrossSectionBox(*model, {1, 1, 1});
  fields.Install(data());
  std::map<TContourType, int> nodeQueries;
  int stressQueries = 0, strainQueries = 0;
  data().SoilNodeValue = [&](TContourType AType, const TSoilElem*, const TNode& ANode) {
    ++nodeQueries[AType];
    return fields.NodeValue(AType, ANode.Coord());
  };
  data().NodeStress = [&](const TNode& ANode) { return ++stressQueries, fields.Stress(ANode.Coord()); };
  data().NodeStrainOf = [&](TContourType AType, const TNode&) { return ++strainQueries, fields.Strain(AType); };
  TSoilElem& element = *model->SoilElementList()[0];
  TCrossSectionEvaluator evaluator(model.get(), nullptr, &element, {0.6, 0.8, 0}, false);
  for (const double xi : {0.1, 0.2, 0.3, 0.4})
    for (const TContourType type : {ctUx, ctUy, ctEffNormalStress, ctTotNormalStress, ctHorizontalShearStress,
                                    ctTotalNormalStrain, ctTotalVerticalShearStrain})
      evaluator.CalculateCrossSectionPointValue(type, element.GetShapeArray(xi, 0.1, 0.2), 0);
  const int nodes = element.NodeCount();
  EXPECT_EQ(nodeQueries[ctUx], nodes);
  EXPECT_EQ(nodeQueries[ctUy], nodes);
  EXPECT_EQ(nodeQueries[ctPActive], nodes);
  EXPECT_EQ(stressQueries, nodes);
  EXPECT_EQ(strainQueries, 2 * nodes);
  // Another state-parameter index is another quantity.
  evaluator.CalculateCrossSectionPointValue(ctUx, element.GetShapeArray(0.1, 0.1, 0.1), 1);
  EXPECT_EQ(nodeQueries[ctUx], 2 * nodes);
}

TEST_F(EvaluatorFixture, ThePlaneStructureEvaluatorRefusesOtherQuantities) {
  test::BuildCrossSectionBox(*model, {1, 1, 1});
  fields.Install(data());
  TSoilElem& element = *model->SoilElementList()[0];
  TCrossSectionEvaluator3DPlaneStructure evaluator(
      model.get(), nullptr, &element, false, {{TQvxPointRec::UnitX(), TQvxPointRec::UnitY(), TQvxPointRec::UnitZ()}});
  EXPECT_EQ(test::MessageOf([&] { evaluator.CalculateNodeValues(ctEffNormalStress); }),
            "Fatal error: wrong contour type for TCrossSectionEvaluator3DPlaneStructure: 82");
  EXPECT_FALSE(evaluator.IsEvaluatorContourType(ctEffNormalStress));
  // Through the point value such a quantity takes the data model's way.
  EXPECT_EQ(evaluator.CalculateCrossSectionPointValue(ctEffNormalStress, element.GetShapeArray(0.2, 0.2, 0.2), 0), 0.0);
}

TEST(StressRec, EffectiveNormalStressOnAPlane) {
  const TStressRec s{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(s.CalculateEffectiveNormalStress({1, 0, 0}), 1);
  EXPECT_EQ(s.CalculateEffectiveNormalStress({0, 0, 1}), 3);
  const double r = 1 / std::sqrt(2.0);
  EXPECT_NEAR(s.CalculateEffectiveNormalStress({r, r, 0}), 0.5 * (1 + 2) + 4, 1e-14);
  EXPECT_NEAR(s.CalculateEffectiveNormalStress({0, r, r}), 0.5 * (2 + 3) + 5, 1e-14);
  EXPECT_NEAR(s.CalculateEffectiveNormalStress({r, 0, r}), 0.5 * (1 + 3) + 6, 1e-14);
}

}  // namespace cross_section_evaluator_test
}  // namespace qvx
