// Structure cross-section views over the 3 × 3 × 3 box with a beam, an L-shaped
// wall of plates and interfaces: the disk of a cut beam and its highlight, the
// diagram directions at joints of curved groups and of interfaces by quantity,
// the legend range, the refused view and the undone move, the total discharge,
// the view's XML and its kind; and the models of the cross-section point
// dialogs and the manipulation form.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>

#include "core/QvxIntegerList.h"
#include "features/sections/CrossSectionDialogModels.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationCSStructures.h"
#include "features/sections/VisualizationDataCSStructures.h"
#include "model/GenInfo.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/StructureCutFixtures.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {
namespace structure_cross_section_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;
using P = TCrossSectionPoints;

using TPlaces = std::vector<std::int32_t>;
// Joins the lists in the order given and keeps duplicates, so one view can show several structure
// types at once, as in Places({view.Interfaces(), view.Plates()}).
TPlaces Places(std::initializer_list<TPlaces> AParts) {
  TPlaces places;
  for (const auto& part : AParts) places.insert(places.end(), part.begin(), part.end());
  return places;
}
void Fill(TQvxIntegerList& AList, const TPlaces& APlaces) {
  for (const std::int32_t place : APlaces) AList.Add(place);
}

// Fixture for the scene tests: it owns the chain of image item, display manager, cut and scene
// that Show builds anew on each call. A test calls Show first, then changes display flags if it
// needs to, then calls Build and reads the drawn records. Scene, Display and Cut dereference
// pointers that are null until the first Show.
class CutStructuresView : public TViewFixtureBase {
public:
  CutStructuresView()
      : TViewFixtureBase([](TDataModel& AModel) { BuildBoxWithCutStructures(AModel); },
                         TProjectType::ptQuelto3DComplete) {
    Model().InitializeXZDiagonal();
    InstallStructureCutResults(Results());
  }
  std::vector<std::int32_t> Beam() { return StructuresOf(Model(), TStructureType::fsBeam); }
  std::vector<std::int32_t> Plates() { return StructuresOf(Model(), TStructureType::fsPlate); }
  std::vector<std::int32_t> Interfaces() { return StructuresOf(Model(), TStructureType::fsInterface); }

  // The scene of the cut over the structures at the places, showing the item, built once.
  void Show(const TPlaces& APlaces, const P& APoints, std::initializer_list<TContourType> ATypes,
            TPlotType APlotType = TPlotType::ptDistribution) {
    // The old scene holds plain pointers to the display manager and the cut, which are both
    // replaced below, so it has to go before they do.
    FScene.reset();
    FItem = MakeImageItem(905, "Shown", ATypes, false, TScaleGroup::sgUndefined);
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        FItem.get(), nullptr, TDisplayManager::FillDisplayManProjectData(Project(), APoints.CSType));
    FDisplay->SetPlotType(APlotType);
    // The cut is made in structure mode, with cross-section number 0 and no further owner passed
    // in; the scene gets it as a plain pointer and FCut keeps it alive.
    FCut = TBaseCrossSection::CreateFromCSPoints(&Model(), 0, APoints, TCSDataMode::csdmStructure, nullptr);
    FScene = std::make_unique<TOpen>(
        FDisplay.get(), &Project(), nullptr,
        TModelComponentSet{TModelComponentType::esBeam, TModelComponentType::esPlate, TModelComponentType::esInterface},
        FCut.get());
    FScene->SetPlotData(&PlotData());
    TQvxIntegerList places;
    Fill(places, APlaces);
    // The scene is given its structures by their places in the model's structure list, and this
    // comes before Initialize. Nothing is drawn yet: that waits for Build, so a test can still set
    // flags on the display manager.
    FScene->CreateElementsFromStructureIndices(places);
    FScene->Initialize();
  }
  // Clears the plot data first, so the records found afterwards come from this build alone.
  // Without that, a test that shows several scenes in a row would also count the records of the
  // earlier ones.
  void Build() {
    ClearPlotData(PlotData());
    FScene->BuildScene();
  }
  // Returns plain pointers to the records of type T in one layer. Read them before the next Build
  // or ClearPlotData, since both clear the plot data.
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    return RecordsOfLayer<T>(PlotData(), ALayer);
  }
  TVisualizationCSStructures& Scene() { return *FScene; }
  TDisplayManager& Display() { return *FDisplay; }
  TBaseCrossSection& Cut() { return *FCut; }

