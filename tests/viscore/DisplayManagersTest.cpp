/*
 * Checks how display managers turn a requested catalogue item into a display type, offered plot
 * types, flags and scale groups. Tests build managers through the fixture's Make, or through
 * TDisplayManager::Create where another view is the source or the state right after creation
 * matters. They steer the outcome by editing project data or catalogue items, whose alternative
 * links form a chain that a manager follows when it cannot show the request. Plot types depend on
 * the display type, so a test that changes the display type calls SetPlotTypes again before it
 * looks at the offered set.
 */
#include "visualization/core/DisplayManagers.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace display_managers_test {

using enum TPlotType;
using enum TContourType;
using enum TCallType;
using enum TModelComponentType;
using enum TScaleGroup;

constexpr TProjectType k3D = TProjectType::ptQuelto3DComplete;
constexpr TProjectType k2D = TProjectType::ptQuelto2DX;

// The defaults describe a 3D view of calculation results, so a test passes only what differs. The
// result is a value: a test can alter its copy between two Make calls without touching the
// managers built before.
TDisplayManProjectData ProjectData(TProjectType AProjectType = k3D, TCallType ACallType = cltCalculationResults) {
  TDisplayManProjectData data;
  data.ProjectType = AProjectType;
  data.CallType = ACallType;
  data.MeshDiagonal = 10;
  data.PresentationLengthUnitCoefficient = 1;
  return data;
}

// A structural-forces view whose scale family a test chooses.
class TestStructuralForces final : public TDisplayManagerStructuralForcesBase {
public:
  // Static because Make constructs the manager and has no parameter for it. GetContourScaleGroup
  // reads it on each call, so a change also affects managers that already exist.
  static inline std::int32_t Family = kStructureForcesScaleFamily;

protected:
  // The constructor is protected and TDisplayManager::Create builds the object, so the base needs
  // friend access here.
  friend class TDisplayManager;
  TestStructuralForces() = default;
  TContourType GetDefaultContourType() const override { return ctLinearStructureN; }
  std::int32_t GetContourScaleGroup() const override { return Family; }
};

// GoogleTest builds a new fixture for each test, so edits to catalogue items, such as replaced
// alternatives or structure sets, do not leak into the next test.
class DisplayManagersTest : public ::testing::Test {
protected:
  template <class T>
  std::unique_ptr<T> Make(const TReportInformation* ADisplayType, TDisplayManProjectData AData = ProjectData(),
                          TModelComponentSet AComponents = {}) {
    // No source view is passed, so the display type comes from the request or from a fallback.
    // SetPlotTypes then fills the offered plot types and picks the current one for that display
    // type.
    auto manager = TDisplayManager::Create<T>(ADisplayType, nullptr, AData, AComponents);
    manager->SetPlotTypes();
    return manager;
  }
  // An image item of the contour types, appended to the catalogue.
  TReportInformation& Item(std::initializer_list<TContourType> ATypes, bool AVector = false) {
    // The first argument grows with the catalogue, so items added in one test differ in it. The
    // description is the same for all of them.
    return *FCatalogue->Add(test::MakeImageItem(1000 + FCatalogue->Count(), "item", ATypes, AVector, sgUndefined));
  }

  // Members are constructed in declaration order and destroyed in reverse, so the registry is
  // there before the catalogue and outlives it. Keep this order.
  test::ScopedRegistry FRegistry;
  test::ScopedReportCatalogue FCatalogue;
};

