/*
 * Exercises a display manager through a minimal subclass: from the display type and its value
 * range to the legend, scale factors and change events, and on to XML and the registry. Managers
 * come from a factory that takes a report item, optionally a manager to copy, and project data;
 * the items belong to a catalogue held by the fixture. A new range normally reaches the manager,
 * its legend and its scale factors, but a lock holds back the last two once they have a range.
 * Loading is all or nothing: a bad file raises and leaves the saved form of the manager as it was.
 */
#include "visualization/core/DisplayManager.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace display_manager_test {

using enum TPlotType;
using enum TScaleGroup;
using enum TContourType;

// The smallest display manager: the model views' flags, no plot types of its own.
class TestDisplayManager final : public TDisplayManager {
public:
  void SetPlotTypes() override {}

protected:
  // The constructor is protected, and the factory TDisplayManager::Create needs this friendship to
  // build the object.
  friend class TDisplayManager;
  TestDisplayManager() = default;
  std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const override {
    return std::make_unique<TFlagManagerModel>(ACallType, AIs3D);
  }
};

// A diagonal of 50 with a length coefficient of 2 gives 100 in presentation units, the figure
// behind the scale factors checked below. The callbacks stay empty, so a manager made from these
// data has no way to ask which contour types are present.
TDisplayManProjectData ProjectData(TProjectType AProjectType = TProjectType::ptQuelto3DComplete) {
  TDisplayManProjectData data;
  data.ProjectType = AProjectType;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 50;
  data.PresentationLengthUnitCoefficient = 2;
  return data;
}

// Counts how often an event fires from the moment of construction; earlier events are not seen.
// The handler holds this object's address and is not removed here, so a counter must not be moved
// or destroyed while the event can still fire.
struct Counter {
  explicit Counter(TMulticastEventNoArgs& AEvent) {
    AEvent.AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([this] { ++Count; }));
  }
  int Count = 0;
};

class DisplayManagerTest : public ::testing::Test {
protected:
  // The second argument of Create is a manager to copy from; null gives a fresh one. ADisplayType
  // may be null as well, which some tests use to start without an item.
  std::unique_ptr<TestDisplayManager> Make(const TReportInformation* ADisplayType,
                                           TDisplayManProjectData AData = ProjectData()) {
    return TDisplayManager::Create<TestDisplayManager>(ADisplayType, nullptr, AData);
  }
  // Minimum and maximum get different mesh points, elements and point types, so that a mix-up of
  // the two would show. By default the minimum is at mesh point 1 and the maximum at 2, in
  // elements 7 and 8.
  void SetRange(TDisplayManager& AManager, double AMin, double AMax, std::int32_t AMeshPoint = 1) {
    AManager.SetMinMaxValues(AMin, AMax, AMeshPoint, AMeshPoint + 1, 7, 8, TMeshPointType::mptNode,
                             TMeshPointType::mptStress);
  }

  // As fixture members these outlive the managers created inside a test body, whose display types
  // refer to items of this catalogue.
  test::ScopedRegistry FRegistry;
  test::ScopedReportCatalogue FCatalogue;
};

TEST_F(DisplayManagerTest, ProjectDataComeFromTheProjectsDataModel) {
  test::FakeVisualizationProject project;
  project.GetDataModel()->SetCamClay(true);
  const TDisplayManProjectData data = TDisplayManager::FillDisplayManProjectData(project, TCrossSectionType::cstFree);
  EXPECT_EQ(data.ProjectType, TProjectType::ptQuelto3DComplete);
  EXPECT_EQ(data.CallType, TCallType::cltCalculationResults);
  EXPECT_NEAR(data.MeshDiagonal, std::sqrt(3.0), 1e-12);  // the unit cube's corners
  EXPECT_EQ(data.PresentationLengthUnitCoefficient,
            project.GetDataModel()->GenInfo()->GetDistancePresentationCoefficient());
  EXPECT_TRUE(data.UsesCamClayModel);
  EXPECT_FALSE(data.UsesUserDefinedModel);
  EXPECT_EQ(data.CrossSectionType, TCrossSectionType::cstFree);
  // Asserted because the state-parameter callback is called next, and calling an empty
  // std::function would throw.
  ASSERT_TRUE(data.IsContourTypePresent && data.GetStateParameterData && data.GetCalcParameterData);
  TStateParameterRec parameter;
  TQuantityType_DataModel kind{};
  data.GetStateParameterData(0, parameter, kind);
  EXPECT_FALSE(parameter.Name.empty());

  // A project without data model gives its kind and nothing else.
  test::FakeVisualizationProject empty(test::FakeVisualizationProject::ModelKind::None);
  const TDisplayManProjectData none = TDisplayManager::FillDisplayManProjectData(empty, TCrossSectionType::cstNone);
  EXPECT_EQ(none.CallType, TCallType::cltUndefined);
  EXPECT_FALSE(none.IsContourTypePresent);
}

