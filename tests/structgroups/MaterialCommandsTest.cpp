// Framework materials and the command language: the create commands of the
// classes, snapshots written as create and "setproperties" commands, the
// parameters that turn one material into another, and pasting a material
// definition from the clipboard.
#include "materials/framework/commands/MaterialXCommandHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FileHelpers.h"
#include "core/TextHelpers.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/commands/MaterialXValues.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/commands/MaterialXValuesToCommandGenerator.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "platform/os/Clipboard.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxRevertStacks.h"
#include "tests/support/MaterialCommandRoundTrip.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace material_commands_test {

using T = TMaterialXTools;

TEST(MaterialCommandHandler, EachClassHasItsOwnCreateCommand) {
  const std::pair<const TQvxMaterialXClass*, const char*> rows[] = {
      {&TQvxSoilMaterialX::StaticClassType(), "soilmat"},
      {&TQvxGeogridMaterialX::StaticClassType(), "geogridmat"},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), "embeddedbeammat"},
      {&TQvxCableMaterialX::StaticClassType(), "cablemat"},
      {&TQvxAnchorMaterialX::StaticClassType(), "anchormat"},
      {&TQvxBeamMaterialX::StaticClassType(), "beammat"},
      {&TQvxPlateMaterialX::StaticClassType(), "platemat"},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), "discontinuitymat"}};
  for (const auto& [kind, name] : rows) EXPECT_EQ(TMaterialXMaterialCommandHandler::GetCreateCommandName(kind), name);
  try {
    TMaterialXMaterialCommandHandler::GetCreateCommandName(&TQvxMaterialX::StaticClassType());
    ADD_FAILURE() << "the base class has a create command";
  } catch (const EMaterialXCommandHandler& AError) {
    EXPECT_STREQ(AError.what(), "Unknown command for creating a TQvxMaterialX");
  }
  EXPECT_EQ(material_command_names::SoilMat().ShortName, "msm");
  EXPECT_EQ(material_command_names::DiscontinuityMat().Caption, "Add &discontinuity material");
}

TEST(MaterialCommandHandler, SnapshotsAreWrittenAsCreateAndSetPropertiesCommands) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  sand->SetName("Sand");
  // Nothing to say: no command.
  TMaterialXValues empty;
  empty.SetMaterialClass(&TQvxSoilMaterialX::StaticClassType());
  EXPECT_EQ(TMaterialXValuesToCommandGenerator::GenerateCreateCommand(empty), "");
  EXPECT_EQ(TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(sand.get(), empty), "");
  TMaterialXValues one;
  one.SetMaterialClass(&TQvxSoilMaterialX::StaticClassType());
  one.ParameterValuePairList().AddParameter("phi", TVarRec(32.5));
  EXPECT_EQ(TMaterialXValuesToCommandGenerator::GenerateCreateCommand(one), "_soilmat \"phi\" 32.5");
  EXPECT_EQ(TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(sand.get(), one),
            "_setproperties Sand \"phi\" 32.5");
  // A snapshot of a class without create command.
  one.SetMaterialClass(&TQvxMaterialX::StaticClassType());
  EXPECT_THROW(TMaterialXValuesToCommandGenerator::GenerateCreateCommand(one), EMaterialXCommandHandler);
}

