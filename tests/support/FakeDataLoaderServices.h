// Stand-ins for what the step data loader reaches through its table of loader
// classes and its service interfaces: the side-file loaders and step-result
// loaders still to come, the project database loaders, the new kernel's tools,
// the providers and the two kinds of material lists. A scope guard installs
// them for a test and puts back what was registered before. The input and mesh
// file loaders stay the real ones.
//
// Every fake writes what it was asked into the script's call list ("ZIN
// data.zin", "Result3D.Load 5", "NDM.LoadMesh", ...) and does what the script
// says: a side-file loader runs its kind's action (which may add errors or
// raise), a result loader runs its actions and can name the phase file the
// step's settings give. The material fakes read the material files of
// WriteFakeMaterialFile: one soil material per line; a line "!damaged" makes
// the reader raise.
//
//   ScopedDataLoaderFakes fakes;
//   fakes.Script.FileActions[dlfZIN] = [](TBaseLoader& L, TDataModel&) { L.AddError("broken"); };
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/BaseLoader.h"
#include "loaders/resultfiles/BaseResultLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "tests/support/FakeMaterials.h"

namespace qvx::test {

class TFakeResultLoader;

struct TDataLoaderScript {
  std::vector<std::string> Calls;
  // What the side-file loader of a kind does once its file is open.
  std::map<TDataLoaderFileKind, std::function<void(TBaseLoader&, TDataModel&)>> FileActions;
  // What the step-result loaders do (both dimensions).
  std::function<void(TFakeResultLoader&, TDataModel&)> OnLoad;
  std::function<void(TFakeResultLoader&, TDataModel&)> OnLoadResultGroups;
  std::function<void(TFakeResultLoader&, TStepResult&)> OnLoadStepResults;
  // The phase (and water) file number the step's phase settings name; none leaves them.
  std::optional<std::int32_t> PhaseSettingsFile;
  // What the database mesh loader does to the model.
  std::function<void(TDataModel&)> OnLoadMesh;
  // Whether the classic reader answers false for a file it can read.
  bool ClassicReadFails = false;

  bool Called(const std::string& ACall) const {
    for (const std::string& c : Calls)
      if (c == ACall) return true;
    return false;
  }
  // The calls that start with APrefix.
  std::vector<std::string> CallsOf(const std::string& APrefix) const {
    std::vector<std::string> result;
    for (const std::string& c : Calls)
      if (c.rfind(APrefix, 0) == 0) result.push_back(c);
    return result;
  }
};

class TFakeFileLoader : public TBaseLoader {
public:
  TFakeFileLoader(TDataLoaderFileKind AKind, TDataLoaderScript& AScript, std::string AFileName, TDataModel* ADataModel)
      : TBaseLoader(std::move(AFileName), ADataModel), FKind(AKind), FScript(AScript) {}

protected:
  void DoLoad() override {
    FScript.Calls.push_back(std::string(EnumName(FKind).substr(3)) + " " + ExtractFileNamePart(FileName()));
    const auto it = FScript.FileActions.find(FKind);
    if (it != FScript.FileActions.end() && it->second) it->second(*this, *FDataModel);
  }

private:
  TDataLoaderFileKind FKind;
  TDataLoaderScript& FScript;
};

class TFakeResultLoader : public TBaseResultLoader {
public:
  TFakeResultLoader(bool AIs3D, TDataLoaderScript& AScript, TDataModel* ADataModel)
      : TBaseResultLoader(ADataModel), FIs3D(AIs3D), FScript(AScript) {}

