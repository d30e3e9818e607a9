// A piece together with the memory its arrays point into: every buffer handed
// to it is owned by it, and its library arrays are made over the buffers
// themselves (no copy). The piece goes first, the buffers after it, so no
// library array outlives the memory it points into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "features/export/DorvelPiece.h"

namespace qvx {

class TVtkPieceWithAssociatedMemory {
public:
  TVtkPieceWithAssociatedMemory() : FVtkPiece(std::make_unique<TVtkPiece>()) {}
  ~TVtkPieceWithAssociatedMemory();
  TVtkPieceWithAssociatedMemory(const TVtkPieceWithAssociatedMemory&) = delete;
  TVtkPieceWithAssociatedMemory& operator=(const TVtkPieceWithAssociatedMemory&) = delete;

  TVtkPiece& VtkPiece() const { return *FVtkPiece; }
  std::uint64_t NrPoints() const { return FVtkPiece->NrPoints; }
  void SetNrPoints(std::uint64_t AValue) { FVtkPiece->NrPoints = AValue; }
  std::uint64_t NrCells() const { return FVtkPiece->NrCells; }
  void SetNrCells(std::uint64_t AValue) { FVtkPiece->NrCells = AValue; }

  // The geometry: 64-bit values each ("points" 3 per point as Float64,
  // "connectivity", "offsets", "types" as Int64). Exception "Points were
  // already assigned to this VtkPiece" (Connectivity, Offsets, Types) for a
  // second assignment; the buffer is freed then.
  void SetPoints(std::unique_ptr<TDataOwningStrategy> ABuffer);
  void SetCellConnectivity(std::unique_ptr<TDataOwningStrategy> ABuffer);
  void SetCellOffsets(std::unique_ptr<TDataOwningStrategy> ABuffer);
  void SetCellTypes(std::unique_ptr<TDataOwningStrategy> ABuffer);

  // A point or cell data array over the buffer's values of type T (bytes for
  // text), in the order added.
  template <class T>
  void AddPointResult(std::unique_ptr<TDataOwningStrategy> ABuffer, const std::string& AName,
                      std::int32_t ANrComponents, TVtkDataType ADataType, const std::string& AUnitsLabel = {}) {
    FVtkPiece->PointResults().push_back(
        Own<T>(std::move(ABuffer), vtkdaDataArray, AName, ANrComponents, ADataType, AUnitsLabel));
  }
  template <class T>
  void AddCellResult(std::unique_ptr<TDataOwningStrategy> ABuffer, const std::string& AName, std::int32_t ANrComponents,
                     TVtkDataType ADataType, TVtkDataArrayType AArrayType = vtkdaDataArray,
                     const std::string& AUnitsLabel = {}) {
    FVtkPiece->CellResults().push_back(
        Own<T>(std::move(ABuffer), AArrayType, AName, ANrComponents, ADataType, AUnitsLabel));
  }

  // The counts, points and cells of AGeometry, which this piece keeps alive: pieces of several steps over one
  // geometry share its library arrays. Its cell arrays (entity names) follow this piece's own ones when
  // AddCellArraysOfSharedGeometry is called, so they stand where a piece of its own would hold them.
  void ShareGeometryOf(std::shared_ptr<const TVtkPieceWithAssociatedMemory> AGeometry);
  void AddCellArraysOfSharedGeometry();
  // Frees the buffers of the arrays the writer has written and reads no more (it keeps their encoding).
  void ReleaseWrittenBuffers();

  std::size_t OwnedBufferCount() const { return FOwnedResults.size(); }
  // The bytes of the buffers it owns.
  std::uint64_t BufferBytes() const {
    std::uint64_t bytes = 0;
    for (const auto& buffer : FOwnedResults) bytes += buffer ? buffer->Size() : 0;
    return bytes;
  }

private:
  template <class T>
  TVtkManagedObjectRef Own(std::unique_ptr<TDataOwningStrategy> ABuffer, TVtkDataArrayType AArrayType,
                           const std::string& AName, std::int32_t ANrComponents, TVtkDataType ADataType,
                           const std::string& AUnitsLabel) {
    TDataOwningStrategy* buffer = ABuffer.get();
    FOwnedResults.push_back(std::move(ABuffer));
    TVtkManagedObjectRef array = CreateAppendedVtkDataArray(
        AArrayType, buffer ? buffer->Data() : nullptr, buffer ? buffer->Size() / sizeof(T) : 0, AName, ADataType,
        AttributeOf(ADataType, ANrComponents), ANrComponents, AUnitsLabel);
    FBufferOfArray.emplace_back(array.get(), FOwnedResults.size() - 1);
    return array;
  }
  void SetGeometry(TVtkManagedObjectRef& AField, const char* AMessage, std::unique_ptr<TDataOwningStrategy> ABuffer,
                   const char* AName, TVtkDataType ADataType, std::int32_t ANrComponents);

  // Declared before the piece: members go in reverse order, the piece first.
  std::shared_ptr<const TVtkPieceWithAssociatedMemory> FSharedGeometry;
  std::vector<std::unique_ptr<TDataOwningStrategy>> FOwnedResults;
  // Each array with the index of its buffer among the owned ones.
  std::vector<std::pair<const IVtkManagedObject*, std::size_t>> FBufferOfArray;
  std::unique_ptr<TVtkPiece> FVtkPiece;
};

}  // namespace qvx
