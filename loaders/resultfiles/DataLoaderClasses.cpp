/*
 * Keeps one process-wide table of replaceable reader slots, by file kind and by dimension. Setters
 * swap a slot's content and hand back the previous one, so a caller can restore it later; getters
 * hand out a copy. Both go through one mutex.
 */
#include "loaders/resultfiles/DataLoaderClasses.h"

#include <array>
#include <mutex>
#include <utility>

#include "loaders/BaseLoader.h"

namespace qvx {

namespace data_loader_classes {

struct TTable {
  std::mutex Lock;
  std::array<TBaseLoaderClass, EnumCount<TDataLoaderFileKind>()> FileLoaders;
  std::array<TResultLoaderFactory, 2> ResultLoaders;  // 2D, 3D
  TUDSMParamFileReaderFunc UDSMReader;
};

// Built on the first call, so registrations made during static initialization of other units
// already find a constructed table.
TTable& Table() {
  static TTable table;
  return table;
}

// ASlot must lie in Table(), since only that table's lock is taken.
template <class T>
T Exchange(T& ASlot, T AValue) {
  std::lock_guard lock(Table().Lock);
  return std::exchange(ASlot, std::move(AValue));
}

// Returns by value: the copy is made under the lock and used after its release, so a later swap
// does not affect it.
template <class T>
T Read(const T& ASlot) {
  std::lock_guard lock(Table().Lock);
  return ASlot;
}

}  // namespace data_loader_classes

using namespace data_loader_classes;

TBaseLoaderClass TDataLoaderClasses::SetLoaderClass(TDataLoaderFileKind AKind, TBaseLoaderClass AClass) {
  return Exchange(Table().FileLoaders[static_cast<std::size_t>(AKind)], std::move(AClass));
}

TBaseLoaderClass TDataLoaderClasses::GetLoaderClass(TDataLoaderFileKind AKind) {
  return Read(Table().FileLoaders[static_cast<std::size_t>(AKind)]);
}

TResultLoaderFactory TDataLoaderClasses::SetResultLoaderClass(bool AIs3D, TResultLoaderFactory AFactory) {
  // False picks slot 0 (2D), true slot 1 (3D), the same mapping as in the getter.
  return Exchange(Table().ResultLoaders[AIs3D ? 1 : 0], std::move(AFactory));
}

TResultLoaderFactory TDataLoaderClasses::GetResultLoaderClass(bool AIs3D) {
  return Read(Table().ResultLoaders[AIs3D ? 1 : 0]);
}

TUDSMParamFileReaderFunc TDataLoaderClasses::SetUDSMParamFileReader(TUDSMParamFileReaderFunc AReader) {
  return Exchange(Table().UDSMReader, std::move(AReader));
}

TUDSMParamFileReaderFunc TDataLoaderClasses::GetUDSMParamFileReader() { return Read(Table().UDSMReader); }

}  // namespace qvx
