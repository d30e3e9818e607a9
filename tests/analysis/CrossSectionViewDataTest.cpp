// The view data of cross-section views over the box of 3 x 3 x 3 cells and the
// strip of 6-node triangles with linear fields: the scene builder of each
// kind, the section in the view's XML and the damaged sections a stored view
// refuses, the title's equivalent force and discharge line, the description,
// the marks in other views' plots, the picking plane and the view kind.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationCrossSection.h"
#include "features/sections/VisualizationCrossSection2D.h"
#include "features/sections/VisualizationCrossSection3DLine.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "tests/support/CrossSectionFixtures.h"
#include "visualization/core/CrossSectionCurves.h"
#include "tests/support/CrossSectionViewFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/SavedXml.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {
namespace cross_section_view_data_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;
using P = TCrossSectionPoints;

using SectionViews = TCrossSectionViews;

// The box runs from 0 to 3 along each axis, so this plane cuts it at half its height.
const P Horizontal = P::CreateHorizontalCSPoints(1.5);
// The two points fix the plane x = 1.5; they lie at y = -1 and y = 4, beyond the box on both
// sides.
const P Vertical = P::CreateVerticalCSPoints({1.5, -1, 0}, {1.5, 4, 0}, true);
// Three points that are not in line give a tilted plane, here z = 0.5 + x / 3: height 0.5 at x = 0
// and 1.5 at x = 3, whatever y is.
const P Free = P::CreateFreeCSPoints({0, 0, 0.5}, {3, 0, 1.5}, {0, 3, 0.5});
const P Line = P::Create3DLineCSPoints({0, 0.37, 0.61}, {3, 1.52, 2.13}, false);

TEST(CrossSectionViewData, MakesTheSceneBuilderOfTheKind) {
  SectionViews views;
  for (const P& points : {Horizontal, Vertical, Free, Line}) {
    SCOPED_TRACE(points.ToString());
    const auto view = views.Show(points);
    EXPECT_EQ(view->CrossSectionType(), points.CSType);
    const bool line = points.CSType == TCrossSectionType::cst3DLine;
    // The two casts exclude each other: a 3D line must give the line builder and not the plane
    // builder, the other kinds the reverse. A null scene fails one of the two as well.
    EXPECT_EQ(dynamic_cast<TVisualizationCrossSection3DLine*>(view->Visualization()) != nullptr, line);
    EXPECT_EQ(dynamic_cast<TVisualizationCrossSection*>(view->Visualization()) != nullptr, !line);
    EXPECT_TRUE(view->Visualization()->HasCorrectData());
    // Show was given no quantity here, so this pins the one it falls back to. Tests below that
    // need a force or a discharge have to name theirs.
    EXPECT_EQ(view->DisplayManager()->DisplayType().GetLeadingContourType(), ctUtot);
  }
  // Above the box the cut meets no soil element.
  EXPECT_FALSE(views.Show(P::CreateHorizontalCSPoints(10))->Visualization()->HasCorrectData());
  // The kind is checked when the view is made, so a section of no kind ends in an exception
  // instead of a view without a scene builder.
  EXPECT_THROW(TVisualizationDataCrossSection::Create(&views.Project(), nullptr, 0,
                                                      [] {
                                                        P none;
                                                        none.CSType = TCrossSectionType::cstNone;
                                                        return none;
                                                      }()),
               EArgumentException);
}

TEST(CrossSectionViewData, A2DLineTakesThe2DBuilderAndTitlesItsArmWithTwoCoordinates) {
  SectionViews views(true);
  const TStripLine& line = CrossSectionStripLines[0];
  // The effective normal stress is asked for because the default quantity, the total
  // displacements, gives no equivalent force and so no title line to check.
  const auto view = views.Show(P::Create2DCSPoints(line.P1, line.P2, line.Infinite), 0, ctEffNormalStress);
  ASSERT_NE(dynamic_cast<TVisualizationCrossSection2D*>(view->Visualization()), nullptr);
  ASSERT_TRUE(view->EquivalentForces()->Present);
  const std::string title = view->DetermineTitleText()[3];
  // Searching backwards from position 0 can match at the start of the text and nowhere else, so
  // this reads as "starts with". The same form is used for the other titles.
  EXPECT_EQ(title.rfind("Equivalent force is ", 0), 0u) << title;
  // "(x, y)": one comma inside the brackets.
  const std::string position = title.substr(title.find('('), title.find(')') - title.find('(') + 1);
  EXPECT_EQ(std::count(position.begin(), position.end(), ','), 1) << title;
  // The closing bracket belongs to the searched text: it shows that 0.370, the second coordinate
  // in three decimals, is also the last one.
  EXPECT_NE(position.find("0.370)"), std::string::npos) << title;
}