TEST_F(DisplayManagersTest, ModelViewsResolveWhatTheyCannotShow) {
  // State parameters need a user-defined soil model, OCR a Cam-Clay or softening one.
  TDisplayManProjectData data = ProjectData();
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->StateParameter(), data)
                  ->DisplayType()
                  .IsEqual(&FCatalogue->DeformedMesh()));
  // This flag stays set for the OCR checks that follow. The first of them still expects the
  // deformed mesh, which shows that a user-defined model alone does not admit OCR.
  data.UsesUserDefinedModel = true;
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->StateParameter(), data)
                  ->DisplayType()
                  .IsEqual(&FCatalogue->StateParameter()));
  TReportInformation& ocr = Item({ctIsotropicOCR});
  EXPECT_TRUE(Make<TDisplayManagerModel>(&ocr, data)->DisplayType().IsEqual(&FCatalogue->DeformedMesh()));
  data.UsesSofteningModel = true;
  EXPECT_TRUE(Make<TDisplayManagerModel>(&ocr, data)->DisplayType().IsEqual(&ocr));

  // Not for soil: the first alternative for soil, else the connectivity plot.
  TReportInformation& forSoil = Item({ctSigyyE});
  // The chain is StructureForce, Envelope, forSoil. For results the search passes over Envelope
  // and stops at forSoil. With cltPreview the call type set excludes forSoil as well, so nothing
  // is left and the connectivity plot is expected.
  forSoil.FCallTypeSet = {cltCalculationResults};
  FCatalogue->StructureForce().FAlternativeReportInformation = &FCatalogue->Envelope();
  FCatalogue->Envelope().FAlternativeReportInformation = &forSoil;
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->StructureForce())->DisplayType().IsEqual(&forSoil));
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->StructureForce(), ProjectData(k3D, cltPreview))
                  ->DisplayType()
                  .IsEqual(&FCatalogue->ConnectivityPlot()));
  // Without a request the connectivity plot; the catalogue's table of quality is the quality plot in 2D.
  EXPECT_TRUE(Make<TDisplayManagerModel>(nullptr)->DisplayType().IsEqual(&FCatalogue->ConnectivityPlot()));
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->TableOfQuality(), ProjectData(k2D))
                  ->DisplayType()
                  .IsEqual(&FCatalogue->Quality()));
  // The forces view takes any request.
  EXPECT_TRUE(
      Make<TDisplayManagerForces>(&FCatalogue->StructureForce())->DisplayType().IsEqual(&FCatalogue->StructureForce()));
}

TEST_F(DisplayManagersTest, ModelViewsCopyAnotherViewsDisplayType) {
  auto first = Make<TDisplayManagerModel>(&FCatalogue->Stress());
  first->SetPlotType(ptContourLines);
  // The request for Temperature loses to the source view, which shows Stress. SetPlotTypes is not
  // called here, so the contour lines seen afterwards were carried over by Create itself.
  auto copy = TDisplayManager::Create<TDisplayManagerModel>(&FCatalogue->Temperature(), first.get(), ProjectData());
  EXPECT_TRUE(copy->DisplayType().IsEqual(&FCatalogue->Stress()));
  EXPECT_EQ(copy->PlotType(), ptContourLines);
  // A copied display type that falls back to the connectivity plot gives way to the request.
  auto structural = Make<TDisplayManagerForces>(&FCatalogue->StructureForce());
  auto model =
      TDisplayManager::Create<TDisplayManagerModel>(&FCatalogue->Temperature(), structural.get(), ProjectData());
  EXPECT_TRUE(model->DisplayType().IsEqual(&FCatalogue->Temperature()));
}

TEST_F(DisplayManagersTest, CallTypeDecidesThePlasticPointFlagsOfModelViews) {
  const struct {
    TCallType CallType;
    bool Failure, Elastic;
  } cases[] = {{cltCalculationResults, true, false},
               {cltPreviewIntermediateResults, true, false},
               {cltMeshPointSelection, false, true},
               {cltPreview, false, false},
               {cltGeneratedMesh, false, false}};
  for (const auto& c : cases) {
    auto manager = Make<TDisplayManagerModel>(&FCatalogue->Stress(), ProjectData(k3D, c.CallType));
    // Flags 40 and 93 are expected to go together, for final and intermediate results. Flag 85
    // belongs to mesh point selection alone, and a preview or a generated mesh gets none of the
    // three.
    EXPECT_EQ(manager->FlagManager().IsGeometryFlagSet(40), c.Failure) << static_cast<int>(c.CallType);
    EXPECT_EQ(manager->FlagManager().IsGeometryFlagSet(93), c.Failure);
    EXPECT_EQ(manager->FlagManager().IsGeometryFlagSet(85), c.Elastic);
    EXPECT_FALSE(manager->FlagManager().IsViewFlagSet(TViewFlag::vfRulers));  // 3D views have none
  }
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->Stress(), ProjectData(k2D))
                  ->FlagManager()
                  .IsViewFlagSet(TViewFlag::vfRulers));
  // The message holds the numeric value of the call type, so renumbering TCallType changes the
  // expected text.
  EXPECT_EQ(test::MessageOf([&] { Make<TDisplayManagerModel>(&FCatalogue->Stress(), ProjectData(k3D, cltSurface)); }),
            "Unexpected CallType: 7");
}