TEST_F(DisplayManagerTest, ConstructionDefaults) {
  // Has to be stored before the manager is made, since the constructor's result is what
  // ShowHintBox is checked on.
  FRegistry.Store().WriteValue(TRegistryRoot::HKEY_CURRENT_USER, TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(),
                               "HintBox", TRegistryValue::Int(1));
  TDisplayManProjectData data = ProjectData();
  data.MagnitudeExtents.SetMaximum(TMagnitudeType::mtPointLoad, 4);
  auto manager = Make(&FCatalogue->DeformedMesh(), data);
  EXPECT_TRUE(manager->DisplayType().IsEqual(&FCatalogue->DeformedMesh()));
  // The manager presents its display type as an object of its own class, so it is compared through
  // IsEqual and not by address.
  EXPECT_EQ(manager->DisplayType().ClassName(), "TDisplayReportInformation");
  EXPECT_EQ(manager->ColorScheme(), 2);
  EXPECT_EQ(manager->StateParameterIndex(), -1);
  EXPECT_TRUE(manager->ShowHintBox());
  EXPECT_TRUE(manager->UseSmoothing());
  EXPECT_EQ(manager->SmoothingType(), TSmoothingType::stNormalSmoothing);
  EXPECT_TRUE(manager->ScanlineLabel());
  EXPECT_TRUE(manager->ShouldShowInactiveSafetyClusters());
  EXPECT_FALSE(manager->DoExplode());
  EXPECT_TRUE(manager->ChangedDisplaySettings());
  EXPECT_EQ(manager->MaxDisplayedValue(), 0);
  EXPECT_EQ(manager->MinDisplayedValue(), 0);
  EXPECT_EQ(manager->ScaleFactors().MeshDiagonalInPresentationUnits(), 100);
  EXPECT_NEAR(manager->ScaleFactors().GetScaleFactor(sgLoadPoint), 0.25, 1e-9);
  // The deformed mesh counts as such only where the view allows it scaled.
  EXPECT_FALSE(manager->IsDeformedMesh());
  // The item alone is not enough: IsDeformedMesh stays false until the view gives this permission.
  manager->AllowScaledDeformedMesh(true);
  EXPECT_TRUE(manager->IsDeformedMesh());
  EXPECT_EQ(manager->GetScaleGroup(), sgDeformation);
  EXPECT_EQ(manager->GetDefaultScaleGroups(), (TScaleGroupArray{sgConnectivityPlot, sgLocalAxes}));

  manager->SetShowHintBox(false);
  // The registry held 1 before, so reading false back through a separate registry object proves
  // that the new value was written.
  manager->WriteToRegistry();
  TRegistry registry(true);
  ASSERT_TRUE(registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey()));
  EXPECT_FALSE(registry.ReadBool("HintBox"));
}

TEST_F(DisplayManagerTest, SettingTheSameDisplayTypeTwiceDoesNothingButParameterItemsAreAlwaysTaken) {
  auto manager = Make(&FCatalogue->Stress());
  SetRange(*manager, -3, 4);
  manager->SetChangedDisplaySettings(false);
  // Attached after the first range has arrived, so the count starts at zero and the repeated
  // display type must leave it there.
  Counter events(manager->OnMinMaxChanged());
  manager->SetDisplayType(&FCatalogue->Stress());
  EXPECT_EQ(events.Count, 0);
  EXPECT_FALSE(manager->ChangedDisplaySettings());
  EXPECT_EQ(manager->MaxDisplayedValue(), 4);

  manager->SetDisplayType(&FCatalogue->StateParameter());
  manager->SetStateParameterIndex(3);
  SetRange(*manager, -1, 1);
  manager->LegendData().SetNumberIntervals(7);
  // Remembered because the switch of item and the new range above may have fired events of their
  // own; only the difference matters.
  const int before = events.Count;
  // Taking the same parameter item again keeps its index but drops the range and the number of
  // intervals, and fires one event. A change to a different kind of item then also resets the
  // index to -1.
  manager->SetDisplayType(&FCatalogue->StateParameter());
  EXPECT_EQ(manager->StateParameterIndex(), 3);
  EXPECT_EQ(events.Count, before + 1);
  EXPECT_FALSE(manager->HasMinMax());
  EXPECT_EQ(manager->LegendData().NumberIntervals(), manager->LegendData().DefaultNumberIntervals());
  manager->SetDisplayType(&FCatalogue->Stress());
  EXPECT_EQ(manager->StateParameterIndex(), -1);
}

