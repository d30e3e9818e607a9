/*
 * Checks the concrete material classes and how their property trees react to changes. It covers
 * the names and storage registration of the classes, the creation of user-defined soil parameters
 * on assignment, the registered collection trees against a transcribed listing, and the rebuild
 * that follows a change of soil model or material type. The materials come from small test
 * parameter groups in the shared build fixture, extended here by fake groups, a fake parameter
 * service and a counting rule group. Much of the state sits in process-wide registries, so tests
 * that alter it have to put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/MaterialXClassRegistration.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/TestChecks.h"

using namespace qvx;
using namespace qvx::test;
using namespace qvx::test::mxbuild;

// The statement is wrapped in a lambda that captures by reference, so it can use the test's
// locals. A comma outside parentheses would split it into two macro arguments.
#define EXPECT_THROW_MSG(Statement, E, Message) EXPECT_EQ(MessageRaisedBy<E>([&] { Statement; }), Message)

namespace materialx_classes_test {

using T = TMaterialXTools;

// ---------------------------------------------------------------------------
// The material classes

TEST(MaterialXClasses, NamesOfTheNineClasses) {
  // One row for each concrete class; the structural base class is checked separately below because
  // it has no group and no storage name of its own.
  struct TRow {
    const TQvxMaterialXClass* Class;
    const char* ObjectTypeName;
    const char* TypeName;
    const char* Descriptive;
    const char* Group;
  };
  const TRow rows[] = {
      {&TQvxAnchorMaterialX::StaticClassType(), "AnchorMat", "Anchor", "Anchor", "Anchors"},
      {&TQvxBeamMaterialX::StaticClassType(), "BeamMat", "Beam", "Beam", "Beams"},
      {&TQvxCableMaterialX::StaticClassType(), "CableMat", "Cable", "Cable", "Cables"},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), "DiscontinuityMat", "Discontinuity", "Discontinuity",
       "Discontinuities"},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), "EmbeddedBeamMat", "EmbeddedBeam", "Embedded beam",
       "Embedded beams"},
      {&TQvxGeogridMaterialX::StaticClassType(), "GeogridMat", "Geogrid", "Geogrid", "Geogrids"},
      {&TQvxPlateMaterialX::StaticClassType(), "PlateMat", "Plate", "Plate", "Plates"},
      {&TQvxSoilMaterialX::StaticClassType(), "SoilMat", "Soil", "Soil", "Soil and interfaces"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Class->ClassName());
    EXPECT_EQ(row.Class->GetObjectTypeName(), row.ObjectTypeName);
    EXPECT_EQ(row.Class->GetMaterialXTypeName(), row.TypeName);
    EXPECT_EQ(row.Class->GetDescriptiveMaterialXTypeName(), row.Descriptive);
    EXPECT_EQ(row.Class->GetMaterialXGroupName(), row.Group);
    // Each concrete class must answer itself here, not a common base such as the structural class.
    EXPECT_EQ(row.Class->GetMaterialXClass(), row.Class);
    // Registered for storage at start under the object type name.
    EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName(row.ObjectTypeName), row.Class);
  }
  const TQvxMaterialXClass& structural = TQvxStructuralMaterialX::StaticClassType();
  EXPECT_EQ(structural.GetObjectTypeName(), "Material");
  EXPECT_EQ(structural.GetMaterialXTypeName(), "Structural");
  EXPECT_EQ(structural.GetDescriptiveMaterialXTypeName(), "Structural");
  EXPECT_EQ(structural.GetMaterialXClass(), &structural);
  // The base class leaves the group name to its descendants, and the message names the class that
  // lacks it.
  EXPECT_THROW_MSG(structural.GetMaterialXGroupName(), Exception,
                   "Implement DoGetMaterialGroupName for TQvxStructuralMaterialX");
  // Material is just the base class's type name: no class may be registered under it, or stored
  // data could create a material of no particular kind.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("Material"), nullptr);
}

TEST(MaterialXClasses, OlderCableNameAlsoWithLegacyMaterials) {
  std::string current;
  ASSERT_TRUE(TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName("CableBoltMat", current));
  EXPECT_EQ(current, "CableMat");
  // With the legacy switch on no class is registered, the older name still is.
  TQvxObjectClassRegistry::UnregisterClass(&TQvxSoilMaterialX::StaticClassType());
  TQvxClassTypeNameCompatibilityRegistry::Clear();
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  RegisterMaterialXClassesForStorage();
  // The switch is reset right after the one call that should see it, and before an ASSERT below
  // can leave the test early.
  ResetHiddenSetting("USE_LEGACY_MATERIALS");
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("SoilMat"), nullptr);
  // The older name is looked up in lower case here, which also shows that the lookup ignores case.
  ASSERT_TRUE(TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName("cableboltmat", current));
  EXPECT_EQ(current, "CableMat");
  // Registering again without the switch restores the process-wide registry for the tests that
  // follow.
  RegisterMaterialXClassesForStorage();
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("SoilMat"), &TQvxSoilMaterialX::StaticClassType());
}

struct MaterialXSoilTest : ::testing::Test, BuildFamilyFixture {};

TEST_F(MaterialXSoilTest, TheSoilModelAndItsName) {
  QvxPtr<TQvxMaterialX> soil = Soil(2);
  auto* typed = static_cast<TQvxSoilMaterialX*>(soil.get());
  EXPECT_EQ(typed->GetSoilModel(), TMXSoil_MaterialModel::mxsmmMohrCoulomb);
  EXPECT_EQ(typed->GetSoilModelName(), "Mohr-Coulomb");
  // A soil created this way has no soil model to read, so both getters raise instead of answering
  // with some default model.
  QvxPtr<TQvxSoilMaterialX> bare = TQvxSoilMaterialX::Create(static_cast<TQvxObjectManager*>(nullptr));
  EXPECT_THROW(bare->GetSoilModel(), EMaterialXTools);
  EXPECT_THROW(bare->GetSoilModelName(), EMaterialXTools);
}

// ---------------------------------------------------------------------------
// Assigning user-defined soils

class TUserDefinedMX_Model : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TUserDefinedMX_Model, TMXAssociatedParameterGroup)
};
class TUserDefinedMX_Root : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TUserDefinedMX_Root, TMXAssociatedParameterGroup)
public:
  // The root brings in the general group and the model group. Without the second, the DLL and
  // model name properties would not be created.
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TBuildMX_APG_General>());
    AEnumProc(APGClass<TUserDefinedMX_Model>());
  }
};

// Knows one model with five parameters; creating places User1..User5 into the
// persistent "UserDefinedParameters" (those missing) and records the call.
class TFakeUDSMParameters : public IUDSMParametersService {
public:
  // Values is kept for comparing identity only. It is not owned, and it may be null, as in the
  // calls made by the fixture itself.
  struct TCall {
    std::string Dll;
    std::string Model;
    TQvxObject* Values;
  };
  std::vector<TCall> Calls;

  // Properties keep their declarations: these live as long as the process.
  static TIPDoubleWithUnitDeclaration* DeclarationOf(const std::string& AName) {
    // The map is static because materials from several tests share these declarations, and a
    // property must not outlive the one it was made from. A repeated name returns the same object.
    static std::map<std::string, std::unique_ptr<TIPDoubleWithUnitDeclaration>> declarations;
    auto& declaration = declarations[AName];
    if (!declaration)
      declaration = std::make_unique<TIPDoubleWithUnitDeclaration>(AName, TQvxIntrinsicPropertyConfig{}, -1e9, 1e9,
                                                                   qtDummy, AName, -1);
    return declaration.get();
  }

  void EnumerateUserParametersDeclarations(const std::string& ADLLName, const std::string& AModelName,
                                           const std::function<void(const std::string&)>& AEnumProc) override {
    // An empty DLL or model name yields no parameters at all, which is the case the unnamed source
    // relies on.
    if (ADLLName.empty() || AModelName.empty()) return;
    for (int i = 1; i <= 5; ++i) AEnumProc("User" + std::to_string(i));
  }
  void CreateUserParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName, const std::string& AModelName,
                            TQvxObject* AValuesContainer) override {
    TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObjectInHierarchy);
    // Undo backups (made without manager) are copies too; only the materials of the test count.
    if (material->ObjectManager()) Calls.push_back({ADLLName, AModelName, AValuesContainer});
    TMXPropertyCollection* target = TMaterialXTools::GetPropertyCollectionByType(
        material, &TMXPropertyCollection_Soil_Persistent_UserDefinedParameters::StaticClassType());
    if (!target) return;
    for (int i = 1; i <= 5; ++i) {
      const std::string name = "User" + std::to_string(i);
      // Parameters that exist are left alone, so their values survive. With User1 and User2
      // present, only User3 to User5 are added.
      if (target->GetIntrinsicPropertyByName(name)) continue;
      target->AddIntrinsicProperty(DeclarationOf(name)->CreateInstanceOfProperty(target));
    }
  }
};

struct MaterialXUserDefinedSoilTest : MaterialXSoilTest {
  std::shared_ptr<TFakeUDSMParameters> Service = std::make_shared<TFakeUDSMParameters>();

  MaterialXUserDefinedSoilTest() {
    const auto* root = APGClass<TUserDefinedMX_Root>();
    // The key 100 is the model number that the UserDefined helper passes to Soil, so the two have
    // to match.
    TMaterialXRegistries::RegisterMXRootParameterGroup(
        mxfamily::MaterialAndModel(&TQvxSoilMaterialX::StaticClassType(), 100), root);
    // The default makes the stored SoilModel of a new material agree with the model its root was
    // registered for.
    RegisterOrganizer(root, mxpctPersistent,
                      {{"MaterialSet", "SoilModel", mxpctPersistent,
                        TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(
                            TMXSoil_MaterialModel::mxsmmUserDefined)}});
    const auto* model = APGClass<TUserDefinedMX_Model>();
    // Only persistent properties are declared; the null argument means this group contributes no
    // derived ones.
    RegisterConstructors(
        model,
        [](mxcons::TScriptedConstructor& c) {
          c.GetDeclarations()->Add("DllFileDirect", &TIPText::StaticClassType(), {}, "DLL");
          c.GetDeclarations()->Add("ModelInDLLDirect", &TIPText::StaticClassType(), {}, "Model");
        },
        nullptr);
    RegisterOrganizer(model, mxpctPersistent,
                      {{"UserDefinedModel", "DllFileDirect", mxpctPersistent, nullptr},
                       {"UserDefinedModel", "ModelInDLLDirect", mxpctPersistent, nullptr}});
    TQvxSoilMaterialX::SetUDSMParametersService(Service);
  }
  // The program's own service comes back when the framework had installed it, for the tests that follow.
  ~MaterialXUserDefinedSoilTest() override { TMXSoilUDSMFunctions::InstallUDSMParametersService(HadService); }

  // Although it is declared after the constructor, this member is initialized before the
  // constructor's body runs. It therefore records whether a service was present before the fake
  // one was installed, and the destructor uses that to restore the state.
  const bool HadService = TQvxSoilMaterialX::UDSMParametersService() != nullptr;

  QvxPtr<TQvxMaterialX> UserDefined(const std::string& ADll, const std::string& AModel, int AParameters) {
    QvxPtr<TQvxMaterialX> soil = Soil(100, "Udsm");
    dynamic_cast<TIPText*>(T::GetInternalPropertyFrom(soil.get(), "DllFileDirect"))->SetValue(ADll);
    dynamic_cast<TIPText*>(T::GetInternalPropertyFrom(soil.get(), "ModelInDLLDirect"))->SetValue(AModel);
    // All five parameters are made first and the surplus is removed afterwards: with AParameters
    // 2, User5, User4 and User3 go. The fake creates them for an empty model name too, so the
    // unnamed source still has its five.
    Service->CreateUserParameters(soil.get(), ADll, AModel, nullptr);
    TMXPropertyCollection* parameters = TMaterialXTools::GetPropertyCollectionByType(
        soil.get(), &TMXPropertyCollection_Soil_Persistent_UserDefinedParameters::StaticClassType());
    for (int i = 5; i > AParameters; --i)
      parameters->GetIntrinsicPropertyList()->RemoveByName("User" + std::to_string(i));
    // The fixture's own creation call is discarded, so the tests count just those caused by
    // Assign.
    Service->Calls.clear();
    return soil;
  }
};

TEST_F(MaterialXUserDefinedSoilTest, UserParametersAreMadeOnlyWhenMissingOrOfAnotherModel) {
  QvxPtr<TQvxMaterialX> source = UserDefined("udsm.so", "Creep", 5);
  // A user-defined soil takes a Mohr-Coulomb one: nothing.
  source->Assign(Soil(2).get());
  EXPECT_TRUE(Service->Calls.empty());
  // The source is built anew because the assignment before has given it the content of a
  // Mohr-Coulomb soil.
  source = UserDefined("udsm.so", "Creep", 5);
  // Same DLL and model, complete: nothing.
  QvxPtr<TQvxMaterialX> complete = UserDefined("udsm.so", "Creep", 5);
  complete->Assign(source.get());
  EXPECT_TRUE(Service->Calls.empty());
  // Lacking User3: made on the target, values from the source.
  QvxPtr<TQvxMaterialX> lacking = UserDefined("udsm.so", "Creep", 2);
  lacking->Assign(source.get());
  ASSERT_EQ(Service->Calls.size(), 1u);
  EXPECT_EQ(Service->Calls[0].Dll, "udsm.so");
  EXPECT_EQ(Service->Calls[0].Model, "Creep");
  // The source is passed as the container of values, so the new parameters can take their numbers
  // from it.
  EXPECT_EQ(Service->Calls[0].Values, source.get());
  EXPECT_NE(T::GetInternalPropertyFrom(lacking.get(), "User5"), nullptr);
  // Another model: made for the target's own DLL and model.
  Service->Calls.clear();
  // This target has all five parameters by name, so the differing model name alone must trigger
  // the call.
  QvxPtr<TQvxMaterialX> other = UserDefined("udsm.so", "Swelling", 5);
  other->Assign(source.get());
  ASSERT_EQ(Service->Calls.size(), 1u);
  EXPECT_EQ(Service->Calls[0].Model, "Swelling");
  // A source without model name leaves the target alone.
  Service->Calls.clear();
  QvxPtr<TQvxMaterialX> unnamed = UserDefined("udsm.so", "", 5);
  // User3 to User5 are missing from this target, yet no call may follow, because the source
  // doesn't name a model to go by.
  QvxPtr<TQvxMaterialX> target = UserDefined("udsm.so", "Creep", 2);
  target->Assign(unnamed.get());
  EXPECT_TRUE(Service->Calls.empty());
}

// ---------------------------------------------------------------------------
// The collection families

// The registered trees, in the listing's form.
std::string RegisteredTree(const std::vector<const TMXPropertyCollectionClass*>& ATopLevel) {
  std::ostringstream out;
  // The lambda is held in a std::function so that it can call itself. It writes a class before its
  // subcollections, in registration order, with two spaces per level, so a class at depth 2 starts
  // after four spaces.
  std::function<void(const TMXPropertyCollectionClass*, int)> walk = [&](const TMXPropertyCollectionClass* AClass,
                                                                         int ADepth) {
    out << std::string(2 * ADepth, ' ') << AClass->GetObjectTypeName() << " | " << AClass->ClassName() << " | "
        << AClass->GetPropertyCollectionCaption() << "\n";
    TMaterialXRegistries::EnumerateRegisteredMXPropertySubCollections(
        AClass, [&](const TMXPropertyCollectionClass* ASub) { walk(ASub, ADepth + 1); });
  };
  for (const TMXPropertyCollectionClass* top : ATopLevel) walk(top, 0);
  return out.str();
}

// The sections of the listing transcribed from the collection tables.
std::map<std::string, std::string> TranscribedTrees() {
  // The listing is found from the reference table's path: two steps up from the table file, then
  // the file name.
  const std::filesystem::path path =
      std::filesystem::path(QVX_MATFRAMEWORK_REFERENCE_TABLE).parent_path().parent_path() / "CollectionTrees.txt";
  std::ifstream in(path);
  // A non-fatal check is used because a function that returns a value can't use ASSERT. A missing
  // file yields an empty map, which the caller's check of the section count then stops.
  EXPECT_TRUE(in.good()) << path;
  std::map<std::string, std::string> sections;
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # are skipped. Other lines keep their leading spaces,
    // since the indentation carries the depth that is compared.
    if (line.empty() || line[0] == '#') continue;
    // Strips the brackets: the 14 characters of [soil derived] give the 12 of soil derived as the
    // section name.
    if (line[0] == '[') section = line.substr(1, line.size() - 2);
    else sections[section] += line + "\n";
  }
  return sections;
}

TEST(MaterialXCollections, RegisteredTreesMatchTheTables) {
  ScopedMaterialXFramework framework;
  RegisterSoilMXPropertyCollections();
  RegisterStructuralMXPropertyCollections();
  std::map<std::string, std::string> expected = TranscribedTrees();
  ASSERT_EQ(expected.size(), 4u);
  auto top = [](auto&&... AClasses) { return std::vector<const TMXPropertyCollectionClass*>{&AClasses...}; };
  EXPECT_EQ(RegisteredTree(top(TMXPropertyCollection_Soil_Internal::StaticClassType())), expected["soil persistent"]);
  // The derived trees have two top classes, and the listing expects User before Global.
  EXPECT_EQ(RegisteredTree(top(TMXPropertyCollection_Soil_User::StaticClassType(),
                               TMXPropertyCollection_Soil_Global::StaticClassType())),
            expected["soil derived"]);
  EXPECT_EQ(RegisteredTree(top(TMXPropertyCollection_Structural_Internal::StaticClassType())),
            expected["structural persistent"]);
  EXPECT_EQ(RegisteredTree(top(TMXPropertyCollection_Structural_User::StaticClassType(),
                               TMXPropertyCollection_Structural_Global::StaticClassType())),
            expected["structural derived"]);
  EXPECT_EQ(SoilMXPropertyCollectionClasses().size(), 162u);
  EXPECT_EQ(StructuralMXPropertyCollectionClasses().size(), 44u);
  // Each class answers its kind itself; type names are unique.
  std::set<std::string> typeNames;
  for (const auto* classes : {&SoilMXPropertyCollectionClasses(), &StructuralMXPropertyCollectionClasses()})
    for (const TMXPropertyCollectionClass* collectionClass : *classes) {
      SCOPED_TRACE(collectionClass->ClassName());
      // The kind comes as text and the constructor type as an enumeration. Both must tell the same
      // side, or a collection would be filled by the wrong constructors.
      const bool derived = collectionClass->GetPropertyCollectionKind() == "Derived";
      EXPECT_EQ(collectionClass->GetConstructorType(), derived ? mxpctDerived : mxpctPersistent);
      EXPECT_TRUE(typeNames.insert(collectionClass->GetObjectTypeName()).second);
    }
  // These two type names don't follow from the class names: the first is shortened, and the second
  // gains a Derived part.
  EXPECT_EQ(TMXPropertyCollection_Structural_Derived_ProjectParameters::StaticClassType().GetObjectTypeName(),
            "Structural_Derived_ProjectParams");
  EXPECT_EQ(TMXPropertyCollection_Soil_User::StaticClassType().GetObjectTypeName(), "Soil_Derived_User");
}

// Counts the notifications of a material's collection observable.
struct TCollectionNotifications {
  // The callback captures this, so an instance has to stay where it was constructed. The tests
  // declare it after the material, so it is destroyed first.
  TObserver Observer;
  int Count = 0;
  explicit TCollectionNotifications(TQvxMaterialX* AMaterial) {
    Observer.SetOnNotify([this](TObject*) { ++Count; });
    AMaterial->PropertyCollectionObservable()->AttachObserver(&Observer);
  }
};

// Counts the material's reconfigurations (one rule call each).
int& Reconfigurations() {
  // The count is shared by all tests in the process, so a test sets it to 0 after building its
  // material and before the step it measures.
  static int count = 0;
  return count;
}
class TCountingMX_ConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TCountingMX_ConfigGroup, TMXIPConfigurationGroup)
public:
  // A single rule for one property is enough: it is evaluated once per reconfiguration, so the
  // number of calls equals the number of passes.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("gammaUnsat", [](TQvxMaterialX*) {
      ++Reconfigurations();
      return mxvVisible;
    });
  }
};

struct MaterialXSoilModelChangeTest : MaterialXSoilTest {
  MaterialXSoilModelChangeTest() {
    // The rule is tied to the general group, and has to be registered before a material is
    // configured to be counted.
    TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TBuildMX_APG_General>(),
                                                             &TCountingMX_ConfigGroup::StaticClassType());
  }
  // Sets the shown enumeration and not the store, so the change takes the same path as an edit by
  // a user.
  static void SetModel(TQvxMaterialX* AMaterial, int AModel) {
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(AMaterial, "SoilModel"))->SetIntValue(AModel);
  }
};

TEST_F(MaterialXSoilModelChangeTest, ChangingTheSoilModelReshapesOnceAndTellsOnce) {
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  // The value differs from the 1000 a new soil has, so finding 2500 later proves that it was
  // carried over and not created afresh.
  T::SetInternalPropertyValueFrom(soil.get(), "E", 2500.0);
  TCollectionNotifications notifications(soil.get());
  Reconfigurations() = 0;
  SetModel(soil.get(), 2);
  EXPECT_EQ(soil->RootAPGClass(), APGClass<TBuildMX_SoilRoot_B>());
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(soil.get(), "SoilModel"),
            TMXSoil_MaterialModel::mxsmmMohrCoulomb);
  // phi belongs to the new root and starts with its default, while E, which both models have, must
  // keep its value.
  EXPECT_EQ(T::GetUserPropertyValueFrom(soil.get(), "phi"), 30.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "E"), 2500.0);
  EXPECT_EQ(notifications.Count, 1);
  EXPECT_EQ(Reconfigurations(), 1);
  // The same model again: no rebuild, but the observers hear of it.
  T::GetUserPropertyFrom(soil.get(), "phi")->SetCaption("marked");
  notifications.Count = 0;
  // (as a change of the stored model to the value it has)
  TQvxIntrinsicProperty* model = T::GetInternalPropertyFrom(soil.get(), "SoilModel");
  // The change notice is sent by hand because the stored value itself stays the same.
  static_cast<TMXPropertyCollection*>(model->Owner())->IntrinsicPropertyChanged(model);
  EXPECT_EQ(T::GetUserPropertyFrom(soil.get(), "phi")->Caption(), "marked");
  EXPECT_EQ(notifications.Count, 1);
  // Any other persistent property leaves root and observers alone.
  notifications.Count = 0;
  // This change goes through the same owner's notification, which must tell the soil model apart
  // from other properties.
  dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(soil.get(), "DrainageType"))->SetIntValue(2);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(soil.get(), "DrainageType"), mxsdtUndrainedB);
  EXPECT_EQ(notifications.Count, 0);
  EXPECT_EQ(T::GetUserPropertyFrom(soil.get(), "phi")->Caption(), "marked");
}

TEST_F(MaterialXSoilModelChangeTest, AModelWithoutRootKeepsTheTrees) {
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  // Model 16 has no registered root, so the lookup raises during the change. The checks below
  // require that the old root and values remain and that the nesting depth returns to zero in
  // spite of the exception.
  EXPECT_THROW_MSG(SetModel(soil.get(), 16), EMaterialXRegistries,
                   "Cannot find the registered root associated parameter group for \"TQvxSoilMaterialX\"");
  EXPECT_EQ(soil->RootAPGClass(), APGClass<TBuildMX_SoilRoot_A>());
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "E"), 1000.0);
  EXPECT_FALSE(soil->GetInternalMXPropertyCollection()->IsChangeNested());
  EXPECT_FALSE(soil->IsUnderConstruction());
}

// The persistent side hangs directly under Strength, the derived side one level lower under Shear,
// so code can't assume that both trees have the same shape.
TEST_F(MaterialXSoilTest, TheTwoSidesOfShearStrengthDepthDependency) {
  EXPECT_EQ(TMXPropertyCollection_Soil_Persistent_Strength_Shear_DepthDependency::StaticClassType()
                .GetParentPropertyCollectionClass(),
            &TMXPropertyCollection_Soil_Persistent_Strength::StaticClassType());
  EXPECT_EQ(TMXPropertyCollection_Soil_Derived_Strength_Shear_DepthDependency::StaticClassType()
                .GetParentPropertyCollectionClass(),
            &TMXPropertyCollection_Soil_Derived_Strength_Shear::StaticClassType());
  // Captions recur, names do not.
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  int byCaption = 0;
  int byName = 0;
  T::EnumeratePropertyCollections(soil->GetUserMXPropertyCollection(), [&](TMXPropertyCollection* ACollection) {
    // The comparisons add 0 or 1 to the counters. Returning false lets the walk continue, which
    // the caption count needs in order to exceed 1.
    byCaption += ACollection->AlternativeCaption() == "Stiffness";
    byName += ACollection->HasAlternativeName("AdvancedMechanicalStiffness");
    return false;
  });
  EXPECT_GT(byCaption, 1);
  EXPECT_EQ(byName, 1);
}

// ---------------------------------------------------------------------------
// Structural material types

// A structural material of none of the seven kinds.
class TOddMX_StructuralMaterial : public TQvxStructuralMaterialX {
  QVX_METACLASS(TOddMX_StructuralMaterial, TQvxStructuralMaterialX)
public:
  // The group name has to be supplied, since the structural base class raises for it.
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Odd"; }
};

TEST_F(MaterialXSoilTest, ChangingTheMaterialTypeReshapesTheBeam) {
  QvxPtr<TQvxMaterialX> beam = Beam(1);
  T::SetInternalPropertyValueFrom(beam.get(), "EA", 7e6);
  // An elastic beam has no Np at all, so finding it after the change shows that the tree really
  // was rebuilt.
  EXPECT_EQ(T::GetInternalPropertyFrom(beam.get(), "Np"), nullptr);
  TCollectionNotifications notifications(beam.get());
  dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(beam.get(), "MaterialType"))->SetIntValue(2);
  EXPECT_EQ(beam->RootAPGClass(), APGClass<TBuildMX_BeamRoot_Elastoplastic>());
  // Np arrives with the default of the new group, whereas EA keeps the 7e6 stored before the
  // change.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(beam.get(), "Np"), 100.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(beam.get(), "EA"), 7e6);
  EXPECT_EQ(notifications.Count, 1);
  EXPECT_EQ(T::GetPropertyCollectionByType(beam.get(),
                                           &TMXPropertyCollection_Structural_Persistent_Strength::StaticClassType())
                ->ClassType()
                .GetObjectTypeName(),
            "Structural_Persistent_Strength");
  // Any other property does neither.
  notifications.Count = 0;
  // A value typed into EA reaches the persistent side as well, but it must neither notify the
  // collection observers nor replace the root.
  T::SetUserPropertyValueFrom(beam.get(), "EA", 8e6);
  EXPECT_EQ(notifications.Count, 0);
  EXPECT_EQ(beam->RootAPGClass(), APGClass<TBuildMX_BeamRoot_Elastoplastic>());
}

TEST_F(MaterialXSoilTest, TheMaterialTypeOfAnUnknownStructuralClassRaisesAfterTheChange) {
  const auto* odd = &TOddMX_StructuralMaterial::StaticClassType();
  // Factory and root are registered before the material is made, because its construction needs
  // both. Only type 1 gets a root.
  TMaterialXRegistries::RegisterFactoryFunctions(odd, &TStructuralMaterialXFactoryFunctions::StaticClassType());
  TMaterialXRegistries::RegisterMXRootParameterGroup(mxfamily::MaterialAndModel(odd, 1),
                                                     APGClass<TBuildMX_BeamRoot_Elastic>());
  QvxPtr<TQvxMaterialX> material = MakeTestMaterialX(&Manager, odd, 1);
  TCollectionNotifications notifications(material.get());
  // The failure comes from the class itself, for which no root can be chosen, and the message
  // names it.
  EXPECT_THROW_MSG(
      dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(material.get(), "MaterialType"))->SetIntValue(2),
      EMXPropertyCollection_Structural, "Unable to get RootAPGClass for material of class TOddMX_StructuralMaterial");
  // The change handling completed: depth balanced, after-hook run.
  EXPECT_FALSE(material->GetInternalMXPropertyCollection()->IsChangeNested());
  // Unlike a plain success, the type change raised, yet the observers are still told once and the
  // elastic root stays in place.
  EXPECT_EQ(notifications.Count, 1);
  EXPECT_EQ(material->RootAPGClass(), APGClass<TBuildMX_BeamRoot_Elastic>());
}

}  // namespace materialx_classes_test