TEST_F(DisplayManagersTest, ModelPlotTypes) {
  // Expected is compared as a whole set, so an extra plot type fails a row just as a missing one
  // does. Default is the plot type that a new manager holds after SetPlotTypes.
  struct Case {
    TReportInformation* Item;
    TProjectType Project;
    TPlotTypes Expected;
    TPlotType Default;
  };
  TReportInformation& plastic = Item({ctSigxxE});
  // The item has a contour type and also enables geometry flag 40. Its row expects plastic points
  // alone, with no contour lines or shadings beside them.
  plastic.FEnabledGeometryFlags = {40};
  const std::vector<Case> cases = {
      {&FCatalogue->TotalDisplacements(),
       k3D,
       {ptNodeArrows, ptContourLines, ptShadings, ptIsoAreas, ptNodeLabels},
       ptShadings},
      // 2D views never offer iso areas, also for displacements.
      {&FCatalogue->TotalDisplacements(), k2D, {ptNodeArrows, ptContourLines, ptShadings, ptNodeLabels}, ptShadings},
      {&FCatalogue->Stress(), k3D, {ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels}, ptShadings},
      {&Item({ctPrincipalEffectiveStress}),
       k3D,
       {ptPrincipalDirectionsNoColour, ptCenterPrincipalDirectionsNoColour, ptPrincipalDirections,
        ptCenterPrincipalDirections},
       ptCenterPrincipalDirectionsNoColour},
      {&FCatalogue->DeformedMesh(), k3D, {}, ptNone},
      {&FCatalogue->DisplacementVector(), k3D, {}, ptNone},
      {&plastic, k3D, {ptPlasticPoints}, ptPlasticPoints},
      {&Item({ctVolume}), k3D, {ptShadings}, ptShadings},
      {&FCatalogue->Quality(), k3D, {ptFilterShading}, ptFilterShading},
  };
  for (const Case& c : cases) {
    // Items made by the fixture share one description, so the trace adds the first contour type to
    // tell the rows apart.
    SCOPED_TRACE(c.Item->FDescription + " " + std::to_string(static_cast<int>(c.Item->FContourTypes.front())));
    auto manager = Make<TDisplayManagerModel>(c.Item, ProjectData(c.Project));
    EXPECT_EQ(manager->PlotTypeSet(), c.Expected);
    EXPECT_EQ(manager->PlotType(), c.Default);
  }
  // The value is compared exactly, so the default must be the literal 0.1 and not the result of a
  // calculation that rounds differently.
  EXPECT_EQ(Make<TDisplayManagerModel>(&FCatalogue->Quality())->LegendData().IsoValue(), 0.1);

  // The experimental grid plots come with the toggle.
  test::ScopedToggles toggles;
  // The toggle file is created before Make builds the plot types. This check comes after the
  // table, whose exact sets contain no grid plots and would not match with the toggle on.
  toggles.CreateToggleFile(std::string(kExperimentalPlotsToggle));
  EXPECT_TRUE(Make<TDisplayManagerModel>(&FCatalogue->TotalDisplacements())->PlotTypeSet().Contains(ptGridArrows));
}

TEST_F(DisplayManagersTest, ForcesViews) {
  auto forces = Make<TDisplayManagerForces>(&FCatalogue->Stress());
  // The same Stress item offers four plot types in a 3D model view. The forces view accepts the
  // item but offers none.
  EXPECT_TRUE(forces->PlotTypeSet().Empty());
  for (const int flag : {52, 45, 48, 46, 47, 50, 49})
    EXPECT_TRUE(forces->FlagManager().IsGeometryFlagSet(flag)) << flag;
  // The loop covers 45 to 50 and 52, so 51 is the one flag in that range that must stay clear.
  EXPECT_FALSE(forces->FlagManager().IsGeometryFlagSet(51));
  EXPECT_EQ(forces->FlagManager().ClassName(), "TFlagManagerForces");
  EXPECT_EQ(forces->GetDefaultScaleGroups().size(), 9u);
}