TEST_F(DisplayManagerTest, DisplayTypeFlagOverridesAndPlasticPoints) {
  TReportInformation& stress = FCatalogue->Stress();
  // The overrides are set on the item while another one is displayed, because they take effect
  // during SetDisplayType, and choosing the item already shown would do nothing.
  stress.FEnabledGeometryFlags = {40, 41};
  stress.FDisabledGeometryFlags = {3};
  stress.FDisabledViewFlags = {TViewFlag::vfLegend};
  auto manager = Make(&FCatalogue->Temperature());
  // Switched on first, so that its absence afterwards comes from the item's disabled flags and not
  // from a default.
  manager->FlagManager().AddGeometryFlag(3);
  manager->SetDisplayType(&stress);
  EXPECT_TRUE(manager->FlagManager().IsGeometryFlagSet(40));
  EXPECT_FALSE(manager->FlagManager().IsGeometryFlagSet(3));
  EXPECT_FALSE(manager->FlagManager().IsViewFlagSet(TViewFlag::vfLegend));
  EXPECT_EQ(manager->DisplayedPlasticPoints(), (TGeometryFlagSet{40, 41}));
  // A plastic-point display has no connectivity offset and keeps its scale factors while ranges arrive.
  EXPECT_EQ(manager->ScaleFactors().GetScaleFactor(sgConnectivityPlot), 0);
  // By the rule of 3 % of the diagonal over the largest value, 1e-30 would give an enormous
  // factor. The factor of 1 shows that it was not recomputed for a plastic-point display.
  SetRange(*manager, 0, 1e-30);
  EXPECT_EQ(manager->ScaleFactors().GetScaleFactor(sgStress), 1);
  manager->SetDisplayedPlasticPoints({85});
  EXPECT_EQ(manager->DisplayedPlasticPoints(), (TGeometryFlagSet{85}));
  manager->SetDisplayType(&FCatalogue->Temperature());
  EXPECT_DOUBLE_EQ(manager->ScaleFactors().GetScaleFactor(sgConnectivityPlot), 0.2);
}

TEST_F(DisplayManagerTest, RangesUpdateLegendAndScaleFactorsUnlessLocked) {
  auto manager = Make(&FCatalogue->Stress());
  Counter events(manager->OnMinMaxChanged());
  // The range sets off the whole chain: the event, the points and elements of the extremes, the
  // legend's range and the automatic scale factor, checked one after another.
  SetRange(*manager, -1.5, 0.5);
  EXPECT_EQ(events.Count, 1);
  EXPECT_EQ(manager->MeshPointNumberMinValue(), 1);
  EXPECT_EQ(manager->ElementNumberMaxValue(), 8);
  EXPECT_EQ(manager->MeshPointTypeMax(), TMeshPointType::mptStress);
  // 3 % of 100 over max(|0.5|, |-1.5|, 2) = 1.5, rounded to 2.
  EXPECT_DOUBLE_EQ(manager->ScaleFactors().GetScaleFactor(sgStress), 2);
  EXPECT_EQ(manager->LegendData().MinDisplayedValue(), -1.5);

  // Unchanged extremes fire nothing, but other mesh points of them are kept.
  manager->SetMinMaxValues(-1.5, 0.5, 42, 43, 17, 18, TMeshPointType::mptStress, TMeshPointType::mptNode);
  EXPECT_EQ(events.Count, 1);
  EXPECT_EQ(manager->MeshPointNumberMinValue(), 42);
  EXPECT_EQ(manager->MeshPointNumberMaxValue(), 43);
  EXPECT_EQ(manager->ElementNumberMinValue(), 17);
  EXPECT_EQ(manager->ElementNumberMaxValue(), 18);
  EXPECT_EQ(manager->MeshPointTypeMin(), TMeshPointType::mptStress);
  EXPECT_EQ(manager->MeshPointTypeMax(), TMeshPointType::mptNode);
  EXPECT_EQ(manager->LegendData().MinDisplayedValue(), -1.5);

  // The lock covers the legend and the scale factors, not the manager's own range: the maximum
  // becomes 10 and the event fires, while the legend remains at 0.5.
  manager->LockMinMax();
  SetRange(*manager, -10, 10);
  EXPECT_EQ(events.Count, 2);  // still told
  EXPECT_EQ(manager->MaxDisplayedValue(), 10);
  EXPECT_EQ(manager->LegendData().MaxDisplayedValue(), 0.5);
  manager->SetManualScaleFactor(9);  // ignored while locked
  EXPECT_FALSE(manager->ScaleFactors().ManualScaleFactorAssigned(sgStress));

  // After a reset the first range sets the scale factor although locked; the
  // legend keeps its range while it has one.
  manager->ResetMinMaxValues();
  SetRange(*manager, 0, 3000);
  EXPECT_DOUBLE_EQ(manager->ScaleFactors().GetScaleFactor(sgStress), 0.001);
  EXPECT_EQ(manager->LegendData().MaxDisplayedValue(), 0.5);
  // A new display type resets the legend: the first range reaches it although locked, the next does not.
  manager->SetDisplayType(&FCatalogue->Temperature());
  SetRange(*manager, 2, 3);
  EXPECT_EQ(manager->LegendData().MaxDisplayedValue(), 3);
  SetRange(*manager, 2, 30);
  EXPECT_EQ(manager->LegendData().MaxDisplayedValue(), 3);
  EXPECT_EQ(manager->MaxDisplayedValue(), 30);
  manager->SetDisplayType(&FCatalogue->Stress());
  // Needed before the manual factor, which was ignored above under the lock.
  manager->UnlockMinMax();
  manager->SetManualScaleFactor(9);
  // The scaling type is chosen separately from storing the factor. With 9 in force, a storage
  // distance of 1 becomes 9 / 2 = 4.5, divided by the length coefficient.
  manager->SetScalingType(TScalingType::stManualScaling);
  EXPECT_EQ(manager->GetScaleFactor(), 9);
  EXPECT_EQ(manager->GetScaleType(), TScalingType::stManualScaling);
  EXPECT_EQ(manager->ScaleUsingStorageMeshDistance(1.0), 4.5);
}

