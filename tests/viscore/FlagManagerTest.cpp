/*
 * Checks how the flag managers decide which geometry and view flags of a view are on, and how that
 * state moves between managers, XML and the registry. A manager takes its defaults from the call
 * type and lets stored settings override them, so a test writes its settings before it builds one.
 * The add, remove and switch calls mark the manager changed and fire its event only when a flag
 * really changes. Saving, writing and assigning pass on only the flags that the manager at hand
 * manages.
 */
#include "visualization/core/FlagManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace flag_manager_test {

constexpr TRegistryRoot kUser = TRegistryRoot::HKEY_CURRENT_USER;
using enum TViewFlag;

// Asks for each number from 0 upwards, so the list comes out ascending and the expected lists must
// be ascending too.
std::vector<int> FlagsOf(const TFlagManager& AManager) {
  std::vector<int> flags;
  for (int flag = 0; flag < TGeometryFlagSet::kSize; ++flag)
    if (AManager.IsGeometryFlagSet(flag)) flags.push_back(flag);
  return flags;
}

class FlagManagerTest : public ::testing::Test {
protected:
  void WriteGeometrySetting(const std::string& AName, TRegistryValue AValue) {
    FRegistry.Store().WriteValue(kUser, TGlobalGUIDefinitionsRegistry::GetGeometrySettingsKey(), AName, AValue);
  }
  void WriteViewSetting(const std::string& AName, TRegistryValue AValue) {
    FRegistry.Store().WriteValue(kUser, TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), AName, AValue);
  }
  // The returned node is only a handle into ADocument, so the document must outlive it. A second
  // call on the same document would append a second root.
  static pugi::xml_node Saved(pugi::xml_document& ADocument, const TFlagManager& AManager) {
    pugi::xml_node root = ADocument.append_child("DisplayManager");
    AManager.SaveToXML(root);
    return root;
  }

  test::ScopedRegistry FRegistry;
};

TEST_F(FlagManagerTest, DefaultsFollowTheCallType) {
  struct Case {
    TCallType CallType;
    bool Is3D;
    std::vector<int> Flags;
  };
  // The lists are complete sets, so an extra default fails the test as much as a missing one. Flag
  // 3 is left out of a 3D mesh point selection but kept in a 2D one; previews add 4 and 10 to the
  // common set, and results add 87.
  const Case cases[] = {
      {TCallType::cltGeneratedMesh, true, {1, 3, 15, 18, 74, 75}},
      {TCallType::cltMeshPointSelection, true, {1, 15, 18, 74, 75}},
      {TCallType::cltMeshPointSelection, false, {1, 3, 15, 18, 74, 75}},
      {TCallType::cltWaterPreview, false, {1, 3, 4, 10, 15, 18, 74, 75}},
      {TCallType::cltPreview, true, {1, 3, 4, 10, 15, 18, 74, 75}},
      {TCallType::cltCalculationResults, true, {1, 3, 15, 18, 74, 75, 87}},
      {TCallType::cltCurveResults, true, {18, 75}},  // unchanged
      {TCallType::cltGeneratedMeshUnnamed, false, {1, 3, 15, 18, 74, 75}},
      {TCallType::cltProjectFile, false, {1, 3, 15, 18, 74, 75, 87}},
      {TCallType::cltPreviewIntermediateResults, true, {1, 3, 15, 18, 74, 75, 87}},
  };
  for (const Case& c : cases) {
    const TFlagManagerModel flags(c.CallType, c.Is3D);
    EXPECT_EQ(FlagsOf(flags), c.Flags) << EnumName(c.CallType) << (c.Is3D ? " 3D" : " 2D");
    EXPECT_TRUE(flags.Changed());
    // Every panel but the command line, which is asked for.
    EXPECT_EQ(flags.ViewFlags(), TViewFlagSet::All() - TViewFlagSet{vfCommandLine});
  }
  for (TCallType callType : {TCallType::cltUndefined, TCallType::cltSurface, TCallType::cltGeneratedMeshZIR2D})
    EXPECT_EQ(test::MessageOf([&] { TFlagManagerModel flags(callType, true); }),
              "Unexpected CallType: " + std::to_string(static_cast<int>(callType)));
}

