// Support for exporters that write one array per kind of result: the distinct
// step result indexers a mesh has in a step (stored and announced derived
// results alike, as the facade sees them), and a readable name for each that
// is unique among the indexers asked for together.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "projectdb/ProjectDBTypes.h"
#include "projectdb/StepResultIndexer.h"

namespace qvx {

class TProjectDBFacade_Abstract;
class TFMOMesh;
class TFMOMeshEntityResult;
class TFMOStep;

// Field-wise hash of an indexer.
struct TStepResultIndexerHash {
  std::size_t operator()(const TStepResultIndexer& AIndexer) const noexcept {
    return static_cast<std::size_t>(StoreHash(AIndexer));
  }
};

using TMeshEntityResultPredicate = std::function<bool(const TFMOMeshEntityResult&)>;

class TFacadeManagedSupport : public TObject {
public:
  // The facade is not owned and must outlive the support object.
  explicit TFacadeManagedSupport(TProjectDBFacade_Abstract& AFacade) : FFacade(AFacade) {}
  std::string ClassName() const override { return "TFacadeManagedSupport"; }

  // Each distinct indexer of the results of the mesh's entities in the step,
  // once, in the order of first occurrence; results AFilterProc (if given)
  // rejects are left out. A pending derived result (its size still unknown)
  // is listed with ADataLayout and diDouble. The list belongs to the support
  // object and lives as long as it.
  const std::vector<TStepResultIndexer>& EnumerateStepResultIndexers_GroupedBy(
      TFMOMesh* AMesh, TFMOStep* AStep, TProjectDB::TDataLayout ADataLayout,
      const TMeshEntityResultPredicate& AFilterProc = {});

private:
  TProjectDBFacade_Abstract& FFacade;
  std::vector<std::unique_ptr<std::vector<TStepResultIndexer>>> FTemporaries;
};

using TUniqueResultNames = std::unordered_map<TStepResultIndexer, std::string, TStepResultIndexerHash>;

// A name per indexer: the description of its result variable; where several
// indexers share a variable, followed by the display names of the structure
// types that carry its results (features enabled in the step's phase), and
// where names still clash, "_2", "_3", ... An indexer given twice keeps its
// first name.
TUniqueResultNames GetUniqueResultNames(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
                                        const std::vector<TStepResultIndexer>& AIndexers);

}  // namespace qvx