TEST_F(DisplayManagersTest, StructuralForcesKeepTheirForceType) {
  auto manager = Make<TestStructuralForces>(&FCatalogue->StructureForce());
  // Nothing has set a contour type yet, so this is the value of the GetDefaultContourType
  // override.
  EXPECT_EQ(manager->GetContourType(), ctLinearStructureN);
  EXPECT_EQ(manager->PlotTypeSet(), (TPlotTypes{ptDistribution, ptDistributionOpen}));
  EXPECT_EQ(manager->PlotType(), ptDistribution);
  std::vector<TContourType> changes;
  // Recording each reported type lets the test check how often the event fires as well as its
  // argument.
  manager->OnContourTypeChanged().AddHandler(
      TDisplayManagerStructuralForcesBase::TContourTypeChangeEvent::MakeAnonymousHandler(
          [&](const TContourType& AType) { changes.push_back(AType); }));
  // Setting the type that is already current must not raise the event. The next call changes it to
  // ptPlane's counterpart for shear and must raise it exactly once, with the new type.
  manager->SetContourType(ctLinearStructureN);
  EXPECT_TRUE(changes.empty());
  manager->SetContourType(ctPlaneStructureQ13);
  EXPECT_EQ(changes, std::vector<TContourType>{ctPlaneStructureQ13});
  EXPECT_EQ(manager->GetScaleGroup(), sgStructuralForcesShearForce);
  manager->SetContourType(ctTemperature);  // no force: the display type's group
  EXPECT_EQ(manager->GetScaleGroup(), sgStructuralForcesNormalForce);

  // M1 differs from the default N, so a load that ignored the stored force would show up as N in
  // the new manager.
  manager->SetContourType(ctLinearStructureM1);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  // SaveToXML adds a "DisplayManager" child to the node it is given, so saving and loading both
  // take the parent node.
  manager->SaveToXML(root);
  auto loaded = Make<TestStructuralForces>(&FCatalogue->StructureForce());
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->GetContourType(), ctLinearStructureM1);
  EXPECT_EQ(loaded->GetScaleGroup(), sgStructuralForcesBendingMoment);
  // A stored view without "ForceType" loads no force.
  root.child("DisplayManager").remove_child("ForceType");
  // The manager held M1 from the previous load. Expecting ctNone shows that a missing entry resets
  // the force and does not keep the old one.
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->GetContourType(), ctNone);
  // A force that is no contour type is refused before anything changes.
  pugi::xml_document bad;
  ASSERT_TRUE(bad.load_string(
      "<V><DisplayManager><ColorScheme>7</ColorScheme><ForceType>754</ForceType></DisplayManager></V>"));
  // The colour scheme 7 stands before the bad force in the text, yet the scheme must still be 2
  // after the exception. The force therefore has to be checked before any value is assigned. The
  // whole document is passed here, so the loader must also find the view below its outer element.
  EXPECT_THROW(loaded->LoadFromXML(bad), EConvertError);
  EXPECT_EQ(loaded->ColorScheme(), 2);

  TestStructuralForces::Family = TDisplayManagerStructuralForcesBase::kForces2DScaleFamily;
  loaded->SetContourType(ct2DM);
  EXPECT_EQ(loaded->GetScaleGroup(), sgStructuralForcesBendingMoment);
  // An unknown family is reported when the scale group is asked for, not when the manager is
  // created.
  TestStructuralForces::Family = 2;
  EXPECT_EQ(test::MessageOf([&] { loaded->GetScaleGroup(); }), "Fatal error: unknown contour scale group 2");
  // The family is static and outlives this test, so it has to be put back. The checks before it
  // are EXPECT, which continue after a failure, so a failed comparison does not skip this line.
  TestStructuralForces::Family = TDisplayManagerStructuralForcesBase::kStructureForcesScaleFamily;
}