TEST(CrossSectionViewData, TitlesTheEquivalentForceOrTheDischargeButNeverForHydraulicGradients) {
  SectionViews views;
  const auto stress = views.Show(Vertical, 0, ctEffNormalStress);
  ASSERT_TRUE(stress->EquivalentForces()->Present);
  const std::string force = stress->DetermineTitleText()[3];
  EXPECT_EQ(force.rfind("Equivalent force is ", 0), 0u) << force;
  const std::string position = force.substr(force.find('('), force.find(')') - force.find('(') + 1);
  // Two commas stand for three coordinates, against the single comma of the 2D title.
  EXPECT_EQ(std::count(position.begin(), position.end(), ','), 2) << force;
  // The arm lies in the plane x = 1.5.
  EXPECT_EQ(position.rfind("(1.500, ", 0), 0u) << force;

  // A flow along x through the plane x = 1.5.
  views.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& ANode) {
    // The field ignores the quantity and the element it is asked for. Over the box it grows from 2
    // at y = 0 to 3.5 at y = 3, so it keeps one sign over the cut and the total cannot cancel to
    // zero. It is set before the flux view is made.
    return 2 + 0.5 * ANode.Coord().Y;
  };
  const auto flux = views.Show(Vertical, 0, ctQx);
  // The discharge wording is tied to flux quantities; this guards the premise, so that a changed
  // classification shows up here and not as a puzzling title.
  ASSERT_TRUE(IsFluxContourType(ctQx));
  ASSERT_TRUE(flux->EquivalentForces()->Present);
  EXPECT_EQ(flux->DetermineTitleText()[3].rfind("Total discharge is ", 0), 0u) << flux->DetermineTitleText()[3];

  // Both gradients still use the flow field set above. The force data are present for them, so the
  // title has to leave the line out because of the quantity and cannot rely on Present alone.
  for (const TContourType type : {ctHydraulicGradientTot, ctHydraulicGradientx}) {
    const auto gradient = views.Show(Vertical, 0, type);
    EXPECT_TRUE(gradient->EquivalentForces()->Present);  // computed, but not shown
    const std::string line = gradient->DetermineTitleText()[3];
    EXPECT_EQ(line.find("discharge"), std::string::npos) << line;
    EXPECT_EQ(line.find("Equivalent force"), std::string::npos) << line;
  }
  // No force for the total displacements: the base's fourth line stays.
  const auto plain = views.Show(Vertical);
  EXPECT_FALSE(plain->EquivalentForces()->Present);
  // The qualified call bypasses the override and gives the base class's own title, with which the
  // fourth line must agree.
  EXPECT_EQ(plain->DetermineTitleText()[3], plain->TVisualizationData::DetermineTitleText()[3]);
}

TEST(CrossSectionViewData, DescribesItselfInThreeOrFourParts) {
  SectionViews views;
  const auto view = views.Show(Horizontal, 1);
  // The same view is asked twice while the project's text changes in between, so the description
  // has to be put together at each call and not kept from when the view was made.
  views.Project().SetPhaseStepDescription("");
  const std::string three = view->GetDescription();
  EXPECT_NE(three.find(", cross section B-B*, "), std::string::npos) << three;
  // Two commas mean three parts. Counting them catches an empty phase text that leaves its
  // separator behind, which the search above would miss.
  EXPECT_EQ(std::count(three.begin(), three.end(), ','), 2) << three;
  views.Project().SetPhaseStepDescription("Phase 1 step 4");
  const std::string four = view->GetDescription();
  EXPECT_NE(four.find(", cross section B-B*, Phase 1 step 4, "), std::string::npos) << four;
  EXPECT_EQ(std::count(four.begin(), four.end(), ','), 3) << four;
}