  bool Load() override {
    Record("Load", FDataModel->StepNr());
    if (FScript.OnLoad) FScript.OnLoad(*this, *FDataModel);
    return !HasErrors();
  }
  void LoadPhaseSettings() override {
    Record("LoadPhaseSettings", FDataModel->StepNr());
    if (!FScript.PhaseSettingsFile) return;
    FDataModel->SetLFile(*FScript.PhaseSettingsFile);
    FDataModel->SetWFile(*FScript.PhaseSettingsFile);
  }
  bool LoadResultGroups(TResultGroupSet) override {
    Record("LoadResultGroups", FDataModel->StepNr());
    if (FScript.OnLoadResultGroups) FScript.OnLoadResultGroups(*this, *FDataModel);
    return !HasErrors();
  }
  bool LoadStepResults(TStepResult& AStepResult) override {
    Record("LoadStepResults", AStepResult.StepNr());
    if (FScript.OnLoadStepResults) FScript.OnLoadStepResults(*this, AStepResult);
    return !HasErrors();
  }

protected:
  std::int32_t GetDimension() const override { return FIs3D ? 3 : 2; }

private:
  void Record(const char* AOperation, std::int32_t AStep) {
    FScript.Calls.push_back(Format("Result%dD.%s %d", {GetDimension(), AOperation, AStep}));
  }