// Starting from 1, 3, 15, 18, 74, 75 and 87, the stored zero for Materials takes 3 away and the
// two stored ones add 17 and 49. The zeros for InputNodeNumbers and gfSelectionLabels change
// nothing, because 18 and 75 stay on.
TEST_F(FlagManagerTest, TheRegistryOverridesTheDefaultsExceptFlags18And75) {
  WriteGeometrySetting("Materials", TRegistryValue::Int(0));
  WriteGeometrySetting("NODENUMBERS", TRegistryValue::Int(1));
  WriteGeometrySetting("WaterPressureForce", TRegistryValue::Int(1));     // read whether managed or not
  WriteGeometrySetting("ClusterContours", TRegistryValue::String("no"));  // wrong type: the default stays
  WriteGeometrySetting("InputNodeNumbers", TRegistryValue::Int(0));
  WriteGeometrySetting("gfSelectionLabels", TRegistryValue::Int(0));
  WriteViewSetting("Legend", TRegistryValue::Int(0));
  WriteViewSetting("Axes", TRegistryValue::Binary({1}));
  WriteViewSetting("HideAllPanels", TRegistryValue::Int(1));
  const TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  EXPECT_EQ(FlagsOf(flags), (std::vector<int>{1, 15, 17, 18, 49, 74, 75, 87}));
  // Asks for the raw bits: HideAllPanels is on here, so IsViewFlagSet would report the legend as
  // off whatever its own setting was.
  EXPECT_FALSE(flags.ViewFlags().Contains(vfLegend));
  EXPECT_TRUE(flags.ViewFlags().Contains(vfAxes));
  EXPECT_TRUE(flags.HideAllPanels());
}

// Hiding masks the panel bits without clearing them. That is why showing the legend alone also
// brings the title back: its bit was still set, and AddViewFlag on a panel lifts the mask.
TEST_F(FlagManagerTest, HidingAllPanelsHidesOnlyThePanelsUntilOneIsShown) {
  TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  flags.SetHideAllPanels(true);
  for (TViewFlag flag : {vfRulers, vfLegend, vfTitle, vfCommandLine, vfModelExplorer}) {
    EXPECT_FALSE(flags.IsViewFlagSet(flag)) << EnumName(flag);
    EXPECT_FALSE(flags.IsViewFlagEnabled(flag)) << EnumName(flag);
  }
  for (TViewFlag flag : {vfAxes, vfModelContour}) {
    EXPECT_TRUE(flags.IsViewFlagSet(flag)) << EnumName(flag);
    EXPECT_TRUE(flags.IsViewFlagEnabled(flag)) << EnumName(flag);
  }
  flags.AddViewFlag(vfLegend);
  EXPECT_FALSE(flags.HideAllPanels());
  EXPECT_TRUE(flags.IsViewFlagSet(vfTitle));

  flags.SetHideAllPanels(true);
  flags.SwitchViewFlag(vfTitle);  // it reads off, so the switch shows it
  EXPECT_FALSE(flags.HideAllPanels());
  EXPECT_TRUE(flags.IsViewFlagSet(vfTitle));

  flags.SetHideAllPanels(true);
  flags.SwitchViewFlag(vfAxes);  // not a panel: the panels stay hidden
  EXPECT_TRUE(flags.HideAllPanels());
  EXPECT_FALSE(flags.IsViewFlagSet(vfAxes));
}

TEST_F(FlagManagerTest, OnlyRealChangesFireTheEvent) {
  TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  std::vector<std::string> events;
  flags.SetOnChange([&](TObject* ASender) { events.push_back(ASender->ClassName()); });
  // A new manager already counts as changed, so the mark is cleared first; otherwise the check
  // below could not tell whether the calls in between set it.
  flags.SetChanged(false);
  flags.AddViewFlag(vfAxes);          // set already
  flags.RemoveGeometryFlag(2);        // not set
  flags.AddGeometryFlag(1);           // set already
  flags.AddGeometryFlag(104);         // beyond the set
  flags.SetForceFlags({45, 50, 61});  // no event
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(flags.Changed());
  EXPECT_EQ(FlagsOf(flags), (std::vector<int>{1, 3, 15, 18, 45, 50, 74, 75, 87}));

  flags.RemoveViewFlag(vfAxes);
  flags.AddGeometryFlag(2);
  flags.SwitchGeometryFlag(2);
  flags.SwitchViewFlag(vfAxes);
  // Four events for four calls, although flag 2 and the axes end where they began: each call is
  // judged against the state just before it.
  EXPECT_EQ(events, std::vector<std::string>(4, "TFlagManagerModel"));
  EXPECT_TRUE(flags.Changed());
  EXPECT_FALSE(flags.IsGeometryFlagSet(2));
  EXPECT_FALSE(flags.IsGeometryFlagSet(104));
}

