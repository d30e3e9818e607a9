/*
 * Ties the arrays of a piece to the buffers they read from. Each setter stores the buffer, makes
 * an array over its memory and notes which buffer belongs to which array, so that
 * ReleaseWrittenBuffers can free buffers one by one. A piece can instead borrow the geometry of
 * another, which it then holds on to.
 */
#include "features/export/VtkPieceWithAssociatedMemory.h"

#include "features/export/VtkXmlWriter.h"

namespace qvx {

TVtkPieceWithAssociatedMemory::~TVtkPieceWithAssociatedMemory() {
  FVtkPiece.reset();
  // The shared geometry goes after this body, with the members, so its buffers outlast this
  // piece's references to its arrays.
  FOwnedResults.clear();
}

void TVtkPieceWithAssociatedMemory::SetGeometry(TVtkManagedObjectRef& AField, const char* AMessage,
                                                std::unique_ptr<TDataOwningStrategy> ABuffer, const char* AName,
                                                TVtkDataType ADataType, std::int32_t ANrComponents) {
  if (AField) throw Exception(AMessage);
  // Taken before the move empties ABuffer. A null buffer gives an array without values.
  TDataOwningStrategy* buffer = ABuffer.get();
  FOwnedResults.push_back(std::move(ABuffer));
  // Geometry values are 8 bytes wide: 72 bytes of points are 9 values, or 3 points.
  AField = CreateAppendedVtkDataArray(vtkdaDataArray, buffer ? buffer->Data() : nullptr,
                                      buffer ? buffer->Size() / 8 : 0, AName, ADataType, vtkdaScalars, ANrComponents);
  FBufferOfArray.emplace_back(AField.get(), FOwnedResults.size() - 1);
}

void TVtkPieceWithAssociatedMemory::ReleaseWrittenBuffers() {
  // ForgetValues agrees only once the array keeps an encoding, and only the first time. The freed
  // slot stays as null, so the stored indices remain valid.
  for (const auto& [array, index] : FBufferOfArray)
    if (FOwnedResults[index] && vtk_xml_writer::ForgetValues(array->GetNativePointer())) FOwnedResults[index].reset();
}

void TVtkPieceWithAssociatedMemory::ShareGeometryOf(std::shared_ptr<const TVtkPieceWithAssociatedMemory> AGeometry) {
  if (FVtkPiece->Points || FVtkPiece->CellConnectivity || FVtkPiece->CellOffsets || FVtkPiece->CellTypes)
    throw Exception("The geometry was already assigned to this VtkPiece");
  const TVtkPiece& geometry = AGeometry->VtkPiece();
  // Counts and references are taken as they stand now, so AGeometry needs its geometry set before
  // this call.
  FVtkPiece->NrPoints = geometry.NrPoints;
  FVtkPiece->NrCells = geometry.NrCells;
  FVtkPiece->Points = geometry.Points;
  FVtkPiece->CellConnectivity = geometry.CellConnectivity;
  FVtkPiece->CellOffsets = geometry.CellOffsets;
  FVtkPiece->CellTypes = geometry.CellTypes;
  FSharedGeometry = std::move(AGeometry);
}

void TVtkPieceWithAssociatedMemory::AddCellArraysOfSharedGeometry() {
  if (!FSharedGeometry) throw Exception("This VtkPiece shares no geometry");
  const auto& arrays = FSharedGeometry->VtkPiece().CellResults();
  // Appends at the time of the call, so this piece's own cell results have to be added first; a
  // second call would append them again.
  FVtkPiece->CellResults().insert(FVtkPiece->CellResults().end(), arrays.begin(), arrays.end());
}

void TVtkPieceWithAssociatedMemory::SetPoints(std::unique_ptr<TDataOwningStrategy> ABuffer) {
  SetGeometry(FVtkPiece->Points, "Points were already assigned to this VtkPiece", std::move(ABuffer), "points",
              vtkdtFloat64, 3);
}

void TVtkPieceWithAssociatedMemory::SetCellConnectivity(std::unique_ptr<TDataOwningStrategy> ABuffer) {
  SetGeometry(FVtkPiece->CellConnectivity, "Connectivity was already assigned to this VtkPiece", std::move(ABuffer),
              "connectivity", vtkdtInt64, 1);
}

// Offsets are the cell ends within the connectivity: two cells of three nodes give 3 and 6.
void TVtkPieceWithAssociatedMemory::SetCellOffsets(std::unique_ptr<TDataOwningStrategy> ABuffer) {
  SetGeometry(FVtkPiece->CellOffsets, "Offsets were already assigned to this VtkPiece", std::move(ABuffer), "offsets",
              vtkdtInt64, 1);
}

void TVtkPieceWithAssociatedMemory::SetCellTypes(std::unique_ptr<TDataOwningStrategy> ABuffer) {
  SetGeometry(FVtkPiece->CellTypes, "Types were already assigned to this VtkPiece", std::move(ABuffer), "types",
              vtkdtInt64, 1);
}

}  // namespace qvx