TEST_F(DisplayManagerTest, TemperatureLegendsAreNotReversed) {
  auto manager = Make(nullptr);
  manager->SetDisplayType(&FCatalogue->Temperature());
  // The same range is used for both items, so the difference in direction can only come from the
  // display type.
  SetRange(*manager, -50, 10);
  EXPECT_TRUE(manager->LegendData().Up());
  manager->SetDisplayType(&FCatalogue->Stress());
  SetRange(*manager, -50, 10);
  EXPECT_FALSE(manager->LegendData().Up());
}

TEST_F(DisplayManagerTest, ExplodeAndImplodeStepThroughTheirFactors) {
  auto manager = Make(nullptr);
  // Three steps away from 1 and then back to 1. The direction exIn walks the same steps from the
  // far end, so the first press already gives the strongest factor.
  const struct {
    TExplodeType Type;
    TExplodeDir Dir;
    std::vector<double> Factors;
  } cases[] = {{TExplodeType::exExplode, TExplodeDir::exOut, {1.25, 1.5, 2, 1}},
               {TExplodeType::exExplode, TExplodeDir::exIn, {2, 1.5, 1.25, 1}},
               {TExplodeType::exImplode, TExplodeDir::exOut, {0.75, 0.5, 0.25, 1}},
               {TExplodeType::exImplode, TExplodeDir::exIn, {0.25, 0.5, 0.75, 1}}};
  for (const auto& c : cases) {
    manager->SetExplodeFactor(1);
    std::vector<double> factors;
    for (std::size_t i = 0; i < c.Factors.size(); ++i) {
      manager->Explode(c.Type, c.Dir);
      factors.push_back(manager->ExplodeFactor());
    }
    EXPECT_EQ(factors, c.Factors);
  }
  // Above 1 and on none of the steps, the factor returns to 1 and not to the nearest step. The 0.5
  // below lies on the imploding side, which exploding treats as a fresh start at 1.25.
  manager->SetExplodeFactor(1.7);  // off the steps
  manager->Explode(TExplodeType::exExplode, TExplodeDir::exOut);
  EXPECT_EQ(manager->ExplodeFactor(), 1);
  manager->SetExplodeFactor(0.5);  // imploded: exploding starts over
  manager->Explode(TExplodeType::exExplode, TExplodeDir::exOut);
  EXPECT_EQ(manager->ExplodeFactor(), 1.25);
  EXPECT_TRUE(manager->DoExplode());
}