// The "CSPoints" element of a saved view.
pugi::xml_node SavedSection(pugi::xml_document& ADocument, const TVisualizationDataCrossSection& AView) {
  pugi::xml_node root = ADocument.append_child("VisualizationData");
  AView.SaveToXML(root);
  // The node is a handle into ADocument and owns nothing, so the caller must keep the document
  // alive while using it. It is the root of the whole saved view, from which callers take CSPoints
  // or which they hand to LoadFromXML.
  return root;
}

TEST(CrossSectionViewData, SavesItsSectionWithAllThreePointsAndReadsItBackAsNumberZero) {
  SectionViews views;
  const auto saved = views.Show(Horizontal, 5);
  pugi::xml_document document;
  const pugi::xml_node root = SavedSection(document, *saved);
  const pugi::xml_node points = root.child("CSPoints");
  ASSERT_TRUE(points);
  // The kind is stored as its number, not as its name; 1 is the horizontal cut.
  EXPECT_STREQ(points.child_value("CSType"), "1");
  // A horizontal cut is fixed by its height alone, yet all nine coordinates must be written.
  for (const char* name : {"Point1", "Point2", "Point3"})
    for (const char* axis : {"X", "Y", "Z"}) EXPECT_TRUE(points.child(name).child(axis)) << name << axis;
  // The height of a horizontal cut is kept in the Y of its first point, although the plane itself
  // is z = 1.5. Code that reads the raw points must not look for it in Z.
  EXPECT_STREQ(points.child("Point1").child_value("Y"), "1.5");

  for (const P& section : {Vertical, Free, Line}) {
    SCOPED_TRACE(section.ToString());
    pugi::xml_document other;
    // The view is a temporary that is gone after this statement; the saved text lives on in the
    // document. Its number 7 differs from 0, so the check below shows that the number is not
    // restored.
    const pugi::xml_node node = SavedSection(other, *views.Show(section, 7));
    auto read = TVisualizationDataCrossSection::CreateEmpty(&views.Project());
    read->LoadFromXML(node);
    EXPECT_EQ(read->CrossSectionData().CrossSectionNumber(), 0);
    EXPECT_EQ(read->CrossSectionData().GetCSPoints().ToString(), section.ToString());
    EXPECT_EQ(read->CrossSectionData().GetCSPoints().IsInfinite, section.IsInfinite);
    EXPECT_EQ(read->CrossSectionType(), section.CSType);
    // Initialize comes after the load, since the scene has to be made from the section just read
    // and not from the one an empty view starts with.
    read->Initialize();
    EXPECT_TRUE(read->Visualization()->HasCorrectData());
  }
}

