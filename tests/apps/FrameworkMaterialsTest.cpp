// The samples opened with the framework's materials against the same samples
// opened with their classic material file: both stored forms, both samples
// (the box with a pile and the strip, two soils each). Every cluster's strength
// record and the material-dependent stress measures at every stress point are
// the classic route's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "commands/QvxInterpreter.h"
#include "core/HiddenSettings.h"
#include "loaders/resultfiles/DataLoader.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "model/Cylinder.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObservableObject.h"
#include "runtime/Exceptions.h"
#include "runtime/VarRec.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace framework_materials_test {

using namespace qvx::test;
using enum TProjectRoute;

constexpr TContourType StressTypes[] = {TContourType::ctSigxxE, TContourType::ctSigyyE, TContourType::ctSigzzE,
                                        TContourType::ctSigxy,  TContourType::ctSigyz,  TContourType::ctSigzx};

struct TSamples {
  ScopedTempFolder Folder;
  std::string Box;
  std::string Strip;
  TSamples() {
    TSampleProjectSpec box;
    box.Kind = TSampleKind::skBox;
    box.Box = {2, 2, 2};
    box.Pile = {0, 0, 1};
    Box = WriteSampleProject(Folder.Folder(), "box", box);
    TSampleProjectSpec strip;
    strip.Kind = TSampleKind::skStrip;
    strip.Triangles = 8;
    Strip = WriteSampleProject(Folder.Folder(), "strip", strip);
  }
};

const TSamples& Samples() {
  static const TSamples samples;
  return samples;
}

// One value of a material's property: a number (compared within a tolerance) or a text.
struct TMaterialValue {
  bool IsNumber = false;
  double Number = 0.0;
  std::string Text;
};
// Every value of every material, by material name, then by property: "stored NAME" the values the
// material keeps, "shown NAME" the values the forms, commands and data providers read.
using TMaterialValues = std::map<std::string, std::map<std::string, TMaterialValue>>;

std::string NumbersText(const std::vector<double>& AValues) {
  std::string text;
  for (const double value : AValues) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.12g ", value);
    text += cell;
  }
  return text;
}

TMaterialValue ValueOf(TQvxIntrinsicProperty* AProperty) {
  TMaterialValue result;
  try {
    if (auto* number = materialx_tools_detail::As<TIPDouble>(AProperty)) {
      result.IsNumber = true;
      result.Number = number->GetValue();
    } else if (auto* doubles = dynamic_cast<TIPAdvancedTableDoubles*>(AProperty)) {
      result.Text = "table " + NumbersText(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(doubles));
    } else if (auto* table = dynamic_cast<TIPTable*>(AProperty)) {
      result.Text = "table " + NumbersText(table->GetValues());
    } else if (TVarRec saved; AProperty->SaveValue(saved)) {
      switch (saved.VType()) {
        case TVarRecKind::vkExtended:
          result.IsNumber = true;
          result.Number = saved.VExtended();
          break;
        case TVarRecKind::vkInteger: result.Text = std::to_string(saved.VInteger()); break;
        case TVarRecKind::vkInt64: result.Text = std::to_string(saved.VInt64()); break;
        case TVarRecKind::vkBoolean: result.Text = saved.VBoolean() ? "true" : "false"; break;
        default: result.Text = saved.IsStringKind() ? "\"" + saved.VString() + "\"" : "(a value of another kind)";
      }
    } else {
      result.Text = "(not expressed)";
    }
  } catch (const Exception& E) {
    result.IsNumber = false;
    result.Text = "raises: " + E.Message();
  }
  return result;
}

TMaterialValues ValuesOfMaterials(const TQvxMaterialXList_Virtual* AList) {
  TMaterialValues result;
  for (std::int32_t i = 0; AList && i < AList->Count(); ++i) {
    auto* material = dynamic_cast<TQvxMaterialX*>(AList->GetMaterialX(i));
    if (!material) continue;
    std::map<std::string, TMaterialValue>& values = result[material->Name()];
    TMaterialXTools::EnumerateInternalProperties(
        material,
        [&](TQvxIntrinsicProperty* AProperty) {
          values["stored " + AProperty->GetName()] = ValueOf(AProperty);
          return false;
        },
        nullptr, false);
    TMaterialXTools::EnumerateUserProperties(
        material,
        [&](TQvxIntrinsicProperty* AProperty) {
          values["shown " + AProperty->GetName()] = ValueOf(AProperty);
          return false;
        },
        nullptr, false);
  }
  return result;
}

