/*
 * Exercises TMXSoilUDSMFunctions from the scan of a folder of user libraries to the stored and
 * derived User1 to User50 parameters of a soil. A guard fills a folder with library files and
 * scans it anew, so the libraries a test finds are process-wide state that lasts as long as that
 * guard. The soil tests then name a library and a model on a soil, create or reset its parameters,
 * and compare the names found in the stored and in the derived collection. Later tests reach the
 * same creation through assignment, through a file written and read back, and through the two
 * enumerations that choose library and model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "materials/classic/UserDLLs.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "objects/IPUserDefinedParameter.h"
#include "tests/support/MaterialXFiles.h"
#include "tests/support/ScopedUserDLLFolder.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace {

using namespace test;
using namespace test::mxfiles;
using U = TMXSoilUDSMFunctions;

// Source paths only. The names under which the code under test finds the modules are those paired
// with them in ScopedUserLibraries, so one module can stand for several libraries.
const std::string kThree = std::string(QVX_TEST_MXUDSM_MODULES) + "/libmxudsm_three.so";
const std::string kFiftyOne = std::string(QVX_TEST_MXUDSM_MODULES) + "/libmxudsm_fifty_one.so";

// The process-wide libraries are those of a folder holding the given files
// (source, name) for the life of the guard; none afterwards.
class ScopedUserLibraries {
public:
  // The order matters: the folder is filled first, libraries of an earlier initialization are
  // dropped next, and only then does the scan run, so that it meets the finished folder.
  explicit ScopedUserLibraries(const std::vector<std::pair<std::string, std::string>>& ALibraries) {
    for (const auto& [source, name] : ALibraries) FFolder.AddLibrary(source, name);
    FinalizeUserDLLs();
    InitializeUserDLLs();
  }
  // Done in a destructor so that a failed ASSERT, which returns from the test body at once, still
  // clears the process-wide libraries for the next test.
  ~ScopedUserLibraries() { FinalizeUserDLLs(); }

private:
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so the folder outlives the libraries loaded from it.
  ScopedUserDLLFolder FFolder{QVX_TEST_UDSM_DESCRIBER};
};

// 1 and 50 are the ends of the accepted range; 0 and 51 are the nearest values outside it.
TEST(UDSMFunctions, ParameterNamesAndCaptionsCoverOneToFifty) {
  EXPECT_EQ(U::GetUserParameterName(1), "User1");
  EXPECT_EQ(U::GetUserParameterName(50), "User50");
  EXPECT_EQ(U::GetUserParameterCaption(7), "User parameter 7");
  // Both getters must refuse an index with the same text. The unary plus turns each lambda into a
  // plain function pointer; the two closure types differ and could not share one initializer list
  // otherwise.
  for (int index : {0, 51})
    for (const auto& call : {+[](int A) { U::GetUserParameterName(A); }, +[](int A) { U::GetUserParameterCaption(A); }})
      EXPECT_EQ(MessageRaisedBy([&] { call(index); }),
                "The UDSM parameter index " + std::to_string(index) + " is not within the supported range [1 50]!");
  std::vector<std::string> names;
  // The enumeration hands over one definition per callback, so 50 names ending in User50 show that
  // it stops at the upper limit.
  U::EnumerateUserParametersDefinitions([&](const std::string& AName, const std::string&) { names.push_back(AName); });
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.back(), "User50");
}

// Units are matched as symbols of force, length and time. Case, blanks and the marks ^, _ and #
// make no difference in these rows, and "/t" counts as "1/T". A concrete unit such as "kN/m2" is
// not translated to pressure: like empty text it falls back to qtDummy.
TEST(UDSMFunctions, UnitTextsMapToQuantityTypes) {
  const std::pair<const char*, TQuantityType> cases[] = {{"F/L^2", qtPressure},
                                                         {"f/l2", qtPressure},
                                                         {"F/L_2#", qtPressure},
                                                         {"deg", qtAngle},
                                                         {"1/T", qtPerTime},
                                                         {"/t", qtPerTime},
                                                         {"F / L3", qtVolumetricWeight},
                                                         {"TempInKelvin", qtTemperatureAlwaysKelvin},
                                                         {"kN/m2", qtDummy},
                                                         {"[ - ]", qtDummy},
                                                         {"", qtDummy}};
  for (const auto& [text, type] : cases) EXPECT_EQ(U::UnitTextToQuantityType(text), type) << text;
}

// One module is offered under two file names, which separates what is counted per library from
// what is counted per model.
TEST(UDSMFunctions, LibrariesAndModelsComeFromTheScan) {
  ScopedUserLibraries libraries({{kThree, "mxthree64.so"}, {kThree, "mxcopy64.so"}});
  std::vector<std::string> dlls;
  U::GetUserDLLNames(dlls);
  // Sorted because the comparison should not depend on the order in which the scan lists the
  // files.
  std::sort(dlls.begin(), dlls.end());
  EXPECT_EQ(dlls, (std::vector<std::string>{"mxcopy64.so", "mxthree64.so"}));
  std::vector<std::string> models;
  // Each of the two libraries has Hypo and Clay. Four names would come back if duplicates were
  // kept; the expected two show that a model name is listed once.
  U::GetUserModelNames(models);
  EXPECT_EQ(models, (std::vector<std::string>{"Hypo", "Clay"}));
  std::vector<std::string> ofOne{"kept"};
  // The names are appended, so "kept" stays in front, and the library is found although its name
  // is written in capitals.
  U::GetUserModelNamesForDLL(ofOne, "MXTHREE64.SO");
  EXPECT_EQ(ofOne, (std::vector<std::string>{"kept", "Hypo", "Clay"}));
  std::vector<std::string> none;
  // An unknown library is not an error here: the list stays as it was.
  U::GetUserModelNamesForDLL(none, "unknown64.so");
  EXPECT_TRUE(none.empty());
  std::vector<std::string> declared;
  // The callback receives parameter name, unit and caption, with the unit as plain text and not
  // yet as a quantity type. The model "hypo" is found as Hypo, so its case does not count either.
  U::EnumerateUserParametersDeclarations(
      "mxthree64.so", "hypo", [&](const std::string& AName, const std::string& AUnit, const std::string& ACaption) {
        declared.push_back(AName + " " + AUnit + " " + ACaption);
      });
  EXPECT_EQ(declared, (std::vector<std::string>{"User1 kN/m2 E_oed", "User2 - n", "User3 deg phi_c"}));
  // One counter serves both lookups below, an unknown library and an empty model name. Neither may
  // call back, and neither may raise.
  int unknown = 0;
  U::EnumerateUserParametersDeclarations(
      "unknown64.so", "Hypo", [&](const std::string&, const std::string&, const std::string&) { ++unknown; });
  U::EnumerateUserParametersDeclarations(
      "mxthree64.so", "", [&](const std::string&, const std::string&, const std::string&) { ++unknown; });
  EXPECT_EQ(unknown, 0);
}

// The range is checked while enumerating, not beforehand. The first 50 parameters reach the
// callback and the raise comes at number 51, so a caller has to expect a partial result when the
// exception arrives.
TEST(UDSMFunctions, AModelOfFiftyOneParametersRaisesAtTheLast) {
  ScopedUserLibraries libraries({{kFiftyOne, "mxwide64.so"}});
  int seen = 0;
  EXPECT_EQ(MessageRaisedBy([&] {
              U::EnumerateUserParametersDeclarations(
                  "mxwide64.so", "Wide", [&](const std::string&, const std::string&, const std::string&) { ++seen; });
            }),
            "The UDSM parameter index 51 is not within the supported range [1 50]!");
  EXPECT_EQ(seen, 50);
}

// A user-defined soil of the test family naming the library and model.
QvxPtr<TQvxMaterialX> UserDefinedSoil(MaterialXFilesFixture& AFiles, const std::string& AName, const std::string& ADLL,
                                      const std::string& AModel) {
  // Only the two stored texts are written, past the enumerations that offer the choices. Any name
  // is accepted this way, also one the scan did not find, and creating the parameters is left to
  // the caller.
  QvxPtr<TQvxMaterialX> soil = AFiles.Soil(static_cast<int>(TMXSoil_MaterialModel::mxsmmUserDefined), AName);
  dynamic_cast<TIPText*>(TMaterialXTools::GetInternalPropertyFrom(soil.get(), "DllFileDirect"))->SetValue(ADLL);
  dynamic_cast<TIPText*>(TMaterialXTools::GetInternalPropertyFrom(soil.get(), "ModelInDLLDirect"))->SetValue(AModel);
  return soil;
}

// The names of the properties of the user-defined parameter collections (stored, then derived).
std::vector<std::string> UserParameterNames(TQvxMaterialX* AMaterial, const TMXPropertyCollectionClass* AClass) {
  std::vector<std::string> names;
  // A material without the collection gives the same empty list as one whose collection holds no
  // user parameters, so an empty result does not tell these apart.
  TMXPropertyCollection* collection = TMaterialXTools::GetPropertyCollectionByType(AMaterial, AClass);
  if (!collection) return names;
  const auto& base = TMaterialXFactoryFunctions::BaseFeaturePropertyNames();
  // Names of the base set are skipped, and the rest keep the order of the collection; the expected
  // lists below rely on that order.
  for (int i = 0; i < collection->GetIntrinsicPropertiesCount(); ++i) {
    const std::string name = collection->GetIntrinsicProperty(i)->Name();
    if (!base.count(name)) names.push_back(name);
  }
  return names;
}

// The stored values are read through the GetInternal functions in these tests, the derived ones
// through the GetUser functions.
const TMXPropertyCollectionClass* StoredParameters() {
  return &TMXPropertyCollection_Soil_Persistent_UserDefinedParameters::StaticClassType();
}
const TMXPropertyCollectionClass* DerivedParameters() {
  return &TMXPropertyCollection_Soil_Derived_UserDefinedParameters::StaticClassType();
}

TEST(UDSMFunctions, CreatedParametersShareDeclarationsPerLibraryAndModelAndDeriveFromTheStoredOnes) {
  ScopedUserLibraries libraries({{kThree, "mxthree64.so"}});
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialX> first = UserDefinedSoil(files, "First", "mxthree64.so", "Hypo");
  // Differs from the first soil in letter case only, which is what the shared declaration checked
  // further down depends on.
  QvxPtr<TQvxMaterialX> second = UserDefinedSoil(files, "Second", "MXTHREE64.so", "hypo");
  QvxPtr<TQvxMaterialX> values = UserDefinedSoil(files, "Values", "mxthree64.so", "Hypo");
  // With nullptr as the container there are no values to copy from.
  U::CreateUserParameters(values.get(), "mxthree64.so", "Hypo", nullptr);
  TMaterialXTools::SetInternalPropertyValueFrom(values.get(), "User2", 0.45);
  // Without User1 in the container, only User2 and User3 are copied.
  TMXPropertyCollection* stored = TMaterialXTools::GetPropertyCollectionByType(values.get(), StoredParameters());
  // The list is edited directly, not through the material, so the structure serial is raised by
  // hand right after to mark the change.
  stored->GetIntrinsicPropertyList()->Remove(TMaterialXTools::GetInternalPropertyFrom(values.get(), "User1"));
  values->BumpStructureSerial();
  U::CreateUserParameters(first.get(), "mxthree64.so", "Hypo", values.get());
  U::CreateUserParameters(second.get(), "MXTHREE64.so", "hypo", nullptr);
  EXPECT_EQ(UserParameterNames(first.get(), StoredParameters()), (std::vector<std::string>{"User1", "User2", "User3"}));
  EXPECT_EQ(UserParameterNames(first.get(), DerivedParameters()),
            (std::vector<std::string>{"User1", "User2", "User3"}));
  // 0.45 came from the container. User1 was removed there, so the new User1 is created all the
  // same but holds 0.
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(first.get(), "User2"), 0.45);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(first.get(), "User1"), 0.0);
  auto* user1 = dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetInternalPropertyFrom(first.get(), "User1"));
  ASSERT_NE(user1, nullptr);
  // "kN/m2" maps to qtDummy and "deg" to qtAngle, as in the unit test above; the caption is the
  // library's own text.
  EXPECT_EQ(user1->QuantityType(), qtDummy);
  EXPECT_EQ(user1->PropertyCaption(), "E_oed");
  EXPECT_EQ(
      dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetInternalPropertyFrom(first.get(), "User3"))->QuantityType(),
      qtAngle);
  // Compares the declarations themselves, not their contents: both soils must refer to one object.
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(second.get(), "User1")->Declaration(), user1->Declaration());
  // The derived parameter reads and writes the stored one.
  TMaterialXTools::SetUserPropertyValueFrom(first.get(), "User3", 31.0);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(first.get(), "User3"), 31.0);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(first.get(), "User2"), 0.45);
  // Another model after a reset: only its parameters remain.
  U::ResetUserParameters(first.get());
  EXPECT_TRUE(UserParameterNames(first.get(), StoredParameters()).empty());
  EXPECT_TRUE(UserParameterNames(first.get(), DerivedParameters()).empty());
  // Clay has one parameter and Hypo three, so anything the reset had left behind would show up as
  // User2 or User3.
  U::CreateUserParameters(first.get(), "mxthree64.so", "Clay", nullptr);
  EXPECT_EQ(UserParameterNames(first.get(), StoredParameters()), (std::vector<std::string>{"User1"}));
  // The same name User1 was qtDummy under Hypo. Declarations therefore have to be kept apart by
  // model and not by parameter name alone.
  EXPECT_EQ(
      dynamic_cast<TIPDoubleWithUnit*>(TMaterialXTools::GetInternalPropertyFrom(first.get(), "User1"))->QuantityType(),
      qtPressure);
  // An unknown library gives none.
  U::ResetUserParameters(first.get());
  U::CreateUserParameters(first.get(), "unknown64.so", "Hypo", nullptr);
  EXPECT_TRUE(UserParameterNames(first.get(), StoredParameters()).empty());
}

// Nobody calls CreateUserParameters for the target or for the loaded soils; assignment and loading
// have to do it from the library and model names.
TEST(UDSMFunctions, AssignAndLoadRecreateTheParametersOfTheModel) {
  ScopedUserLibraries libraries({{kThree, "mxthree64.so"}});
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialX> source = UserDefinedSoil(files, "Source", "mxthree64.so", "Hypo");
  U::CreateUserParameters(source.get(), "mxthree64.so", "Hypo", nullptr);
  TMaterialXTools::SetInternalPropertyValueFrom(source.get(), "User1", 4000.0);
  TMaterialXTools::SetInternalPropertyValueFrom(source.get(), "User3", 33.0);
  QvxPtr<TQvxMaterialX> target = UserDefinedSoil(files, "Target", "mxthree64.so", "Hypo");
  target->Assign(source.get());
  // User1 is read from the stored parameter and User3 through the derived one, so both collections
  // must have been rebuilt.
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(target.get(), "User1"), 4000.0);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(target.get(), "User3"), 33.0);

  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&files.Manager, true);
  list->Add(source.release());
  // Without library name: no derived user parameters after loading.
  list->Add(UserDefinedSoil(files, "Nameless", "", "Hypo").release());
  const std::string file = files.WriteMx(*list);
  // The file is read under its own register and manager, apart from the fixture's. The declaration
  // order matters: the list is destroyed before the manager it was created with, and the manager
  // before the register.
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialXList> loaded = TQvxMaterialXList::Create(&manager, true);
  THPReadErrorList errors;
  LoadMaterialXListFromFile(*loaded, file, &errors);
  // An ASSERT, since the checks below index both materials.
  ASSERT_EQ(loaded->Count(), 2);
  TQvxMaterialX* read = loaded->GetMaterialX(0);
  EXPECT_EQ(UserParameterNames(read, StoredParameters()), (std::vector<std::string>{"User1", "User2", "User3"}));
  EXPECT_EQ(UserParameterNames(read, DerivedParameters()), (std::vector<std::string>{"User1", "User2", "User3"}));
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(read, "User1"), 4000.0);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(read, "User3"), 33.0);
  EXPECT_TRUE(UserParameterNames(loaded->GetMaterialX(1), DerivedParameters()).empty());
}

// The index of AEntry in the value list of the derived enumeration.
std::int32_t EntryIndex(TIPEnumeration* AEnumeration, const std::string& AEntry) {
  // Works only for an enumeration whose declaration is the external derived kind. The search is
  // exact, including case, and gives the zero-based position or -1. Tests ask for the position
  // because the order of the scanned files is not fixed.
  const auto& entries =
      dynamic_cast<const TIPEnumeration_DerivedExternalDeclaration*>(AEnumeration->Declaration())->EnumerationStrings();
  const auto found = std::find(entries.begin(), entries.end(), AEntry);
  return found == entries.end() ? -1 : static_cast<std::int32_t>(found - entries.begin());
}

TEST(UDSMFunctions, ChoosingTheLibraryOrTheModelStoresItAndRebuildsTheParameters) {
  ScopedUserLibraries libraries({{kThree, "mxthree64.so"}, {kThree, "mxcopy64.so"}});
  MaterialXFilesFixture files;
  // gone64.so is not among the two scanned names, so the soil starts with a library that cannot be
  // chosen.
  QvxPtr<TQvxMaterialX> soil = UserDefinedSoil(files, "Chosen", "gone64.so", "Hypo");
  auto* library = dynamic_cast<TIPEnumeration*>(TMaterialXTools::GetUserPropertyFrom(soil.get(), "DllFile"));
  auto* model = dynamic_cast<TIPEnumeration*>(TMaterialXTools::GetUserPropertyFrom(soil.get(), "ModelInDll"));
  ASSERT_NE(library, nullptr);
  ASSERT_NE(model, nullptr);
  const std::int32_t three = EntryIndex(library, "mxthree64.so");
  const std::int32_t copy = EntryIndex(library, "mxcopy64.so");
  // -1 would mean that the scan did not offer the file, and the choices below would then test
  // nothing useful.
  ASSERT_GE(three, 0);
  ASSERT_GE(copy, 0);
  // A library no longer offered shows the first entry; an offered one shows its own.
  EXPECT_EQ(library->GetIntValue(), 0);
  // Choosing a library stores its name and clears the model, even though mxthree64.so has the Hypo
  // that was stored before.
  library->SetIntValue(three);
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(soil.get(), "DllFileDirect"), "mxthree64.so");
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(soil.get(), "ModelInDLLDirect"), "");
  EXPECT_EQ(library->GetIntValue(), three);
  // A model: its parameters for the stored library.
  model->SetIntValue(EntryIndex(model, "Clay"));
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(soil.get(), "ModelInDLLDirect"), "Clay");
  EXPECT_EQ(UserParameterNames(soil.get(), StoredParameters()), (std::vector<std::string>{"User1"}));
  model->SetIntValue(EntryIndex(model, "Hypo"));
  EXPECT_EQ(model->GetIntValue(), EntryIndex(model, "Hypo"));
  EXPECT_EQ(UserParameterNames(soil.get(), StoredParameters()), (std::vector<std::string>{"User1", "User2", "User3"}));
  EXPECT_EQ(UserParameterNames(soil.get(), DerivedParameters()), (std::vector<std::string>{"User1", "User2", "User3"}));
  // Each choice above may use an undo snapshot while it works, but none may remain open
  // afterwards.
  EXPECT_FALSE(files.Manager.IsUndoRedoSnapshotOpened());
  // Another library empties the model and removes the parameters.
  library->SetIntValue(copy);
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(soil.get(), "DllFileDirect"), "mxcopy64.so");
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(soil.get(), "ModelInDLLDirect"), "");
  EXPECT_TRUE(UserParameterNames(soil.get(), StoredParameters()).empty());
  EXPECT_TRUE(UserParameterNames(soil.get(), DerivedParameters()).empty());
  // An index outside the list raises the list's error and leaves no snapshot open.
  using SF = TSMXParametersConstructorFunctions;
  // The setters are called directly with an index on either side of the list: the two models end
  // at index 1, and -1 lies before the first library.
  EXPECT_EQ(MessageRaisedBy([&] { SF::UserModelSetter()(model, 7); }), "List index out of bounds (7)");
  EXPECT_EQ(MessageRaisedBy([&] { SF::UserDLLNameSetter()(library, -1); }), "List index out of bounds (-1)");
  EXPECT_FALSE(files.Manager.IsUndoRedoSnapshotOpened());
  // The refused index left the stored library untouched.
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(soil.get(), "DllFileDirect"), "mxcopy64.so");
}

}  // namespace
}  // namespace qvx