private:
  // Makes BuildScene callable from the fixture and inherits the constructors, with no behaviour of
  // its own.
  struct TOpen : TVisualizationCSStructures {
    using TVisualizationCSStructures::BuildScene;
    using TVisualizationCSStructures::TVisualizationCSStructures;
  };
  std::unique_ptr<TReportInformation> FItem;
  std::unique_ptr<TDisplayManager> FDisplay;
  std::unique_ptr<TBaseCrossSection> FCut;
  // Declared last so that it is destroyed first, while the cut, the display manager and the item
  // it was built on still exist.
  std::unique_ptr<TOpen> FScene;
};

// Off the nodes of the quadratic elements (at whole and half units).
const P Horizontal = P::CreateHorizontalCSPoints(1.3);

// The segments of structures of the type.
std::vector<const TDistributionSegment*> SegmentsOf(const std::vector<TDistributionSegment>& ASegments,
                                                    TStructureType AType) {
  // The pointers lead into ASegments, so the caller must keep that list in a variable while it
  // uses the result. A temporary list passed in would leave them dangling once the statement ends.
  std::vector<const TDistributionSegment*> found;
  for (const TDistributionSegment& s : ASegments)
    if (s.Structure->StructureType() == AType) found.push_back(&s);
  return found;
}

// A beam is a line, so a horizontal plane meets it in a point: it is drawn as a disk instead of a
// pipe, and it gives no edge that could carry a diagram. The highlight has to follow the same
// rule, with the selected kind of disk.
TEST(StructureCrossSectionScene, ABeamThroughAHorizontalCutIsOneDiskAndItsHighlightOneSelectedDisk) {
  CutStructuresView view;
  view.Show(Places({view.Beam()}), Horizontal, {ctUtot});
  ASSERT_TRUE(view.Scene().HasCorrectData());
  // Set after Show, because Show makes a new display manager and a flag set earlier would be lost
  // with the old one.
  SetGeometryFlag(view.Display(), geometry_flags::kMaterials, true);
  view.Build();
  const auto disks = view.Records<TPlotRecDisk>(TPlotRecLayer::layerStructures);
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_TRUE(disks[0]->IsFilled());
  EXPECT_EQ(disks[0]->Radius(), 1.0);
  EXPECT_TRUE(view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).empty());
  EXPECT_TRUE(view.Scene().BuildDistributionSegments(ctUtot).empty());
  // Takes the second place of the beam's list, so the beam must consist of at least two
  // structures.
  TStructure* beam = view.Model().StructureList().Items(view.Beam()[1]);
  // Empties the plot data so that the counts below concern the highlight alone.
  ClearPlotData(view.PlotData());
  view.Scene().DrawSelectedStructure(beam, TPlotRecLayer::layerSelection, 0x00FF00);
  EXPECT_EQ(view.Records<TPlotRecDiskSelected>(TPlotRecLayer::layerSelection).size(), 1u);
  EXPECT_TRUE(view.Records<TPlotRecPipeSelected>(TPlotRecLayer::layerSelection).empty());
}