TEST_F(DisplayManagersTest, StructureViewsChooseTheirDisplayType) {
  const TModelComponentSet beams{esBeam};
  // Without a display type: total displacements.
  auto results = Make<TDisplayManagerStructures>(nullptr, ProjectData(), beams);
  EXPECT_TRUE(results->DisplayType().IsEqual(&FCatalogue->TotalDisplacements()));
  // The deformed mesh of a copied view becomes total displacements for results, else the connectivity plot.
  auto model = Make<TDisplayManagerModel>(&FCatalogue->DeformedMesh());
  auto copied = TDisplayManager::Create<TDisplayManagerStructures>(nullptr, model.get(), ProjectData(), beams);
  EXPECT_TRUE(copied->DisplayType().IsEqual(&FCatalogue->TotalDisplacements()));
  auto previewModel = Make<TDisplayManagerModel>(&FCatalogue->DeformedMesh(), ProjectData(k3D, cltPreview));
  auto preview = TDisplayManager::Create<TDisplayManagerStructures>(nullptr, previewModel.get(),
                                                                    ProjectData(k3D, cltPreview), beams);
  EXPECT_TRUE(preview->DisplayType().IsEqual(&FCatalogue->ConnectivityPlot()));
  // Source view, call type and components are the same as for the plain structure view, but a
  // cross section keeps the deformed mesh in a preview.
  auto sectionPreview = TDisplayManager::Create<TDisplayManagerCSStructures>(nullptr, previewModel.get(),
                                                                             ProjectData(k3D, cltPreview), beams);
  EXPECT_TRUE(sectionPreview->DisplayType().IsEqual(&FCatalogue->DeformedMesh()));

  // An item for other structures: its first image alternative for these, else total displacements.
  FCatalogue->StructureForce().FStructureTypeSet = {TStructureType::fsPlate};
  TReportInformation& table = Item({ctLinearStructureN});
  table.FOutputType = TReportOutputType::otTable;
  FCatalogue->StructureForce().FAlternativeReportInformation = &table;
  table.FAlternativeReportInformation = &FCatalogue->Envelope();
  results->SelectDisplayType(&FCatalogue->StructureForce());
  EXPECT_TRUE(results->DisplayType().IsEqual(&FCatalogue->Envelope()));
  results->SelectDisplayType(&table);  // a table for beams is kept: only alternatives are checked further
  EXPECT_TRUE(results->DisplayType().IsEqual(&table));
  // Now Envelope is for plates only too. With the table still no image, the chain yields nothing
  // and the fallback applies.
  FCatalogue->Envelope().FStructureTypeSet = {TStructureType::fsPlate};
  results->SelectDisplayType(&FCatalogue->StructureForce());
  EXPECT_TRUE(results->DisplayType().IsEqual(&FCatalogue->TotalDisplacements()));
  // In a cross section the alternatives need only the structures; the fallback is the deformed mesh.
  auto section = Make<TDisplayManagerCSStructures>(nullptr, ProjectData(), beams);
  // The chain is unchanged, but here the output type does not count, so the table, as the first
  // alternative that suits beams, wins.
  section->SelectDisplayType(&FCatalogue->StructureForce());
  EXPECT_TRUE(section->DisplayType().IsEqual(&table));
  FCatalogue->StructureForce().FAlternativeReportInformation = nullptr;
  section->SelectDisplayType(&FCatalogue->StructureForce());
  EXPECT_TRUE(section->DisplayType().IsEqual(&FCatalogue->DeformedMesh()));
}

