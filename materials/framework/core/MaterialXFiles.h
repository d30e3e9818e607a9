// Material lists in files, and the framework's place in the data model.
//
// A material file is a binary XML file whose root node holds the list (its
// items are the materials' nodes, see MaterialXPersisters.h). A ".qvxml" file
// keeps the list in the root's child "model" instead.
//
// InstallMaterialXDataModel puts in place the framework's material lists for
// new data models (a TQvxMaterialXList in the model's object manager) and the
// data loader's access to them: bulk mode, loading from either file form, and
// the loader's property query function given to each material.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialX.h"
#include "model/datamodel/Materials.h"

namespace qvx {

class THPReadErrorList;
class THierarchicStorage;

// The list behind the data model's handle.
class TQvxMaterialXListHandle : public TQvxMaterialXList_Virtual {
public:
  explicit TQvxMaterialXListHandle(TQvxObjectManager* AObjectManager)
      : FList(TQvxMaterialXList::Create(AObjectManager, true)) {}
  std::int32_t Count() const override { return FList->Count(); }
  // EInvalidCast for an item that is no material.
  TQvxMaterialX_Virtual* GetMaterialX(std::int32_t AIndex) const override { return FList->GetMaterialX(AIndex); }
  void SetName(const std::string& AName) override { FList->SetName(AName); }
  TQvxMaterialXList& List() const { return *FList; }

private:
  QvxPtr<TQvxMaterialXList> FList;
};

// Writes the list as a material file (folders made as needed).
void SaveMaterialXListToFile(TQvxMaterialXList& AList, const std::string& AFileName);
// Writes the list as the child "model" of a ".qvxml" file.
void SaveMaterialXListToModelFile(TQvxMaterialXList& AList, const std::string& AFileName);
// Replaces the list's items by those of the file; problems that do not stop
// the read go to AErrors (may be null: then they raise). A damaged file raises;
// the materials read before stay in the list.
void LoadMaterialXListFromFile(TQvxMaterialXList& AList, const std::string& AFileName, THPReadErrorList* AErrors);
// The same from the child "model" of a ".qvxml" file; Exception "Expected to
// find substorage \"model\" in \"%s\", but it's missing!" without it.
void LoadMaterialXListFromModelFile(TQvxMaterialXList& AList, const std::string& AFileName, THPReadErrorList* AErrors);
// The two steps of that read: the file into a storage tree (it builds no object, so any thread may read it),
// and the list from the tree.
std::unique_ptr<THierarchicStorage> ReadMaterialXModelFile(const std::string& AFileName);
void LoadMaterialXListFromModelStorage(TQvxMaterialXList& AList, THierarchicStorage& ARoot, THPReadErrorList* AErrors);
// The read errors as texts: the message, then ": " and the objects it names when there are any.
std::vector<std::string> ReadErrorTexts(const THPReadErrorList& AErrors);

// Converts the materials of a classic material file into framework materials made under the manager, in the
// file's order; a material it cannot convert is left out with a problem text naming it, and so is a part of
// the file it cannot read. Raises for a file it cannot read at all.
using TClassicMaterialFileConverter = std::function<std::vector<QvxPtr<TQvxMaterialX>>(
    TQvxObjectManager* AObjectManager, const std::string& AFileName, std::vector<std::string>& AProblems)>;
// Installs the converter the data loader reads classic material files with (the structural groups' start
// does); answers the one before. Without one such a file raises.
TClassicMaterialFileConverter SetClassicMaterialFileConverter(TClassicMaterialFileConverter AConverter);

// Puts the framework's lists and loader access in place (or takes them away).
void InstallMaterialXDataModel(bool AInstall);

}  // namespace qvx
