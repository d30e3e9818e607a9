// What the database result providers of structures and clusters need of the
// result-data providers' side, which lies above the result-file loaders: the
// switch that turns database results off, the tracker that records why a read
// found nothing, the staged user feature of an element in the current phase,
// and the reading of stored result values.
//
// The result-data providers install their implementation at start
// (SetNDMResultValueServices); until then every database read finds nothing and
// records nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Optional.h"
#include "loaders/resultfiles/MappedVariable.h"
#include "platform/os/Guid.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TFMOMeshEntity;
class TResultData;

// One question to the result-value supplier: which stored variable and how to
// cut it, on which mesh entity, in which layout, at which location inside the
// entity (-1: not used), and how many values.
struct TMappedVariableQuery {
  TMappedVariable MappedVariable;
  TFMOMeshEntity* MeshEntity = nullptr;  // not owned
  TStructureType StructureType = TStructureType::fsNone;
  TProjectDB::TDataLayout DataLayout = TProjectDB::dlNone;
  std::int32_t RequestedSize = 0;
  std::int32_t GlobalResultIndex = 0;
  std::int32_t LocalResultIndex = -1;
  // The result data of the model the place belongs to (not owned): the values
  // are that project's; null for the active project's.
  const TResultData* ResultData = nullptr;
};

class INDMResultValueServices {
public:
  virtual ~INDMResultValueServices() = default;

  // Whether the project database is used for results at all.
  virtual bool UseNDMDatabaseForResults() const = 0;
  // The current try of the calling thread found no mapped variable.
  virtual void RecordNoMappedVariable() = 0;
  // The current try found no mesh entity; AInfo explains ("Variable <name>").
  virtual void RecordNoMeshEntityFound(const std::string& AInfo) = 0;
  // The mesh entity of the staged user feature identified by AGUID, in the
  // phase of the current step (a feature of that GUID in another phase when
  // none is staged in it); null when there is none. Raises Exception "Fatal
  // error: Trying to get result without an assigned database" when no project
  // database is assigned.
  virtual TFMOMeshEntity* FindMeshEntity(const TGUID& AGUID) = 0;
  // The values of the query at the current step, empty when the database has
  // none; AActualSize tells how many components each value has.
  virtual TOptional<std::vector<double>> GetResultDataFor(const TMappedVariableQuery& AQuery,
                                                          std::int32_t& AActualSize) = 0;
};

// Installs the services (null removes them) and answers the previous ones. The
// services must live until they are removed; read from any thread.
INDMResultValueServices* SetNDMResultValueServices(INDMResultValueServices* AServices);
INDMResultValueServices* GetNDMResultValueServices();

}  // namespace qvx
