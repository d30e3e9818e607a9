// TNDMPhaseDataLoader: what belongs to one phase of a database project, loaded
// on top of the structures and soil clusters the data model already holds: the
// phase values of every kind of staged feature (one feature data loader per
// structure type, made by the factory of the loader registry), then material
// sets, safety data, rotation fixities, the global water level of plane models,
// external water loads, the calculation information and the embedded pile feet.
//
// The step data loader makes one per phase load over a TPhaseLoaderData filled
// from the data model, calls Load once and frees it. Errors pass through
// unchanged; what was filled before an error stays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TNDMFeatureDataLoader;
class TPhaseParameterReader;
class TProjectDBFacade_Abstract;
struct TPhaseLoaderData;

class TNDMPhaseDataLoader : public TObject {
public:
  // Keeps both (neither is owned; both must outlive the loader), reads the
  // phase's parameters and makes a feature loader for every structure type of
  // the phase data's structure table that a registered loader class supports.
  // Exception "The phase to load is not in the project database" when the
  // phase data has no database phase.
  TNDMPhaseDataLoader(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade);
  ~TNDMPhaseDataLoader() override;
  TNDMPhaseDataLoader(const TNDMPhaseDataLoader&) = delete;
  TNDMPhaseDataLoader& operator=(const TNDMPhaseDataLoader&) = delete;

  std::string ClassName() const override { return "TNDMPhaseDataLoader"; }

  // Empties the flow-boundary node lists; runs the feature loaders when some
  // staged feature has a state in the phase; then, in every case, material
  // sets, safety, rotation fixities, the global water level, external water
  // loads, calculation information and pile feet.
  void Load();

  // The feature loaders, in the order they run.
  const std::vector<std::unique_ptr<TNDMFeatureDataLoader>>& FeatureLoaders() const { return FFeatureLoaders; }

private:
  // The points of the phase's global water level become the phreatic line of a
  // plane model (three values a point, a rest that makes no point ignored); a
  // solid model's line is left alone.
  void LoadGlobalWaterLevel();

  TPhaseLoaderData& FPhaseData;
  TProjectDBFacade_Abstract* FFacade = nullptr;
  std::vector<std::unique_ptr<TNDMFeatureDataLoader>> FFeatureLoaders;
  std::unique_ptr<TPhaseParameterReader> FPhaseParameterReader;
};

}  // namespace qvx