bool SameValue(const TMaterialValue& A, const TMaterialValue& B) {
  if (A.IsNumber != B.IsNumber) return false;
  if (!A.IsNumber) return A.Text == B.Text;
  if (std::isnan(A.Number) || std::isnan(B.Number)) return std::isnan(A.Number) && std::isnan(B.Number);
  return std::fabs(A.Number - B.Number) <= 1e-9 * std::max(1.0, std::max(std::fabs(A.Number), std::fabs(B.Number)));
}

std::string TextOf(const TMaterialValue& AValue) {
  if (!AValue.IsNumber) return AValue.Text;
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", AValue.Number);
  return text;
}

// The values that differ, one line each ("Clay: stored rhoS 0 for 2600").
std::vector<std::string> DifferingValues(const TMaterialValues& AGot, const TMaterialValues& AExpected) {
  std::vector<std::string> lines;
  for (const auto& [material, expected] : AExpected) {
    const auto got = AGot.find(material);
    if (got == AGot.end()) {
      lines.push_back(material + ": missing");
      continue;
    }
    for (const auto& [name, value] : expected) {
      const auto other = got->second.find(name);
      if (other == got->second.end()) lines.push_back(material + ": " + name + " missing");
      else if (!SameValue(other->second, value))
        lines.push_back(material + ": " + name + " " + TextOf(other->second) + " for " + TextOf(value));
    }
    for (const auto& [name, value] : got->second)
      if (!expected.contains(name)) lines.push_back(material + ": " + name + " not expected");
  }
  for (const auto& [material, values] : AGot)
    if (!AExpected.contains(material)) lines.push_back(material + ": not expected");
  return lines;
}

// What one opening gives: per cluster its record, per stress point the measures.
struct TOpened {
  TMaterialValues Values;  // of the framework's materials
  std::vector<TMaterialProperties> Records;
  std::vector<std::string> Names;
  std::vector<std::int32_t> Colours;  // of the clusters' soil, as drawn
  std::vector<double> Measures;       // mobilised φ, τmax, relative shear stress per stress point
  std::string Description;
  std::vector<std::size_t> ElementClusters;  // per soil element, its cluster's place (from 0)
  std::vector<std::string> Identifications;  // of the clusters' materials
};

TOpened Open(const std::string& AProject, TProjectRoute ARoute) {
  TOpened result;
  ScopedPrompts prompts;
  THeadlessOpenResult opened = OpenProjectHeadless(AProject, ARoute);
  EXPECT_TRUE(opened.Loaded) << opened.Problems;
  if (!opened.Loaded) return result;
  result.Description = DescribeOpenedProject(opened);
  opened.Manager->PrepareResultData(StressTypes);
  TDataModel& model = *opened.Manager->DataModel();
  if (model.Clusters().Count() > 0) result.Values = ValuesOfMaterials(model.Clusters().First()->MaterialXList());
  for (const TCluster* cluster : model.Clusters()) {
    result.Records.push_back(cluster->MaterialProperties());
    result.Colours.push_back(cluster->SoilMatColor());
    result.Identifications.push_back(cluster->MaterialX()  ? cluster->MaterialX()->Identification()
                                     : cluster->Material() ? cluster->Material()->Identification()
                                                           : std::string());
    result.Names.push_back(cluster->MaterialX()  ? cluster->MaterialX()->Name()
                           : cluster->Material() ? cluster->Material()->Name()
                                                 : std::string());
  }
  const bool is3D = model.Is3D();
  const std::vector<TRoundedCylinder> none;
  std::map<const TCluster*, std::size_t> places;
  for (const TCluster* cluster : model.Clusters()) places.emplace(cluster, places.size());
  for (TSoilElem* element : model.SoilElementList()) {
    result.ElementClusters.push_back(places.contains(element->Cluster()) ? places[element->Cluster()] : places.size());
    const TMaterialProperties& props = element->Cluster()->MaterialProperties();
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      bool failed = true;
      const TStressRec stress = model.ResultData()->GetSoilStressPointStressTensor(TContourType::ctSig, point, &failed);
      EXPECT_FALSE(failed);
      const TQvxPointRec at = point->Coord();
      const double level = is3D ? at.Z : at.Y;
      result.Measures.push_back(stress.GetMobilizedPhi(props));
      result.Measures.push_back(stress.GetTauMax(props, 1.0, level, at, none));
      result.Measures.push_back(stress.GetRelativeShearStress(props, 1.0, level, at, none));
    }
  }
  return result;
}

