/*
 * Saves lists of sample materials to files, loads them into a new list and compares the result
 * with the list that was saved. A fixture writes either the plain file or, through WriteDamaged,
 * one whose storage tree a callback has edited first, so a test can plant wrong, surplus or
 * missing nodes. The helpers at the top look into loaded materials and into storage trees. Loading
 * reports in two ways, and the tests keep them apart: entries in a read error list while reading
 * goes on, or an exception whose message is compared. Some tests also set class-wide or registry
 * state, which makes the order of their steps matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "loaders/resultfiles/DataLoaderServices.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXPersisters.h"
#include "runtime/AsciiText.h"
#include "runtime/NameIndex.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/MaterialXFiles.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace {

using namespace test;
using namespace test::mxfiles;
using test::mxtree::TTreeCurveRowLimit;

// The stored parameters of a material by name.
std::map<std::string, TQvxIntrinsicProperty*> StoredParametersOf(TQvxMaterialX* AMaterial) {
  std::map<std::string, TQvxIntrinsicProperty*> result;
  TMaterialXTools::EnumeratePropertiesInCollection(
      AMaterial,
      [&](TQvxIntrinsicProperty* AProperty) {
        // Properties with these base names are left out, so the map holds the material's
        // parameters only. If a name came up twice, emplace would keep the first property.
        if (!TMaterialXFactoryFunctions::BaseFeaturePropertyNames().count(AProperty->Name()))
          result.emplace(AProperty->Name(), AProperty);
        // False lets the enumeration go on; the map needs to see every property.
        return false;
      },
      TGetPropertyFilterRec::Internal(), false);
  return result;
}

// Whether any node of a derived collection in the tree holds more than its "ParentId" and "UserFeatures".
bool DerivedNodeHoldsProperties(THierarchicStorage& ANode) {
  // A node's name is also the type name of the class it stores. The cast gives null for a node
  // that is no property collection, such as a material or a plain value; such a node is not
  // checked itself, but its children still are.
  const auto* collectionClass =
      dynamic_cast<const TMXPropertyCollectionClass*>(TQvxObjectClassRegistry::GetClassByTypeName(ANode.GetName()));
  for (int i = 0; i < ANode.GetChildCount(); ++i) {
    THierarchicStorage& child = *ANode.GetChildByIndex(i);
    if (collectionClass && collectionClass->GetConstructorType() == mxpctDerived &&
        !SameTextAscii(child.GetName(), "ParentId") && !SameTextAscii(child.GetName(), "UserFeatures")) {
      // Records the failure with both names, which the caller's EXPECT_FALSE could not tell. The
      // walk then stops at the first offending child.
      ADD_FAILURE() << ANode.GetName() << " holds " << child.GetName();
      return true;
    }
    if (DerivedNodeHoldsProperties(child)) return true;
  }
  return false;
}

// The stored table "Curve" of a material of the test family.
TIPAdvancedTableDoubles* CurveOf(TQvxMaterialX* AMaterial) {
  // Null if the parameter is missing or is another kind of table. The callers use the result at
  // once, so AMaterial must have a "Curve" of this type.
  return dynamic_cast<TIPAdvancedTableDoubles*>(TMaterialXTools::GetInternalPropertyFrom(AMaterial, "Curve"));
}

// The first node of that name below ANode, depth first.
THierarchicStorage* FindChild(THierarchicStorage& ANode, const std::string& AName) {
  // ANode itself is not compared. A child is compared before its own subtree, and that subtree is
  // searched before the next sibling. The result points into the tree and must not outlive it;
  // null means no such node.
  for (int i = 0; i < ANode.GetChildCount(); ++i) {
    THierarchicStorage* child = ANode.GetChildByIndex(i);
    if (SameTextAscii(child->GetName(), AName)) return child;
    if (THierarchicStorage* found = FindChild(*child, AName)) return found;
  }
  return nullptr;
}

using TWriter = std::string (MaterialXFilesFixture::*)(TQvxMaterialXList&, const std::string&);
using TReader = void (*)(TQvxMaterialXList&, const std::string&, THPReadErrorList*);

TEST(MaterialXPersistence, ARoundTripKeepsEveryStoredValueRootIdentityNameAndColourInBothForms) {
  // The writers are member functions of the fixture and the readers are free functions. Each pair
  // ties a writer to the reader for its form, so another form needs only one more pair here.
  const std::pair<TWriter, TReader> forms[] = {{&MaterialXFilesFixture::WriteMx, &LoadMaterialXListFromFile},
                                               {&MaterialXFilesFixture::WriteQvxml, &LoadMaterialXListFromModelFile}};
  for (const auto& [write, read] : forms) {
    // Made inside the loop, so each form starts with a fixture and a sample list of its own.
    MaterialXFilesFixture files;
    QvxPtr<TQvxMaterialXList> saved = files.SampleList();
    // A table of three rows in place of the two default ones.
    CurveOf(saved->GetMaterialX(0))->SetValues({0.0, 0.0, 0.01, 40.0, 0.02, 55.0});
    const std::string file = (files.*write)(*saved, "materials.file");
    // A second manager: the identifiers are free there.
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    QvxPtr<TQvxMaterialXList> loaded = TQvxMaterialXList::Create(&manager, true);
    THPReadErrorList errors;
    read(*loaded, file, &errors);
    // Comparing the texts with an empty vector, not a count with zero, prints the unexpected
    // messages when this fails.
    EXPECT_EQ(ReadErrorTexts(errors), std::vector<std::string>{});
    // An ASSERT, because the loop below uses the saved list's indexes on the loaded list.
    ASSERT_EQ(loaded->Count(), saved->Count());
    for (int i = 0; i < saved->Count(); ++i) {
      TQvxMaterialX* before = saved->GetMaterialX(i);
      TQvxMaterialX* after = loaded->GetMaterialX(i);
      SCOPED_TRACE(before->GetName());
      // The class type objects are compared by address: the loaded material must be of the very
      // same class, not just of one with an equal name.
      EXPECT_EQ(&after->ClassType(), &before->ClassType());
      EXPECT_EQ(after->GetName(), before->GetName());
      EXPECT_TRUE(TUniqueID::SameIDs(after->UniqueID(), before->UniqueID()));
      EXPECT_EQ(after->RootAPGClass(), before->RootAPGClass());
      EXPECT_EQ(after->GetColor(), before->GetColor());
      const auto stored = StoredParametersOf(before);
      // From here to the end of the loop body "read" is this map and hides the reader function of
      // the same name.
      const auto read = StoredParametersOf(after);
      // The loop below walks the saved names only and would not notice a parameter that exists
      // only after loading. Equal sizes together with every saved name found mean that both sets
      // of names are the same.
      EXPECT_EQ(read.size(), stored.size());
      for (const auto& [name, property] : stored) {
        // Must stop the test here, since at() throws for a name that is not in the map.
        ASSERT_TRUE(read.count(name)) << name;
        EXPECT_TRUE(read.at(name)->HasSameValueAs(property)) << name;
      }
    }
    // The derived side is built again and reads the stored values.
    TQvxMaterialX* clay = loaded->GetMaterialX(0);
    // The shear modulus E / (2 (1 + nu)): with E = 2500 and nu = 0.3 this is 2500 / 2.6, about
    // 961.5. It is a derived value, so it comes out right only if the stored values behind it were
    // read.
    EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(clay, "G"), 2500.0 / 2.6);
    EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(clay, "c"), 12.0);
    EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(loaded->GetMaterialX(3), "Np"), 250.0);
    ASSERT_EQ(CurveOf(clay)->RowCount(), 3);
    // GetValue takes the column first and then the row, both from zero. The values were set row by
    // row as (0, 0), (0.01, 40), (0.02, 55), so column 1 of row 2 is 55.
    EXPECT_DOUBLE_EQ(CurveOf(clay)->GetValue(1, 2), 55.0);
  }
}

TEST(MaterialXPersistence, StoredConstructionParametersComeBackWithTheirFrozenValues) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  TQvxMaterialX* clay = list->GetMaterialX(0);
  CurveOf(clay)->SetValues({0.0, 0.0, 0.01, 40.0, 0.02, 55.0});
  // Chooses which parameters the snapshot takes: a plain number, a table and a derived value, so
  // that each kind goes through the file.
  TQvxMaterialConstructionParameters::SetPropertyNamesSource([](TQvxMaterialX*) {
    return std::vector<std::string>{"c", "Curve", "G"};
  });
  clay->EnsureConstructionParametersExist();
  // The source belongs to the class, not to this material, so it is taken away as soon as the
  // snapshot exists. Left in place it would reach other materials and later tests. The load below
  // also runs without it, so the three parameters must come from the file.
  TQvxMaterialConstructionParameters::SetPropertyNamesSource(nullptr);
  // The file's snapshot holds another c than the material: the copy reads the snapshot's.
  const std::string file = files.WriteDamaged(*list, [](THierarchicStorage& AList) {
    THierarchicStorage* stored = AList.GetChildByIndex(0)->GetChildByName("ConstructionParameters");
    // Inside a lambda an ASSERT leaves only the lambda. It guards the lines below it, while the
    // test itself goes on with the failure recorded.
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetChildByName("c"), nullptr);
    // The material keeps c = 12 in the same file. The two different numbers show at the end which
    // of them each side has read.
    stored->GetChildByName("c")->SetValueAsDouble(99.0);
    // A name the material has no derived parameter of is skipped.
    stored->AddChild("Gone")->SetValueAsDouble(1.0);
  });
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
  EXPECT_EQ(ReadErrorTexts(errors), std::vector<std::string>{});
  TQvxMaterialX* read = loaded->GetMaterialX(0);
  TQvxMaterialConstructionParameters* parameters = read->ConstructionParameters();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->Property<TIPText>("materialclass")->GetValue(), "TQvxSoilMaterialX");
  EXPECT_EQ(parameters->GetIntrinsicPropertyByName("Gone"), nullptr);
  auto* c = dynamic_cast<TIPDouble*>(parameters->GetIntrinsicPropertyByName("c"));
  auto* g = dynamic_cast<TIPDouble*>(parameters->GetIntrinsicPropertyByName("G"));
  auto* curve = dynamic_cast<TIPAdvancedTable*>(parameters->GetIntrinsicPropertyByName("Curve"));
  ASSERT_NE(c, nullptr);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(curve, nullptr);
  EXPECT_DOUBLE_EQ(c->GetValue(), 99.0);
  EXPECT_DOUBLE_EQ(g->GetValue(), 2500.0 / 2.6);
  ASSERT_EQ(curve->RowCount(), 3);
  // The cells of this table are properties of their own, unlike the plain numbers CurveOf gives
  // access to, so the cell is cast before its value is read. Row 1 is (0.01, 40).
  EXPECT_DOUBLE_EQ(dynamic_cast<TIPDouble*>(curve->GetCellByIndex(1, 1))->GetValue(), 40.0);
  // The material's own value is the file's material's.
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(read, "c"), 12.0);
}

TEST(MaterialXPersistence, StoredTablesKeepTheirRowsWithinTheTablesLimit) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  // The first material's table is saved with no rows at all, the second one's is overfilled below;
  // one load covers both ends of the range.
  CurveOf(list->GetMaterialX(0))->SetValues({});
  // The second soil's table: its second row lacks a cell, and there are more rows than the table takes.
  const std::string file = files.WriteDamaged(*list, [](THierarchicStorage& AList) {
    THierarchicStorage* curve = FindChild(*AList.GetChildByIndex(1), "Curve");
    ASSERT_NE(curve, nullptr);
    curve->Clear();
    // With a limit of 20 this writes rows 0 to 22, three more than the table takes.
    for (int row = 0; row < TTreeCurveRowLimit + 3; ++row) {
      THierarchicStorage* node = curve->AddChild("Row");
      // Strain is the row number and Stress ten times that, so any cell read back tells which
      // stored row it came from.
      node->AddChild("Strain")->SetValueAsDouble(row);
      if (row != 1) node->AddChild("Stress")->SetValueAsDouble(10.0 * row);
    }
  });
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
  // An empty table stays empty (the default rows are not brought back).
  EXPECT_EQ(CurveOf(loaded->GetMaterialX(0))->RowCount(), 0);
  TIPAdvancedTableDoubles* many = CurveOf(loaded->GetMaterialX(1));
  ASSERT_EQ(many->RowCount(), TTreeCurveRowLimit);
  // Row 2 still holds its own 10 * 2 = 20: the gap in row 1 does not move later cells up.
  EXPECT_DOUBLE_EQ(many->GetValue(1, 2), 20.0);
  EXPECT_DOUBLE_EQ(many->GetValue(0, 1), 1.0);
  // The missing Stress of row 1 reads as 0, while the row itself stays, with its Strain of 1
  // checked above.
  EXPECT_DOUBLE_EQ(many->GetValue(1, 1), 0.0);
  // The last row kept is row 19 with a Stress of 190, so the first 20 rows are taken and the
  // surplus is cut from the end.
  EXPECT_DOUBLE_EQ(many->GetValue(1, TTreeCurveRowLimit - 1), 10.0 * (TTreeCurveRowLimit - 1));
  const std::vector<std::string> texts = ReadErrorTexts(errors);
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& AText) {
                           // The text spells out 20 and 3, so it has to change together with
                           // TTreeCurveRowLimit or with the number of surplus rows above.
                           return AText.find("holds at most 20 rows; the other 3 stored rows were skipped") !=
                                  std::string::npos;
                         }),
            texts.end())
      << ::testing::PrintToString(texts);
}

TEST(MaterialXPersistence, DerivedCollectionsAreStoredWithoutPropertiesAndStrayChildrenAreNeverRead) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  THPObject* persister = THierarchicPersisters::GetPersisterForObject(list.get());
  // The tree is built in memory here and examined without a file between. The caller owns it.
  std::unique_ptr<THierarchicStorage> root =
      persister->BuildStorageFor(list.get(), &THSQvxBinaryXML::StaticClassType());
  EXPECT_FALSE(DerivedNodeHoldsProperties(*root));
  // The root group is stored as the type name of its class, which is how a reader can find the
  // class again.
  EXPECT_EQ(root->GetChildByIndex(0)->GetChildByName("RootAPG")->GetValueAsString(""),
            APGClass<mxbuild::TBuildMX_SoilRoot_B>()->GetObjectTypeName());
  // A "User" collection holding a child of a name its groups declare, with a
  // value nobody derives, and one no group declares: both are left alone.
  const std::string userType = TMXPropertyCollection_Soil_User::StaticClassType().GetObjectTypeName();
  // WriteDamaged edits the tree of its own writing; the tree checked above is not touched.
  const std::string file = files.WriteDamaged(*list, [&](THierarchicStorage& AList) {
    THierarchicStorage* features = AList.GetChildByIndex(0)->GetChildByName("UserFeatures");
    for (int i = 0; i < features->GetChildCount(); ++i)
      if (SameTextAscii(features->GetChildByIndex(i)->GetName(), userType)) {
        // The derived E is 2500, so a 77 after loading would show that the stray child had been
        // read.
        features->GetChildByIndex(i)->AddChild("E")->SetValueAsDouble(77.0);
        features->GetChildByIndex(i)->AddChild("Bogus")->SetValueAsDouble(1.0);
      }
  });
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
  TQvxMaterialX* clay = loaded->GetMaterialX(0);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(clay, "E"), 2500.0);
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(clay, "Bogus"), nullptr);
  // The "User" collection is there with its derived parameters although the file holds none of
  // them: it is built again, not read.
  EXPECT_NE(TMaterialXTools::GetUserPropertyFrom(clay, "G"), nullptr);
}

TEST(MaterialXPersistence, AStoredUserTreeIsNotReadSoItsDamageCostsNothing) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  const std::string userType = TMXPropertyCollection_Soil_User::StaticClassType().GetObjectTypeName();
  // The identifier is copied before writing, to be compared with that of the collection in the
  // loaded material.
  const TUniqueID storedUser = TMaterialXTools::GetPropertyCollectionByType(
                                   list->GetMaterialX(0), &TMXPropertyCollection_Soil_User::StaticClassType())
                                   ->UniqueID();
  // An identifier that is no GUID, and below it a node of a type nobody registered: read, either raises.
  int damaged = 0;
  const std::string file = files.WriteDamaged(*list, [&](THierarchicStorage& AList) {
    THierarchicStorage* features = AList.GetChildByIndex(0)->GetChildByName("UserFeatures");
    for (int i = 0; i < features->GetChildCount(); ++i) {
      THierarchicStorage* user = features->GetChildByIndex(i);
      if (!SameTextAscii(user->GetName(), userType)) continue;
      ++damaged;
      user->SetNamedValue("ID", "not an identifier");
      // The stray node goes below an existing "UserFeatures" if there is one, and otherwise below
      // one made for it.
      THierarchicStorage* below = user->GetChildByName("UserFeatures");
      (below ? below : user->AddChild("UserFeatures"))->AddChild("NoSuchCollectionType");
    }
  });
  // Without this check the test would also pass if no node had matched the type name and the file
  // had been written undamaged.
  ASSERT_EQ(damaged, 1);
  THPReadErrorList errors;
  // Declared outside, so that the list loaded within ASSERT_NO_THROW can still be used after it.
  QvxPtr<TQvxMaterialXList> loaded;
  ASSERT_NO_THROW(loaded = files.Load(file, &errors));
  EXPECT_EQ(ReadErrorTexts(errors), std::vector<std::string>{});
  TQvxMaterialX* clay = loaded->GetMaterialX(0);
  TMXPropertyCollection* user =
      TMaterialXTools::GetPropertyCollectionByType(clay, &TMXPropertyCollection_Soil_User::StaticClassType());
  // The collection exists although its stored node could not have been read, so it comes from
  // building the material's derived side.
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(TUniqueID::SameIDs(user->UniqueID(), storedUser));
  EXPECT_NE(TMaterialXTools::GetUserPropertyFrom(clay, "G"), nullptr);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(clay, "E"), 2500.0);
  EXPECT_EQ(loaded->Count(), list->Count());
}

TEST(MaterialXPersistence, AStoredParameterFindsItsDeclarationAsTheRegistriesStandAtEachRead) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  const std::string file = files.WriteMx(*list);
  // The same file loads well while "c" still leads to a single declaration. This also runs one
  // lookup of "c" before the registrations change.
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(files.Load(file)->GetMaterialX(0), "c"), 12.0);
  // A second group placing "c" in "Shear": the name no longer leads to one declaration.
  TMaterialXRegistries::RegisterMXRootParameterGroup(
      mxfamily::MaterialAndModel(&TQvxSoilMaterialX::StaticClassType(), 7),
      APGClass<mxfamily::TTestMX_RootAPG_Diamond>());
  // The organizer says where the group places "c"; the constructors registered next declare the
  // parameter itself.
  mxbuild::RegisterOrganizer(APGClass<mxfamily::TTestMX_APG_Bottom>(), mxpctPersistent,
                             {{"Shear", "c", mxpctPersistent, nullptr}});
  mxbuild::RegisterConstructors(
      APGClass<mxfamily::TTestMX_APG_Bottom>(),
      [](mxcons::TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnit(c.GetDeclarations(), "c", {}, 0, 1, qtDummy, "c");
      },
      nullptr);
  // The file is unchanged since the first load and only the registrations differ. A result kept
  // from the earlier lookup would let this load succeed, so the message shows that the declaration
  // is looked up anew.
  QvxPtr<TQvxMaterialXList> again = TQvxMaterialXList::Create(&files.Manager, true);
  THPReadErrorList errors;
  EXPECT_EQ(MessageRaisedBy([&] { LoadMaterialXListFromFile(*again, file, &errors); }),
            "Too many APGs found that associate with IP named \"c\"");
}

TEST(MaterialXPersistence, StoredChildrenNoGroupDeclaresAreSkippedSilentlyAndDuplicatesReadOnce) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  const std::string stiffnessType =
      TMXPropertyCollection_Soil_Persistent_Stiffness::StaticClassType().GetObjectTypeName();
  const std::string file = files.WriteDamaged(*list, [&](THierarchicStorage& AList) {
    // Depth first through the first material's tree to its stored stiffness collection.
    std::function<void(THierarchicStorage&)> visit = [&](THierarchicStorage& ANode) {
      if (ANode.GetName() == stiffnessType) {
        // Both children are added before the loop below walks this node, so they are visited too.
        // That does no harm, since neither has the name of the collection.
        ANode.AddChild("NoLongerDeclared")->SetValueAsDouble(3.0);
        ANode.AddChild("E")->SetValueAsDouble(9.0);
      }
      for (int i = 0; i < ANode.GetChildCount(); ++i) visit(*ANode.GetChildByIndex(i));
    };
    visit(*AList.GetChildByIndex(0));
  });
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
  EXPECT_EQ(ReadErrorTexts(errors), std::vector<std::string>{});
  TQvxMaterialX* clay = loaded->GetMaterialX(0);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(clay, "NoLongerDeclared"), nullptr);
  // The collection's own E of 2500 holds against the added 9.
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(clay, "E"), 2500.0);
  int es = 0;
  // Counts the properties named "E": the comma expression adds one for a match and then returns
  // false, so the enumeration goes through to its end. The value check above cannot tell whether
  // the second stored "E" made a second property.
  TMaterialXTools::EnumeratePropertiesInCollection(
      clay, [&](TQvxIntrinsicProperty* AProperty) { return (es += AProperty->Name() == "E" ? 1 : 0), false; },
      TGetPropertyFilterRec::Internal(), false);
  EXPECT_EQ(es, 1);
}

TEST(MaterialXPersistence, ADeclaredParameterTheFileLacksKeepsItsDefaultWithAnInformation) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  TQvxMaterialX* clay = list->GetMaterialX(0);
  // Set to something other than the default of 0.3 before it is removed, so that the 0.3 after
  // loading can only be the default and not the old value.
  TMaterialXTools::SetInternalPropertyValueFrom(clay, "nu", 0.25);
  TQvxIntrinsicProperty* nu = TMaterialXTools::GetInternalPropertyFrom(clay, "nu");
  // Takes the parameter out of its owner's list, so the file is written without it, while the
  // registered groups still declare it for the load.
  nu->Owner()->GetIntrinsicPropertyList()->Remove(nu);
  // The list was changed directly, so the structure serial is raised by hand before the material
  // is written.
  clay->BumpStructureSerial();
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(files.WriteMx(*list), &errors);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(loaded->GetMaterialX(0), "nu"), 0.3);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(loaded->GetMaterialX(0), "E"), 2500.0);
  // Exactly one entry: the parameters that are in the file add nothing to the list.
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Items(0).Severity(), hresInfo);
  EXPECT_EQ(errors.Items(0).Error(), "Data for new property \"nu\" not found. The default value has been set.");
}

// A material node made by hand: identity, a root text and nothing else.
void AddBareMaterial(THierarchicStorage& AList, const std::string& AType, const std::string& AName,
                     const std::string& ARoot) {
  // The name is set as a named value of the node, while the root text is the value of a child
  // node; the node gets no parameters and no features.
  THierarchicStorage* node = AList.AddChild(AType);
  node->SetNamedValue("Name", AName);
  node->AddChild("RootAPG")->SetValueAsString(ARoot);
}

TEST(MaterialXPersistence, BareNodesLoadWithoutRootOrConstructionParametersAndOldCableNamesOpenCables) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  // Only the second material gets construction parameters, so one file holds a material with them
  // and one without.
  list->GetMaterialX(1)->EnsureConstructionParametersExist();
  const std::string file = files.WriteDamaged(*list, [](THierarchicStorage& AList) {
    // The text "__nil__" stands for no root group: the material loads with a null root class and
    // raises nothing. The two nodes go behind the five sample materials and load at indexes 5 and
    // 6.
    AddBareMaterial(AList, "SoilMat", "Bare", "__nil__");
    AddBareMaterial(AList, "CableBoltMat", "Old cable", "__nil__");
  });
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
  ASSERT_EQ(loaded->Count(), 7);
  EXPECT_EQ(loaded->GetMaterialX(0)->ConstructionParameters(), nullptr);
  EXPECT_NE(loaded->GetMaterialX(1)->ConstructionParameters(), nullptr);
  TQvxMaterialX* bare = loaded->GetMaterialX(5);
  EXPECT_EQ(bare->GetName(), "Bare");
  EXPECT_EQ(bare->RootAPGClass(), nullptr);
  EXPECT_EQ(&loaded->GetMaterialX(6)->ClassType(), &TQvxCableMaterialX::StaticClassType());
  // The bare nodes lack the material's own "Colour": it keeps its default, with an information entry.
  bool informed = false;
  // One matching entry is enough. Only the start of each text is compared, because more may follow
  // it.
  for (const std::string& text : ReadErrorTexts(errors))
    informed =
        informed || text.starts_with("Data for new property \"Colour\" not found. The default value has been set.");
  EXPECT_TRUE(informed);
}

TEST(MaterialXPersistence, ARootTextThatNamesNoRegisteredRootRaisesAndKeepsTheMaterialsReadBefore) {
  // The first name is unknown altogether. The other two are type names of a material and of the
  // list, so they name classes, but no root group; they must give the same message as the unknown
  // one.
  for (const std::string& root : {std::string("NoSuchRoot"), std::string("SoilMat"), std::string("Materials")}) {
    SCOPED_TRACE(root);
    MaterialXFilesFixture files;
    QvxPtr<TQvxMaterialXList> list = files.SampleList();
    // The bad node is added last, so the five sample materials have been read by the time its root
    // text raises.
    const std::string file =
        files.WriteDamaged(*list, [&](THierarchicStorage& AList) { AddBareMaterial(AList, "SoilMat", "Bad", root); });
    // The list is made here because it has to survive the exception: its count is looked at
    // afterwards.
    QvxPtr<TQvxMaterialXList> loaded = TQvxMaterialXList::Create(&files.Manager, true);
    THPReadErrorList errors;
    EXPECT_EQ(MessageRaisedBy([&] { LoadMaterialXListFromFile(*loaded, file, &errors); }),
              "Could not find a class for type name " + root + "!");
    // The five materials read before the exception stay, and the one that failed is not in the
    // list.
    EXPECT_EQ(loaded->Count(), 5);
  }
}

TEST(MaterialXPersistence, ChildrenOfTheWrongKindAreSkippedWithAWarning) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  const std::string structuralInternal =
      TMXPropertyCollection_Structural_Internal::StaticClassType().GetObjectTypeName();
  const std::string file = files.WriteDamaged(*list, [&](THierarchicStorage& AList) {
    // A collection in the list, a list in a material's features, a structural collection under a soil.
    AList.AddChild(TMXPropertyCollection_Soil_Internal::StaticClassType().GetObjectTypeName());
    // These are the features of the first material, a soil, which is why the structural collection
    // does not belong here.
    THierarchicStorage* features = AList.GetChildByIndex(0)->GetChildByName("UserFeatures");
    features->AddChild("Materials");
    features->AddChild(structuralInternal);
  });
  THPReadErrorList errors;
  QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
  ASSERT_EQ(loaded->Count(), 5);
  TQvxMaterialX* clay = loaded->GetMaterialX(0);
  EXPECT_EQ(
      TMaterialXTools::GetPropertyCollectionByType(clay, &TMXPropertyCollection_Structural_Internal::StaticClassType()),
      nullptr);
  // Every feature left must be a property collection, so the list node planted among them has not
  // become one.
  for (int i = 0; i < clay->GetUserFeaturesCount(); ++i)
    EXPECT_NE(dynamic_cast<TMXPropertyCollection*>(clay->GetUserFeature(i)), nullptr);
  // The stray children do not disturb the rest of the material: its stored values are still read.
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetInternalPropertyValueFrom(clay, "E"), 2500.0);
  int warnings = 0;
  for (int i = 0; i < errors.Count(); ++i) warnings += errors.Items(i).Severity() == hresWarning ? 1 : 0;
  EXPECT_GE(warnings, 2);
}

// A file may give many children one long name by its position (a writer keeps each name once): n children of an
// n-letter name no class has in the list, in a stored collection and in the stored construction parameters. Each
// child in the list is warned of with the name cut short, and reading costs about as many bytes of names, and of
// memory, as the file holds (counted at n, 2n and 4n; a copy of the name for each child cost n times n).
TEST(MaterialXPersistence, ChildrenSharingOneLongNameAreReadWithoutACopyOfItEach) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  list->GetMaterialX(1)->EnsureConstructionParametersExist();
  const std::string stiffnessType =
      TMXPropertyCollection_Soil_Persistent_Stiffness::StaticClassType().GetObjectTypeName();
  // Kept outside the lambda, so that the texts of the last run can be examined after the
  // measuring.
  THPReadErrorList errors;
  // Returns the cost of one load at size n: the bytes allocated plus the bytes of names read.
  const auto work = [&](std::size_t n) -> std::uint64_t {
    const std::string file = files.WriteDamaged(*list, [&](THierarchicStorage& AList) {
      THierarchicStorage* stiffness = FindChild(*AList.GetChildByIndex(0), stiffnessType);
      THierarchicStorage* construction = AList.GetChildByIndex(1)->GetChildByName("ConstructionParameters");
      ASSERT_NE(stiffness, nullptr);
      ASSERT_NE(construction, nullptr);
      // The n children of each place share one name of about n letters. The file keeps such a name
      // once and so grows about as n, while a copy for each child would take n * n bytes.
      for (std::size_t i = 0; i < n; ++i) {
        AList.AddChild("T" + std::string(n, 'x'));
        stiffness->AddChild(std::string(n, 'p'))->SetValueAsDouble(1.0);
        construction->AddChild(std::string(n, 'q'))->SetValueAsDouble(1.0);
      }
    });
    // Each run starts with an empty list, so in the end it holds the entries of the last run
    // alone.
    errors.Clear();
    // The counting begins after the file is written, so only the load is measured, not the
    // building of the long names above.
    const std::uint64_t before = NameBytesRead();
    test::counting_allocator::StartCounting();
    QvxPtr<TQvxMaterialXList> loaded = files.Load(file, &errors);
    const std::uint64_t allocated = test::counting_allocator::StopCounting();
    EXPECT_EQ(loaded->Count(), 5);
    return allocated + (NameBytesRead() - before);
  };
  // From n to 2n a cost in step with the file about doubles, and a copy of the name per child
  // makes it about four times as large. The bound of 3 lies between the two. The sizes run are
  // 1024, 2048 and 4096.
  for (const std::size_t n : {std::size_t{1024}, std::size_t{2048}})
    EXPECT_LT(test::CountedGrowthRatio(n, work, 2), 3.0) << "bytes of names and memory from " << n << " to " << 2 * n;
  const std::vector<std::string> texts = ReadErrorTexts(errors);
  // Belongs to the largest run: "T" and 4096 times "x" make 4097 characters. The message shows the
  // first 64 of them, the leading letter in lower case and 63 times "x".
  const std::string cut = "Encountered unknown object type: t" + std::string(63, 'x') + "... (4097 characters).";
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& AText) { return AText.starts_with(cut); }))
      << (texts.empty() ? std::string() : texts.back().substr(0, 100));
}

TEST(MaterialXPersistence, TheDataLoaderReadsFrameworkListsAndGivesMaterialsItsQueryFunction) {
  MaterialXFilesFixture files;
  QvxPtr<TQvxMaterialXList> list = files.SampleList();
  const std::string file = files.WriteMx(*list);
  std::shared_ptr<IMaterialXLists> lists = TDataLoaderServices::MaterialXLists();
  ASSERT_NE(lists, nullptr);
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  std::unique_ptr<TQvxMaterialXList_Virtual> target = CreateMaterialXList(&manager);
  // The load from the material file stands between BeginBulkLoad and EndBulkLoad, and the list is
  // examined only after the second call.
  lists->BeginBulkLoad(*target);
  std::vector<std::string> problems;
  lists->LoadFromBinaryXMLFile(*target, file, problems);
  lists->EndBulkLoad(*target);
  EXPECT_EQ(problems, std::vector<std::string>{});
  ASSERT_EQ(target->Count(), 5);
  EXPECT_EQ(target->GetMaterialX(3)->Name(), "Pile");
  // The function answers with an optional number. The checks below show how the material passes
  // this on: 9.8 arrives as a value, and an answer without a number as an empty one.
  lists->SetPropertyQueryFunction(*target->GetMaterialX(0), [](const std::string& AName) -> std::optional<double> {
    if (AName == "Gravity") return 9.8;
    return std::nullopt;
  });
  // The loader's interface works with the virtual base class. The cast shows that a material of
  // the framework is behind it and gives access to its query function.
  auto* clay = dynamic_cast<TQvxMaterialX*>(target->GetMaterialX(0));
  ASSERT_NE(clay, nullptr);
  EXPECT_DOUBLE_EQ(clay->PropertyQueryFunc()("Gravity").AsDouble(), 9.8);
  EXPECT_EQ(clay->PropertyQueryFunc()("Depth").Kind(), tvkEmpty);
  const std::string model = files.WriteQvxml(*list);
  // The first list is still alive on the same manager and was read from the same materials; the
  // second must get its five all the same. This load runs without the bulk calls.
  std::unique_ptr<TQvxMaterialXList_Virtual> fromModel = CreateMaterialXList(&manager);
  lists->LoadFromModelStorage(*fromModel, model);
  EXPECT_EQ(fromModel->Count(), 5);
  // A material file is no ".qvxml" file: its root has no child "model".
  EXPECT_TRUE(MessageRaisedBy([&] {
                // Only the start of the message is compared, as what follows "in" is not fixed
                // here.
                lists->LoadFromModelStorage(*fromModel, file);
              }).starts_with("Expected to find substorage \"model\" in "));
}

}  // namespace
}  // namespace qvx
