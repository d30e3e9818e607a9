// The settings objects of a plot: legend settings, mesh settings with their
// geometry-flag properties, and the catalogue of plot types.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelViewFixtures.h"
#include "core/HiddenSettings.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {
namespace plot_settings_test {

using test::MessageOf;

class PlotSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FView = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    FLegend = TLegendSettings::CreateFor(&FManager, &Display().LegendData());
    FMesh = TMeshSettings::CreateFor(&FManager, &Display().FlagManager());
    Display().OnFlagChanged().AddHandler(Display().OnFlagChanged().MakeAnonymousHandler([this] { ++FFlagChanges; }));
  }
  TDisplayManager& Display() { return *FView->DisplayManager(); }
  TFlagManager& Flags() { return Display().FlagManager(); }
  TLegendData& Legend() { return Display().LegendData(); }

  test::ModelViewSetting FSetting;
  TUniqueIDRegister FIds;
  TQvxObjectManager FManager{&FIds};
  std::unique_ptr<TVisualizationDataModel> FView;
  QvxPtr<TLegendSettings> FLegend;
  QvxPtr<TMeshSettings> FMesh;
  int FFlagChanges = 0;
};

TEST_F(PlotSettingsTest, LegendSettingsFixTheRangeAndRefuseMoreIntervalsThanALegendMakes) {
  Legend().SetAutoScale(true);
  Legend().SetMinMaxValues(0, 0.2);
  const double minimum = Legend().GetMinValue(), maximum = Legend().GetMaxValue();
  int legendChanges = 0;
  Legend().OnLegendChanged().AddHandler(Legend().OnLegendChanged().MakeAnonymousHandler([&] { ++legendChanges; }));

  // Scripts reach the settings through their properties.
  FLegend->Property<TIPInteger>("Intervals")->SetValue(7);
  EXPECT_EQ(Legend().NumberIntervals(), 7);
  EXPECT_FALSE(Legend().AutoScale());
  EXPECT_DOUBLE_EQ(Legend().GetMinValue(), minimum);
  EXPECT_DOUBLE_EQ(Legend().GetMaxValue(), maximum);
  EXPECT_EQ(legendChanges, 1);

  // A count is an allocation: one above the legend's own limit is refused, naming it.
  EXPECT_THROW(FLegend->Property<TIPInteger>("Intervals")->SetValue(256), EArgumentOutOfRangeException);
  EXPECT_NE(MessageOf([&] { FLegend->SetIntervals(1000000000); }).find("1000000000"), std::string::npos);
  EXPECT_EQ(FLegend->GetIntervals(), 7);
  FLegend->SetIntervals(TLegendSettings::kMaxIntervals);
  EXPECT_EQ(Legend().NumberIntervals(), 255);

  // One bound fixes the range; the other keeps its value.
  Legend().SetAutoScale(true);
  FLegend->Property<TIPDouble>("MaxValue")->SetValue(0.5);
  EXPECT_FALSE(Legend().AutoScale());
  EXPECT_DOUBLE_EQ(Legend().GetMaxValue(), 0.5);
  EXPECT_DOUBLE_EQ(Legend().GetMinValue(), minimum);
  FLegend->Property<TIPBoolean>("Grayscale")->SetValue(true);
  EXPECT_TRUE(Legend().IsGrayScale());
  EXPECT_EQ(FLegend->GetIntrinsicPropertyByName("Grayscale")->PropertyCaption(), "Greyscale");
}

TEST_F(PlotSettingsTest, DisplayedElementNumbersAreOneFlagOfTheElementNumberGroup) {
  // Read: element numbers win over material numbers over cluster numbers.
  struct TRead {
    std::vector<int> Flags;
    TDisplayedElementNumber Expected;
  };
  using enum TDisplayedElementNumber;
  for (const TRead& row : std::vector<TRead>{
           {{20, 23}, denElement}, {{26, 23}, denMaterialSet}, {{23}, denCluster}, {{21, 24}, denNone}}) {
    for (int flag : {20, 21, 23, 24, 26}) Flags().RemoveGeometryFlag(flag);
    for (int flag : row.Flags) Flags().AddGeometryFlag(flag);
    EXPECT_EQ(FMesh->GetDisplayedElementNumber(), row.Expected) << EnumName(row.Expected);
  }

  // Write: every flag of the group goes, the chosen one comes.
  for (int flag : {21, 23, 24, 26}) Flags().AddGeometryFlag(flag);
  auto* property = FMesh->Property<TIPEnumeration>("DisplayedElementNumber");
  property->SetStrValueCompact("ElementNumbers");
  for (int flag : {21, 23, 24, 26}) EXPECT_FALSE(Flags().IsGeometryFlagSet(flag)) << flag;
  EXPECT_TRUE(Flags().IsGeometryFlagSet(20));
  FMesh->SetDisplayedElementNumber(denNone);
  for (int flag : {20, 21, 23, 24, 26}) EXPECT_FALSE(Flags().IsGeometryFlagSet(flag)) << flag;
  EXPECT_TRUE(Flags().IsGeometryFlagSet(0));
  EXPECT_EQ(property->EnumerationStrings(),
            (std::vector<std::string>{"None", "ElementNumbers", "MaterialNumbers", "ClusterNumbers"}));
  EXPECT_EQ(property->PropertyCaption(), "DisplayedElementNumber");
}