std::set<std::string> FilesIn(const std::string& AFolder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder)) names.insert(entry.path().filename().string());
  return names;
}

bool SameWithin(double A, double B) {
  if (std::isnan(A) || std::isnan(B)) return std::isnan(A) && std::isnan(B);
  return std::fabs(A - B) <= 1e-12 * std::max(1.0, std::max(std::fabs(A), std::fabs(B)));
}

TEST(FrameworkMaterialsTest, TheSamplesOpenWithTheFrameworksMaterialsAsWithTheClassicFile) {
  for (const std::string& project : {Samples().Box, Samples().Strip})
    for (const TProjectRoute route : {prFiles, prDatabase}) {
      SCOPED_TRACE(project + " on the " + ProjectRouteName(route) + " route");
      TOpened classic, framework;
      {
        ScopedToggles toggles;
        toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
        ASSERT_TRUE(UseLegacyMaterials());
        classic = Open(project, route);
      }
      {
        ScopedToggles toggles;
        ASSERT_FALSE(UseLegacyMaterials());
        framework = Open(project, route);
      }
      ASSERT_EQ(classic.Records.size(), 2u);
      ASSERT_EQ(framework.Records.size(), classic.Records.size());
      for (std::size_t c = 0; c < classic.Records.size(); ++c) {
        SCOPED_TRACE("cluster " + std::to_string(c + 1));
        const TMaterialProperties& a = classic.Records[c];
        const TMaterialProperties& b = framework.Records[c];
        EXPECT_NE(a.Material, nullptr);
        EXPECT_EQ(a.MaterialX, nullptr);
        EXPECT_EQ(b.Material, nullptr);
        EXPECT_NE(b.MaterialX, nullptr);
        EXPECT_EQ(b.IsMaterialElastic, a.IsMaterialElastic);
        EXPECT_EQ(b.IsMaterialIsotropic, a.IsMaterialIsotropic);
        EXPECT_EQ(b.IsMaterialUserDefined, a.IsMaterialUserDefined);
        EXPECT_EQ(b.IsMaterialSoftening, a.IsMaterialSoftening);
        EXPECT_EQ(b.IsMaterialHoekBrown, a.IsMaterialHoekBrown);
        EXPECT_EQ(b.IsMaterialNonporous, a.IsMaterialNonporous);
        EXPECT_EQ(b.IsMaterialUnDrainedC, a.IsMaterialUnDrainedC);
        EXPECT_PRED2(SameWithin, b.SoilPropSinPhi, a.SoilPropSinPhi);
        EXPECT_PRED2(SameWithin, b.SoilPropPhi, a.SoilPropPhi);
        EXPECT_PRED2(SameWithin, b.SoilPropCRef, a.SoilPropCRef);
        EXPECT_PRED2(SameWithin, b.SoilPropCIncr, a.SoilPropCIncr);
        EXPECT_PRED2(SameWithin, b.SoilPropYRef, a.SoilPropYRef);
        EXPECT_PRED2(SameWithin, b.SoilPropRInter, a.SoilPropRInter);
        // The samples' soils have a cohesion and an interface factor of their own.
        EXPECT_GT(a.SoilPropCRef, 0.0);
        EXPECT_GT(a.SoilPropRInter, 0.0);
      }
      // The soil is drawn in its material's colour, whichever materials are read.
      EXPECT_EQ(framework.Colours, classic.Colours);
      ASSERT_EQ(framework.Measures.size(), classic.Measures.size());
      ASSERT_FALSE(classic.Measures.empty());
      int wrong = 0;
      for (std::size_t i = 0; i < classic.Measures.size(); ++i)
        if (!SameWithin(framework.Measures[i], classic.Measures[i]) && wrong++ < 5)
          ADD_FAILURE() << "measure " << i % 3 << " of stress point " << i / 3 << ": " << framework.Measures[i]
                        << " for " << classic.Measures[i];
      EXPECT_EQ(wrong, 0);
      // The description lists the soils with their model and drainage.
      EXPECT_NE(framework.Description.find("materials: 2, of the material-model framework"), std::string::npos)
          << framework.Description;
      EXPECT_NE(framework.Description.find("(Mohr-Coulomb, Drained)"), std::string::npos) << framework.Description;
      EXPECT_NE(classic.Description.find("from the classic material file"), std::string::npos) << classic.Description;
    }
}