TEST_F(DisplayManagersTest, StructurePlotTypesIn2DAnd3D) {
  const TModelComponentSet plates{esPlate};
  auto plates3D = Make<TDisplayManagerStructures>(nullptr, ProjectData(), plates);
  plates3D->SetDisplayType(&FCatalogue->TotalDisplacements());
  plates3D->SetPlotTypes();
  EXPECT_EQ(plates3D->PlotTypeSet(),
            (TPlotTypes{ptContourLines, ptShadings, ptDeformationsPlane, ptDistributionPlane, ptNodeLabels}));
  EXPECT_EQ(plates3D->PlotType(), ptDeformationsPlane);

  auto plates2D = Make<TDisplayManagerStructures>(nullptr, ProjectData(k2D), plates);
  plates2D->SetDisplayType(&FCatalogue->TotalDisplacements());
  // A 2D view does not offer this plane plot type. It is set before SetPlotTypes so that the
  // rebuild has to replace it, and the matching line plot is expected.
  plates2D->SetPlotType(ptDeformationsPlane);
  plates2D->SetPlotTypes();
  EXPECT_EQ(plates2D->PlotTypeSet(), (TPlotTypes{ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels}));
  EXPECT_EQ(plates2D->PlotType(), ptDeformation);  // the plane plot moved to the line plot

  // Envelopes: only with three scalar contour types of which one envelope part is present,
  // and never in a 3D view of interfaces or geogrids.
  TDisplayManProjectData data = ProjectData();
  // The callback reports only the minimum part as present, which must be enough to offer
  // envelopes. It is set before Make because the project data are passed by value.
  data.IsContourTypePresent = [](TContourType AType) { return AType == ctLinearStructureN_EnvelopeMin; };
  auto beams = Make<TDisplayManagerStructures>(nullptr, data, {esBeam});
  beams->SetDisplayType(&FCatalogue->Envelope());
  beams->SetPlotTypes();
  EXPECT_EQ(beams->PlotTypeSet(), (TPlotTypes{ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope,
                                              ptDistributionEnvelopeOpen}));
  // The callback still reports an envelope part, so the loss of the two envelope plots comes from
  // the item alone.
  beams->SetDisplayType(&FCatalogue->StructureForce());
  beams->SetPlotTypes();
  EXPECT_EQ(beams->PlotTypeSet(), (TPlotTypes{ptDistribution, ptDistributionOpen, ptNodeLabels}));
  // One interface among the components is enough to drop the envelopes, even though beams are in
  // the set as well.
  auto interfaces = Make<TDisplayManagerStructures>(nullptr, data, {esBeam, esInterface});
  interfaces->SetDisplayType(&FCatalogue->Envelope());
  interfaces->SetPlotTypes();
  EXPECT_FALSE(interfaces->PlotTypeSet().Contains(ptDistributionEnvelope));
  EXPECT_EQ(interfaces->GetDefaultScaleGroups(), (TScaleGroupArray{sgLocalAxes, sgConnectivityPlot}));
}

TEST_F(DisplayManagersTest, CrossSectionStructures) {
  TDisplayManProjectData data = ProjectData();
  // This time only the maximum part is present, so either part on its own must be enough.
  data.IsContourTypePresent = [](TContourType AType) { return AType == ctLinearStructureN_EnvelopeMax; };
  auto section = Make<TDisplayManagerCSStructures>(nullptr, data, {esBeam});
  section->SetDisplayType(&FCatalogue->Envelope());
  section->SetPlotTypes();
  EXPECT_EQ(section->PlotTypeSet(), (TPlotTypes{ptDistribution, ptDistributionOpen, ptNodeLabels,
                                                ptDistributionEnvelope, ptDistributionEnvelopeOpen}));
  // The same contour type counts as a displacement in a structure section but not in a model view,
  // so the answer depends on the kind of manager and not only on the item.
  section->SetDisplayType(&Item({ctIRelUx}));
  section->SetPlotTypes();
  EXPECT_TRUE(section->IsDisplacement());
  EXPECT_EQ(section->PlotTypeSet(), (TPlotTypes{ptDeformation, ptDistribution, ptDistributionOpen}));
  EXPECT_EQ(section->PlotType(), ptDistribution);  // the current plot type is offered: it stays
  auto model = Make<TDisplayManagerModel>(&Item({ctIRelUx}));
  EXPECT_FALSE(model->IsDisplacement());
  // The order matters in this comparison: it is the reverse of what the plain structure view
  // returns for the same two groups.
  EXPECT_EQ(section->GetDefaultScaleGroups(), (TScaleGroupArray{sgConnectivityPlot, sgLocalAxes}));
}