TEST(MaterialCommandHandler, CommandParametersAreWhatTurnsTheTemplateIntoTheReference) {
  test::ScopedSoilMaterialsX soils;
  TSystemOfUnits units;
  const TSystemOfUnitsQueryFunctionRegistration presentation{
      [&units](TObject*) { return &units; }, TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  QvxPtr<TQvxMaterialX> changed = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  QvxPtr<TQvxMaterialX> copy = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  QvxPtr<TQvxMaterialX> fresh = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  for (TQvxMaterialX* material : {changed.get(), copy.get(), fresh.get()})
    material->SetPropertyQueryFunc(test::ProjectQuery(1));
  T::SetUserPropertyValueFrom(changed.get(), "phi", 34.0);
  T::SetUserPropertyValueFrom(copy.get(), "phi", 34.0);
  TConstArray parameters{TVarRec(1.0)};
  TMaterialXMaterialCommandHandler::GenerateCommandParameters(changed.get(), copy.get(), parameters);
  EXPECT_TRUE(parameters.empty());
  TMaterialXMaterialCommandHandler::GenerateCommandParameters(changed.get(), fresh.get(), parameters);
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0].VString(), "phi");
  EXPECT_DOUBLE_EQ(parameters[1].VExtended(), 34.0);
  // The template is left as it was.
  EXPECT_NE(T::GetUserPropertyValueFrom(fresh.get(), "phi"), 34.0);
  // A default material saves its name and model only; a changed one its change after them.
  TMaterialXMaterialCommandHandler::SaveAsParameters(fresh.get(), parameters);
  ASSERT_EQ(parameters.size(), 4u);
  EXPECT_EQ(parameters[0].VString(), "Identification");
  EXPECT_EQ(parameters[2].VString(), "SoilModel");
  TMaterialXMaterialCommandHandler::SaveAsParameters(changed.get(), parameters);
  ASSERT_EQ(parameters.size(), 6u);
  EXPECT_EQ(parameters[4].VString(), "phi");
}

// A clipboard in memory.
class TMemoryClipboard : public IClipboard {
public:
  bool IsAvailable() const override { return true; }
  std::string GetText() override { return Text; }
  void SetText(const std::string& AText) override { Text = AText; }
  void AssignGraphic(const TObject&) override {}
  std::string Text;
};

// Reads "soil <phi>" as a Mohr-Coulomb soil and "plate" as an elastic plate.
class TFakeMaterialReader : public TTextToMaterialXValuesConverter {
public:
  static bool Supports(const std::string& AText) { return AText.rfind("soil ", 0) == 0 || AText == "plate"; }
  QvxPtr<TQvxMaterialX> ConvertToMaterialX(const std::string& AText, const TPropertyQueryFunc&,
                                           const TMaterialModifierProc& AModifier) override {
    QvxPtr<TQvxMaterialX> material;
    if (AText == "plate") material = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
    else {
      material = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
      material->SetPropertyQueryFunc(test::ProjectQuery(1));
      T::SetUserPropertyValueFrom(material.get(), "phi", std::stod(AText.substr(5)));
    }
    if (AModifier) AModifier(material.get());
    return material;
  }
  std::unique_ptr<TMaterialXValues> ConvertToMaterialXValues(const std::string&, const TPropertyQueryFunc&) override {
    return nullptr;
  }
};

TEST(MaterialCommandHandler, AConverterClassIsRegisteredOnceAndTheFirstThatReadsATextWins) {
  const TTextToMaterialXValuesConverterClassOf<TFakeMaterialReader> first("TFakeMaterialReader");
  const TTextToMaterialXValuesConverterClassOf<TFakeMaterialReader> second("TOtherReader");
  EXPECT_EQ(TTextToMaterialXValuesConverterRegistry::GetConverterClassByText("soil 30"), nullptr);
  TTextToMaterialXValuesConverterRegistry::RegisterConverterClass(&first);
  TTextToMaterialXValuesConverterRegistry::RegisterConverterClass(&second);
  try {
    TTextToMaterialXValuesConverterRegistry::RegisterConverterClass(&first);
    ADD_FAILURE() << "registered twice";
  } catch (const Exception& AError) {
    EXPECT_STREQ(AError.what(), "Cannot register the same converter class twice: TFakeMaterialReader");
  }
  EXPECT_EQ(TTextToMaterialXValuesConverterRegistry::GetConverterClassByText("soil 30"), &first);
  EXPECT_EQ(TTextToMaterialXValuesConverterRegistry::GetConverterClassByText("rock"), nullptr);
  TTextToMaterialXValuesConverterRegistry::UnregisterConverterClass(&first);
  EXPECT_EQ(TTextToMaterialXValuesConverterRegistry::GetConverterClassByText("soil 30"), &second);
  TTextToMaterialXValuesConverterRegistry::UnregisterConverterClass(&second);
}

