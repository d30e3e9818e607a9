// The program's side of one piece of an unstructured grid (counts, geometry
// arrays, point and cell result arrays) and of one entry of a collection.
// Library pieces and items are made from them only while a file is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/export/DorvelDataArray.h"

namespace qvx {

class TVtkPiece {
public:
  std::uint64_t NrPoints = 0;
  std::uint64_t NrCells = 0;
  TVtkManagedObjectRef Points;
  TVtkManagedObjectRef CellConnectivity;
  TVtkManagedObjectRef CellOffsets;
  TVtkManagedObjectRef CellTypes;

  // In the order they appear in the file.
  std::vector<TVtkManagedObjectRef>& PointResults() { return FPointResults; }
  const std::vector<TVtkManagedObjectRef>& PointResults() const { return FPointResults; }
  std::vector<TVtkManagedObjectRef>& CellResults() { return FCellResults; }
  const std::vector<TVtkManagedObjectRef>& CellResults() const { return FCellResults; }

private:
  std::vector<TVtkManagedObjectRef> FPointResults;
  std::vector<TVtkManagedObjectRef> FCellResults;
};

class TPvdItem {
public:
  TPvdItem(float ATimeStep, std::int32_t APart, std::string AFilename)
      : FTimeStep(ATimeStep), FPart(APart), FFilename(std::move(AFilename)) {}
  float TimeStep() const { return FTimeStep; }
  std::int32_t Part() const { return FPart; }
  // Relative to the folder of the collection file.
  const std::string& Filename() const { return FFilename; }

private:
  float FTimeStep = 0;
  std::int32_t FPart = 0;
  std::string FFilename;
};

}  // namespace qvx