// A project whose materials are in the classic material file alone (as older projects keep them) opens with
// them converted: the same materials, every stored and shown value of each, the same records and stress
// measures as with the framework's file, on both routes, and nothing is written into the project's folder.
// The samples: the box with a pile, the strip, and the strip whose Clay freezes.
TEST(FrameworkMaterialsTest, TheSamplesWithTheirClassicFileAloneOpenWithTheSameMaterials) {
  ScopedTempFolder folder;
  TSampleProjectSpec box;
  box.Kind = TSampleKind::skBox;
  box.Box = {2, 2, 2};
  box.Pile = {0, 0, 1};
  TSampleProjectSpec strip;
  strip.Kind = TSampleKind::skStrip;
  strip.Triangles = 8;
  TSampleProjectSpec freezing = strip;
  freezing.UnfrozenWater = true;
  const struct {
    std::string Project;
    std::string Data;
  } samples[] = {{WriteSampleProject(folder.Folder(), "box", box), folder.Path("box.q3dat/")},
                 {WriteSampleProject(folder.Folder(), "strip", strip), folder.Path("strip.q2dxdat/")},
                 {WriteSampleProject(folder.Folder(), "frozen", freezing), folder.Path("frozen.q2dxdat/")}};
  for (const auto& sample : samples)
    for (const TProjectRoute route : {prFiles, prDatabase}) {
      SCOPED_TRACE(sample.Project + " on the " + ProjectRouteName(route) + " route");
      ScopedToggles toggles;
      ASSERT_FALSE(UseLegacyMaterials());
      const std::string framework = sample.Data + "data.qvxml";
      const std::string kept = sample.Data + "framework.keep";
      const TOpened withFile = Open(sample.Project, route);
      std::filesystem::rename(framework, kept);
      const std::set<std::string> before = FilesIn(sample.Data);
      const TOpened converted = Open(sample.Project, route);
      EXPECT_EQ(FilesIn(sample.Data), before) << "nothing written into the project's folder";
      EXPECT_FALSE(std::filesystem::exists(framework));
      ASSERT_EQ(withFile.Records.size(), 2u);
      ASSERT_EQ(converted.Records.size(), withFile.Records.size());
      EXPECT_EQ(converted.Names, withFile.Names);
      // Every value of every material, as the framework's file gives it.
      ASSERT_EQ(withFile.Values.size(), 2u);
      std::string differing;
      for (const std::string& line : DifferingValues(converted.Values, withFile.Values)) differing += line + "\n";
      EXPECT_EQ(differing, "");
      for (std::size_t c = 0; c < withFile.Records.size(); ++c) {
        SCOPED_TRACE("cluster " + std::to_string(c + 1));
        const TMaterialProperties& a = withFile.Records[c];
        const TMaterialProperties& b = converted.Records[c];
        EXPECT_NE(b.MaterialX, nullptr);
        EXPECT_EQ(b.IsMaterialElastic, a.IsMaterialElastic);
        EXPECT_EQ(b.IsMaterialUnDrainedC, a.IsMaterialUnDrainedC);
        EXPECT_PRED2(SameWithin, b.SoilPropSinPhi, a.SoilPropSinPhi);
        EXPECT_PRED2(SameWithin, b.SoilPropPhi, a.SoilPropPhi);
        EXPECT_PRED2(SameWithin, b.SoilPropCRef, a.SoilPropCRef);
        EXPECT_PRED2(SameWithin, b.SoilPropCIncr, a.SoilPropCIncr);
        EXPECT_PRED2(SameWithin, b.SoilPropYRef, a.SoilPropYRef);
        EXPECT_PRED2(SameWithin, b.SoilPropRInter, a.SoilPropRInter);
      }
      ASSERT_EQ(converted.Measures.size(), withFile.Measures.size());
      int wrong = 0;
      for (std::size_t i = 0; i < withFile.Measures.size(); ++i)
        if (!SameWithin(converted.Measures[i], withFile.Measures[i]) && wrong++ < 5)
          ADD_FAILURE() << "measure " << i % 3 << " of stress point " << i / 3 << ": " << converted.Measures[i]
                        << " for " << withFile.Measures[i];
      EXPECT_EQ(wrong, 0);
      EXPECT_NE(converted.Description.find("materials: 2, of the material-model framework"), std::string::npos)
          << converted.Description;
      std::filesystem::rename(kept, framework);
    }
}