// Each edge has its own direction and one direction per end. Where edges of one curved group meet,
// both ends take the normalised mean, so the diagram runs on without a gap; where the groups
// differ, each end keeps the direction of its edge.
TEST(StructureCrossSectionScene, EdgesOfOneCurvedGroupShareTheAveragedDirectionAtTheirJoint) {
  CutStructuresView view;
  const R corner{1, 1, 1.3};
  // Finds the first edge of the chain that touches the corner and returns the direction at that
  // end with the edge's own direction. The corner may be the start or the end of an edge, so both
  // are tried. When nothing matches, the failure is recorded and zero vectors are returned, as a
  // lambda with a return value cannot use the ASSERT macros.
  const auto atCorner = [&](const std::vector<TDistributionSegment>& ASegments, std::int32_t AChain) {
    for (const TDistributionSegment& s : ASegments) {
      if (s.Structure->ChainNo() != AChain) continue;
      if (R::Distance(s.Start, corner) < 1e-9) return std::pair{s.StartDirection, s.Direction};
      if (R::Distance(s.End, corner) < 1e-9) return std::pair{s.EndDirection, s.Direction};
    }
    ADD_FAILURE() << "no edge of chain " << AChain << " at the corner";
    return std::pair{R{}, R{}};
  };
  for (const bool oneGroup : {true, false}) {
    SCOPED_TRACE(oneGroup ? "one group" : "a group per leg");
    // The legs are grouped before Show, so the segments are built with the grouping of this pass.
    const auto groups = GroupLegs(view.Model(), oneGroup);
    view.Show(Places({view.Plates()}), Horizontal, {ctUtot});
    const auto segments = view.Scene().BuildDistributionSegments(ctUtot);
    // Two triangles of each leg are cut, each in a polyline of two edges.
    ASSERT_EQ(segments.size(), 8u);
    const auto [a, ownA] = atCorner(segments, 1);
    const auto [b, ownB] = atCorner(segments, 2);
    // Each leg's own direction is its plate normal, square to the other's.
    EXPECT_NEAR(R::Dot(ownA, ownB), 0, 1e-12);
    EXPECT_NEAR(ownA.Length(), 1, 1e-12);
    if (oneGroup) {
      // The sum of two unit vectors is not a unit vector, so it is scaled back. For square normals
      // such as (1, 0, 0) and (0, 1, 0) the sum has length 1.414 and the mean is (0.707, 0.707,
      // 0).
      const R mean = (1.0 / (ownA + ownB).Length()) * (ownA + ownB);
      EXPECT_LT(R::Distance(a, mean), 1e-12);
      EXPECT_LT(R::Distance(b, mean), 1e-12);
    } else {
      EXPECT_LT(R::Distance(a, ownA), 1e-12);
      EXPECT_LT(R::Distance(b, ownB), 1e-12);
    }
    // Within a leg the edges are in line: the joint between them changes nothing.
    for (const TDistributionSegment& s : segments)
      if (R::Distance(s.Start, corner) > 1e-9 && R::Distance(s.End, corner) > 1e-9) {
        EXPECT_LT(R::Distance(s.StartDirection, s.Direction), 1e-12);
        EXPECT_LT(R::Distance(s.EndDirection, s.Direction), 1e-12);
      }
    // Detaches the groups before the local variable that holds them goes out of scope, so that no
    // structure carries a group of this pass into the next one.
    for (TStructure* s : view.Model().StructureList()) s->SetCurvedGroup(nullptr);
  }
}

TEST(StructureCrossSectionScene, AnInterfaceDrawsStressesOnTheOtherSideThanDisplacements) {
  CutStructuresView view;
  // Builds a scene for one quantity and copies the directions of its interface edges out, since
  // the segments end with the call.
  const auto directions = [&](TContourType AType) {
    view.Show(Places({view.Interfaces()}), Horizontal, {AType});
    std::vector<R> found;
    // The segments live as long as this list: the pointers below are into it.
    const auto segments = view.Scene().BuildDistributionSegments(AType);
    for (const TDistributionSegment* s : SegmentsOf(segments, TStructureType::fsInterface))
      found.push_back(s->Direction);
    return found;
  };
  // The same cut is built twice, once for a displacement and once for a stress. The loop below
  // compares by index, so it relies on both builds giving the edges in the same order.
  const std::vector<R> displacement = directions(ctUtot), stress = directions(ctSigxxE);
  ASSERT_EQ(displacement.size(), 4u);
  ASSERT_EQ(stress.size(), displacement.size());
  for (std::size_t i = 0; i < stress.size(); ++i) {
    EXPECT_NEAR(displacement[i].Length(), 1, 1e-12);
    EXPECT_LT(R::Distance(stress[i], -1.0 * displacement[i]), 1e-12);
    // Square to the cut's normal (z) and to the edge (along x).
    EXPECT_NEAR(displacement[i].Z, 0, 1e-12);
    // With X and Z both zero and a length of 1, the direction can only be (0, 1, 0) or (0, -1, 0),
    // and the stress takes the opposite one.
    EXPECT_NEAR(displacement[i].X, 0, 1e-12);
  }
}

