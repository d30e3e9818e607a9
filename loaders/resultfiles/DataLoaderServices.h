// What the step data loader needs of the subsystems above the result-file
// loaders, as interfaces those subsystems implement and register when they
// start: the database loaders of the project manager (mesh, step calculation
// information, phase data, project properties), the new calculation kernel's
// tools, the result data providers, the classic material sets with their
// material-file reader, and the lists of the material-model framework.
//
// Every setter answers the implementation registered before (null withdraws
// one). Without a registration: the database loaders raise Exception "No
// project database loaders are registered" when a database project is loaded;
// the new-kernel tools behave as with the kernel switched off (nothing is
// built); the providers have nothing to re-initialise; and a material file
// cannot be read (the load reports it). Registration happens at start-up;
// lookups may come from the loading thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class IMesh;
class IResults;
class TCalcInfo;
class TDataModel;
class TFMOMesh;
class TGenInfo;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TQvxMaterialList_Virtual;
class TQvxMaterialX_Virtual;
class TQvxMaterialXList_Virtual;
class TReached;
class TResultData;
class TSystemOfUnits;
struct TPhaseLoaderData;

// The database loaders of the project manager.
class INDMDataLoaders {
public:
  virtual ~INDMDataLoaders() = default;
  // Fills the still empty data model with the project's mesh.
  virtual void LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) = 0;
  // Fills the calculation information and reached values from the step's global results.
  virtual void LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber, TCalcInfo& ACalcInfo,
                                   TReached& AReached) = 0;
  // Runs the database phase data loader (TNDMPhaseDataLoader) over the phase loader data.
  virtual void LoadPhaseData(TPhaseLoaderData& APhaseLoaderData, TProjectDBFacade_Abstract& AFacade) = 0;
  // Runs the project properties loader (TNDMProjectPropertiesLoader) into the general information.
  virtual void LoadProjectProperties(TProjectDBFacade_Abstract& AFacade, TGenInfo& AGenInfo) = 0;
};

// The new calculation kernel's tools (TTessikTools). The defaults answer as
// with the kernel route switched off; the phase name is the data model's.
class ITessikTools {
public:
  virtual ~ITessikTools() = default;
  virtual bool ConstructTessikMeshInterface(TProjectDir& AProjectDir, TCallType ACallType,
                                            const std::string& APhaseName, std::shared_ptr<IMesh>& AMesh,
                                            std::string& AFileName, bool AIs3D);
  virtual bool ConstructTessikResultsInterface(const std::string& AFileName, const std::string& APhaseName,
                                               TCallType ACallType, std::int32_t AStep,
                                               std::shared_ptr<IResults>& AResults, bool AIs3D);
  virtual void ApplyResultsToDataModel(const std::shared_ptr<IResults>& AResults, TDataModel& ADataModel);
  virtual void LoadCalculationInfoTessik(TDataModel& ADataModel, std::int32_t AGlobalStep, TCalcInfo& ACalcInfo,
                                         TReached& AReached);
  // The name of the data model's phase of that number (empty without one).
  virtual std::string TessikPhaseName(std::int32_t APhaseNr, TProjectDir& AProjectDir, TDataModel& ADataModel);
};

// The result data providers (TDataProviderRegistry and the result data's
// material index). The defaults do nothing.
class IDataProviderRegistry {
public:
  virtual ~IDataProviderRegistry() = default;
  virtual void ReInitialize() {}
  virtual void GenerateMaterialXIndexData(TResultData& AResultData) { (void)AResultData; }
};

// Settings of the classic material-file reader.
#define QVX_MATERIAL_FILE_READER_SETTING(X) X(frsDontReadGUIDs) X(frsExpandLoadCases)
QVX_ENUM(TMaterialFileReaderSetting, std::uint8_t, QVX_MATERIAL_FILE_READER_SETTING)
#undef QVX_MATERIAL_FILE_READER_SETTING
using enum TMaterialFileReaderSetting;
using TMaterialFileReaderSettings = EnumSet<TMaterialFileReaderSetting>;

