/*
 * Binds the element-topology library on demand and wraps its C-style entry points in checked
 * calls. The name, the loaded library and the bound addresses are one state shared by all
 * wrappers, changed under a mutex. Every operation fetches the addresses through EntryPoints(),
 * which loads the library the first time and afterwards needs only an atomic flag. Raw results are
 * copied into vectors or arrays, and coordinates outside the dimension become NaN. Unloading
 * resets the state, so a later operation loads the library again.
 */
#include "projectdb/FEToolboxWrapper.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "runtime/Format.h"
#include "projectdb/DatabaseTools.h"

namespace qvx {

namespace fe_toolbox_wrapper {

// Filled in one assignment after all names are found, so the pointers are either all null or all
// bound.
struct TEntryPoints {
  TGetNumberOfNodes GetNumberOfNodes = nullptr;
  TGetNumberOfIntegrationPoints GetNumberOfIntegrationPoints = nullptr;
  TGetElementNodesCoordinates GetElementNodesCoordinates = nullptr;
  TGetElementTopologyDimension GetElementTopologyDimension = nullptr;
  TGetIntegrationPointsCoordinates GetIntegrationPointsCoordinates = nullptr;
  TTransformToGlobal TransformToGlobal = nullptr;
};

// In the order they are bound.
constexpr const char* EntryPointNames[] = {"getNumberOfNodes",
                                           "getNumberOfIntegrationPoints",
                                           "getElementNodesCoordinates",
                                           "getElementTopologyDimension",
                                           "getIntegrationPointsCoordinates",
                                           "transformToGlobal"};

// Loaded is atomic because it is read without the lock on the fast path; the name, library and
// entry points are written only while Lock is held.
struct TState {
  std::mutex Lock;
  std::atomic<bool> Loaded{false};
  TDatabaseToolLibrary Library;
  std::string DLLName;
  TEntryPoints EntryPoints;
};

TState& State() {
  static TState state;
  return state;
}

// The entry points, the library loaded first when it is not.
const TEntryPoints& EntryPoints() {
  TState& s = State();
  // The acquire load pairs with the release store at the end of this function: a thread that sees
  // true also sees the filled entry points.
  if (s.Loaded.load(std::memory_order_acquire)) return s.EntryPoints;
  std::lock_guard lock(s.Lock);
  // Another thread may have finished loading while this one waited for the lock.
  if (s.Loaded.load(std::memory_order_relaxed)) return s.EntryPoints;
  if (s.DLLName.empty()) s.DLLName = DefaultFEToolboxLibraryName;
  std::array<void*, std::size(EntryPointNames)> addresses{};
  // When this throws, Loaded stays false, so the next operation tries the load again.
  s.Library.Load(s.DLLName, EntryPointNames, addresses);
  // Each index must match the position of its name in EntryPointNames; reordering one list alone
  // would call a function through the wrong signature.
  s.EntryPoints = {reinterpret_cast<TGetNumberOfNodes>(addresses[0]),
                   reinterpret_cast<TGetNumberOfIntegrationPoints>(addresses[1]),
                   reinterpret_cast<TGetElementNodesCoordinates>(addresses[2]),
                   reinterpret_cast<TGetElementTopologyDimension>(addresses[3]),
                   reinterpret_cast<TGetIntegrationPointsCoordinates>(addresses[4]),
                   reinterpret_cast<TTransformToGlobal>(addresses[5])};
  s.Loaded.store(true, std::memory_order_release);
  return s.EntryPoints;
}

std::uint8_t Byte(TProjectDB::TMeshElementType AType) { return static_cast<std::uint8_t>(AType); }
std::uint8_t Byte(TProjectDB::TIntegrationMethodType AMethod) { return static_cast<std::uint8_t>(AMethod); }

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace fe_toolbox_wrapper

TFEToolboxWrapper::TFEToolboxWrapper(const std::string& ADLLName) {
  auto& s = fe_toolbox_wrapper::State();
  const std::string name = ADLLName.empty() ? DefaultFEToolboxLibraryName : ADLLName;
  std::lock_guard lock(s.Lock);
  // Paths are compared rather than names, so a bare "libquadrix.so" and the full path of the same
  // file in the tools folder count as equal. While nothing is loaded, any name is accepted and the
  // latest wrapper's name wins.
  if (s.Loaded && DatabaseToolPath(name) != DatabaseToolPath(s.DLLName))
    throw Exception(Format("DLL is already loaded from \"%s\"", {s.DLLName}));
  s.DLLName = name;
}

std::int64_t TFEToolboxWrapper::GetNumberOfNodes(TProjectDB::TMeshElementType AMeshElementType) const {
  return fe_toolbox_wrapper::EntryPoints().GetNumberOfNodes(fe_toolbox_wrapper::Byte(AMeshElementType));
}

std::int64_t TFEToolboxWrapper::GetNumberOfIntegrationPoints(
    TProjectDB::TMeshElementType AMeshElementType, TProjectDB::TIntegrationMethodType AIntegrationMethodType) const {
  return fe_toolbox_wrapper::EntryPoints().GetNumberOfIntegrationPoints(
      fe_toolbox_wrapper::Byte(AMeshElementType), fe_toolbox_wrapper::Byte(AIntegrationMethodType));
}

int TFEToolboxWrapper::GetDimensionOfElementType(TProjectDB::TMeshElementType AMeshElementType) const {
  const int dimension =
      fe_toolbox_wrapper::EntryPoints().GetElementTopologyDimension(fe_toolbox_wrapper::Byte(AMeshElementType));
  // A negative dimension is the library's answer for an unknown type. Raising here lets the
  // coordinate methods rely on a dimension of at least 0.
  if (dimension < 0)
    throw EFEToolboxWrapper(
        Format("Unknown MeshElementType encountered: %d", {static_cast<int>(Ord(AMeshElementType))}));
  return dimension;
}

std::vector<double> TFEToolboxWrapper::GetLocalElementNodesCoordinates(
    TProjectDB::TMeshElementType AMeshElementType) const {
  const auto dimension = static_cast<std::size_t>(GetDimensionOfElementType(AMeshElementType));
  const std::int64_t nodes = GetNumberOfNodes(AMeshElementType);
  const double* p =
      fe_toolbox_wrapper::EntryPoints().GetElementNodesCoordinates(fe_toolbox_wrapper::Byte(AMeshElementType));
  if (!p || nodes <= 0) return {};
  // Copies the library's array, so the result stays valid after unloading. A type with 6 nodes in
  // 2 dimensions gives 12 values.
  return {p, p + dimension * static_cast<std::size_t>(nodes)};
}

std::vector<TFEToolbox::TCoord3D> TFEToolboxWrapper::GetLocalIntegrationPointsCoordinates(
    TProjectDB::TMeshElementType AMeshElementType, TProjectDB::TIntegrationMethodType AIntegrationMethodType) const {
  const int dimension = GetDimensionOfElementType(AMeshElementType);
  const std::int64_t count = GetNumberOfIntegrationPoints(AMeshElementType, AIntegrationMethodType);
  const double* p = fe_toolbox_wrapper::EntryPoints().GetIntegrationPointsCoordinates(
      fe_toolbox_wrapper::Byte(AMeshElementType), fe_toolbox_wrapper::Byte(AIntegrationMethodType));
  if (!p || count <= 0) return {};
  std::vector<TFEToolbox::TCoord3D> points(static_cast<std::size_t>(count));
  // The source is packed with only as many values per point as the dimension, so the pointer moves
  // on just for coordinates that exist. In 2 dimensions the second point starts at value 2, and
  // its Z is NaN.
  for (auto& point : points) {
    using fe_toolbox_wrapper::NaN;
    point.X = dimension >= 1 ? *p++ : NaN;
    point.Y = dimension >= 2 ? *p++ : NaN;
    point.Z = dimension >= 3 ? *p++ : NaN;
  }
  return points;
}

std::array<double, 3> TFEToolboxWrapper::TransformLocalToGlobal(TProjectDB::TMeshElementType AMeshElementType,
                                                                std::span<const double> ANodes,
                                                                const TFEToolbox::TCoord3D& ALocalCoordinate,
                                                                int ADimension) const {
  // The library reads node count × ADimension values: a shorter array would be read past its end.
  const std::int64_t nodes = GetNumberOfNodes(AMeshElementType);
  // For 6 nodes and ADimension 2, at least 12 values are needed. A node count of 0 or below asks
  // only for a non-empty array.
  if (ADimension < 1 || ANodes.empty() ||
      static_cast<std::int64_t>(ANodes.size()) < std::max<std::int64_t>(nodes, 0) * ADimension)
    throw ERangeError("Range check error");
  TFEToolbox::TCoord3D result{};
  fe_toolbox_wrapper::EntryPoints().TransformToGlobal(fe_toolbox_wrapper::Byte(AMeshElementType), ANodes.data(),
                                                      &ALocalCoordinate, &result, ADimension);
  using fe_toolbox_wrapper::NaN;
  // Only the first ADimension coordinates are taken from the library's record; the others are NaN
  // whatever it holds.
  return {result.X, ADimension >= 2 ? result.Y : NaN, ADimension >= 3 ? result.Z : NaN};
}

bool IsFEToolboxLibraryLoaded() { return fe_toolbox_wrapper::State().Loaded.load(); }

std::string FEToolboxLibraryName() {
  auto& s = fe_toolbox_wrapper::State();
  std::lock_guard lock(s.Lock);
  // Returned as a copy made under the lock, since a new wrapper or an unload can change the name.
  return s.DLLName;
}

void UnloadFEToolboxLibrary() noexcept {
  auto& s = fe_toolbox_wrapper::State();
  std::lock_guard lock(s.Lock);
  // The flag goes down first, so operations that start from here on wait for the lock instead of
  // taking the fast path. With the name cleared too, a later load uses the default library unless
  // a new wrapper names another.
  s.Loaded.store(false);
  s.Library.Unload();
  s.EntryPoints = {};
  s.DLLName.clear();
}

}  // namespace qvx