TEST_F(DisplayManagerTest, ClassificationOfTheLeadingContourType) {
  auto manager = Make(&FCatalogue->Stress());
  EXPECT_TRUE(manager->IsStress());
  EXPECT_FALSE(manager->IsDisplacement());
  manager->SetDisplayType(&FCatalogue->TotalDisplacements());
  // The classes overlap: one contour type counts as total displacement, total deformation,
  // deformation and displacement at the same time.
  EXPECT_TRUE(manager->IsTotalDisplacement() && manager->IsTotalDeformation() && manager->IsDeformation());
  EXPECT_TRUE(manager->IsDisplacement());
  EXPECT_TRUE(manager->IsTrueScalingPossible());
  manager->SetDisplayType(&FCatalogue->ConnectivityPlot());
  EXPECT_TRUE(manager->IsConnectivityPlot());
  EXPECT_FALSE(manager->IsTrueScalingPossible());
  manager->SetDisplayType(&FCatalogue->StructureForce());
  EXPECT_TRUE(manager->IsForce());
  // A table has no contour type to classify, so IsStress raises. The title and the true-scaling
  // query accept it and answer with an empty text and false.
  manager->SetDisplayType(&FCatalogue->TableOfQuality());
  EXPECT_EQ(test::MessageOf([&] { manager->IsStress(); }), "Information is only available for images.");
  EXPECT_EQ(manager->GetTitle(), "");
  EXPECT_FALSE(manager->IsTrueScalingPossible());
}

TEST_F(DisplayManagerTest, LegendModeAndWhetherALegendIsShown) {
  auto manager = Make(&FCatalogue->Stress());
  // With the display type held at stress, the plot type alone selects the legend mode in these
  // rows.
  const struct {
    TPlotType PlotType;
    TLegendMode Mode;
  } modes[] = {{ptFilterShading, TLegendMode::lmQuality},    {ptShrinkContourLines, TLegendMode::lmLines},
               {ptIsoAreas, TLegendMode::lmColorLines},      {ptDistributionColor, TLegendMode::lmShading},
               {ptSingleIsoArea, TLegendMode::lmShadingIso}, {ptNodeArrows, TLegendMode::lmDistance}};
  for (const auto& m : modes) {
    manager->SetPlotType(m.PlotType);
    EXPECT_EQ(manager->GetLegendMode(), m.Mode);
  }
  // Shadings need a range before their legend can be shown, and they never offer a scan line;
  // contour lines offer one with the same range.
  manager->SetPlotType(ptShadings);
  EXPECT_FALSE(manager->CanDisplayLegend());  // no range yet
  SetRange(*manager, 1, 2);
  EXPECT_TRUE(manager->CanDisplayLegend());
  EXPECT_FALSE(manager->CanDisplayScanline());
  manager->SetPlotType(ptContourLines);
  EXPECT_TRUE(manager->CanDisplayScanline());

  // The arrow legend in 2D only (a length scale), never for connectivity plots.
  manager->SetPlotType(ptNodeArrows);
  EXPECT_FALSE(manager->CanDisplayLegend());
  // No range is set on this manager, yet the arrow legend is available, unlike the legend of
  // shadings above.
  auto manager2D = Make(&FCatalogue->DisplacementVector(), ProjectData(TProjectType::ptQuelto2DX));
  manager2D->SetPlotType(ptNodeArrows);
  EXPECT_TRUE(manager2D->CanDisplayLegend());
  manager2D->SetDisplayType(&FCatalogue->ConnectivityPlot());
  manager2D->SetPlotType(ptNodeArrows);
  EXPECT_FALSE(manager2D->CanDisplayLegend());
}

TEST_F(DisplayManagerTest, TitlesOfParametersAndEnvelopes) {
  auto manager = Make(&FCatalogue->StateParameter());
  // The index counts from 0 while the fallback title counts from 1, hence "State parameter 5".
  // Once a getter is installed it receives the raw index 4 and its name replaces the fallback.
  manager->SetStateParameterIndex(4);
  EXPECT_EQ(manager->GetTitle(), "State parameter 5");
  manager->SetStateParamInfoGetter([](std::int32_t AIndex, TStateParameterRec& AParameter, TQuantityType_DataModel&) {
    AParameter.Name = "e_" + std::to_string(AIndex);
  });
  EXPECT_EQ(manager->GetTitle(), "e_4");
  manager->SetDisplayType(&FCatalogue->CalculatedResults());
  manager->SetCalcParamInfoGetter(
      [](std::int32_t, std::string& AName, std::string&, TQuantityType_DataModel&) { AName = "my result"; });
  EXPECT_EQ(manager->GetTitle(), "my result");

  manager->SetDisplayType(&FCatalogue->Envelope());
  EXPECT_EQ(manager->GetTitle(), "Axial force N envelope N");
  // The prefix depends on the plot type, not on the item alone: the same item had its plain title
  // a line earlier.
  manager->SetPlotType(ptDistributionEnvelopeOpen);
  EXPECT_EQ(manager->GetTitle(), "Envelope of Axial force N envelope N");
}