  bool FIs3D;
  TDataLoaderScript& FScript;
};

class TFakeNDMDataLoaders : public INDMDataLoaders {
public:
  explicit TFakeNDMDataLoaders(TDataLoaderScript& AScript) : FScript(AScript) {}
  void LoadMesh(TProjectDBFacade_Abstract&, TFMOMesh&, TDataModel& ADataModel) override {
    FScript.Calls.push_back("NDM.LoadMesh");
    if (FScript.OnLoadMesh) FScript.OnLoadMesh(ADataModel);
  }
  void LoadCalculationInfo(TProjectDBFacade_Abstract&, std::int32_t AStepNumber, TCalcInfo& ACalcInfo,
                           TReached&) override {
    FScript.Calls.push_back(Format("NDM.LoadCalculationInfo %d", {AStepNumber}));
    ACalcInfo.SetMTime(AStepNumber);
  }
  void LoadPhaseData(TPhaseLoaderData&, TProjectDBFacade_Abstract&) override {
    FScript.Calls.push_back("NDM.LoadPhaseData");
  }
  void LoadProjectProperties(TProjectDBFacade_Abstract&, TGenInfo&) override {
    FScript.Calls.push_back("NDM.LoadProjectProperties");
  }

private:
  TDataLoaderScript& FScript;
};

// The names of a material file of the fakes; Exception "Damaged material file" for a damaged one.
inline std::vector<std::string> ReadFakeMaterialFile(const std::string& AFileName) {
  std::ifstream in(ExistingFileIgnoringCase(AFileName));
  if (!in) throw Exception("Cannot open the material file");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (line == "!damaged") throw Exception("Damaged material file");
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

inline void WriteFakeMaterialFile(const std::string& AFileName, const std::vector<std::string>& ANames) {
  std::ofstream out(AFileName, std::ios::trunc);
  for (const std::string& name : ANames) out << name << "\n";
}

class TFakeClassicMaterials : public IClassicMaterials {
public:
  explicit TFakeClassicMaterials(TDataLoaderScript& AScript) : FScript(AScript) {}
  void SetMaterialClientOptions(bool AIs3D, bool AAllowFlow, bool AAllowMultipleMaterials) override {
    FScript.Calls.push_back(
        Format("Classic.Options %d %d %d", {int(AIs3D), int(AAllowFlow), int(AAllowMultipleMaterials)}));
  }
  bool ReadMaterialFile(const std::string& AMaterialFileName, TSystemOfUnits&, TQvxMaterialList_Virtual& AMaterials,
                        bool AClearMaterials, TMaterialFileReaderSettings) override {
    FScript.Calls.push_back("Classic.Read " + ExtractFileNamePart(AMaterialFileName));
    const std::vector<std::string> names = ReadFakeMaterialFile(AMaterialFileName);
    if (FScript.ClassicReadFails) return false;
    auto* list = dynamic_cast<TOwningMaterialList*>(&AMaterials);
    if (!list || !AClearMaterials) return false;
    for (const std::string& name : names) list->Add(std::make_unique<TFakeMaterial>(name, 0));
    return true;
  }
  void MakeAllPropertiesReadOnly(TQvxMaterialList_Virtual&) override { FScript.Calls.push_back("Classic.ReadOnly"); }
  void CopyPresentationUnitsFrom(TQvxMaterialList_Virtual&, const TSystemOfUnits&) override {
    FScript.Calls.push_back("Classic.Units");
  }
  void SetDefaultStructuralColors(TQvxMaterialList_Virtual&) override { FScript.Calls.push_back("Classic.Colors"); }

private:
  TDataLoaderScript& FScript;
};

class TFakeMaterialXLists : public IMaterialXLists {
public:
  explicit TFakeMaterialXLists(TDataLoaderScript& AScript) : FScript(AScript) {}
  void BeginBulkLoad(TQvxMaterialXList_Virtual&) override { FScript.Calls.push_back("MaterialX.Begin"); }
  void EndBulkLoad(TQvxMaterialXList_Virtual&) override { FScript.Calls.push_back("MaterialX.End"); }
  std::string GetListName(TQvxMaterialXList_Virtual& AList) override {
    auto* list = dynamic_cast<TOwningMaterialXList*>(&AList);
    return list ? list->Name() : std::string();
  }
  void LoadFromBinaryXMLFile(TQvxMaterialXList_Virtual& AList, const std::string& AFileName,
                             std::vector<std::string>&) override {
    FScript.Calls.push_back("MaterialX.LoadObject " + ExtractFileNamePart(AFileName));
    Fill(AList, AFileName);
  }
  void LoadFromModelStorage(TQvxMaterialXList_Virtual& AList, const std::string& AFileName) override {
    FScript.Calls.push_back("MaterialX.LoadModel " + ExtractFileNamePart(AFileName));
    Fill(AList, AFileName);
  }
  void LoadFromClassicFile(TQvxMaterialXList_Virtual& AList, const std::string& AFileName,
                           std::vector<std::string>&) override {
    FScript.Calls.push_back("MaterialX.LoadClassic " + ExtractFileNamePart(AFileName));
    Fill(AList, AFileName);
  }
  void SetPropertyQueryFunction(TQvxMaterialX_Virtual& AMaterial, TMaterialXPropertyQueryFunction AFunction) override {
    QueryFunctions.emplace_back(&AMaterial, std::move(AFunction));
  }
  // With ReadsAhead a model file is read ahead as the framework reads it: its names alone, on the thread
  // that asks (ReadThread; no call is noted there, since the mesh's loaders note theirs meanwhile).
  std::unique_ptr<TMaterialXModelFileRead> ReadModelFile(const std::string& AFileName) override {
    if (!ReadsAhead) return nullptr;
    ReadThread = std::this_thread::get_id();
    auto read = std::make_unique<TRead>();
    read->File = AFileName;
    read->Names = ReadFakeMaterialFile(AFileName);
    return read;
  }
  void LoadFromModelFileRead(TQvxMaterialXList_Virtual& AList, TMaterialXModelFileRead& ARead) override {
    auto& read = static_cast<TRead&>(ARead);
    FScript.Calls.push_back("MaterialX.LoadRead " + ExtractFileNamePart(read.File));
    FillWith(AList, read.Names);
  }

  std::vector<std::pair<TQvxMaterialX_Virtual*, TMaterialXPropertyQueryFunction>> QueryFunctions;
  bool ReadsAhead = false;
  std::thread::id ReadThread;

private:
  struct TRead : TMaterialXModelFileRead {
    std::string File;
    std::vector<std::string> Names;
  };
  // The list is emptied and filled as the persisters do.
  void Fill(TQvxMaterialXList_Virtual& AList, const std::string& AFileName) {
    FillWith(AList, ReadFakeMaterialFile(AFileName));
  }
  void FillWith(TQvxMaterialXList_Virtual& AList, const std::vector<std::string>& ANames) {
    auto* list = dynamic_cast<TOwningMaterialXList*>(&AList);
    if (!list) throw Exception("Unexpected material list");
    list->SetName("loaded");
    for (const std::string& name : ANames) list->Add(std::make_unique<TFakeMaterialX>(name, 0));
  }

  TDataLoaderScript& FScript;
};

class TFakeDataProviderRegistry : public IDataProviderRegistry {
public:
  explicit TFakeDataProviderRegistry(TDataLoaderScript& AScript) : FScript(AScript) {}
  void ReInitialize() override { FScript.Calls.push_back("Providers.ReInitialize"); }
  void GenerateMaterialXIndexData(TResultData&) override { FScript.Calls.push_back("Providers.MaterialXIndex"); }

private:
  TDataLoaderScript& FScript;
};

class ScopedDataLoaderFakes {
public:
  ScopedDataLoaderFakes() {
    for (const TDataLoaderFileKind kind : {dlfZIN, dlfZMS, dlfFSD, dlfSNN})
      FSavedClasses.emplace_back(kind, TDataLoaderClasses::SetLoaderClass(kind, FakeClass(kind)));
    for (const bool is3D : {false, true})
      FSavedResultLoaders.emplace_back(
          is3D, TDataLoaderClasses::SetResultLoaderClass(is3D, [this, is3D](TDataModel* AModel, TProjectDir*) {
            return std::make_unique<TFakeResultLoader>(is3D, Script, AModel);
          }));
    FSavedUDSMReader = TDataLoaderClasses::SetUDSMParamFileReader([this](const std::string& AFileName, TDataModel&) {
      Script.Calls.push_back("UDSM " + ExtractFileNamePart(AFileName));
    });
    FSavedNDM = TDataLoaderServices::SetNDMDataLoaders(NDMDataLoaders);
    FSavedClassic = TDataLoaderServices::SetClassicMaterials(ClassicMaterials);
    FSavedMaterialX = TDataLoaderServices::SetMaterialXLists(MaterialXLists);
    FSavedProviders = TDataLoaderServices::SetDataProviderRegistry(Providers);
  }
  ~ScopedDataLoaderFakes() {
    for (auto& [kind, saved] : FSavedClasses) TDataLoaderClasses::SetLoaderClass(kind, std::move(saved));
    for (auto& [is3D, saved] : FSavedResultLoaders) TDataLoaderClasses::SetResultLoaderClass(is3D, std::move(saved));
    TDataLoaderClasses::SetUDSMParamFileReader(std::move(FSavedUDSMReader));
    TDataLoaderServices::SetNDMDataLoaders(std::move(FSavedNDM));
    TDataLoaderServices::SetClassicMaterials(std::move(FSavedClassic));
    TDataLoaderServices::SetMaterialXLists(std::move(FSavedMaterialX));
    TDataLoaderServices::SetDataProviderRegistry(std::move(FSavedProviders));
  }
  ScopedDataLoaderFakes(const ScopedDataLoaderFakes&) = delete;
  ScopedDataLoaderFakes& operator=(const ScopedDataLoaderFakes&) = delete;

  TDataLoaderScript Script;
  std::shared_ptr<TFakeNDMDataLoaders> NDMDataLoaders = std::make_shared<TFakeNDMDataLoaders>(Script);
  std::shared_ptr<TFakeClassicMaterials> ClassicMaterials = std::make_shared<TFakeClassicMaterials>(Script);
  std::shared_ptr<TFakeMaterialXLists> MaterialXLists = std::make_shared<TFakeMaterialXLists>(Script);
  std::shared_ptr<TFakeDataProviderRegistry> Providers = std::make_shared<TFakeDataProviderRegistry>(Script);

private:
  TBaseLoaderClass FakeClass(TDataLoaderFileKind AKind) {
    return {"TFake" + std::string(EnumName(AKind).substr(3)) + "Loader",
            [this, AKind](const std::string& AFileName, TDataModel* AModel) -> std::unique_ptr<TBaseLoader> {
              return std::make_unique<TFakeFileLoader>(AKind, Script, AFileName, AModel);
            }};
  }

  std::vector<std::pair<TDataLoaderFileKind, TBaseLoaderClass>> FSavedClasses;
  std::vector<std::pair<bool, TResultLoaderFactory>> FSavedResultLoaders;
  TUDSMParamFileReaderFunc FSavedUDSMReader;
  std::shared_ptr<INDMDataLoaders> FSavedNDM;
  std::shared_ptr<IClassicMaterials> FSavedClassic;
  std::shared_ptr<IMaterialXLists> FSavedMaterialX;
  std::shared_ptr<IDataProviderRegistry> FSavedProviders;
};

}  // namespace qvx::test