// View flags go by their identifier (vfLegend), geometry flags by their storage name (Materials).
// A text that matches none does not raise but stands for a fixed flag, vfAxes or geometry flag 1.
TEST_F(FlagManagerTest, TextFormsNameFlagsWithoutRegardToCase) {
  TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  flags.RemoveViewFlag("VFLEGEND");
  EXPECT_FALSE(flags.IsViewFlagSet(vfLegend));
  flags.RemoveViewFlag("legend");  // no identifier: means vfAxes
  EXPECT_FALSE(flags.IsViewFlagSet(vfAxes));
  flags.RemoveGeometryFlag("materials");
  EXPECT_FALSE(flags.IsGeometryFlagSet(3));
  flags.AddGeometryFlag("PlasticPointsCap");
  EXPECT_TRUE(flags.IsGeometryFlagSet(42));
  flags.RemoveGeometryFlag("no such flag");  // means flag 1
  EXPECT_FALSE(flags.IsGeometryFlagSet(1));
  flags.AddGeometryFlag("");  // never an unnamed flag
  EXPECT_TRUE(flags.IsGeometryFlagSet(1));
  EXPECT_FALSE(flags.IsGeometryFlagSet(11));
}

// The flags are added from the weakest to the strongest and none is taken off in between, so each
// step shows that the new flag outranks those before it: 26, 23, 24, 20, 21. Flag 3 gates them:
// once it goes, the answer is mitNone with the other five still set.
TEST_F(FlagManagerTest, MaterialInfoTextPrefersChainsThenElementsThenClusters) {
  TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitNone);
  flags.AddGeometryFlag(26);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitMaterial);
  flags.AddGeometryFlag(23);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitCluster);
  flags.AddGeometryFlag(24);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitClusterSubCluster);
  flags.AddGeometryFlag(20);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitElement);
  flags.AddGeometryFlag(21);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitChain);
  flags.RemoveGeometryFlag(3);
  EXPECT_EQ(flags.GetMaterialInfoText(), TMaterialInfoText::mitNone);
}

TEST_F(FlagManagerTest, AssignCopiesWhatTheSourceManages) {
  TFlagManagerForces forces(TCallType::cltCalculationResults, true);
  forces.SetForceFlags({46, 58});
  forces.RemoveGeometryFlag(1);
  forces.RemoveViewFlag(vfAxes);
  forces.SetHideAllPanels(true);
  int calls = 0;
  forces.SetOnChange([&](TObject*) { ++calls; });

  TFlagManagerModel model(TCallType::cltGeneratedMesh, true);
  model.AddGeometryFlag(50);
  model.SetChanged(false);
  // The source has lost flag 1 and has 87 on, yet the target keeps its own 1 and gains no 87,
  // because a forces manager hands over the force flags alone. Within that range the copy replaces
  // rather than adds: 46 and 58 arrive and the target's 50 goes.
  model.Assign(forces);
  EXPECT_EQ(FlagsOf(model), (std::vector<int>{1, 3, 15, 18, 46, 58, 74, 75}));  // only 45..60 came over
  EXPECT_TRUE(model.Changed());
  EXPECT_TRUE(model.HideAllPanels());
  EXPECT_FALSE(model.ViewFlags().Contains(vfAxes));
  EXPECT_FALSE(model.ViewFlags().Contains(vfLegend));  // hidden panels arrive cleared
  // Assign marks the target changed but does not call the handler it copies; the next real change
  // does.
  EXPECT_EQ(calls, 0);
  model.AddGeometryFlag(2);
  EXPECT_EQ(calls, 1);  // the source's handler came over

  TFlagManagerStructures structures(TCallType::cltCalculationResults, true);
  TFlagManagerModel other(TCallType::cltCalculationResults, true);
  other.RemoveViewFlag(vfAxes);
  other.Assign(structures);
  EXPECT_FALSE(other.IsViewFlagSet(vfAxes));  // a structures manager copies no view flags
}