TEST_F(DisplayManagersTest, CrossSections) {
  TDisplayManProjectData data = ProjectData();
  data.CrossSectionType = TCrossSectionType::cstVertical;
  auto section = Make<TDisplayManagerCrossSection>(&FCatalogue->DeformedMesh(), data);
  EXPECT_TRUE(section->DisplayType().IsEqual(&FCatalogue->TotalDisplacements()));
  EXPECT_TRUE(section->LegendLocked());
  EXPECT_TRUE(section->FlagManager().IsGeometryFlagSet(16));
  // Compared with a 3D model view of the same item, the section drops iso areas and node labels
  // and adds the plane distribution.
  EXPECT_EQ(section->PlotTypeSet(), (TPlotTypes{ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane}));
  EXPECT_EQ(section->PlotType(), ptShadings);
  // A copy of another cross section keeps its lock state.
  section->UnlockMinMax();
  auto copy = TDisplayManager::Create<TDisplayManagerCrossSection>(nullptr, section.get(), data);
  EXPECT_FALSE(copy->LegendLocked());

  // Items that cross sections cannot show: the first alternative that they can, else the fallback.
  TReportInformation& planOnly = Item({ctSigxxE});
  // The item allows only views that are no cross section, while this section is vertical, so it is
  // refused. It has no alternative at first, and the fallback of SetDisplayType is the deformed
  // mesh, although a request for that mesh at creation became total displacements.
  planOnly.FCrossSectionModeSet = {TCrossSectionType::cstNone};
  section->SetDisplayType(&planOnly);
  EXPECT_TRUE(section->DisplayType().IsEqual(&FCatalogue->DeformedMesh()));
  planOnly.FAlternativeReportInformation = &FCatalogue->Stress();
  section->SetDisplayType(&planOnly);
  EXPECT_TRUE(section->DisplayType().IsEqual(&FCatalogue->Stress()));
  auto preview = Make<TDisplayManagerCrossSection>(&FCatalogue->Temperature(), ProjectData(k3D, cltPreview));
  TReportInformation& nowhere = Item({ctSigxxE});
  // An empty set admits no mode at all, so the item is refused whatever cross section type the
  // preview data hold. The fallback in a preview is the connectivity plot.
  nowhere.FCrossSectionModeSet = {};
  preview->SetDisplayType(&nowhere);
  EXPECT_TRUE(preview->DisplayType().IsEqual(&FCatalogue->ConnectivityPlot()));

  // Line cross sections offer line plots only.
  data.CrossSectionType = TCrossSectionType::cst3DLine;
  auto line = Make<TDisplayManagerCrossSection>(&FCatalogue->Stress(), data);
  EXPECT_EQ(line->PlotTypeSet(), (TPlotTypes{ptDistribution, ptDistributionOpen}));
  EXPECT_EQ(line->PlotType(), ptDistribution);
}

TEST_F(DisplayManagersTest, EveryKindLoadsWhatItSavedAlsoWithoutDisplayType) {
  // Saves one manager, loads the result into a second of the same kind and saves that again.
  // Comparing the two texts covers whatever SaveToXML writes without naming the fields, and the
  // class name in the message tells which kind failed.
  const auto check = [](auto AManager, auto AFresh) {
    pugi::xml_document first;
    pugi::xml_node root = first.append_child("View");
    AManager->SaveToXML(root);
    AFresh->LoadFromXML(first);  // a cross section that shows nothing yet saved the empty item's ID 0
    pugi::xml_document second;
    pugi::xml_node again = second.append_child("View");
    AFresh->SaveToXML(again);
    std::ostringstream a, b;
    first.save(a);
    second.save(b);
    EXPECT_EQ(a.str(), b.str()) << AManager->ClassName();
  };
  const TDisplayManProjectData data = ProjectData();
  // Create is used without Make, so SetPlotTypes does not run and the round trip starts from the
  // state right after creation.
  check(TDisplayManager::Create<TDisplayManagerModel>(nullptr, nullptr, data),
        TDisplayManager::Create<TDisplayManagerModel>(nullptr, nullptr, data));
  check(TDisplayManager::Create<TDisplayManagerStructures>(nullptr, nullptr, data),
        TDisplayManager::Create<TDisplayManagerStructures>(nullptr, nullptr, data));
  check(TDisplayManager::Create<TDisplayManagerCrossSection>(nullptr, nullptr, data),
        TDisplayManager::Create<TDisplayManagerCrossSection>(nullptr, nullptr, data));
}

}  // namespace display_managers_test
}  // namespace qvx