// The classic material sets: the material client, the material-file reader
// (TMaterialFileReader) and what is done to a list read.
class IClassicMaterials {
public:
  virtual ~IClassicMaterials() = default;
  // The material client's options: Is3D (vertical axis 2 in 3D, 1 in 2D), flow
  // (and linear user-defined flow) allowed, several materials allowed.
  virtual void SetMaterialClientOptions(bool AIs3D, bool AAllowFlow, bool AAllowMultipleMaterials) = 0;
  // Reads the material file over the units into the list; false (or an
  // Exception) when the file cannot be read.
  virtual bool ReadMaterialFile(const std::string& AMaterialFileName, TSystemOfUnits& ASystemOfUnits,
                                TQvxMaterialList_Virtual& AMaterials, bool AClearMaterials,
                                TMaterialFileReaderSettings ASettings) = 0;
  virtual void MakeAllPropertiesReadOnly(TQvxMaterialList_Virtual& AMaterials) = 0;
  virtual void CopyPresentationUnitsFrom(TQvxMaterialList_Virtual& AMaterials,
                                         const TSystemOfUnits& ASystemOfUnits) = 0;
  // Gives the structural materials their default colours.
  virtual void SetDefaultStructuralColors(TQvxMaterialList_Virtual& AMaterials) = 0;
};

// What a framework material asks by property name; empty for a name it is not given.
using TMaterialXPropertyQueryFunction = std::function<std::optional<double>(const std::string& APropertyName)>;

// The lists of the material-model framework.
// A material file of the framework read into memory, not built into a list yet (IMaterialXLists::ReadModelFile).
class TMaterialXModelFileRead {
public:
  virtual ~TMaterialXModelFileRead() = default;
};

class IMaterialXLists {
public:
  virtual ~IMaterialXLists() = default;
  // Bulk mode: the object manager's high-performance mode and the list's update (always paired).
  virtual void BeginBulkLoad(TQvxMaterialXList_Virtual& AList) = 0;
  virtual void EndBulkLoad(TQvxMaterialXList_Virtual& AList) = 0;
  virtual std::string GetListName(TQvxMaterialXList_Virtual& AList) = 0;
  // Loads the list from a binary XML file through the hierarchic persisters,
  // collecting read errors.
  virtual void LoadFromBinaryXMLFile(TQvxMaterialXList_Virtual& AList, const std::string& AFileName,
                                     std::vector<std::string>& AReadErrors) = 0;
  // Loads the list from the child storage "model" of a binary XML file, through
  // the persister registered for the list's class.
  virtual void LoadFromModelStorage(TQvxMaterialXList_Virtual& AList, const std::string& AFileName) = 0;
  // The file LoadFromModelStorage reads, read into memory and nothing built of it, so that any thread may
  // read it beside other work; null where this side reads no file ahead. Raises what reading the file raises.
  virtual std::unique_ptr<TMaterialXModelFileRead> ReadModelFile(const std::string& /*AFileName*/) { return nullptr; }
  // Loads the list from a file ReadModelFile read, as LoadFromModelStorage loads it from the file.
  virtual void LoadFromModelFileRead(TQvxMaterialXList_Virtual& /*AList*/, TMaterialXModelFileRead& /*ARead*/) {}
  // Fills the list with the materials of a classic material file, converted; a material that cannot be
  // converted is left out and named in AProblems, as is a part of the file that cannot be read. A file
  // that cannot be read at all raises.
  virtual void LoadFromClassicFile(TQvxMaterialXList_Virtual& AList, const std::string& AFileName,
                                   std::vector<std::string>& AProblems) = 0;
  virtual void SetPropertyQueryFunction(TQvxMaterialX_Virtual& AMaterial,
                                        TMaterialXPropertyQueryFunction AFunction) = 0;
  // The dimension of the project whose materials are loaded next: the material client of a program that
  // serves 2D and 3D projects answers for it (thermal values are those of 2D projects).
  virtual void SetLoadedProjectIs3D(bool /*AIs3D*/) {}
};

class TDataLoaderServices {
public:
  TDataLoaderServices() = delete;

  static std::shared_ptr<INDMDataLoaders> SetNDMDataLoaders(std::shared_ptr<INDMDataLoaders> AValue);
  // Raises Exception "No project database loaders are registered" without one.
  static std::shared_ptr<INDMDataLoaders> NDMDataLoaders();
  static std::shared_ptr<ITessikTools> SetTessikTools(std::shared_ptr<ITessikTools> AValue);
  // The registered tools, else the defaults.
  static std::shared_ptr<ITessikTools> TessikTools();
  static std::shared_ptr<IDataProviderRegistry> SetDataProviderRegistry(std::shared_ptr<IDataProviderRegistry> AValue);
  static std::shared_ptr<IDataProviderRegistry> DataProviderRegistry();
  static std::shared_ptr<IClassicMaterials> SetClassicMaterials(std::shared_ptr<IClassicMaterials> AValue);
  // Null without one.
  static std::shared_ptr<IClassicMaterials> ClassicMaterials();
  static std::shared_ptr<IMaterialXLists> SetMaterialXLists(std::shared_ptr<IMaterialXLists> AValue);
  // Null without one.
  static std::shared_ptr<IMaterialXLists> MaterialXLists();
};

}  // namespace qvx