TEST_F(FlagManagerTest, A3DMeshPointSelectionNeitherSavesNorCopiesMaterials) {
  TFlagManagerModel selection(TCallType::cltMeshPointSelection, true);
  // A flag in this set can still be switched on for the view, but it counts as unmanaged, so
  // neither SaveToXML nor Assign passes it on.
  EXPECT_TRUE(selection.ForceNotPersistGeometryFlags().Contains(3));
  EXPECT_FALSE(selection.IsGeometryFlagManaged(3));
  selection.AddGeometryFlag(3);
  pugi::xml_document document;
  EXPECT_FALSE(Saved(document, selection).child("Flags").child("Materials"));

  TFlagManagerModel target(TCallType::cltCalculationResults, true);
  // Flag 3 is on by default for results, so it is taken off first; otherwise a copied 3 would go
  // unnoticed.
  target.RemoveGeometryFlag(3);
  target.Assign(selection);
  EXPECT_FALSE(target.IsGeometryFlagSet(3));

  const TFlagManagerStructures structures(TCallType::cltMeshPointSelection, true);
  EXPECT_TRUE(structures.IsGeometryFlagSet(3));
  EXPECT_FALSE(
      TFlagManagerStructures(TCallType::cltMeshPointSelection, false).ForceNotPersistGeometryFlags().Contains(3));
}

TEST_F(FlagManagerTest, SavedFlagsLoadBackExactly) {
  TFlagManagerModel source(TCallType::cltCalculationResults, true);
  source.RemoveGeometryFlag(15);
  source.AddGeometryFlag(20);
  source.AddGeometryFlag(50);  // not managed by a model view: not saved
  source.RemoveViewFlag(vfTitle);
  source.SetHideAllPanels(true);
  pugi::xml_document document;
  const pugi::xml_node root = Saved(document, source);
  const pugi::xml_node saved = root.child("Flags");
  std::vector<std::string> names;
  for (const pugi::xml_node& child : saved.children()) names.push_back(child.name());
  // Stops the test when there are too few children, as names.end() - 8 below would then point
  // before the first element.
  ASSERT_GE(names.size(), 8u);
  EXPECT_EQ(names.front(), "ElementContours");
  EXPECT_EQ(std::vector<std::string>(names.end() - 8, names.end()),
            (std::vector<std::string>{"Axes", "ModelContour", "Rulers", "Legend", "Title", "CommandLine",
                                      "ModelExplorer", "HideAllPanels"}));
  EXPECT_STREQ(saved.child("Rulers").text().get(), "true");  // the raw bit, whatever HideAllPanels says
  EXPECT_STREQ(saved.child("ClusterContours").text().get(), "false");
  EXPECT_FALSE(saved.child("WaterPressureForce"));
  EXPECT_FALSE(saved.child("gfSelectionLabels"));

  TFlagManagerModel loaded(TCallType::cltGeneratedMesh, true);
  const TObject* sender = nullptr;
  loaded.SetOnChange([&](TObject* ASender) { sender = ASender; });
  loaded.SetChanged(false);
  // Loading replaces the state without an event or a changed mark. Flags absent from the XML are
  // cleared, which is why 74 and 75, on by default, are gone afterwards.
  loaded.LoadFromXML(root);
  EXPECT_EQ(sender, nullptr);
  EXPECT_FALSE(loaded.Changed());
  EXPECT_EQ(FlagsOf(loaded), (std::vector<int>{1, 3, 18, 20}));  // unmanaged ones were not saved
  EXPECT_EQ(loaded.ViewFlags(), (TViewFlagSet::All() - TViewFlagSet{vfTitle, vfCommandLine}));
  EXPECT_TRUE(loaded.HideAllPanels());
}

TEST_F(FlagManagerTest, LoadingClearsMissingFlagsFindsNamesInAnyCaseAndRejectsMalformedValues) {
  TFlagManagerModel flags(TCallType::cltCalculationResults, true);
  pugi::xml_document document;
  // Names are found below intermediate elements as well: flags lies inside x, and MATERIALS inside
  // y. Both 1 and TRUE are read as true.
  ASSERT_TRUE(document.load_string(
      "<View><x><flags><y><MATERIALS>1</MATERIALS></y><legend>TRUE</legend><axes>false</axes></flags></x></View>"));
  flags.LoadFromXML(document.document_element());
  EXPECT_EQ(FlagsOf(flags), std::vector<int>{3});
  EXPECT_EQ(flags.ViewFlags(), TViewFlagSet{vfLegend});
  EXPECT_FALSE(flags.HideAllPanels());  // missing: kept

  // Axes holds a valid value here but stays off: one malformed entry keeps the whole element from
  // being applied.
  ASSERT_TRUE(document.load_string("<View><Flags><Materials>maybe</Materials><Axes>true</Axes></Flags></View>"));
  EXPECT_EQ(test::MessageOf([&] { flags.LoadFromXML(document.document_element()); }),
            "'maybe' is not a valid boolean value (element Materials)");
  EXPECT_EQ(flags.ViewFlags(), TViewFlagSet{vfLegend});  // nothing changed

  ASSERT_TRUE(document.load_string("<View><DisplayManager/></View>"));
  flags.LoadFromXML(document.document_element());  // no "Flags": nothing changes
  EXPECT_EQ(FlagsOf(flags), std::vector<int>{3});
}

