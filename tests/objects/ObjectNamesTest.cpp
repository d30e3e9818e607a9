/*
 * Checks the rules for object names and the registry that finds object classes by type name. Name
 * checks, reserved words, the validity cache and the class registries are state shared by the
 * whole process, so tests that add to them take their additions out again. The registry tests hold
 * a ScopedTestClasses for this, whose destructor unregisters its classes even when an assertion
 * ends the test early. The two classes declared midway exist to be refused at registration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvxOLStringConstants.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxObjectList.h"
#include "tests/objects/ObjectTestClasses.h"

namespace qvx {
namespace object_names_test {

using objects_test::ScopedTestClasses;
using objects_test::TTestObject;
using objects_test::TTestSubObject;

TEST(ObjectNamesTest, NameValidity) {
  struct Case {
    std::string name;
    TNameError error;
  };
  // Reserved words match in any letter case but only as a whole: "FOR" is refused, while "format",
  // which begins with "for", is accepted.
  const std::vector<Case> cases = {
      {"Plate_1", neNone},
      {"a", neNone},
      {"\xC3\xA9tage", neNone},  // first character above 127
      {"Pl\xC3\xA4tte", neNone},
      {"", neNoName},
      {"1Plate", neInvalidStartChar},
      {"_a", neInvalidStartChar},
      {" a", neInvalidStartChar},
      {"Plate-1", neInvalidChar},
      {"Plate 1", neInvalidChar},
      {"for", neReservedWord},
      {"FOR", neReservedWord},
      {"Mod", neReservedWord},
      {"format", neNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Twice: the second answer comes from the cache.
    EXPECT_EQ(GetObjectNameError(c.name), c.error);
    EXPECT_EQ(GetObjectNameError(c.name), c.error);
    EXPECT_EQ(IsValidObjectName(c.name), c.error == neNone);
  }
}

TEST(ObjectNamesTest, AWordReservedAfterItWasCheckedIsInvalidFromThenOn) {
  EXPECT_TRUE(IsValidObjectName("Quux"));
  // The check before this leaves a valid answer for "Quux" behind, so registering the word must
  // also overrule answers already given.
  RegisterReservedKeyword("quux");
  EXPECT_FALSE(IsValidObjectName("Quux"));
  EXPECT_EQ(GetObjectNameError("QUUX"), neReservedWord);
  // Restore the list as the core's start fills it.
  ClearReservedKeywords();
  // Clearing drops the built-in words too. Without this call the "for" and "Mod" cases of
  // NameValidity would fail if they ran later in the same process.
  RegisterCommandInterpreterKeywords();
  EXPECT_TRUE(IsValidObjectName("Quux"));
}

TEST(ObjectNamesTest, TheValidityCacheIsBounded) {
  ClearNameValidityCache();
  // Each name is different, so 20000 checks far exceed the limit of 4096 entries and force the
  // cache to discard some.
  for (int i = 0; i < 20000; ++i) IsValidObjectName("Name" + std::to_string(i));
  EXPECT_LE(NameValidityCacheCount(), 4096);
  EXPECT_GT(NameValidityCacheCount(), 0);
}

TEST(ObjectNamesTest, NameConversions) {
  EXPECT_EQ(ConvertTextToObjectName("my new plate", 1), "MyNewPlate");
  EXPECT_EQ(ConvertTextToObjectName("my new plate", 0), "mynewplate");
  // Characters that cannot start a name are dropped until a letter comes: the "2" goes, "nd"
  // becomes "Nd", and the spaces and brackets vanish after marking where the next capital goes.
  EXPECT_EQ(ConvertTextToObjectName("2nd anchor (top)", 1), "NdAnchorTop");
  EXPECT_EQ(ConvertTextToObjectName("  __x-y z ", 2), "xyz");
  EXPECT_EQ(ConvertTextToObjectName("", 1), "");
  EXPECT_EQ(ConvertTextToObjectName("12 34", 1), "");
  // Characters above 127 are identifier characters and stay as they are.
  EXPECT_EQ(ConvertTextToObjectName("\xC3\xA9tage haut", 1), "\xC3\xA9tageHaut");

  EXPECT_EQ(ConvertObjectNameCase("  PLATE_1 ", true), "plate_1");
  EXPECT_EQ(ConvertObjectNameCase("Plate", false), "Plate");
  // Only the ends are trimmed. The inner space stays, so the result need not be a valid object
  // name.
  EXPECT_EQ(ConvertObjectNameCase("\tMixed Case\n", false), "Mixed Case");
  EXPECT_EQ(SimplifyNameForComparison(" Soil-Layer (1) ", true), "soillayer1");
}

TEST(ObjectClassRegistryTest, LookupByTypeNameInAnyCaseAndByLegacyName) {
  ScopedTestClasses classes;
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("QVXOBJECT"), &TQvxObject::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("testobject"), &TTestObject::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("NoSuchType"), nullptr);

  TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility("OldTestObject", "TestObject");
  // An old name may point to a type that is not registered; the lookup then gives nullptr instead
  // of raising.
  TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility("GoneObject", "NotRegistered");
  EXPECT_THROW(TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility("OLDTESTOBJECT", "X"), EListError);
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("oldtestobject"), &TTestObject::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("GoneObject"), nullptr);
  // Starts non-empty to show that a failed lookup clears the output string.
  std::string current = "stale";
  EXPECT_FALSE(TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName("Unknown", current));
  EXPECT_EQ(current, "");
  // The entries outlive the test, and a repeated run in one process would raise EListError on
  // adding "OldTestObject" again.
  TQvxClassTypeNameCompatibilityRegistry::Clear();

  // A created object of a class found by type name is of exactly that class.
  QvxPtr<TQvxObject> made = TQvxObjectClassRegistry::GetClassByTypeName("TestSubObject")->Create(nullptr);
  EXPECT_EQ(made->ClassName(), "TTestSubObject");
}

// A class whose type name differs from TTestObject's only in letter case.
class TTESTOBJECT : public TQvxObject {
  QVX_METACLASS(TTESTOBJECT, TQvxObject)
};
// A class whose type name is no valid object name.
class T1Bad : public TQvxObject {
  QVX_METACLASS(T1Bad, TQvxObject)

public:
  // Supplies the type name used at registration; its leading digit makes it invalid.
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "1Bad"; }
};

TEST(ObjectClassRegistryTest, RegistrationErrors) {
  ScopedTestClasses classes;
  try {
    // Clashes with TTestObject, which the fixture has registered: both type names are "testobject"
    // when letter case is ignored.
    TQvxObjectClassRegistry::RegisterClass(&TTESTOBJECT::StaticClassType());
    ADD_FAILURE() << "a second class of the same type name was registered";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot register two classes by the name TESTOBJECT.");
  }
  try {
    TQvxObjectClassRegistry::RegisterClass(&T1Bad::StaticClassType());
    ADD_FAILURE() << "an invalid type name was registered";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid registration name \"1Bad\"");
  }
}

TEST(ObjectClassRegistryTest, EnumClassesVisitsDescendantsOfTheAncestor) {
  ScopedTestClasses classes;
  const auto visit = [](const TQvxObjectClass* ancestor) {
    std::vector<std::string> names;
    TQvxObjectClassRegistry::EnumClasses(ancestor, [&](const TQvxObjectClass* c) { names.push_back(c->ClassName()); });
    return names;
  };
  // Registration order; the unit also registers the observable object and the
  // property kinds between the base classes and the test classes.
  const std::vector<std::string> all = visit(&TQvxObject::StaticClassType());
  // Stops here if the list is too short, as the indexing and the end() - 2 below would otherwise
  // run out of range.
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all[0], "TQvxObject");
  EXPECT_EQ(all[1], "TQvxObjectList");
  EXPECT_EQ((std::vector<std::string>(all.end() - 2, all.end())),
            (std::vector<std::string>{"TTestObject", "TTestSubObject"}));
  // The ancestor itself is visited too, so a class without registered descendants yields just its
  // own name.
  EXPECT_EQ(visit(&TQvxObjectList::StaticClassType()), (std::vector<std::string>{"TQvxObjectList"}));
  EXPECT_EQ(visit(&TTestObject::StaticClassType()), (std::vector<std::string>{"TTestObject", "TTestSubObject"}));
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassTypeNameByIndex(0), "qvxobject");
}

}  // namespace object_names_test
}  // namespace qvx
