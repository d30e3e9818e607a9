// A material file read and written again holds what the file read holds, node
// for node and value for value, for soils of many models and the structural
// kinds, and so does the file of a read material whose properties have all been
// made as objects: the reader leaves nothing out that a write would put back,
// and what it leaves unmade writes as it would made. Identifiers are compared as such (the derived side
// a read builds afresh has identifiers of its own), and so are the numbers of
// default names.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXTools.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxBinaryXML.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

const std::regex& Identifier() {
  static const std::regex identifier(
      "\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");
  return identifier;
}

// The stored tree as lines, one a node (indented by depth, its named values and
// text) or a BLOB's size: where two files part, the lines tell.
void DumpNode(THierarchicStorage& ANode, int ADepth, std::vector<std::string>& ALines) {
  std::string line(static_cast<std::size_t>(2 * ADepth), ' ');
  line += ANode.GetName();
  for (int i = 0; i < ANode.GetNamedValueCount(); ++i) {
    const std::string name = ANode.GetNamedValueName(i);
    line += " " + name + "=" + ANode.GetNamedValue(name);
  }
  if (ANode.GetValueType() == svtBlob) line += " blob:" + std::to_string(ANode.GetStoredBlobSize());
  else if (ANode.GetChildCount() == 0) line += " '" + ANode.GetValueAsString(std::string()) + "'";
  // A collection read takes its stored name only when its default name is not that name.
  static const std::regex numbered(" name=([^ ]+)_[0-9]+( |$)");
  ALines.push_back(
      std::regex_replace(std::regex_replace(line, Identifier(), "{identifier}"), numbered, " name=$1_#$2"));
  for (int i = 0; i < ANode.GetChildCount(); ++i) DumpNode(*ANode.GetChildByIndex(i), ADepth + 1, ALines);
}

std::vector<std::string> StoredTree(const std::string& APath) {
  std::unique_ptr<THierarchicStorage> root = THSQvxBinaryXML::StaticClassType().Create("root");
  root->LoadFromFile(APath, false);
  std::vector<std::string> lines;
  DumpNode(*root, 0, lines);
  return lines;
}

// The first line where the trees part, with the lines before it.
std::string FirstDifference(const std::vector<std::string>& AWritten, const std::vector<std::string>& ARead) {
  std::size_t i = 0;
  while (i < AWritten.size() && i < ARead.size() && AWritten[i] == ARead[i]) ++i;
  if (i == AWritten.size() && i == ARead.size()) return std::string();
  std::string text;
  for (std::size_t j = i >= 3 ? i - 3 : 0; j < i; ++j) text += "  " + ARead[j] + "\n";
  text += "- " + (i < ARead.size() ? ARead[i] : std::string("(end)")) + "\n";
  text += "+ " + (i < AWritten.size() ? AWritten[i] : std::string("(end)")) + "\n";
  return text;
}