TEST_F(FlagManagerTest, WrittenSettingsAreTheNextViewsDefaults) {
  TFlagManagerCrossSection section(TCallType::cltCalculationResults, true);
  section.AddGeometryFlag(61);
  section.AddGeometryFlag(10);  // not managed here: not written
  section.RemoveViewFlag(vfRulers);
  section.WriteToRegistry();
  const auto& store = FRegistry.Store();
  EXPECT_EQ(store.GetValueNames(kUser, TGlobalGUIDefinitionsRegistry::GetGeometrySettingsKey()).size(), 5u);
  EXPECT_EQ(store.GetValueNames(kUser, TGlobalGUIDefinitionsRegistry::GetViewSettingsKey()).size(), 8u);

  const TFlagManagerModel next(TCallType::cltCalculationResults, true);
  EXPECT_TRUE(next.IsGeometryFlagSet(61));
  EXPECT_FALSE(next.IsGeometryFlagSet(10));
  EXPECT_FALSE(next.IsViewFlagSet(vfRulers));

  // A structures view manages no view flags and writes none.
  TFlagManagerStructures structures(TCallType::cltCalculationResults, true);
  // From its declaration on, this second store receives the writes, so the view values written by
  // section above cannot show up in the list.
  test::ScopedRegistry empty;
  structures.WriteToRegistry();
  EXPECT_EQ(empty.Store().GetValueNames(kUser, TGlobalGUIDefinitionsRegistry::GetViewSettingsKey()),
            std::vector<std::string>{"HideAllPanels"});
}

TEST(GeometryFlagCatalogueTest, NamedFlagsHaveUniqueStorageNames) {
  std::set<std::string> names;
  int named = 0;
  // Of the 102 numbers from 0 to 101, the 11 listed below are not persistable, which leaves 91.
  // The set drops duplicates, so its size equals named only if the storage names are unique.
  for (int flag = 0; flag <= 101; ++flag) {
    const TGeometryFlagProperties& properties = GeometryFlagProperties(flag);
    if (!IsPersistableGeometryFlag(flag)) continue;
    ++named;
    names.insert(std::string(properties.StorageName));
    EXPECT_EQ(properties.IsAvailableForMPM, flag != 4 && flag != 91 && flag < 94) << flag;
  }
  EXPECT_EQ(named, 91);
  EXPECT_EQ(names.size(), 91u);
  for (int flag : {11, 13, 22, 25, 29, 38, 39, 70, 71, 0, 101}) EXPECT_FALSE(IsPersistableGeometryFlag(flag)) << flag;
  EXPECT_EQ(GeometryFlagProperties(68).Name, "Structures in cross section ");
  EXPECT_EQ(ViewFlagDisplayName(vfCommandLine), "Command line");
  EXPECT_EQ(ViewFlagStorageName(vfCommandLine), "CommandLine");
}

TEST(GeometryFlagCatalogueTest, PlasticPointCodesMapToTheirFlags) {
  // The codes are ints so that a failure prints a number; a std::uint8_t would print as a
  // character. Codes without a flag of their own, such as 0, 7 and 255, share flag 85.
  const std::pair<int, int> cases[] = {{1, 40},  {5, 44},  {6, 92},  {11, 76}, {15, 80}, {16, 93},
                                       {17, 88}, {18, 89}, {19, 90}, {0, 85},  {7, 85},  {255, 85}};
  for (const auto& [code, flag] : cases)
    EXPECT_EQ(PlasticPointCodeToGeometryFlag(static_cast<std::uint8_t>(code)), flag) << code;
  for (const auto& [code, flag] : cases) EXPECT_TRUE(PlasticPointGeometryFlags().Contains(flag)) << flag;
  // Sixteen fits one flag for each code from 1 to 6 and from 11 to 19, which makes 15, plus the
  // shared 85.
  EXPECT_EQ(PlasticPointGeometryFlags().Count(), 16);
  EXPECT_EQ(ForceGeometryFlags().Count(), 16);
}

}  // namespace flag_manager_test
}  // namespace qvx