TEST(MaterialCommandHandler, PastingFromTheClipboard) {
  test::ScopedStructuralMaterialsX structures;
  TSystemOfUnits units;
  const TSystemOfUnitsQueryFunctionRegistration presentation{
      [&units](TObject*) { return &units; }, TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  test::ScopedPrompts prompts;
  auto clipboard = std::make_shared<TMemoryClipboard>();
  const std::shared_ptr<IClipboard> previous = SetClipboardService(clipboard);
  QvxPtr<TQvxMaterialX> target = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  target->SetPropertyQueryFunc(test::ProjectQuery(1));
  target->SetName("Clay");
  T::SetUserTextValueFrom(target.get(), "Identification", "Clay");
  T::SetUserPropertyValueFrom(target.get(), "phi", 25.0);
  const auto lastError = [&] {
    const auto requests = prompts.Service().Requests();
    return requests.empty() ? std::string() : requests.back().Caption + ": " + requests.back().Text;
  };
  // No reader is registered in the program: every text is refused.
  clipboard->Text = "soil 30";
  EXPECT_EQ(TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(target.get()), "");
  EXPECT_EQ(lastError(), "Error: The clipboard does not contain a valid material definition.");
  const TTextToMaterialXValuesConverterClassOf<TFakeMaterialReader> reader("TFakeMaterialReader");
  TTextToMaterialXValuesConverterRegistry::RegisterConverterClass(&reader);
  // Another class of material.
  clipboard->Text = "plate";
  EXPECT_EQ(TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(target.get()), "");
  EXPECT_EQ(lastError(), "Error: Could not paste material of different type.");
  // A soil: only what differs, the target's name and identification kept.
  prompts.Service().ClearRequests();
  clipboard->Text = "soil 30";
  EXPECT_EQ(TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(target.get()),
            "_setproperties Clay \"phi\" 30");
  // The same values as the target's: no command.
  clipboard->Text = "soil 25";
  EXPECT_EQ(TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(target.get()), "");
  EXPECT_TRUE(prompts.Service().Requests().empty());
  TTextToMaterialXValuesConverterRegistry::UnregisterConverterClass(&reader);
  SetClipboardService(previous);
}

TEST(MaterialCommandHandler, ConstructionParametersNameTheCreateCommandAndTheConvertersValues) {
  test::ScopedSoilMaterialsX soils;
  TSystemOfUnits units;
  const TSystemOfUnitsQueryFunctionRegistration presentation{
      [&units](TObject*) { return &units; }, TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  InstallMaterialXConstructionParameterSources(true);
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  sand->SetPropertyQueryFunc(test::ProjectQuery(1));
  T::SetUserPropertyValueFrom(sand.get(), "phi", 33.0);
  sand->EnsureConstructionParametersExist();
  TQvxMaterialConstructionParameters* parameters = sand->ConstructionParameters();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->Property<TIPText>("materialclass")->GetValue(), "soilmat");
  // Frozen copies of the snapshot's properties, in the converter's order.
  const std::vector<std::string> names = TMaterialXValuesConverter::SnapshotNamesOf(sand.get());
  const int declared = parameters->IntrinsicPropertyDeclarations()->Count();
  ASSERT_EQ(parameters->GetIntrinsicPropertiesCount(), declared + static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(parameters->GetIntrinsicProperty(declared + static_cast<int>(i))->Name(), names[i]);
  EXPECT_DOUBLE_EQ(parameters->Property<TIPDouble>("phi")->GetValue(), 33.0);
  // A change of the user's values frees them; they are made again from the new values.
  T::SetUserPropertyValueFrom(sand.get(), "phi", 36.0);
  EXPECT_EQ(sand->ConstructionParameters(), nullptr);
  sand->EnsureConstructionParametersExist();
  EXPECT_DOUBLE_EQ(sand->ConstructionParameters()->Property<TIPDouble>("phi")->GetValue(), 36.0);
  InstallMaterialXConstructionParameterSources(false);
}

TEST(MaterialCommandHandler, ASetPropertiesCommandGivesTheMaterialBack) {
  test::TMaterialCommandSession session;
  TQvxObjectManager& manager = session.Manager;
  TQvxInterpreter& interpreter = session.Interpreter;
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  sand->SetPropertyQueryFunc(test::ProjectQuery(1));
  T::SetUserPropertyValueFrom(sand.get(), "phi", 31.0);
  T::SetUserTextValueFrom(sand.get(), "Identification", "Sand \"A\"");
  QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  plate->SetPropertyQueryFunc(test::ProjectQuery(2));
  for (TQvxMaterialX* material : {sand.get(), plate.get()}) {
    const test::TMaterialCommandRoundTrip trip = test::RunMaterialCommandRoundTrip(material, manager, interpreter);
    EXPECT_TRUE(trip.Interpreted) << trip.Command << ": " << trip.Message;
    EXPECT_EQ(trip.Differences, 0) << trip.Command;
    EXPECT_EQ(trip.Command.rfind("_setproperties RoundTrip ", 0), 0u) << trip.Command;
  }
}

// Every property of the material and of each of its collections: where it is,
// its value, whether it is read-only or published.
std::vector<std::string> stateOf(TQvxMaterialX* AMaterial) {
  std::vector<std::string> lines;
  const auto add = [&lines](const std::string& AWhere, TQvxObservableObject* AObject) {
    for (int i = 0; i < AObject->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* property = AObject->GetIntrinsicProperty(i);
      TVarRec value;
      const std::string text = property->SaveValue(value) ? VarRecToString(value) : std::string("-");
      lines.push_back(AWhere + "." + property->Name() + "=" + text + (property->ReadOnly() ? " ro" : "") +
                      (property->IsPublished() ? " pub" : ""));
    }
  };
  add(AMaterial->Name(), AMaterial);
  T::EnumeratePropertyCollections(AMaterial, [&](TMXPropertyCollection* ACollection) {
    add(ACollection->ClassName(), ACollection);
    return false;
  });
  return lines;
}

// The lines of either state the other lacks.
std::vector<std::string> differences(const std::vector<std::string>& AFirst, const std::vector<std::string>& ASecond) {
  std::vector<std::string> result;
  for (const std::string& line : AFirst)
    if (std::find(ASecond.begin(), ASecond.end(), line) == ASecond.end()) result.push_back("- " + line);
  for (const std::string& line : ASecond)
    if (std::find(AFirst.begin(), AFirst.end(), line) == AFirst.end()) result.push_back("+ " + line);
  return result;
}

// Interprets one command line; the interpreter's message when it is refused.
std::optional<std::string> refusalOf(TQvxInterpreter& AInterpreter, const std::string& ALine) {
  std::int32_t position = 0;
  std::string message;
  std::string comments;
  if (AInterpreter.Interpret(ALine, position, message, comments)) return std::nullopt;
  return message;
}

// Undo gives the state of before back and redo the state of after, twice over.
void expectUndoAndRedoRounds(TQvxObjectManager& AManager, TQvxMaterialX* AMaterial,
                             const std::vector<std::string>& ABefore, const std::vector<std::string>& AAfter,
                             const std::string& ALabel) {
  for (int round = 0; round < 2; ++round) {
    AManager.Undo();
    EXPECT_EQ(differences(ABefore, stateOf(AMaterial)), std::vector<std::string>()) << ALabel << ", round " << round;
    AManager.Redo();
    EXPECT_EQ(differences(AAfter, stateOf(AMaterial)), std::vector<std::string>()) << ALabel << ", round " << round;
  }
}

// "setproperties" on a material of the manager is one undo step: undo gives the
// material of before back, every property's value and state, and redo the
// changed one: plain values, a drainage type whose change makes other
// properties read-only and zero, the model of the root group the soil is
// built for, another model (the tree is switched), the structural type of the
// root group a plate is built for, and another structural type.
TEST(MaterialCommandHandler, UndoAndRedoOfSetPropertiesGiveTheMaterialsBack) {
  test::TMaterialCommandSession session;
  TQvxObjectManager& manager = session.Manager;
  TQvxInterpreter& interpreter = session.Interpreter;
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  const TMXAssociatedParameterGroupClass* mohrCoulomb = TMaterialXRegistries::GetRootAPGFor(
      soil, TValue::FromInteger(static_cast<std::int64_t>(TMXSoil_MaterialModel::mxsmmMohrCoulomb)));
  struct TCase {
    const char* Values;
    // A soil built for the Mohr-Coulomb root group with no model named, as a
    // command's target is, instead of a Mohr-Coulomb soil.
    bool BuiltForTheRoot;
  };
  const TCase cases[] = {
      {"\"phi\" 36 \"gammaUnsat\" 17.5 \"Identification\" \"Sand B\"", false},
      {"\"DrainageType\" 2", false},
      // The model of the root group it is built for: the tree keeps its shape.
      {"\"SoilModel\" \"Mohr-Coulomb\" \"phi\" 33", true},
      {"\"SoilModel\" 2 \"DrainageType\" 1", true},
      // Another model: the root group and its tree are switched.
      {"\"SoilModel\" 3", false},
  };
  for (const auto& [values, builtForTheRoot] : cases) {
    QvxPtr<TQvxMaterialX> sand =
        builtForTheRoot ? TMaterialXFactory::CreateMaterialXOfClass(&manager, "Sand", soil, mohrCoulomb, nullptr)
                        : test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
    sand->SetPropertyQueryFunc(test::ProjectQuery(1));
    T::SetUserPropertyValueFrom(sand.get(), "phi", 31.0);
    const std::vector<std::string> before = stateOf(sand.get());
    const int steps = manager.UndoCount();
    const std::optional<std::string> refusal = refusalOf(interpreter, std::string("_setproperties Sand ") + values);
    ASSERT_FALSE(refusal) << values << ": " << *refusal;
    EXPECT_EQ(manager.UndoCount(), steps + 1) << values;
    const std::vector<std::string> after = stateOf(sand.get());
    EXPECT_NE(after, before) << values;
    expectUndoAndRedoRounds(manager, sand.get(), before, after, values);
    manager.Undo();
    manager.ClearRevertStacks();
  }
  // The model chosen on the soil's property, as the material editor does.
  {
    QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
    sand->SetPropertyQueryFunc(test::ProjectQuery(1));
    T::SetUserPropertyValueFrom(sand.get(), "phi", 31.0);
    const std::vector<std::string> before = stateOf(sand.get());
    const int steps = manager.UndoCount();
    T::SetUserPropertyValueFrom(sand.get(), "SoilModel",
                                TValue::FromInteger(static_cast<std::int64_t>(mxsmmHardeningSoil)));
    EXPECT_EQ(manager.UndoCount(), steps + 1);
    const std::vector<std::string> after = stateOf(sand.get());
    ASSERT_NE(after, before);
    expectUndoAndRedoRounds(manager, sand.get(), before, after, "editor");
    manager.Undo();
    manager.ClearRevertStacks();
  }
  // A plate built for the elastic root group with no type named, as a
  // command's target is, given the elastic type: the tree keeps its shape.
  {
    const auto* plateClass = &TQvxPlateMaterialX::StaticClassType();
    QvxPtr<TQvxMaterialX> wall = TMaterialXFactory::CreateMaterialXOfClass(
        &manager, "Wall", plateClass, test::StructuralRootX(*plateClass, mxsmtElastic), nullptr);
    wall->SetPropertyQueryFunc(test::ProjectQuery(2));
    ASSERT_NE(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(wall.get(), "MaterialType"), mxsmtElastic);
    const std::vector<std::string> before = stateOf(wall.get());
    const int steps = manager.UndoCount();
    std::int32_t position = 0;
    std::string message;
    std::string comments;
    const std::string command = "_setproperties Wall \"MaterialType\" " + std::to_string(int(mxsmtElastic));
    ASSERT_TRUE(interpreter.Interpret(command, position, message, comments)) << message;
    EXPECT_EQ(manager.UndoCount(), steps + 1);
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(wall.get(), "MaterialType"), mxsmtElastic);
    const std::vector<std::string> after = stateOf(wall.get());
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
      manager.Undo();
      EXPECT_EQ(differences(before, stateOf(wall.get())), std::vector<std::string>()) << "wall, round " << round;
      manager.Redo();
      EXPECT_EQ(differences(after, stateOf(wall.get())), std::vector<std::string>()) << "wall, round " << round;
    }
    manager.Undo();
    manager.ClearRevertStacks();
  }
  // A plate whose structural type changes: its tree is switched as well.
  QvxPtr<TQvxMaterialX> plate =
      test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, {}, &manager, "Wall");
  plate->SetPropertyQueryFunc(test::ProjectQuery(2));
  T::SetUserPropertyValueFrom(plate.get(), "TargetDamping1", 4.0);
  const std::vector<std::string> before = stateOf(plate.get());
  const std::optional<std::string> refusal =
      refusalOf(interpreter, "_setproperties Wall \"MaterialType\" " + std::to_string(int(mxsmtElastoplastic)));
  ASSERT_FALSE(refusal) << *refusal;
  const std::vector<std::string> after = stateOf(plate.get());
  ASSERT_NE(after, before);
  expectUndoAndRedoRounds(manager, plate.get(), before, after, "plate");
}