TEST(StructureCrossSectionScene, TheLegendRangeIsThatOfTheShownPointsAndZeroWithoutAny) {
  CutStructuresView view;
  view.Show(Places({view.Plates()}), Horizontal, {ctUtot});
  view.Scene().CalcMinMax();
  // t + x + 10 z over the cut at z = 1.3, x from 1 to 2.
  const double t = static_cast<int>(ctUtot);
  // The height adds 10 × 1.3 = 13 everywhere on the cut, so only x varies: the range runs from t +
  // 14 to t + 15.
  EXPECT_NEAR(view.Display().MinDisplayedValue(), t + 1 + 13, 1e-9);
  EXPECT_NEAR(view.Display().MaxDisplayedValue(), t + 2 + 13, 1e-9);
  // At height 10 the plane passes above the box of height 3 and meets no plate. CalcMinMax must
  // still be callable then and leave a defined range.
  view.Show(Places({view.Plates()}), P::CreateHorizontalCSPoints(10), {ctUtot});
  EXPECT_FALSE(view.Scene().HasCorrectData());
  view.Scene().CalcMinMax();
  EXPECT_EQ(view.Display().MinDisplayedValue(), 0);
  EXPECT_EQ(view.Display().MaxDisplayedValue(), 0);
}

TEST(StructureCrossSectionScene, DiagramsAndDeformedCutLinesByPlotType) {
  CutStructuresView view;
  struct Case {
    TPlotType PlotType;
    bool Triangles;
    bool Arrows;
  };
  // A closed distribution fills its diagram with triangles, an open one draws neither triangles
  // nor arrows, and a deformation draws arrows. All three go through the same fixture, which works
  // because Show replaces the scene and Build clears the plot data.
  for (const Case& c : {Case{TPlotType::ptDistribution, true, false}, Case{TPlotType::ptDistributionOpen, false, false},
                        Case{TPlotType::ptDeformation, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    view.Show(Places({view.Plates()}), Horizontal, {ctUx, ctUy, ctUz, ctUtot}, c.PlotType);
    view.Build();
    const auto tris = view.Records<TPlotRecTris>(TPlotRecLayer::layerGeo);
    // One record can hold many triangles, so their counts are added up instead of counting
    // records. Only their presence is checked, not the number.
    std::int32_t triangles = 0;
    for (const TPlotRecTris* t : tris) triangles += t->Count();
    EXPECT_EQ(triangles > 0, c.Triangles);
    EXPECT_EQ(view.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures).size() > 0, c.Arrows);
  }
}

// --- the view data --------------------------------------------------------------------------

class CutStructuresViewData : public CutStructuresView {
public:
  CutStructuresViewData() {
    MakeStates();
    // Create is given the project and no model, so the project must know the model before the
    // first Open.
    Project().SetModel(FEntityModel.get());
  }
  // Opens an initialised view with cross-section number 3. The view is given a pointer to the
  // fixture's project, so a test declares the fixture first and lets its views go before it.
  std::unique_ptr<TVisualizationDataCSStructures> Open(const TPlaces& APlaces, const P& APoints) {
    TQvxIntegerList places;
    Fill(places, APlaces);
    auto view = TVisualizationDataCSStructures::Create(
        &Project(), nullptr, {TModelComponentType::esPlate, TModelComponentType::esInterface}, places, 3, APoints);
    view->Initialize();
    return view;
  }

private:
  ScopedRecordingRendererClass FRenderer;
};

TEST(StructureCrossSectionViewData, ShowsTheCutStructuresAndIsRefusedWithoutAny) {
  CutStructuresViewData views;
  const auto view = views.Open(Places({views.Plates()}), Horizontal);
  // An assertion that ends the test, because the next lines dereference the visualization.
  ASSERT_NE(view->GetVisualization(), nullptr);
  EXPECT_TRUE(view->GetVisualization()->HasCorrectData());
  EXPECT_EQ(view->CrossSectionData().DataMode(), TCSDataMode::csdmStructure);
  EXPECT_EQ(view->CrossSectionData().CrossSectionNumber(), 3);
  EXPECT_EQ(view->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_TRUE(view->CrossSectionData().CrossSectionSoilElemList().Count() == 0);
  // Above the box, and a cut that meets only structures the view does not show.
  EXPECT_FALSE(
      views.Open(Places({views.Plates()}), P::CreateHorizontalCSPoints(10))->GetVisualization()->HasCorrectData());
  // This vertical plane stands at x = 2.5, where it meets interfaces but no plates. The same cut
  // therefore counts as empty for a view of plates and as filled for a view of interfaces.
  const P farWall = P::CreateVerticalCSPoints({2.5, -1, 0}, {2.5, 4, 0}, true);
  EXPECT_FALSE(views.Open(Places({views.Plates()}), farWall)->GetVisualization()->HasCorrectData());
  EXPECT_TRUE(views.Open(Places({views.Interfaces()}), farWall)->GetVisualization()->HasCorrectData());
  // A cut that meets nothing still gives a view, merely one without correct data. Points without a
  // kind of cut are refused earlier, by an exception from Create.
  P none;
  none.CSType = TCrossSectionType::cstNone;
  EXPECT_THROW(TVisualizationDataCSStructures::Create(&views.Project(), nullptr, {}, TQvxIntegerList(), 0, none),
               EArgumentException);
  const std::string description = view->GetDescription();
  EXPECT_NE(description.find("Plate, Interface cross section"), std::string::npos) << description;
}

TEST(StructureCrossSectionViewData, AMoveThatWouldEmptyTheViewIsUndone) {
  CutStructuresViewData views;
  const auto view = views.Open(Places({views.Plates()}), Horizontal);
  const double before = view->CrossSectionData().Gamma();
  const double diagonal = views.Model().MeshDiag();
  // The argument is a share of the mesh diagonal and not a length, so 0.01 shifts the cut by a
  // hundredth of the diagonal.
  EXPECT_TRUE(view->MoveCrossSection(0.01));
  EXPECT_NEAR(view->CrossSectionData().Gamma(), before + 0.01 * diagonal, 1e-12);
  // Far above the box nothing is cut: the cut goes back.
  EXPECT_FALSE(view->MoveCrossSection(1.0));
  // The refused move returns to the place after the first move, not to the place where the view
  // was opened.
  EXPECT_NEAR(view->CrossSectionData().Gamma(), before + 0.01 * diagonal, 1e-12);
  EXPECT_TRUE(view->GetVisualization()->HasCorrectData());
}

TEST(StructureCrossSectionViewData, TheTotalDischargeIsTheLineIntegralOverTheCutInterfaces) {
  CutStructuresViewData views;
  const auto view = views.Open(Places({views.Interfaces(), views.Plates()}), Horizontal);
  const double qn = 2.5;
  double length = 0;
  for (TCrossSectionStructure* cut : view->CrossSectionData().CrossSectionStructureList()) {
    for (std::int32_t i = 0; i < cut->NrPoints(); ++i) {
      TCSStructurePoint& p = cut->GetPoint(i);
      // Overwrites the discharge at every cut point: 2.5 on interfaces and 1000 on anything else,
      // so that a plate slipping into the total would be noticed at once.
      p.StructureResults[static_cast<std::size_t>(ctQn)] =
          cut->Structure()->StructureType() == TStructureType::fsInterface ? qn : 1000.0;
    }
    if (cut->Structure()->StructureType() != TStructureType::fsInterface) continue;
    // Written as i + 1 < NrPoints so that a polyline of one point, or of none, adds no length.
    for (std::int32_t i = 0; i + 1 < cut->NrPoints(); ++i)
      length += R::Distance(cut->GetPoint(i).Coord, cut->GetPoint(i + 1).Coord);
  }
  EXPECT_NEAR(length, 1.0, 1e-12);
  // The discharge is the same at all interface points, so the integral is simply value times
  // length: 2.5 × 1.0 = 2.5.
  EXPECT_NEAR(view->GetTotalDischarge(), qn * length, 1e-12);
  // Interfaces the view does not show count for nothing.
  const auto plates = views.Open(Places({views.Plates()}), Horizontal);
  EXPECT_EQ(plates->GetTotalDischarge(), 0);
}

TEST(StructureCrossSectionViewData, KeepsItsCutAndStructuresInItsXml) {
  CutStructuresViewData views;
  const P vertical = P::CreateVerticalCSPoints({0.5, -1, 0}, {2.5, 4, 0}, true);
  const auto view = views.Open(Places({views.Plates()}), vertical);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  view->SaveToXML(root);
  ASSERT_TRUE(root.child("Structures"));
  ASSERT_TRUE(root.child("CSPoints"));
  // Loads into an empty view, so what is found afterwards comes from the XML and not from the
  // constructor's arguments.
  auto loaded = TVisualizationDataCSStructures::CreateEmpty(&views.Project());
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->CrossSectionType(), TCrossSectionType::cstVertical);
  EXPECT_TRUE(loaded->CrossSectionData().IsInfinite());
  // The view was opened as number 3, yet the loaded one reports 0: the number does not travel with
  // the XML.
  EXPECT_EQ(loaded->CrossSectionData().CrossSectionNumber(), 0);
  EXPECT_EQ(loaded->StructureIndices().Count(), static_cast<std::int32_t>(views.Plates().size()));
  // The kind of cut and the structure places are there right after loading, but the visualization
  // is asked for only after Initialize.
  loaded->Initialize();
  EXPECT_TRUE(loaded->GetVisualization()->HasCorrectData());
  // Without "IsInfinite" the cut is finite; without "CSPoints" the cut stays.
  root.child("CSPoints").remove_child("IsInfinite");
  // Loads into the same view, whose cut was infinite until now, so a missing element must reset
  // the flag instead of leaving the old value.
  loaded->LoadFromXML(root);
  EXPECT_FALSE(loaded->CrossSectionData().IsInfinite());
  root.remove_child("CSPoints");
  // Opened with a horizontal cut while the XML came from a vertical one, so a cut replaced by
  // mistake would show in its kind.
  auto kept = views.Open(Places({views.Plates()}), Horizontal);
  kept->LoadFromXML(root);
  EXPECT_EQ(kept->CrossSectionType(), TCrossSectionType::cstHorizontal);
  // A kind out of range is refused before anything changes.
  pugi::xml_node points = root.append_child("CSPoints");
  points.append_child("CSType").text().set("77");
  EXPECT_THROW(kept->LoadFromXML(root), EConvertError);
  EXPECT_EQ(kept->CrossSectionType(), TCrossSectionType::cstHorizontal);
}

TEST(StructureCrossSectionViewData, IsRegisteredAsViewKind32) {
  CutStructuresViewData views;
  // Looks the class up through the registry by its identifier, then creates a view from the entry
  // found. This covers both the registration and the factory stored with it.
  const auto kind =
      TVisualizationDataManager::GetVisualizationDataBaseClass(TVisualizationDataCSStructures::kViewIdentifier);
  ASSERT_TRUE(kind.has_value());
  EXPECT_EQ(kind->ClassName, "TVisualizationDataCSStructures");
  const auto made = kind->CreateEmpty(&views.Project());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "TVisualizationDataCSStructures");
}