TEST_F(PlotSettingsTest, MeshSettingsPublishTheNamedFlagsButStructuresLoadsAndElementNumbers) {
  std::vector<std::string> flagNames;
  for (int i = 0; i < FMesh->GetIntrinsicPropertiesCount(); ++i)
    if (auto* flag = dynamic_cast<TIPGeometryFlag*>(FMesh->GetIntrinsicProperty(i))) flagNames.push_back(flag->Name());
  EXPECT_EQ(flagNames.size(), 68u);
  EXPECT_EQ(flagNames.front(), "ElementContours");
  EXPECT_EQ(flagNames.back(), "Cables3D");
  for (const char* absent : {"Loads", "Beams", "ElementNumbers", "gfForcesLoadsLoad", "MaterialNumbers"})
    EXPECT_EQ(FMesh->GetIntrinsicPropertyByName(absent), nullptr) << absent;

  auto* load = FMesh->Property<TIPGeometryFlag>("ForcesLoadsLoad");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->GeometryFlag(), 46);
  EXPECT_EQ(load->PropertyCaption(), "Load force load");
  EXPECT_EQ(FMesh->Property<TIPGeometryFlag>("StructuresInCrossSection")->PropertyCaption(),
            "Structures in cross section ");
  EXPECT_EQ(FMesh->Property<TIPGeometryFlag>("SelectionLabels")->GeometryFlag(), 75);
  for (const char* hidden : {"InputNodes", "InputNodeNumbers"}) {
    ASSERT_NE(FMesh->GetIntrinsicPropertyByName(hidden), nullptr) << hidden;
    EXPECT_FALSE(FMesh->GetIntrinsicPropertyByName(hidden)->IsPublished()) << hidden;
  }
  EXPECT_TRUE(FMesh->GetIntrinsicPropertyByName("NodeNumbers")->IsPublished());
}

TEST_F(PlotSettingsTest, AGeometryFlagPropertyIsTheFlagItselfAndChangesOnlyWhatChanges) {
  auto* numbers = FMesh->Property<TIPGeometryFlag>("NodeNumbers");
  Flags().RemoveGeometryFlag(17);
  FFlagChanges = 0;
  numbers->SetValue(false);
  EXPECT_EQ(FFlagChanges, 0);
  numbers->SetValue(true);
  EXPECT_TRUE(Flags().IsGeometryFlagSet(17));
  EXPECT_EQ(FFlagChanges, 1);
  numbers->SetValue(true);
  EXPECT_EQ(FFlagChanges, 1);

  // A flag switched through the flag manager reads through the property.
  Flags().RemoveGeometryFlag(17);
  EXPECT_FALSE(numbers->GetValue());
  // The unpublished InputNodes property still switches flag 12.
  FMesh->Property<TIPBoolean>("InputNodes")->SetValue(true);
  EXPECT_TRUE(Flags().IsGeometryFlagSet(12));

  // A geometry-flag property whose owner is not mesh settings is refused.
  TIPGeometryFlagDeclaration declaration(17, "NodeNumbers", &TIPGeometryFlag::StaticClassType(), {}, "Node numbers");
  QvxPtr<TQvxIntrinsicProperty> stray = declaration.CreateInstanceOfProperty(FLegend.get());
  auto* strayFlag = dynamic_cast<TIPGeometryFlag*>(stray.get());
  ASSERT_NE(strayFlag, nullptr);
  EXPECT_EQ(strayFlag->GeometryFlag(), 17);
  EXPECT_THROW(strayFlag->GetValue(), EInvalidCast);
  EXPECT_THROW(strayFlag->SetValue(true), EInvalidCast);
}

// The code properties of a catalogue, beside the common ones.
std::vector<std::string> PlotCodesOf(TObservablePlotTypes& ATypes) {
  std::vector<std::string> codes;
  for (int i = 0; i < ATypes.GetIntrinsicPropertiesCount(); ++i) {
    auto* text = dynamic_cast<TIPText*>(ATypes.GetIntrinsicProperty(i));
    if (text && text->ReadOnly() && text->GetValue() == text->Name()) codes.push_back(text->Name());
  }
  return codes;
}

TEST_F(PlotSettingsTest, ThePlotTypeCatalogueOffersTwoMoreCodesWithTheExperimentalToggle) {
  const std::vector<std::string> all = TObservablePlotTypes::GetCleanPlotCodes();
  ASSERT_EQ(all.size(), 39u);
  EXPECT_EQ(all[0], "None");
  EXPECT_EQ(all[4], "Shadings");
  EXPECT_EQ(all[38], "DistributionColor");

  test::ScopedToggles toggles;
  QvxPtr<TObservablePlotTypes> plain = TObservablePlotTypes::Create(&FManager);
  const std::vector<std::string> codes = PlotCodesOf(*plain);
  EXPECT_EQ(codes.size(), 21u);
  EXPECT_EQ(codes.front(), "None");
  EXPECT_EQ(codes.back(), "DistributionEnvelopeOpen");
  EXPECT_TRUE(TObservablePlotTypes::IsHiddenPlotType(TPlotType::ptGridArrows));
  EXPECT_EQ(plain->GetIntrinsicPropertyByName("GridArrows"), nullptr);
  EXPECT_EQ(plain->GetIntrinsicPropertyByName("Unused1"), nullptr);

  SetHiddenSetting("VISTAR_EXPERIMENTAL_PLOTS", true);
  QvxPtr<TObservablePlotTypes> experimental = TObservablePlotTypes::Create(&FManager);
  const std::vector<std::string> more = PlotCodesOf(*experimental);
  EXPECT_EQ(more.size(), 23u);
  EXPECT_FALSE(TObservablePlotTypes::IsHiddenPlotType(TPlotType::ptGridPrincipalBoxes));
  EXPECT_EQ(experimental->Property<TIPText>("GridArrows")->GetValue(), "GridArrows");
  // Each object keeps the codes of the state it was made in.
  EXPECT_EQ(PlotCodesOf(*plain).size(), 21u);
  EXPECT_TRUE(experimental->GetIntrinsicPropertyByName("ContourLines")->ReadOnly());
}

}  // namespace plot_settings_test
}  // namespace qvx