QvxPtr<TQvxMaterialXList> MaterialsOfEveryKind(TQvxObjectManager* AManager) {
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(AManager, true);
  // A soil of values away from their defaults, with a comment.
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(
      mxsmmMohrCoulomb, {{"phi", TValue::FromDouble(33.0)}, {"cRef", TValue::FromDouble(4.5)}}, AManager, "Sand");
  sand->SetComments("dense, from the second borehole");
  // A comment on a stored collection too: the one property of its kind a read makes.
  TMaterialXTools::EnumeratePropertyCollections(sand.get(), [](TMXPropertyCollection* ACollection) {
    if (ACollection->CollectionClassType().GetConstructorType() != mxpctPersistent) return false;
    ACollection->SetComments("checked");
    return true;
  });
  list->Add(sand.release());
  for (TMXSoil_MaterialModel model :
       {mxsmmLinearElastic, mxsmmMohrCoulomb, mxsmmHardeningSoil, mxsmmHardeningSoilSmall, mxsmmSoftSoil,
        mxsmmSoftSoilCreep, mxsmmJointedRock, mxsmmModifiedCamClay, mxsmmNGIADP, mxsmmHoekBrown, mxsmmConcrete})
    list->Add(test::MakeSoilMaterialX(model, {}, AManager, "Soil " + std::to_string(list->Count() + 1)).release());
  for (const TQvxMaterialXClass* structural : std::initializer_list<const TQvxMaterialXClass*>{
           &TQvxPlateMaterialX::StaticClassType(), &TQvxGeogridMaterialX::StaticClassType(),
           &TQvxAnchorMaterialX::StaticClassType(), &TQvxEmbeddedBeamMaterialX::StaticClassType(),
           &TQvxCableMaterialX::StaticClassType()})
    for (TMXStructural_MaterialType type : {mxsmtElastic, mxsmtElastoplastic})
      list->Add(test::MakeStructuralMaterialX(*structural, type, {}, AManager,
                                              "Structure " + std::to_string(list->Count() + 1))
                    .release());
  return list;
}

TEST(MaterialFileRoundTrip, AFileReadAndWrittenAgainIsTheFileReadInBothForms) {
  test::ScopedStructuralMaterialsX structures;
  const test::ScopedTempFolder folder;
  TUniqueIDRegister createdIds;
  TQvxObjectManager creator(&createdIds);
  QvxPtr<TQvxMaterialXList> materials = MaterialsOfEveryKind(&creator);
  using TWriter = void (*)(TQvxMaterialXList&, const std::string&);
  using TReader = void (*)(TQvxMaterialXList&, const std::string&, THPReadErrorList*);
  const std::pair<TWriter, TReader> forms[] = {{&SaveMaterialXListToFile, &LoadMaterialXListFromFile},
                                               {&SaveMaterialXListToModelFile, &LoadMaterialXListFromModelFile}};
  for (const auto& [write, read] : forms) {
    // Read into a manager of its own, where the stored identifiers are free.
    struct TRead {
      TUniqueIDRegister Ids;
      TQvxObjectManager Manager{&Ids};
      QvxPtr<TQvxMaterialXList> List = TQvxMaterialXList::Create(&Manager, true);
    };
    const auto readBack = [&, read = read](const std::string& AFile) {
      auto result = std::make_unique<TRead>();
      THPReadErrorList errors;
      read(*result->List, AFile, &errors);
      return result;
    };
    const std::string created = folder.Path("created"), once = folder.Path("once"), twice = folder.Path("twice"),
                      asObjects = folder.Path("objects");
    write(*materials, created);
    const auto first = readBack(created);
    ASSERT_EQ(first->List->Count(), materials->Count());
    write(*first->List, once);
    EXPECT_EQ(FirstDifference(StoredTree(once), StoredTree(created)), "");
    const auto second = readBack(once);
    write(*second->List, twice);
    const std::vector<std::string> twiceTree = StoredTree(twice);
    EXPECT_EQ(FirstDifference(twiceTree, StoredTree(once)), "");
    EXPECT_EQ(std::count_if(twiceTree.begin(), twiceTree.end(),
                            [](const std::string& ALine) { return ALine.ends_with("comments 'checked'"); }),
              1);
    // Asking a read material for everything as objects changes nothing either.
    for (int i = 0; i < second->List->Count(); ++i)
      TMaterialXTools::EnumeratePropertyCollections(
          second->List->GetMaterialX(i), [](TMXPropertyCollection* ACollection) {
            for (int j = 0; j < ACollection->GetIntrinsicPropertiesCount(); ++j) ACollection->GetIntrinsicProperty(j);
            ACollection->GetUserFeatureList();
            return false;
          });
    write(*second->List, asObjects);
    EXPECT_EQ(FirstDifference(StoredTree(asObjects), StoredTree(once)), "");
  }
}

}  // namespace
}  // namespace qvx