TEST_F(DisplayManagerTest, PlotTypeSelectionAndEnvelopeFilter) {
  auto manager = Make(&FCatalogue->Envelope());
  // The order of choice: the current type if the set has it, then the preferred one, then
  // ptDistribution, ptDistributionPlane and ptShadings. When none of these is in the set, the
  // result is ptNone.
  const struct {
    TPlotType Current;
    TPlotTypes Set;
    TPlotType Preferred, Expected;
  } cases[] = {{ptShadings, {ptShadings, ptContourLines}, ptContourLines, ptShadings},
               {ptNodeArrows, {ptShadings, ptContourLines}, ptContourLines, ptContourLines},
               {ptNodeArrows, {ptShadings, ptDistribution}, ptNone, ptDistribution},
               {ptNodeArrows, {ptShadings, ptDistributionPlane}, ptNone, ptDistributionPlane},
               {ptNodeArrows, {ptShadings, ptIsoAreas}, ptNone, ptShadings},
               {ptNodeArrows, {ptNone, ptIsoAreas}, ptNone, ptNone},
               {ptNodeArrows, {}, ptShadings, ptNone}};
  for (const auto& c : cases) {
    manager->SetPlotType(c.Current);
    // Cleared after SetPlotType, which may itself mark a change, so that the flag reports only
    // what SelectPlotType did. It is expected only where the plot type really differs, not when
    // just the set is new.
    manager->SetChangedDisplaySettings(false);
    manager->SelectPlotType(c.Set, c.Preferred);
    EXPECT_EQ(manager->PlotType(), c.Expected);
    EXPECT_EQ(manager->PlotTypeSet(), c.Set);
    EXPECT_EQ(manager->ChangedDisplaySettings(), c.Current != c.Expected);
  }
  const TPlotTypes envelopes{ptDistribution, ptDistributionEnvelope, ptDistributionEnvelopeOpen};
  EXPECT_EQ(manager->FilterEnvelopePlotTypes(envelopes), (TPlotTypes{ptDistribution}));  // nothing present
  TDisplayManProjectData data = ProjectData();
  // The maximum alone is enough for the envelope plot types to stay. They are still removed for an
  // item that is no envelope, as the structure force below shows.
  data.IsContourTypePresent = [](TContourType AType) { return AType == ctLinearStructureN_EnvelopeMax; };
  auto present = Make(&FCatalogue->Envelope(), data);
  EXPECT_EQ(present->FilterEnvelopePlotTypes(envelopes), envelopes);
  present->SetDisplayType(&FCatalogue->StructureForce());
  EXPECT_EQ(present->FilterEnvelopePlotTypes(envelopes), (TPlotTypes{ptDistribution}));
}

TEST_F(DisplayManagerTest, ChangedDisplaySettingsCoverLegendAndFlags) {
  auto manager = Make(&FCatalogue->Stress());
  manager->SetChangedDisplaySettings(false);
  // Both setters receive the value already held, false and the default scheme 2, and so must not
  // count as a change.
  manager->SetSoilTransparent(false);
  manager->SetColorScheme(2);
  EXPECT_FALSE(manager->ChangedDisplaySettings());
  // The manager's answer includes the change marks of its flag manager and legend, and clearing it
  // clears theirs too. Otherwise an old mark in one of them would keep reporting a change.
  manager->FlagManager().AddGeometryFlag(17);
  EXPECT_TRUE(manager->ChangedDisplaySettings());
  manager->SetChangedDisplaySettings(false);
  EXPECT_FALSE(manager->FlagManager().Changed());
  manager->LegendData().SetChanged(true);
  EXPECT_TRUE(manager->ChangedDisplaySettings());
  manager->SetChangedDisplaySettings(false);
  manager->SetNodeSelection(true);
  EXPECT_TRUE(manager->ChangedDisplaySettings());
}

TEST_F(DisplayManagerTest, FlagChangesAreForwarded) {
  auto manager = Make(&FCatalogue->Stress());
  Counter events(manager->OnFlagChanged());
  manager->FlagManager().AddGeometryFlag(17);
  EXPECT_EQ(events.Count, 1);
  // The copy must listen to its own flag manager. If the forwarding handler were taken over from
  // the source, the removal below would notify the source's listeners instead.
  auto copy = TDisplayManager::Create<TestDisplayManager>(nullptr, manager.get(), ProjectData());
  Counter copyEvents(copy->OnFlagChanged());
  copy->FlagManager().RemoveGeometryFlag(17);
  EXPECT_EQ(copyEvents.Count, 1);
  EXPECT_EQ(events.Count, 1);
}