// --- the dialog models ----------------------------------------------------------------------

TEST(CrossSectionPointDialogs, ConvertLengthsShowSmallHeightsAsZeroAndClampToTheEdits) {
  CutStructuresView view;
  TGenInfo& info = *view.Model().GenInfo();
  info.PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  const double k = info.GetPresentationDistance(1.0);
  // With a factor of 1 the converted and the unconverted lengths would be equal, and the checks
  // below would prove nothing about conversion.
  ASSERT_NE(k, 1.0);
  TCrossSectionHeightModel height(&info);
  // A height this close to zero is shown as exactly 0, while a real negative height keeps its
  // sign.
  height.SetHeight(5e-11);
  EXPECT_EQ(height.EditValue(0), 0);
  height.SetHeight(-2.0);
  EXPECT_DOUBLE_EQ(height.EditValue(0), -2.0 * k);
  EXPECT_DOUBLE_EQ(height.Height(), -2.0);
  height.SetEditValue(0, 1e15);
  EXPECT_EQ(height.EditValue(0), TCrossSectionDialogModel::kMaxEditValue);
  // Comparisons with NaN are false, so a plain clamp to two limits could let it through; the edit
  // must end up with a finite value.
  height.SetEditValue(0, NAN);
  EXPECT_EQ(height.EditValue(0), TCrossSectionDialogModel::kMaxEditValue);

  TCrossSectionPointsModel points(&info);
  points.SetPoint1X(1.5);
  points.SetPoint2Y(-0.25);
  // The two-point model keeps no Z for its points: 7 goes in and 0 is read back.
  points.SetPoint1Z(7);
  EXPECT_DOUBLE_EQ(points.EditValue(0), 1.5 * k);
  EXPECT_DOUBLE_EQ(points.Point2Y(), -0.25);
  EXPECT_EQ(points.Point1Z(), 0);
  EXPECT_EQ(points.SecondCoordinateCaption(), "Z");
  points.SetIs3D(false);
  EXPECT_EQ(points.SecondCoordinateCaption(), "Y");

  TCrossSectionThreePointsModel three(&info);
  three.SetPoint3({1, 2, 3});
  // Each point takes three edits in the order x, y, z, so edit 8 is 2 × 3 + 2, the z of the third
  // point.
  EXPECT_DOUBLE_EQ(three.EditValue(8), 3 * k);
  EXPECT_LT(R::Distance(three.Point3(), R{1, 2, 3}), 1e-12);
}

