/*
 * Moves material lists between memory and binary XML files and serves them to the data loader. A
 * list is stored either as the whole tree or as its child "model", and both forms go through the
 * hierarchic persisters. TMaterialXLists adapts the free functions to the loader's interface, and
 * listOf unwraps the data model's handle wherever a list is passed. InstallMaterialXDataModel puts
 * that adapter and the handle factory in place together, which matters because listOf accepts no
 * other kind of list.
 */
#include "materials/framework/core/MaterialXFiles.h"
#include "core/CachedCast.h"

#include <memory>
#include <utility>

#include "loaders/resultfiles/DataLoaderServices.h"
#include "materials/framework/core/MaterialXClientVistar.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Format.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxBinaryXML.h"

namespace qvx {

namespace material_x_files {

// Saving names the child with this text and loading looks it up by the same text, so after a
// change, model files written earlier no longer load.
constexpr const char* kModelStorageName = "model";
constexpr const char* kModelFileRootName = "Project";

THPObject& listPersister(TQvxMaterialXList& AList) {
  THPObject* persister = THierarchicPersisters::GetPersisterForObject(&AList);
  if (!persister) throw Exception(Format("No persister found for class \"%s\"", {AList.ClassName()}));
  return *persister;
}

// The handle owns the list, so the reference must not be used after the handle is gone.
TQvxMaterialXList& listOf(TQvxMaterialXList_Virtual& AList) {
  auto* handle = CachedDynamicCast<TQvxMaterialXListHandle>(&AList);
  if (!handle) throw EInvalidCast("Invalid class typecast");
  return handle->List();
}

// Made on first use, so a converter can be installed during program start whatever the order in
// which other statics are initialised.
TClassicMaterialFileConverter& classicConverter() {
  static TClassicMaterialFileConverter converter;
  return converter;
}

struct TModelFileRead : TMaterialXModelFileRead {
  std::unique_ptr<THierarchicStorage> Root;
};

class TMaterialXLists : public IMaterialXLists {
public:
  void BeginBulkLoad(TQvxMaterialXList_Virtual& AList) override {
    TQvxMaterialXList& list = listOf(AList);
    if (TQvxObjectManager* manager = list.ObjectManager()) manager->BeginHighPerformanceMode();
    list.BeginUpdate();
  }
  // Undoes BeginBulkLoad in reverse order: the list's update ends while the manager is still in
  // high performance mode. Each begin needs its end.
  void EndBulkLoad(TQvxMaterialXList_Virtual& AList) override {
    TQvxMaterialXList& list = listOf(AList);
    list.EndUpdate();
    if (TQvxObjectManager* manager = list.ObjectManager()) manager->EndHighPerformanceMode();
  }
  std::string GetListName(TQvxMaterialXList_Virtual& AList) override { return listOf(AList).GetName(); }
  void LoadFromBinaryXMLFile(TQvxMaterialXList_Virtual& AList, const std::string& AFileName,
                             std::vector<std::string>& AReadErrors) override {
    THPReadErrorList errors;
    try {
      LoadMaterialXListFromFile(listOf(AList), AFileName, &errors);
    } catch (...) {
      // Copied out here as well, since the caller would otherwise lose the problems met before the
      // read failed.
      AReadErrors = ReadErrorTexts(errors);
      throw;
    }
    AReadErrors = ReadErrorTexts(errors);
  }
  void LoadFromModelStorage(TQvxMaterialXList_Virtual& AList, const std::string& AFileName) override {
    THPReadErrorList errors;
    LoadMaterialXListFromModelFile(listOf(AList), AFileName, &errors);
  }
  std::unique_ptr<TMaterialXModelFileRead> ReadModelFile(const std::string& AFileName) override {
    auto read = std::make_unique<TModelFileRead>();
    read->Root = ReadMaterialXModelFile(AFileName);
    return read;
  }
  // The cast is unchecked, so ARead must come from ReadModelFile of this class. The tree is
  // released after a successful load, so one read fills one list; a load that raises leaves the
  // tree in place.
  void LoadFromModelFileRead(TQvxMaterialXList_Virtual& AList, TMaterialXModelFileRead& ARead) override {
    auto& read = static_cast<TModelFileRead&>(ARead);
    THPReadErrorList errors;
    LoadMaterialXListFromModelStorage(listOf(AList), *read.Root, &errors);
    // The storage tree goes as soon as the list is built of it.
    read.Root.reset();
  }
  void LoadFromClassicFile(TQvxMaterialXList_Virtual& AList, const std::string& AFileName,
                           std::vector<std::string>& AProblems) override {
    // A copy is called, so replacing the installed converter during the conversion does not
    // destroy the one that is running.
    const TClassicMaterialFileConverter converter = classicConverter();
    if (!converter) throw Exception(Format("The classic material file %s cannot be converted here", {AFileName}));
    TQvxMaterialXList& list = listOf(AList);
    std::vector<QvxPtr<TQvxMaterialX>> materials = converter(list.ObjectManager(), AFileName, AProblems);
    // Cleared only after the conversion, so a file that makes the converter raise leaves the old
    // items in the list.
    list.Clear();
    for (QvxPtr<TQvxMaterialX>& material : materials) {
      if (!material) continue;
      // As a material read from the framework's file: what it shows follows its converted values (the
      // rows a choice opens, such as a freezing soil's unfrozen water, are shown).
      TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(material.get());
      list.Add(material.release());
    }
  }
  void SetLoadedProjectIs3D(bool AIs3D) override {
    TMaterialXClientVistar::SetLoadedProjectGeometry(AIs3D ? mxcgt3D : mxcgt2D);
  }
  void SetPropertyQueryFunction(TQvxMaterialX_Virtual& AMaterial, TMaterialXPropertyQueryFunction AFunction) override {
    auto* material = CachedDynamicCast<TQvxMaterialX>(&AMaterial);
    if (!material) return;
    if (!AFunction) {
      material->SetPropertyQueryFunc(nullptr);
      return;
    }
    material->SetPropertyQueryFunc([function = std::move(AFunction)](const std::string& AName) {
      // Presence decides, not the number: 0.0 becomes a value of 0, and only an answer without a
      // number becomes an empty TValue.
      const std::optional<double> value = function(AName);
      return value ? TValue::FromDouble(*value) : TValue();
    });
  }
};

}  // namespace material_x_files

using namespace material_x_files;

void SaveMaterialXListToFile(TQvxMaterialXList& AList, const std::string& AFileName) {
  // Called for its check alone: a list without persister raises before any writing starts.
  listPersister(AList);
  THierarchicPersisters::PersistObject(&AList, AFileName, &THSQvxBinaryXML::StaticClassType());
}

void SaveMaterialXListToModelFile(TQvxMaterialXList& AList, const std::string& AFileName) {
  THPObject& persister = listPersister(AList);
  std::unique_ptr<THierarchicStorage> root = THSQvxBinaryXML::StaticClassType().Create(kModelFileRootName);
  persister.PersistObjectDirectlyInStorage(&AList, *root->AddChild(kModelStorageName));
  root->SaveToFile(AFileName, true);
}

void LoadMaterialXListFromFile(TQvxMaterialXList& AList, const std::string& AFileName, THPReadErrorList* AErrors) {
  THierarchicPersisters::LoadObject(&AList, AFileName, &THSQvxBinaryXML::StaticClassType(), AErrors);
}

std::unique_ptr<THierarchicStorage> ReadMaterialXModelFile(const std::string& AFileName) {
  std::unique_ptr<THierarchicStorage> root = THSQvxBinaryXML::StaticClassType().Create(kModelFileRootName);
  root->LoadFromFile(AFileName, true);
  return root;
}

// Both checks come before the load, so a missing persister or child leaves the list untouched.
void LoadMaterialXListFromModelStorage(TQvxMaterialXList& AList, THierarchicStorage& ARoot, THPReadErrorList* AErrors) {
  THPObject& persister = listPersister(AList);
  THierarchicStorage* model = ARoot.GetChildByName(kModelStorageName);
  if (!model)
    throw Exception(Format("Expected to find substorage \"%s\" in \"%s\", but it's missing!",
                           {std::string(kModelStorageName), ARoot.GetName()}));
  persister.LoadObjectDirectlyFromStorage(&AList, *model, AErrors);
}

void LoadMaterialXListFromModelFile(TQvxMaterialXList& AList, const std::string& AFileName, THPReadErrorList* AErrors) {
  listPersister(AList);
  const std::unique_ptr<THierarchicStorage> root = ReadMaterialXModelFile(AFileName);
  LoadMaterialXListFromModelStorage(AList, *root, AErrors);
}

// An error "Bad value" that names the object "Clay" becomes "Bad value: Clay"; without objects the
// message stands alone, with no trailing colon.
std::vector<std::string> ReadErrorTexts(const THPReadErrorList& AErrors) {
  std::vector<std::string> texts;
  for (int i = 0; i < AErrors.Count(); ++i) {
    const THPReadError& error = AErrors.Items(i);
    const std::string targets = error.TargetObjectNamesCommaSeparated();
    texts.push_back(targets.empty() ? error.Error() : error.Error() + ": " + targets);
  }
  return texts;
}

// The converter handed back lets the caller restore it later. An empty AConverter uninstalls the
// current one, and LoadFromClassicFile then raises.
TClassicMaterialFileConverter SetClassicMaterialFileConverter(TClassicMaterialFileConverter AConverter) {
  return std::exchange(classicConverter(), std::move(AConverter));
}

void InstallMaterialXDataModel(bool AInstall) {
  // Setting empty factories is the way to get hold of the current ones: they are taken out,
  // Framework alone is changed, and the set is put back with the others as they were. Until the
  // second call no factory is installed, so no data model should be created in between.
  TMaterialListFactories factories = SetMaterialListFactories({});
  factories.Framework = nullptr;
  if (AInstall)
    factories.Framework = [](TQvxObjectManager* AObjectManager) -> std::unique_ptr<TQvxMaterialXList_Virtual> {
      return std::make_unique<TQvxMaterialXListHandle>(AObjectManager);
    };
  SetMaterialListFactories(std::move(factories));
  TDataLoaderServices::SetMaterialXLists(AInstall ? std::make_shared<TMaterialXLists>() : nullptr);
}

}  // namespace qvx
