/*
 * Gives the material points around a centre, nearest first, out of a k-d tree that is built once
 * per mesh, result set and step. A sphere query fetches its tree from the shared cache, which
 * builds it on a miss, then measures, sorts and shortens what the tree finds. The lock covers
 * lookup, building, counting and emptying the cache, but not the search, which reads a tree that
 * is const once stored. Trees are handed out as shared pointers, so one in use outlives the
 * freeing of the cache.
 */
#include "features/sections/MaterialPointsTemporaryInterface.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "model/VistarXWrapper.h"

namespace qvx {

namespace material_points_temporary_interface {

// Compares addresses, not contents, so two equal meshes held in different objects get a tree each.
struct TKey {
  const IMesh* Mesh;
  const IResults* Results;
  std::int32_t StepNr;
  bool operator<(const TKey& AOther) const {
    return std::tie(Mesh, Results, StepNr) < std::tie(AOther.Mesh, AOther.Results, AOther.StepNr);
  }
};

struct TEntry {
  std::shared_ptr<IMesh> Mesh;  // kept alive while the tree names it
  std::shared_ptr<IResults> Results;
  std::shared_ptr<const TMaterialPointsTree> Tree;
};

// Trees is null before the first use and after FinalizeCache; it may be read or changed only under
// Lock.
struct TCache {
  std::mutex Lock;
  std::unique_ptr<std::map<TKey, TEntry>> Trees;
};

TCache& Cache() {
  static TCache cache;
  return cache;
}

// AWhat ends the sentence of the message. The exception leaves GetMaterialPointsTree before
// anything is stored, so a failed build is tried again at the next request.
void Check(TVistarStatus AStatus, const char* AWhat) {
  if (!VistarSucceeded(AStatus))
    throw EMaterialPointTools(std::string("Material points: the new kernel could not give ") + AWhat);
}

std::shared_ptr<const TMaterialPointsTree> BuildTree(IMesh& AMesh, IResults& AResults) {
  std::uint64_t elements = 0;
  Check(AMesh.GetSoilElementCount(elements), "the element count");
  std::uint64_t total = 0;
  // The counts come first so that the lists can be reserved in one go. With 2, 0 and 3 material
  // points in three elements the total is 5, and tree point 3 is the second one of the element
  // with index 2.
  std::vector<std::uint64_t> perElement(elements, 0);
  for (std::uint64_t e = 0; e < elements; ++e) {
    Check(AMesh.GetElementMaterialPointCount(e, perElement[e]), "an element's material point count");
    total += perElement[e];
  }
  // The identifications and coordinates of the load; released after it.
  struct TLists {
    std::vector<std::uint64_t> IDs;
    std::vector<double> Coordinates;
    std::vector<std::int64_t> Elements;
  };
  // Shared, because the tree's function below captures the lists and may live on after this
  // function has returned.
  auto lists = std::make_shared<TLists>();
  lists->IDs.reserve(total);
  lists->Coordinates.reserve(total * 3);
  lists->Elements.reserve(total);
  for (std::uint64_t e = 0; e < elements; ++e)
    for (std::uint64_t k = 0; k < perElement[e]; ++k) {
      std::uint64_t id = 0;
      Check(AMesh.GetElementMaterialPointID(e, k, id), "a material point's identification");
      double x = 0, y = 0, z = 0;
      Check(AResults.GetMaterialPointCoordinates(id, x, y, z), "a material point's coordinates");
      lists->IDs.push_back(id);
      lists->Coordinates.insert(lists->Coordinates.end(), {x, y, z});
      lists->Elements.push_back(static_cast<std::int64_t>(e));
    }
  // Point number i is entry i of the lists; an inserted point (-1) has no
  // identification (all bits set) and no position.
  auto tree =
      std::make_shared<TMaterialPointsTree>(3, [lists](const TMaterialPointsTree::TTreeLeaf&, std::int32_t AIndex) {
        TMaterialPointWithCoordinateRec rec;
        const auto i = static_cast<std::size_t>(AIndex);
        if (AIndex >= 0 && i < lists->IDs.size()) {
          rec.Initialize(lists->IDs[i], lists->Coordinates[3 * i], lists->Coordinates[3 * i + 1],
                         lists->Coordinates[3 * i + 2]);
          rec.FElement = lists->Elements[i];
        } else rec.Initialize(~std::uint64_t{0}, NAN, NAN, NAN);
        return rec;
      });
  tree->AddRange(lists->Coordinates);
  // Emptied only after AddRange, which takes its coordinates from them; an index asked for later
  // fails the size test above and gets the record without position.
  lists->IDs = {};
  lists->Coordinates = {};
  lists->Elements = {};
  return tree;
}

}  // namespace material_points_temporary_interface

using namespace material_points_temporary_interface;

std::shared_ptr<const TMaterialPointsTree> TMaterialPointsTemporaryInterface::GetMaterialPointsTree(
    const std::shared_ptr<IMesh>& AMesh, const std::shared_ptr<IResults>& AResults, std::int32_t AStepNr) {
  if (!AMesh || !AResults) throw EMaterialPointTools("Material points: no new-kernel mesh or results");
  TCache& cache = Cache();
  // Held through the build as well, so that a second thread asking for the same tree waits and
  // finds it instead of building another. Requests for other trees wait too.
  std::lock_guard lock(cache.Lock);
  if (!cache.Trees) cache.Trees = std::make_unique<std::map<TKey, TEntry>>();
  const TKey key{AMesh.get(), AResults.get(), AStepNr};
  if (const auto it = cache.Trees->find(key); it != cache.Trees->end()) return it->second.Tree;
  auto tree = BuildTree(*AMesh, *AResults);
  cache.Trees->emplace(key, TEntry{AMesh, AResults, tree});
  return tree;
}

std::vector<TMaterialPointWithCoordinateRec> TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
    const std::shared_ptr<IMesh>& AMesh, const std::shared_ptr<IResults>& AResults, std::int32_t AStepNr,
    double ACenterX, double ACenterY, double ACenterZ, double ARadius, std::int32_t AMaxResultCount) {
  const auto tree = GetMaterialPointsTree(AMesh, AResults, AStepNr);
  std::vector<TMaterialPointWithCoordinateRec> found;
  tree->FindNearest({ACenterX, ACenterY, ACenterZ}, ARadius, found);
  std::vector<TMaterialPointInfoRec> infos;
  infos.reserve(found.size());
  for (const auto& point : found) {
    const double d = std::hypot(point.FCoord.X - ACenterX, point.FCoord.Y - ACenterY, point.FCoord.Z - ACenterZ);
    TMaterialPointInfoRec& info = infos.emplace_back();
    info.FMaterialPointWithCoordinateRec = point;  // with its element
    info.FDistance = d;
  }
  // A stable sort keeps ties in the tree's order, so the shortening below is settled for equal
  // distances: 0.4, 0.1, 0.4 and 0.2 with a limit of 3 leave 0.1, 0.2 and the first 0.4.
  std::stable_sort(infos.begin(), infos.end(), [](const TMaterialPointInfoRec& A, const TMaterialPointInfoRec& B) {
    return A.FDistance < B.FDistance;
  });
  std::size_t count = infos.size();
  if (AMaxResultCount > 0) count = std::min(count, static_cast<std::size_t>(AMaxResultCount));
  std::vector<TMaterialPointWithCoordinateRec> result;
  result.reserve(count);
  for (std::size_t i = 0; i < count; ++i) result.push_back(infos[i].FMaterialPointWithCoordinateRec);
  return result;
}

std::size_t TMaterialPointsTemporaryInterface::CachedTreeCount() {
  TCache& cache = Cache();
  std::lock_guard lock(cache.Lock);
  return cache.Trees ? cache.Trees->size() : 0;
}

void TMaterialPointsTemporaryInterface::InitializeCache() {
  TCache& cache = Cache();
  std::lock_guard lock(cache.Lock);
  if (!cache.Trees) cache.Trees = std::make_unique<std::map<TKey, TEntry>>();
}

void TMaterialPointsTemporaryInterface::FinalizeCache() {
  std::unique_ptr<std::map<TKey, TEntry>> trees;
  {
    TCache& cache = Cache();
    std::lock_guard lock(cache.Lock);
    // The move leaves the cache null, so a later request starts a new one.
    trees = std::move(cache.Trees);
  }
  // Freed outside the lock: releasing a mesh or result set runs outside code.
}

}  // namespace qvx