TEST(CrossSectionPointDialogs, CaptionsFollowTheLabelAndOkMakesACutOnlyWhenAsked) {
  TCrossSectionThreePointsModel three(nullptr);
  EXPECT_EQ(three.GroupCaptions(),
            (std::vector<std::string>{"First point (A)", "Second point (A')", "Third point (A'')"}));
  // Without a label the points are A, A' and A''. Once a label is set, the further points are
  // marked with asterisks instead of primes.
  three.SetCrossSectionLabelID("B");
  EXPECT_EQ(three.GroupCaptions(),
            (std::vector<std::string>{"First point (B)", "Second point (B*)", "Third point (B**)"}));
  TCrossSectionTwoPointsModel two(nullptr);
  two.SetCrossSectionLabelID("B");
  EXPECT_EQ(two.GroupCaptions(), (std::vector<std::string>{"First point (B)", "Second point (B*)"}));
  EXPECT_TRUE(TCrossSectionHeightModel(nullptr).GroupCaptions().empty());
  EXPECT_FALSE(two.Editable());
  two.ClickOK();  // no event: nothing happens
  int made = 0;
  two.SetOnMakeCrossSection([&](TCrossSectionDialogModel& ASender) {
    EXPECT_EQ(&ASender, &two);
    ++made;
  });
  two.ClickOK();
  EXPECT_EQ(made, 1);
}

