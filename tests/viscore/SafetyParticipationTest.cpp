// What a view shows of a safety calculation and of hidden structures: the
// result filter hides soil elements and structures that take no part in the
// strength reduction (unless the view shows them or the project is a
// material-point project), connectivity plots colour such structures apart,
// and structures hidden in the view's states are not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/CalcInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/EntityFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace safety_participation_test {

using enum TStructureType;

class TSafetyScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;
  TPlotRecTris& Tris(TStructureType AType) const { return *FStructRecTris[Ord(AType)]; }

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

// A colour no other entry has, so that the safety colour is told apart from the disabled one.
constexpr TColor kSafetyColor = 0x0A0B0C;

// The two tetrahedra with their structures, shown in a connectivity plot or
// as a stress, with or without visibility states.
struct Safety {
  explicit Safety(bool AConnectivity = false, bool AWithStates = false) {
    if (AConnectivity) Setting.ShowDisplayType(Setting.Catalogue()->ConnectivityPlot());
    Model().FillStructureTypeList();
    Setting.Colors().SetColor(clSafetyNonParticipating, kSafetyColor);
    if (AWithStates) {
      Entities = std::make_unique<TModel>(&Model(), Folder.ProjectDir());
      States = std::make_unique<TStateManager>();
      States->Initialize(Entities.get());
    }
    Scene = std::make_unique<TSafetyScene>(&Setting.Display(), &Setting.Project(), States.get());
    Scene->SetPlotData(&PlotData);
    Scene->Initialize();
    Scene->CreatePlotRecords();
  }
  TDataModel& Model() { return *Setting.Project().GetDataModel(); }
  TSoilElem& Element() { return *Model().SoilElementList().Items(0); }
  TStructure& First(TStructureType AType) { return *Model().GetStructureTypeList(AType).Items(0); }
  // A safety phase (or not) in which the element's cluster and the structure's
  // chain take part (or not), in a view that does not show inactive safety clusters.
  void Calculation(bool ASafety, bool AParticipating, const TStructure& AStructure) {
    Setting.Display().SetShouldShowInactiveSafetyClusters(false);
    Model().CalcInfo()->SetCalculationTypeFromPhase(ASafety ? 303 : 0);
    TSafetyData& safety = Model().SafetyData();
    safety.Reset();
    std::vector<std::int32_t> clusters;
    std::vector<TStructureChain> chains;
    if (AParticipating) {
      const TClusterList& list = Model().Clusters();
      for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.Items(i) == Element().Cluster()) clusters.push_back(i + 1);
      chains.push_back({AStructure.StructureType(), AStructure.ChainNo()});
    }
    safety.Initialize(Model().Clusters(), clusters, chains);
  }

  test::ContourSetting Setting;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Entities;
  std::unique_ptr<TStateManager> States;
  TPlotData PlotData;
  std::unique_ptr<TSafetyScene> Scene;
};

TEST(SafetyParticipation, TheFilterHidesWhatTakesNoPartUnlessShownOrMaterialPoints) {
  struct Case {
    bool Safety, ShowInactive, Participating, MaterialPoints;
    bool Inactive, Filtered;
  };
  for (const Case& c : {Case{true, false, false, false, true, true}, Case{true, false, true, false, false, false},
                        Case{true, true, false, false, false, false}, Case{false, false, false, false, false, false},
                        Case{true, false, false, true, true, false}}) {
    Safety s;
    TStructure& plate = s.First(fsPlate);
    s.Calculation(c.Safety, c.Participating, plate);
    s.Setting.Display().SetShouldShowInactiveSafetyClusters(c.ShowInactive);
    s.Setting.Project().SetIsMPM(c.MaterialPoints);
    EXPECT_EQ(s.Scene->IsInactiveSafetySoilElement(&s.Element()), c.Inactive);
    EXPECT_EQ(s.Scene->IsInactiveSafetyStructure(&plate), c.Inactive);
    // A coordinate is never hidden by the data model's own rules.
    EXPECT_EQ(s.Scene->ResultFilter().IsResultFiltered(TContourType::ctX, s.Element()), c.Filtered)
        << c.Safety << c.ShowInactive << c.Participating << c.MaterialPoints;
    EXPECT_EQ(s.Scene->ResultFilter().IsResultFiltered(TContourType::ctX, plate), c.Filtered);
  }
  // Only the pair of type and chain takes part: a beam of the plate's chain does not.
  Safety s;
  s.Calculation(true, true, s.First(fsPlate));
  TStructure& beam = s.First(fsAnchorGroutBody);
  beam.SetChainNo(s.First(fsPlate).ChainNo());
  EXPECT_TRUE(s.Scene->IsInactiveSafetyStructure(&beam));
}