TEST_F(DisplayManagerTest, AssignKeepsTheLegendItsDrawersPointTo) {
  auto source = Make(&FCatalogue->Stress());
  SetRange(*source, -4, 12);
  source->LegendData().SetNumberIntervals(6);
  auto target = Make(&FCatalogue->Stress());
  TLegendData* legend = &target->LegendData();
  // A fixed minimum that only the target has, to show that Assign replaces the range settings and
  // does not merge them.
  legend->SetHasFixedMin(true);
  legend->SetFixedMinValue(-1);
  // Copies into the existing legend object. Replacing that object would leave a drawer that holds
  // its address with a dangling pointer.
  target->Assign(*source);
  // The same legend object, now with the source's settings and intervals, its fixed range cleared.
  EXPECT_EQ(&target->LegendData(), legend);
  EXPECT_EQ(legend->NumberIntervals(), source->LegendData().NumberIntervals());
  EXPECT_EQ(legend->GetMaxValue(), source->LegendData().GetMaxValue());
  EXPECT_EQ(legend->ContourIntervalArray().size(), source->LegendData().ContourIntervalArray().size());
  EXPECT_FALSE(legend->HasFixedMin());
  EXPECT_EQ(legend->FixedMinValue(), 0);
}

// Writes the settings below a "View" root without indentation or line breaks, so that two managers
// can be compared as strings and adjoining elements can be searched for as one piece.
std::string Saved(const TDisplayManager& AManager) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  AManager.SaveToXML(root);
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

TEST_F(DisplayManagerTest, SavedSettingsLoadIntoAnotherManager) {
  auto manager = Make(&FCatalogue->Stress());
  // The values set here differ from the defaults where ConstructionDefaults checks them, for
  // example scheme 4 against 2, so the load can't appear to work just by leaving a setting alone.
  manager->SetSoilTransparent(true);
  manager->SetUseSmoothing(false);
  manager->SetColorScheme(4);
  manager->SetPlotType(ptContourLines);
  manager->SetStructureTypes({TModelComponentType::esPlate, TModelComponentType::esDiscontinuity3D});
  manager->SetResultGridStep({0.5, 0.25, 2});
  manager->SetScanLineType(TScanLineType::sltUser);
  manager->SetScanlineLabel(false);
  manager->SetExplodeFactor(1.5);
  manager->SetShouldShowInactiveSafetyClusters(false);
  manager->ScaleFactors().SetScalingType(sgStress, TScalingType::stTrueScaling);
  manager->LegendData().SetZebra(true);
  const std::string text = Saved(*manager);
  EXPECT_NE(text.find("<View><DisplayManager><CallType>5</CallType><SoilTransparent>true</SoilTransparent>"),
            std::string::npos);
  EXPECT_NE(text.find("<Structures><esPlate/><esDiscontinuity3D/></Structures>"), std::string::npos);
  // The order of the sections is part of the saved form, so the positions are compared and not
  // only their presence.
  EXPECT_LT(text.find("<Scaling>"), text.find("<Flags>"));
  EXPECT_LT(text.find("<Flags>"), text.find("<LegendData>"));
  EXPECT_LT(text.find("<LegendData>"), text.find("<ShouldShowInactiveSafetyClusters>"));

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  // Starts without a display type, so the stress item found after loading must have come from the
  // text.
  auto loaded = Make(nullptr);
  loaded->LoadFromXML(document);
  EXPECT_TRUE(loaded->DisplayType().IsEqual(&FCatalogue->Stress()));
  EXPECT_TRUE(loaded->SoilTransparent());
  EXPECT_FALSE(loaded->UseSmoothing());
  EXPECT_EQ(loaded->PlotType(), ptContourLines);
  EXPECT_EQ(loaded->StructureTypes(), manager->StructureTypes());
  EXPECT_EQ(loaded->ResultGridStep().Z, 2);
  EXPECT_EQ(loaded->ScanLineType(), TScanLineType::sltUser);
  EXPECT_EQ(loaded->ExplodeFactor(), 1.5);
  EXPECT_EQ(loaded->ScaleFactors().GetScalingType(sgStress), TScalingType::stTrueScaling);
  EXPECT_TRUE(loaded->LegendData().Zebra());
  // Saving again has to give the identical text, which also covers the settings not checked one by
  // one above.
  EXPECT_EQ(Saved(*loaded), text);
}