// The names of the material's properties that can be edited, space-separated; empty when none can.
std::string EditableProperties(TQvxObservableObject& AMaterial) {
  std::string editable;
  for (int p = 0; p < AMaterial.GetIntrinsicPropertiesCount(); ++p)
    if (TQvxIntrinsicProperty* property = AMaterial.GetIntrinsicProperty(p); !property->GetReadOnly())
      editable += property->GetName() + " ";
  return editable;
}

// The line's output, or its error after "error: ".
std::string RunCommand(const THeadlessOpenResult& AOpened, const std::string& ALine) {
  auto* interpreter = dynamic_cast<TQvxInterpreter*>(AOpened.Manager->Interpreter());
  if (!interpreter) return "error: no interpreter";
  std::int32_t position = 0;
  std::string message, comments;
  return interpreter->Interpret(ALine, position, message, comments) ? message : "error: " + message;
}

// The material's enumeration of the name set to another of its choices and back, as a loaded
// project's own updates do (a soil's model remakes its model's properties); false without one.
bool CycleEnumeration(TQvxObservableObject& AMaterial, const std::string& AName) {
  auto* choice = dynamic_cast<TIPEnumeration*>(AMaterial.GetIntrinsicPropertyByName(AName));
  if (!choice) return false;
  const std::int32_t kept = choice->GetIntValue();
  for (std::int32_t other = 0; other < choice->EnumerationCount(); ++other)
    if (other != kept && !choice->IsDisabledIntValue(other)) {
      choice->SetIntValue(other);
      EXPECT_EQ(choice->GetIntValue(), other) << AName;
      choice->SetIntValue(kept);
      EXPECT_EQ(choice->GetIntValue(), kept) << AName;
      return true;
    }
  return false;
}

