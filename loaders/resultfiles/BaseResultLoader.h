// TBaseResultLoader: the common base of the two step-result loaders, the 3D
// one and the 2D one, which read the block files of one calculation step (the
// step file, the phase file and the files they name) into the data model and
// its result buffers.
//
// A loader never raises for bad or missing data: every problem becomes one line
// of its error list, and the first problem stops the later readers of that
// load. The step data loader creates one loader per operation, calls it, takes
// over its ErrorText and frees it. The readers themselves belong to the derived
// loaders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loaders/BaseLoader.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TProjectDir;
class TStepResult;

class TBaseResultLoader : public TBaseLoader_Virtual {
public:
  explicit TBaseResultLoader(TDataModel* ADataModel) : TBaseLoader_Virtual(ADataModel) {}

  void AddError(const std::string& AMessage) { FErrorList.push_back(AMessage); }
  // Every message followed by CR LF.
  std::string ErrorText() const;
  bool HasErrors() const { return !FErrorList.empty(); }
  const std::vector<std::string>& Errors() const { return FErrorList; }

  // All results of the data model's step; true when no problem was found.
  virtual bool Load() = 0;
  // Only the phase and groundwater file numbers of the data model's step (into
  // the data model's phase and water file numbers).
  virtual void LoadPhaseSettings() = 0;
  // The readers of the result groups for the data model's step.
  virtual bool LoadResultGroups(TResultGroupSet AResultGroups) = 0;
  // The summary of another step (calculation type and information,
  // multipliers, reached values, the phase's enabled structures) into the step result.
  virtual bool LoadStepResults(TStepResult& AStepResult) = 0;

protected:
  // 3 for the 3D loader, 2 for the 2D loader.
  virtual std::int32_t GetDimension() const = 0;

private:
  std::vector<std::string> FErrorList;
};

// Makes the step-result loader of one dimension for a data model and the
// project directory (neither owned; both outlive the loader).
using TResultLoaderFactory = std::function<std::unique_ptr<TBaseResultLoader>(TDataModel*, TProjectDir*)>;

}  // namespace qvx