TEST(CrossSectionViewData, RefusesAStoredSectionOfNoKindOrWithBadNumbers) {
  SectionViews views;
  struct TCase {
    const char* Name;
    const char* Element;  // below CSPoints
    const char* Text;     // its new text; null removes it
  };
  const TCase cases[] = {
      {"no kind", "CSType", "0"},
      {"a kind past the last", "CSType", "6"},
      {"a negative kind", "CSType", "-1"},
      {"the kind missing", "CSType", nullptr},
      {"a kind in words", "CSType", "cstVertical"},
      {"a coordinate in words", "Point2/X", "four"},
      {"a coordinate not finite", "Point1/Y", "NAN"},
      {"a Boolean in words", "IsInfinite", "perhaps"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    pugi::xml_document document;
    const pugi::xml_node root = SavedSection(document, *views.Show(Vertical));
    pugi::xml_node target = root.child("CSPoints").first_element_by_path(c.Element);
    // Stops the case if the path leads nowhere, as after a renamed element; otherwise nothing
    // would be damaged and the case would test an intact view.
    ASSERT_TRUE(target);
    if (c.Text) target.text().set(c.Text);
    else target.parent().remove_child(target);
    // The reading view starts with another kind and number than the stored one, so even a partly
    // applied section would show in the comparisons after the catch.
    auto read = views.Show(Horizontal, 3);
    try {
      read->LoadFromXML(root);
      // Reached when the load accepts the damaged section. An exception of another type is not
      // caught here and fails the test too.
      ADD_FAILURE() << "read";
    } catch (const EConvertError& E) {
      // The message must name the damaged element by its last part: for "Point2/X" the seven
      // characters "Point2/" are cut off and "X" is looked for, while "CSType" and "IsInfinite"
      // are looked for whole.
      EXPECT_NE(std::string(E.what()).find(c.Element[0] == 'P' ? std::string(c.Element).substr(7) : c.Element),
                std::string::npos)
          << E.what();
    }
    // Nothing of the view changed.
    EXPECT_EQ(read->CrossSectionData().GetCSPoints().ToString(), Horizontal.ToString());
    EXPECT_EQ(read->CrossSectionData().CrossSectionNumber(), 3);
  }
  // Without the element the view keeps the section it was made with.
  pugi::xml_document document;
  pugi::xml_node root = SavedSection(document, *views.Show(Vertical));
  root.remove_child("CSPoints");
  auto read = views.Show(Horizontal, 3);
  // An absent section is no error, unlike a damaged one: the load goes through without an
  // exception.
  read->LoadFromXML(root);
  EXPECT_EQ(read->CrossSectionData().GetCSPoints().ToString(), Horizontal.ToString());
}

TEST(CrossSectionViewData, MarksItsSectionInOtherViews) {
  SectionViews views;
  const auto line = views.Show(Line, 2);
  TPlotData plot;
  line->CrossSectionToPlotData(plot);
  const auto marks = RecordsOfLayer<TPlotRecCrossSec>(plot, TPlotRecLayer::layerCrossSection);
  ASSERT_EQ(marks.size(), 1u);
  ASSERT_EQ(marks[0]->Poly().Count(), 2);
  const R a = marks[0]->Poly().GetItems(0)->AsQvxPointRec(), b = marks[0]->Poly().GetItems(1)->AsQvxPointRec();
  // 5 % of the mesh diagonal beyond each end.
  EXPECT_NEAR(R::Distance(a, b), R::Distance(Line.P1, Line.P2) + 0.1 * views.Model().MeshDiag(), 1e-12);
  // Distance alone does not tell on which side of P1 the mark starts. Together with the total
  // length above, which is 10 % of the diagonal longer than the line, it leaves 5 % for the other
  // end too.
  EXPECT_NEAR(R::Distance(a, Line.P1), 0.05 * views.Model().MeshDiag(), 1e-12);

  TPlotData planes;
  // The view is gone after this statement, so the marks in the plot must stand on their own.
  views.Show(Horizontal, 4)->CrossSectionToPlotData(planes);
  const auto plane = RecordsOfLayer<TPlotRecCrossSec>(planes, TPlotRecLayer::layerCrossSection);
  ASSERT_EQ(plane.size(), 1u);
  // A plane is marked by the outline of its cut, which needs at least three corners, where a line
  // has exactly two points.
  EXPECT_GE(plane[0]->Poly().Count(), 3);
  for (int i = 0; i < plane[0]->Poly().Count(); ++i)
    EXPECT_DOUBLE_EQ(plane[0]->Poly().GetItems(i)->AsQvxPointRec().Z, 1.5);
}

// A horizontal cut's curves run across the whole of it, along x through its middle (the line its picture marks
// A-A*), at its height; a vertical cut's along its line.
TEST(CrossSectionViewData, AHorizontalCutsCurvesRunAcrossTheWholeCut) {
  SectionViews views;
  struct TCase {
    const char* Name;
    P Points;
    // The expected ends of the curve, not those of the section: the vertical case is given from y
    // = -1 to 4 but must run from 0 to 3, where the box is.
    R From, To;
  } cases[] = {{"horizontal", Horizontal, {0, 1.5, 1.5}, {3, 1.5, 1.5}},
               {"vertical", P::CreateVerticalCSPoints({1.5, -1, 1}, {1.5, 4, 1}, true), {1.5, 0, 1}, {1.5, 3, 1}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto view = views.Show(c.Points, 0, ctEffNormalStress);
    const TCrossSectionCurveData data =
        view->CreateCrossSectionCurveDataFactory()(views.Project(), *view->DisplayManager(), {1}, ctEffNormalStress);
    // The outer list has one entry for the single step asked for, the inner one a curve for that
    // step; the curve is in turn split into segments.
    ASSERT_EQ(data.size(), 1u);
    ASSERT_EQ(data[0].size(), 1u);
    const R along = (c.To - c.From).Normalized();
    // On the line, with the cut's value there.
    double from = 1e300, to = -1e300, off = 0, wrong = 0;
    for (const TCrossSectionCurveSegment& segment : data[0][0].FSegments)
      for (const TCrossSectionCurvePoint& point : segment) {
        const R offset = point.FPosition - c.From;
        // The distance from the expected start, measured along the line. For a point (2, 1.5, 1.5)
        // of the horizontal case the offset is (2, 0, 0) and s is 2; what remains after taking s
        // away is the distance off the line, here 0.
        const double s = R::Dot(offset, along);
        off = std::max(off, (offset - s * along).Length());
        // The reference is the stress field itself at the point, projected on the cut's normal.
        // The fields are linear, so interpolation within the elements reproduces them up to
        // rounding and the tight tolerance holds.
        const double expected =
            views.Fields.Stress(point.FPosition).CalculateEffectiveNormalStress(view->CrossSectionData().Normal());
        wrong = std::max(wrong, std::fabs(point.FValue - expected));
        from = std::min(from, s);
        to = std::max(to, s);
      }
    EXPECT_LT(off, 1e-9);
    EXPECT_LT(wrong, 1e-9);
    // A curve without points would pass the two checks above, as their maxima stay 0; it fails
    // here, because the start is then still 1e300.
    EXPECT_NEAR(from, 0, 1e-9);
    EXPECT_NEAR(to, R::Distance(c.From, c.To), 1e-9);
  }
}

// A model below ground (a cube of 3 m from z = -4 to -1, as a footing's soil): every kind's curves run along a
// line within the cut, over the stretch of it in the model. A vertical cut whose points lie at z = 0, as its dialog
// and the drawn cut made them, and a free cut whose first two points lie above the model, run through the middle of
// the cut, parallel to the line of their points; points within the cut (a text command's) keep their line.
TEST(CrossSectionViewData, EveryCutsCurvesRunWithinTheCutOfAModelBelowGround) {
  struct TCase {
    const char* Name;
    bool Plane2D;
    P Points;
    // For the free cut above the model the plane is z = -y. Within the cube it spans y from 1 to 3
    // and z from -1 to -3, so its middle line lies at y = 2, z = -2. The vertical cut at z = 0
    // likewise moves to -2.5, halfway between -4 and -1.
    R From, To;
  } cases[] = {
      {"horizontal", false, P::CreateHorizontalCSPoints(-2.5), {0, 1.5, -2.5}, {3, 1.5, -2.5}},
      {"vertical, its points at z = 0",
       false,
       P::CreateVerticalCSPoints({1.5, -1, 0}, {1.5, 4, 0}, true),
       {1.5, 0, -2.5},
       {1.5, 3, -2.5}},
      {"vertical, its points in the model",
       false,
       P::CreateVerticalCSPoints({1.5, -1, -2}, {1.5, 4, -2}, true),
       {1.5, 0, -2},
       {1.5, 3, -2}},
      {"free, its line above the model",
       false,
       P::CreateFreeCSPoints({0, 0, 0}, {3, 0, 0}, {0, 3, -3}),
       {0, 2, -2},
       {3, 2, -2}},
      {"free, its line in the model's face",
       false,
       P::CreateFreeCSPoints({0, 0, -1.5}, {3, 0, -2.5}, {0, 3, -1.5}),
       {0, 0, -1.5},
       {3, 0, -2.5}},
      {"line",
       false,
       P::Create3DLineCSPoints({0, 0.37, -3.39}, {3, 1.52, -1.87}, false),
       {0, 0.37, -3.39},
       {3, 1.52, -1.87}},
      {"2D line", true, P::Create2DCSPoints({0.3, 0.2, 0}, {3.6, 0.9, 0}, false), {0.3, 0.2, 0}, {3.6, 0.9, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SectionViews views = c.Plane2D ? SectionViews(true)
                                   : SectionViews(
                                         [](TDataModel& AModel) {
                                           BuildCrossSectionCube(AModel, 3, {0, 0, -4});
                                         },
                                         TProjectType::ptQuelto3DComplete);
    const auto view = views.Show(c.Points, 0, ctEffNormalStress);
    // The cut must meet the soil before its curves are judged; a failure further down then
    // concerns the curves and not a section that misses the model.
    ASSERT_TRUE(view->Visualization()->HasCorrectData());
    const TCrossSectionCurveData data =
        view->CreateCrossSectionCurveDataFactory()(views.Project(), *view->DisplayManager(), {1}, ctEffNormalStress);
    ASSERT_EQ(data.size(), 1u);
    ASSERT_EQ(data[0].size(), 1u);
    const R along = (c.To - c.From).Normalized();
    double from = 1e300, to = -1e300, off = 0, wrong = 0;
    std::size_t count = 0;
    for (const TCrossSectionCurveSegment& segment : data[0][0].FSegments)
      for (const TCrossSectionCurvePoint& point : segment) {
        ++count;
        const R offset = point.FPosition - c.From;
        const double s = R::Dot(offset, along);
        off = std::max(off, (offset - s * along).Length());
        const double expected =
            views.Fields.Stress(point.FPosition).CalculateEffectiveNormalStress(view->CrossSectionData().Normal());
        wrong = std::max(wrong, std::fabs(point.FValue - expected));
        from = std::min(from, s);
        to = std::max(to, s);
      }
    EXPECT_GT(count, 0u) << "no curve";
    // Without points the limits still hold their start values of 1e300 and -1e300, and the checks
    // below would only add misleading messages. The remaining cases still run.
    if (count == 0) continue;
    EXPECT_LT(off, 1e-9);
    EXPECT_LT(wrong, 1e-9);
    EXPECT_NEAR(from, 0, 1e-9);
    // The curve must fill the whole stretch: for the 2D line from (0.3, 0.2) to (3.6, 0.9) that is
    // the root of 3.3² + 0.7², about 3.373.
    EXPECT_NEAR(to, R::Distance(c.From, c.To), 1e-9);
  }
}

TEST(CrossSectionViewData, SetsThePickingPlaneOfItsKind) {
  SectionViews views;
  const auto horizontal = views.Show(Horizontal);
  EXPECT_DOUBLE_EQ(horizontal->PlotData()->HitPlane().P1().AsQvxPointRec().Z, 1.5);
  EXPECT_DOUBLE_EQ(horizontal->PlotData()->HitPlane().P3().AsQvxPointRec().Z, 1.5);
  const auto vertical = views.Show(Vertical);
  const R n = vertical->PlotData()->HitPlane().Normal();
  // The normal may point either way, hence the absolute value. An X part of 1 in a unit normal
  // leaves nothing for Y and Z, so the plane stands across the x axis.
  EXPECT_NEAR(std::fabs(n.X), 1.0, 1e-12);
}

TEST(CrossSectionViewData, IsTheStoredViewKind30) {
  SectionViews views;
  // The number 30 is what identifies this kind in stored views, so changing it would break the
  // link to views already saved. The lookup is tested in both directions, here from number to
  // class and at the end from class name to number.
  const auto kind = TVisualizationDataManager::GetVisualizationDataBaseClass(30);
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->ClassName, "TVisualizationDataCrossSection");
  const auto empty = kind->CreateEmpty(&views.Project());
  // The pointer is borrowed from empty, which keeps the view alive to the end of the test.
  auto* view = dynamic_cast<TVisualizationDataCrossSection*>(empty.get());
  ASSERT_NE(view, nullptr);
  // A view made without a section starts as a horizontal cut at height 0, not as a section of no
  // kind, which Create refuses.
  EXPECT_EQ(view->CrossSectionData().GetCSPoints().ToString(), P::CreateHorizontalCSPoints(0).ToString());
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier(view->ClassName()), 30);
}

}  // namespace cross_section_view_data_test
}  // namespace qvx