// With the classic materials switched on, the materials a project reads from its classic file are the
// file's: no property of any of them, those of a soil's model included, can be edited once loaded, and they
// stay read-only through every later update that makes or remakes their properties: a step change, a soil's
// model rebuilt, its defaults, flow and drainage recomputed; the command language refuses to set any of
// their properties with its read-only error.
TEST(FrameworkMaterialsTest, TheClassicMaterialsStayReadOnlyThroughEveryLaterUpdate) {
  ScopedToggles toggles;
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  ASSERT_TRUE(UseLegacyMaterials());
  for (const std::string& project : {Samples().Box, Samples().Strip})
    for (const TProjectRoute route : {prFiles, prDatabase}) {
      SCOPED_TRACE(project + " on the " + ProjectRouteName(route) + " route");
      ScopedPrompts prompts;
      THeadlessOpenResult opened = OpenProjectHeadless(project, route);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      const TQvxMaterialList_Virtual* loaded = opened.Manager->DataModel()->MaterialList();
      ASSERT_NE(loaded, nullptr);
      ASSERT_GE(loaded->Count(), 2);
      for (std::int32_t i = 0; i < loaded->Count(); ++i) {
        auto* material = dynamic_cast<TQvxObservableObject*>(loaded->GetMaterial(i));
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(EditableProperties(*material), "") << loaded->GetMaterial(i)->Identification() << " once loaded";
      }
      const std::int32_t shown = opened.Manager->DataModel()->StepNr();
      ASSERT_EQ(opened.Manager->SetStepNr(shown == 1 ? 3 : 1), ceNone) << opened.Manager->DataLoader()->LoadProblems();
      const TQvxMaterialList_Virtual* list = opened.Manager->DataModel()->MaterialList();
      ASSERT_NE(list, nullptr);
      int soils = 0;
      for (std::int32_t i = 0; i < list->Count(); ++i) {
        auto* material = dynamic_cast<TQvxObservableObject*>(list->GetMaterial(i));
        ASSERT_NE(material, nullptr);
        SCOPED_TRACE(list->GetMaterial(i)->Identification());
        EXPECT_EQ(EditableProperties(*material), "") << "after the step change";
        if (CycleEnumeration(*material, "SoilModel")) {
          ++soils;
          EXPECT_EQ(EditableProperties(*material), "") << "after the model was rebuilt";
        }
        for (const std::string name : {"DrainageType", "DataSetFlow"}) {
          CycleEnumeration(*material, name);
          EXPECT_EQ(EditableProperties(*material), "") << "after " << name;
        }
        if (auto* defaults = dynamic_cast<TIPBoolean*>(material->GetIntrinsicPropertyByName("DefaultValuesAdvanced"))) {
          const bool kept = defaults->GetValue();
          defaults->SetValue(!kept);
          defaults->SetValue(kept);
          EXPECT_EQ(EditableProperties(*material), "") << "after the defaults";
        }
        for (int p = 0; p < material->GetIntrinsicPropertiesCount(); ++p) {
          const TQvxIntrinsicProperty* property = material->GetIntrinsicProperty(p);
          if (!property->IsPublished()) continue;
          // The value it shows, given back (a soil's model shows its own properties under its name).
          const std::string path = material->Name() + "." + property->GetName();
          const std::string shown = RunCommand(opened, "echo " + path);
          const std::size_t colon = shown.find(": ");
          ASSERT_NE(colon, std::string::npos) << shown;
          // A table's text reads back as an index, not a value; the tables are checked above.
          if (shown.compare(colon + 2, 1, "[") == 0) continue;
          const std::string answer = RunCommand(opened, "set " + path + " " + shown.substr(colon + 2));
          EXPECT_EQ(answer.rfind("error: Cannot set a read-only property: ", 0), 0u) << shown << " -> " << answer;
        }
      }
      EXPECT_GE(soils, 1);
    }
}

// The thermal values of a soil of a 2D project: the freezing Clay of the strip keeps its user-defined
// unfrozen water table, shown with its method, on both routes, from the framework's file and from the
// classic file alone; the box (3D) shows no thermal values.
struct TUnfrozenWater {
  bool Shown = false;        // the method and the table
  bool UserDefined = false;  // the method
  std::vector<double> Table;
};

TUnfrozenWater UnfrozenWaterOfClay(const std::string& AProject, TProjectRoute ARoute) {
  TUnfrozenWater result;
  ScopedPrompts prompts;
  THeadlessOpenResult opened = OpenProjectHeadless(AProject, ARoute);
  EXPECT_TRUE(opened.Loaded) << opened.Problems;
  if (!opened.Loaded) return result;
  for (const TCluster* cluster : opened.Manager->DataModel()->Clusters()) {
    auto* clay = dynamic_cast<TQvxMaterialX*>(cluster->MaterialX());
    if (!clay || clay->Name() != "Clay") continue;
    using T = TMaterialXTools;
    TQvxIntrinsicProperty* method = T::GetUserPropertyFrom(clay, "UnfrozenWaterSaturationMethod");
    TQvxIntrinsicProperty* table = T::GetUserPropertyFrom(clay, "UnfrozenWaterSaturationTable");
    EXPECT_NE(method, nullptr);
    EXPECT_NE(table, nullptr);
    if (!method || !table) return result;
    result.Shown = method->GetIsPublished() && table->GetIsPublished();
    result.UserDefined =
        T::GetUserEnumValueFrom<TMXSoil_UnfrozenWaterContentMethod>(clay, method->GetName()) == mxsuwcmUserDefined;
    if (auto* stored = dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(clay, table->Name())))
      result.Table = TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(stored);
  }
  return result;
}