TEST(SafetyParticipation, TheFilterFollowsTheViewAndAProjectSwitch) {
  Safety s;
  s.Calculation(true, false, s.First(fsPlate));
  TResultFilter& filter = s.Scene->ResultFilter();
  EXPECT_TRUE(filter.IsResultFiltered(TContourType::ctX, s.Element()));
  s.Setting.Display().SetShouldShowInactiveSafetyClusters(true);
  EXPECT_FALSE(filter.IsResultFiltered(TContourType::ctX, s.Element()));
  s.Setting.Display().SetShouldShowInactiveSafetyClusters(false);

  // After a switch the filter asks the new model, also for its own rules (a
  // stress is looked up among the model's rigid bodies); the old model may be gone.
  auto other = std::make_unique<test::FakeVisualizationProject>();
  TSafetyScene scene(&s.Setting.Display(), other.get(), nullptr);
  scene.SwitchProject(&s.Setting.Project());
  other.reset();
  EXPECT_TRUE(scene.ResultFilter().IsResultFiltered(TContourType::ctX, s.Element()));
  EXPECT_TRUE(scene.ResultFilter().IsResultFiltered(TContourType::ctSigxxE, s.Element()));
  s.Calculation(false, false, s.First(fsPlate));
  EXPECT_EQ(scene.ResultFilter().IsResultFiltered(TContourType::ctSigxxE, s.Element()),
            TResultFilter(&s.Model()).IsResultFiltered(TContourType::ctSigxxE, s.Element()));
}

TEST(SafetyParticipation, ConnectivityPlotsColourStructuresThatTakeNoPart) {
  for (const bool connectivity : {true, false}) {
    Safety s(connectivity);
    TStructure& plate = s.First(fsPlate);
    TStructure& grout = s.First(fsAnchorGroutBody);
    s.Calculation(true, false, plate);
    s.Scene->DrawPlaneStructures(fsPlate);
    s.Scene->DrawLineStructures(fsAnchorGroutBody);
    const TColor expected = connectivity ? kSafetyColor : s.Scene->GetStructureSides(plate).Color;
    ASSERT_GT(s.Scene->Tris(fsPlate).Count(), 0);
    for (std::int32_t i = 0; i < s.Scene->Tris(fsPlate).Count(); ++i)
      EXPECT_EQ(s.Scene->Tris(fsPlate).GetColorAt(i), expected) << connectivity;
    std::int32_t pipes = 0;
    for (TPlotRec* record : s.PlotData.GetPlotElementList(TPlotRecLayer::layerStructures))
      if (auto* pipe = dynamic_cast<TPlotRecPipe*>(record)) {
        ++pipes;
        EXPECT_EQ(pipe->Color(), connectivity ? kSafetyColor : s.Scene->GetStructureSides(grout).Color);
      }
    EXPECT_EQ(pipes, grout.Nodes().Count() - 1);
  }
}

TEST(SafetyParticipation, StructuresHiddenInTheViewAreNotDrawn) {
  Safety s(false, true);
  TStructure& plate = s.First(fsPlate);
  EXPECT_TRUE(s.Scene->IsStructureVisible(&plate));
  EXPECT_FALSE(s.Scene->IsStructureVisible(nullptr));
  s.States->Visibilities().SetState(&plate, false);
  EXPECT_FALSE(s.Scene->CanShowStructure(&plate));
  s.Scene->DrawPlaneStructures(fsPlate);
  std::int32_t shownFaces = 0;
  for (TStructure* other : s.Model().GetStructureTypeList(fsPlate))
    if (other != &plate) shownFaces += other->ShapeData()->GetNrFaces();
  EXPECT_EQ(s.Scene->Tris(fsPlate).Count(), shownFaces);
}

}  // namespace safety_participation_test
}  // namespace qvx