// Two "setproperties" in one undo step, the first of plain values and the
// second switching the model (and so the tree): undo gives the material of
// before back, the tree included.
TEST(MaterialCommandHandler, UndoOfPlainThenSwitchingWritesInOneStepGivesTheMaterialBack) {
  test::TMaterialCommandSession session;
  TQvxObjectManager& manager = session.Manager;
  TQvxInterpreter& interpreter = session.Interpreter;
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
  sand->SetPropertyQueryFunc(test::ProjectQuery(1));
  T::SetUserPropertyValueFrom(sand.get(), "phi", 31.0);
  manager.ClearRevertStacks();
  // A plain write in a step of its own keeps no whole copy of the material.
  const auto wholeCopiesIn = [&manager, &sand] {
    const TQvxBaseRevertObjectMapList* snapshot = manager.RevertStacksManager()->UndoStack()->Snapshot(0);
    int copies = 0;
    for (int i = 0; i < snapshot->Count(); ++i)
      if (const auto* record = dynamic_cast<const TQvxRevertObjectMap_Memento*>((*snapshot)[i]))
        copies += record->NewObject() == sand.get() && record->OldObject() ? 1 : 0;
    return copies;
  };
  EXPECT_EQ(refusalOf(interpreter, "_setproperties Sand \"phi\" 34"), std::nullopt);
  EXPECT_EQ(wholeCopiesIn(), 0);
  manager.Undo();
  manager.ClearRevertStacks();
  const std::vector<std::string> before = stateOf(sand.get());
  manager.UndoBeginSnapshot("Two writes");
  EXPECT_EQ(refusalOf(interpreter, "_setproperties Sand \"phi\" 36"), std::nullopt);
  EXPECT_EQ(refusalOf(interpreter, "_setproperties Sand \"SoilModel\" 3"), std::nullopt);
  manager.UndoEndSnapshot();
  EXPECT_EQ(wholeCopiesIn(), 1);
  const std::vector<std::string> after = stateOf(sand.get());
  ASSERT_NE(after, before);
  expectUndoAndRedoRounds(manager, sand.get(), before, after, "two writes");
}

// A "setproperties" refused halfway (its drainage type makes the next property
// read-only) leaves the material as it was and records no undo step.
TEST(MaterialCommandHandler, ARefusedSetPropertiesLeavesTheMaterialAsItWas) {
  test::TMaterialCommandSession session;
  TQvxObjectManager& manager = session.Manager;
  TQvxInterpreter& interpreter = session.Interpreter;
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager, "Sand");
  sand->SetPropertyQueryFunc(test::ProjectQuery(1));
  T::SetUserPropertyValueFrom(sand.get(), "phi", 31.0);
  const std::vector<std::string> before = stateOf(sand.get());
  const int steps = manager.UndoCount();
  const std::optional<std::string> refusal =
      refusalOf(interpreter, "_setproperties Sand \"DrainageType\" 2 \"phi\" 28");
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("phi"), std::string::npos) << *refusal;
  EXPECT_EQ(differences(before, stateOf(sand.get())), std::vector<std::string>());
  EXPECT_EQ(manager.UndoCount(), steps);
}

}  // namespace material_commands_test
}  // namespace qvx