// The strip whose Clay freezes.
TSampleProjectSpec FreezingStrip() {
  TSampleProjectSpec strip;
  strip.Kind = TSampleKind::skStrip;
  strip.Triangles = 8;
  strip.UnfrozenWater = true;
  return strip;
}

TEST(FrameworkMaterialsTest, AFreezingSoilShowsItsUnfrozenWaterTableInPlaneProjectsOnEveryRoute) {
  ScopedTempFolder folder;
  const TSampleProjectSpec strip = FreezingStrip();
  const std::string project = WriteSampleProject(folder.Folder(), "strip", strip);
  const std::string framework = folder.Path("strip.q2dxdat/data.qvxml");
  const std::vector<double> expected(std::begin(SampleUnfrozenWater), std::end(SampleUnfrozenWater));
  ScopedToggles toggles;
  for (const bool classicAlone : {false, true}) {
    if (classicAlone) std::filesystem::rename(framework, framework + ".keep");
    for (const TProjectRoute route : {prFiles, prDatabase}) {
      SCOPED_TRACE(std::string(classicAlone ? "classic file alone" : "framework file") + " on the " +
                   ProjectRouteName(route) + " route");
      const TUnfrozenWater clay = UnfrozenWaterOfClay(project, route);
      // The material views offer the thermal values of a plane project.
      ASSERT_NE(TMaterialXClient_Abstract::Instance(), nullptr);
      EXPECT_TRUE(MaterialXClient().IsThermalAvailable());
      EXPECT_TRUE(clay.Shown);
      EXPECT_TRUE(clay.UserDefined);
      ASSERT_EQ(clay.Table.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(clay.Table[i], expected[i], 1e-9) << i;
    }
  }
  // A 3D project after it: no thermal values.
  TSampleProjectSpec box;
  box.Kind = TSampleKind::skBox;
  box.Box = {2, 2, 2};
  ScopedPrompts prompts;
  THeadlessOpenResult opened = OpenProjectHeadless(WriteSampleProject(folder.Folder(), "box", box), prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  ASSERT_NE(TMaterialXClient_Abstract::Instance(), nullptr);
  EXPECT_FALSE(MaterialXClient().IsThermalAvailable());
}

// The sample writer makes the classic file's records through the classic soils, which read the classic
// client's options: a box opened with the classic materials before (3D, no flow values) must not thin the
// records of a plane sample written after it (its unfrozen water table and groundwater values were lost).
TEST(FrameworkMaterialsTest, ASampleWrittenAfterAClassicBoxHasTheClassicFileOfAFreshRun) {
  ScopedTempFolder folder;
  const TSampleProjectSpec strip = FreezingStrip();
  WriteSampleProject(folder.Folder(), "before", strip);
  // The file's bytes but the time it was written at.
  const auto withoutTime = [&](const std::string& AName) {
    std::string bytes = folder.ReadFile(AName);
    const std::size_t from = bytes.find("DateTime="), to = bytes.find("WrittenBy=");
    if (from != std::string::npos && to != std::string::npos && from < to) bytes.erase(from, to - from);
    return bytes;
  };
  const std::string before = withoutTime("before.q2dxdat/data.MAT");
  ASSERT_FALSE(before.empty());
  TSampleProjectSpec box;
  box.Kind = TSampleKind::skBox;
  box.Box = {2, 2, 2};
  {
    ScopedToggles toggles;
    toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    ScopedPrompts prompts;
    const THeadlessOpenResult opened = OpenProjectHeadless(WriteSampleProject(folder.Folder(), "box", box), prFiles);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
  }
  const std::string after = WriteSampleProject(folder.Folder(), "after", strip);
  EXPECT_TRUE(withoutTime("after.q2dxdat/data.MAT") == before) << "the classic file differs";
  // And the strip converted from that file alone keeps its table.
  std::filesystem::remove(folder.Path("after.q2dxdat/data.qvxml"));
  ScopedToggles toggles;
  const TUnfrozenWater clay = UnfrozenWaterOfClay(after, prFiles);
  const std::vector<double> expected(std::begin(SampleUnfrozenWater), std::end(SampleUnfrozenWater));
  ASSERT_EQ(clay.Table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(clay.Table[i], expected[i], 1e-9) << i;
}

// Without a material file (framework or classic) the project still opens: the load
// names the file it could not read and the clusters have no material.
TEST(FrameworkMaterialsTest, AMissingOrDamagedMaterialFileOpensWithoutMaterialsNamingIt) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedTempFolder folder;
    TSampleProjectSpec spec;
    spec.Kind = TSampleKind::skStrip;
    spec.Triangles = 8;
    spec.Database = false;
    const std::string project = WriteSampleProject(folder.Folder(), "strip", spec);
    const std::string file = folder.Path("strip.q2dxdat/data.qvxml");
    if (damaged) {
      std::string bytes(200, '\x7f');
      std::FILE* out = std::fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    } else {
      // Missing with the classic file too: else the classic file's materials are converted.
      std::remove(file.c_str());
      std::remove(folder.Path("strip.q2dxdat/data.MAT").c_str());
    }
    THeadlessOpenResult opened = OpenProjectHeadless(project, prFiles);
    ASSERT_NE(opened.Manager, nullptr);
    const TDataLoader* loader = opened.Manager->DataLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->LoadProblems().find("data.qvxml"), std::string::npos) << loader->LoadProblems();
    if (opened.Loaded) {
      for (const TCluster* cluster : opened.Manager->DataModel()->Clusters()) EXPECT_EQ(cluster->MaterialX(), nullptr);
    }
  }
}