TEST_F(DisplayManagerTest, KeysMissingFromAFileKeepTheirValuesOrTakeTheirDefaults) {
  auto manager = Make(&FCatalogue->Stress());
  // Missing keys don't share one rule: after the load the colour scheme keeps this 5, while the
  // explode factor falls back to 1 instead of keeping 2.
  manager->SetColorScheme(5);
  manager->SetExplodeFactor(2);
  manager->SetStructureTypes({TModelComponentType::esBeam});
  pugi::xml_document document;
  // Both structure forms: "Structures" wins; an older file's display name is read too.
  ASSERT_TRUE(
      document.load_string("<View><displaymanager><StructureTypes>1048576</StructureTypes>"
                           "<Structures><esGeoGrid/><Plate/></Structures></displaymanager></View>"));
  // The element names here are in lower case and still found. If the number had been used, the set
  // would hold type 20 and not the two named structures.
  manager->LoadFromXML(document);
  EXPECT_EQ(manager->ColorScheme(), 5);
  EXPECT_EQ(manager->ExplodeFactor(), 1);
  EXPECT_EQ(manager->StructureTypes(),
            (TModelComponentSet{TModelComponentType::esGeoGrid, TModelComponentType::esPlate}));
  ASSERT_TRUE(
      document.load_string("<View><DisplayManager><StructureTypes>1048576</StructureTypes></DisplayManager></View>"));
  manager->LoadFromXML(document);
  // The older form is a bit mask: 1048576 is 2 to the power 20, so it holds the single type with
  // ordinal 20.
  EXPECT_EQ(manager->StructureTypes(), (TModelComponentSet{static_cast<TModelComponentType>(20)}));
  ASSERT_TRUE(document.load_string("<View/>"));
  // Without a display-manager element the load changes nothing and doesn't raise, so the set from
  // the previous file remains.
  manager->LoadFromXML(document);
  EXPECT_EQ(manager->StructureTypes(), (TModelComponentSet{static_cast<TModelComponentType>(20)}));
}

TEST_F(DisplayManagerTest, BadFilesRaiseAndChangeNothing) {
  // Each text begins with a valid colour scheme of 3, so a loader that applied values as it read
  // them would leave a trace. A null message means that only the raising is checked, not the
  // wording.
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"<V><DisplayManager><ColorScheme>3</ColorScheme><DisplayType>9999</DisplayType></DisplayManager></V>",
       "Argument out of range: display type 9999"},
      {"<V><DisplayManager><ColorScheme>3</ColorScheme><PlotType>39</PlotType></DisplayManager></V>",
       "'39' is not a valid plot type value (element PlotType)"},
      {"<V><DisplayManager><ColorScheme>3</ColorScheme><CallType>7</CallType></DisplayManager></V>",
       "Unexpected CallType: 7"},
      {"<V><DisplayManager><ColorScheme>3</ColorScheme><LegendData><NumberIntervals>x</NumberIntervals>"
       "</LegendData></DisplayManager></V>",
       nullptr},
      {"<V><DisplayManager><ColorScheme>3</ColorScheme><Scaling><sgStress><Type>9</Type></sgStress></Scaling>"
       "</DisplayManager></V>",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    auto manager = Make(&FCatalogue->Temperature());
    // The saved form serves as a snapshot. Comparing it after the failure covers all saved
    // settings at once, including those in the legend and scaling sections.
    const std::string before = Saved(*manager);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.Text));
    const std::string message = test::MessageOf([&] { manager->LoadFromXML(document); });
    EXPECT_FALSE(message.empty());
    if (c.Message) {
      EXPECT_EQ(message, c.Message);
    }
    EXPECT_EQ(Saved(*manager), before);
  }
  auto manager = Make(nullptr);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<V><DisplayManager><DisplayType>9999</DisplayType></DisplayManager></V>"));
  // Repeats the first case to check the exception's type, which the message comparison above does
  // not see.
  EXPECT_THROW(manager->LoadFromXML(document), EArgumentOutOfRangeException);
}

TEST_F(DisplayManagerTest, ScalingHelpers) {
  auto manager = Make(&FCatalogue->DeformedMesh());
  EXPECT_EQ(TDisplayManager::GetConnectivityOffsetCoefficient(TStructureType::fsDiscontinuity2D), 0.5);
  EXPECT_EQ(TDisplayManager::GetConnectivityOffsetCoefficient(TStructureType::fsPlate), 1);
  manager->ScaleFactors().SetScaleFactorOfType(sgDeformation, TScalingType::stAutoScaling, 10);
  // The factor 10 is divided by the length coefficient 2, giving 5. In the same way the
  // connectivity offset is 0.2 as a plain vector but 0.1 as a storage distance.
  EXPECT_EQ(manager->ScaleDeformationUsingStorageMeshDistance({1, 0, 0}).X, 5);
  EXPECT_DOUBLE_EQ(manager->ScaleConnectivityVector({1, 0, 0}).X, 0.2);
  EXPECT_DOUBLE_EQ(manager->ScaleConnectivityDistUsingStorageMeshDistance(1), 0.1);
  // A new diagonal resets the factors.
  manager->SetMeshDiagonal(10, 1);
  EXPECT_EQ(manager->ScaleFactors().GetScaleFactor(sgDeformation), 1);
}

}  // namespace display_manager_test
}  // namespace qvx