// --- the manipulation form's model ----------------------------------------------------------

TEST(CrossSectionManipulation, TheSliderIsTheShareOfTheRange) {
  struct Case {
    double Min, Max, Current;
    int Position;
  };
  // The position is the percentage (Current - Min) / (Max - Min), limited to 0 to 100, and an
  // empty range gives 0 instead of a division by zero. Halves go to the even neighbour: 1 of 200
  // is 0.5 and gives 0, 3 of 200 is 1.5 and gives 2, and 0.125 of 1 is 12.5 and gives 12.
  for (const Case& c : {Case{0, 3, 1.5, 50}, Case{2, 2, 2, 0}, Case{0, 3, -1, 0}, Case{0, 3, 4, 100},
                        Case{0, 3, 3, 100}, Case{0, 200, 1, 0}, Case{0, 200, 3, 2}, Case{0, 1, 0.125, 12}}) {
    SCOPED_TRACE(c.Current);
    EXPECT_EQ(TCrossSectionManipulationModel::SliderPosition(c.Min, c.Max, c.Current), c.Position);
  }
}

TEST(CrossSectionManipulation, MovesTheCutAndSwitchesOnlyTheInfiniteFlag) {
  CutStructuresView view;
  // Declared before the model, which is given a plain pointer to it, so the cut outlives the
  // model.
  THorizontalMeshCrossSection cut(&view.Model(), 0, 1.5, nullptr);
  TCrossSectionManipulationModel model;
  int changes = 0;
  // Connected before SetData on purpose of the count: it is still 1 after the first SetPosition,
  // which shows that taking over a cut does not report a change.
  model.SetOnChange([&] { ++changes; });
  model.SetData(&cut);
  EXPECT_DOUBLE_EQ(model.Min(), 0);
  EXPECT_DOUBLE_EQ(model.Max(), 3);
  EXPECT_EQ(model.Position(), 50);
  EXPECT_FALSE(model.Infinite());
  model.SetPosition(20);
  // 20 percent of the range from 0 to 3 is 0.6.
  EXPECT_NEAR(cut.Gamma(), 0.6, 1e-12);
  EXPECT_NEAR(cut.HeightValue(), 0.6, 1e-12);
  EXPECT_EQ(changes, 1);
  model.SetInfinite(true);
  EXPECT_TRUE(cut.IsInfinite());
  // Switching the flag reports a change of its own but must leave the place of the cut alone, both
  // on the slider and in the cut itself.
  EXPECT_EQ(model.Position(), 20);
  EXPECT_NEAR(cut.Gamma(), 0.6, 1e-12);
  EXPECT_EQ(changes, 2);
}

}  // namespace structure_cross_section_test
}  // namespace qvx
