/*
 * Keeps one process-wide table of model callbacks, keyed by node list, and answers dimension and
 * force questions through it. A question finds its entry under a shared lock, takes a shared
 * pointer to it and calls the callback once the lock is released. Registering and withdrawing take
 * the exclusive lock and match by serial number, which ties a handle to one registration rather
 * than to a model.
 */
#include "model/datamodel/NDMResultsProvider_Virtual.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/Nodes.h"
#include "model/datamodel/Structure.h"

namespace qvx {

namespace ndm_results_provider {

struct TEntry {
  const TNodeList* Nodes = nullptr;
  // Numbers start at 1 because the table increments before it assigns, so 0 stays free to mean an
  // empty handle.
  std::uint64_t Serial = 0;
  // May be empty; the model then counts as two-dimensional.
  TOnGetModelIs3D Is3D;
  TOnGetStructureResultScalar Scalar;
  TOnGetStructureResultVector Vector;
};

// The registrations in the order they were made; an entry is called outside
// the lock, so it is shared with the callers that use it.
struct TTable {
  std::shared_mutex Lock;
  std::vector<std::shared_ptr<const TEntry>> Entries;
  // Clear leaves this alone, so a handle from before a Clear cannot match a registration made
  // after it.
  std::uint64_t LastSerial = 0;
};

TTable& Table() {
  static TTable table;
  return table;
}

// At most one entry can match, since registering removes the earlier one of the same list. The
// returned pointer keeps the entry alive even if it is withdrawn meanwhile.
std::shared_ptr<const TEntry> FindByNodes(const TNodeList* ANodes) {
  if (!ANodes) return nullptr;
  TTable& table = Table();
  std::shared_lock lock(table.Lock);
  for (const auto& entry : table.Entries)
    if (entry->Nodes == ANodes) return entry;
  return nullptr;
}

std::shared_ptr<const TEntry> Latest() {
  TTable& table = Table();
  std::shared_lock lock(table.Lock);
  // Registering a model again moves it to the end, so it becomes the latest once more.
  return table.Entries.empty() ? nullptr : table.Entries.back();
}

// The node list the question is about: that of the node, else that of the
// structure's first node that is set.
const TNodeList* NodesOf(const TStructure* AStructure, const TNode& ANode) {
  if (ANode) return ANode.List();
  if (AStructure)
    for (const TNode& node : AStructure->Nodes())
      if (node) return node.List();
  return nullptr;
}

// The callback is asked at each call, never cached, so a dimension learnt after registration is
// seen.
std::int32_t Dimension(const TEntry* AEntry) { return AEntry && AEntry->Is3D && AEntry->Is3D() ? 3 : 2; }

}  // namespace ndm_results_provider

namespace ndm = ndm_results_provider;

// --- registration handle ------------------------------------------------------------------

TNDMResultsRegistration::TNDMResultsRegistration(TNDMResultsRegistration&& AOther) noexcept
    : FSerial(std::exchange(AOther.FSerial, 0)) {}

TNDMResultsRegistration& TNDMResultsRegistration::operator=(TNDMResultsRegistration&& AOther) noexcept {
  if (this != &AOther) {
    // The registration held so far is withdrawn first; overwriting its number would leave it in
    // the table with no handle to remove it.
    Reset();
    FSerial = std::exchange(AOther.FSerial, 0);
  }
  return *this;
}

void TNDMResultsRegistration::Reset() noexcept {
  // The number is zeroed before the withdrawal, so a second Reset or the destructor finds nothing
  // to do.
  if (FSerial != 0) TNDMResultsProvider_Virtual::withdraw(std::exchange(FSerial, 0));
}

// --- the table ------------------------------------------------------------------------------

TNDMResultsRegistration TNDMResultsProvider_Virtual::HandleResultDataInitialized(
    const TNodeList* ANodes, TOnGetModelIs3D AIs3D, TOnGetStructureResultScalar AOnGetStructureResultScalar,
    TOnGetStructureResultVector AOnGetStructureResultVector) {
  // The entry is filled before the lock is taken, which keeps the exclusive section short.
  auto entry = std::make_shared<ndm::TEntry>();
  entry->Nodes = ANodes;
  entry->Is3D = std::move(AIs3D);
  entry->Scalar = std::move(AOnGetStructureResultScalar);
  entry->Vector = std::move(AOnGetStructureResultVector);
  ndm::TTable& table = ndm::Table();
  std::unique_lock lock(table.Lock);
  entry->Serial = ++table.LastSerial;
  // Replaces the model's earlier entry. If that had serial 1 and the new one gets 2, assigning the
  // new handle over the old withdraws 1, which is already gone, and 2 stays.
  std::erase_if(table.Entries, [&](const auto& e) { return e->Nodes == ANodes; });
  table.Entries.push_back(entry);
  return TNDMResultsRegistration(entry->Serial);
}

void TNDMResultsProvider_Virtual::withdraw(std::uint64_t ASerial) noexcept {
  ndm::TTable& table = ndm::Table();
  std::unique_lock lock(table.Lock);
  std::erase_if(table.Entries, [&](const auto& e) { return e->Serial == ASerial; });
}

void TNDMResultsProvider_Virtual::Clear() {
  ndm::TTable& table = ndm::Table();
  std::unique_lock lock(table.Lock);
  table.Entries.clear();
}

bool TNDMResultsProvider_Virtual::IsRegistered(const TNodeList* ANodes) { return ndm::FindByNodes(ANodes) != nullptr; }

std::int32_t TNDMResultsProvider_Virtual::GetModelDimension() { return ndm::Dimension(ndm::Latest().get()); }

std::int32_t TNDMResultsProvider_Virtual::GetModelDimension(const TNode& ANode) {
  // Only a null node falls back to the latest model; a node whose list is not registered gives 2.
  if (!ANode) return GetModelDimension();
  return ndm::Dimension(ndm::FindByNodes(ANode.List()).get());
}

double TNDMResultsProvider_Virtual::GetStructureForceResultScalar(TContourType AContourType, TStructure* AStructure,
                                                                  const TNode& ANode, bool ASmoothed, bool* AHidden) {
  const auto entry = ndm::FindByNodes(ndm::NodesOf(AStructure, ANode));
  // Thrown too when the model is registered but gave an empty callback.
  if (!entry || !entry->Scalar) throw Exception("FOnGetStructureForceResultScalar is not defined!");
  return entry->Scalar(AContourType, AStructure, ANode, ASmoothed, AHidden);
}

TQvxPointRec TNDMResultsProvider_Virtual::GetStructureForceResultVector(TContourType AContourType,
                                                                        TStructure* AStructure, const TNode& ANode,
                                                                        bool ASmoothed, bool* AHidden) {
  const auto entry = ndm::FindByNodes(ndm::NodesOf(AStructure, ANode));
  if (!entry || !entry->Vector) throw Exception("FOnGetStructureForceResultVector is not defined!");
  // The local entry keeps the callback alive during the call, and no lock is held, so the callback
  // may itself use this table.
  return entry->Vector(AContourType, AStructure, ANode, ASmoothed, AHidden);
}

}  // namespace qvx