// The box of many materials: a cluster per material, each holding its run of consecutive elements, with its
// own soil over the five models, the same from the framework's file as from the classic one, on both routes.
TEST(FrameworkMaterialsTest, ABoxOfManyMaterialsOpensWithAClusterPerMaterialOnBothRoutes) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Kind = TSampleKind::skBox;
  spec.Box = {2, 2, 2};
  spec.Materials = 12;
  const std::string project = WriteSampleProject(folder.Folder(), "many", spec);
  for (const TProjectRoute route : {prFiles, prDatabase}) {
    SCOPED_TRACE(std::string(ProjectRouteName(route)) + " route");
    TOpened classic, framework;
    {
      ScopedToggles toggles;
      toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
      classic = Open(project, route);
    }
    framework = Open(project, route);
    ASSERT_EQ(framework.Records.size(), 12u);
    ASSERT_EQ(classic.Records.size(), 12u);
    std::set<std::string> models;
    for (std::size_t c = 0; c < 12; ++c) {
      SCOPED_TRACE("cluster " + std::to_string(c + 1));
      const std::string name = "Soil" + std::to_string(c + 1);
      EXPECT_EQ(framework.Names[c], name);
      EXPECT_EQ(classic.Identifications[c], name);
      EXPECT_NE(framework.Records[c].MaterialX, nullptr);
      EXPECT_NE(classic.Records[c].Material, nullptr);
      // Linear elastic every fifth soil from the first, on either file.
      EXPECT_EQ(framework.Records[c].IsMaterialElastic, c % 5 == 0);
      EXPECT_EQ(classic.Records[c].IsMaterialElastic, c % 5 == 0);
      if (c % 5 != 0) {
        EXPECT_PRED2(SameWithin, framework.Records[c].SoilPropPhi, classic.Records[c].SoilPropPhi);
      }
      ASSERT_TRUE(framework.Values.contains(name));
      models.insert(TextOf(framework.Values[name]["shown SoilModel"]));
    }
    EXPECT_EQ(models.size(), 5u);
    EXPECT_EQ(framework.Colours, classic.Colours);
    // Each element in its cluster's run: 48 elements, four to a cluster.
    ASSERT_EQ(framework.ElementClusters.size(), 48u);
    for (std::size_t e = 0; e < 48; ++e) EXPECT_EQ(framework.ElementClusters[e], e / 4) << "element " << e + 1;
    EXPECT_EQ(classic.ElementClusters, framework.ElementClusters);
  }
}

}  // namespace framework_materials_test
}  // namespace qvx
