// The binding of the VTK writer library: the only code that calls it. LoadDLL
// binds the library's 20 entry points by name, either the built-in writer
// (no path) or a shared library exporting them (a path); every operation then
// runs as a guarded call: when the library reports failure, its last error
// text is raised as EDorvelException. Strings go to the library as
// zero-terminated UTF-8.
//
// Process-wide state, written only by LoadDLL and UnloadDll. A shared library is
// called from one thread only (nothing says it is safe from two); the built-in
// writer may be called from several at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Exceptions.h"
#include "features/export/DorvelDefinitions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EDorvelException, Exception);

class TDorvelDllLoader {
public:
  TDorvelDllLoader() = delete;

  // No path: the built-in writer. A path: that shared library (never searched
  // for on the system's library path). "Dorvel dll has already been loaded"
  // while loaded, "Could not load Dorvel dll" when it cannot be loaded, "Could
  // not load function %s from dorvel.dll" for the first entry point it lacks;
  // after a failure nothing stays bound or loaded.
  static void LoadDLL(const std::optional<std::string>& ADllPath);
  static void UnloadDll();
  static bool IsDllLoaded();
  // True while the built-in writer is bound: its calls may come from several threads at once.
  static bool IsBuiltInWriterLoaded();

  static bool HasErrorOccurred();
  // The library's last error text; none when it has none.
  static std::optional<std::string> GetLastErrorMessage();

  // ASize counts values of ADataType (bytes for vtkdtString), not tuples.
  // createAppendedDataArray keeps AData: it must stay alive and unchanged until
  // the array is deleted. AUnitsLabel, when given and not empty, becomes the
  // array's UNITS_LABEL (a library without units support ignores it).
  static void CreateTextDataArray(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                  const std::string& AName, TVtkDataType ADataType, TVtkDataAttribute AAttribute,
                                  std::int32_t ANrComponents, void*& ADataArray);
  static void CreateAppendedDataArray(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                      const std::string& AName, TVtkDataType ADataType, TVtkDataAttribute AAttribute,
                                      std::int32_t ANrComponents, void*& ADataArray,
                                      const std::string& AUnitsLabel = {});
  static void CreateAppendedDataArrayWithCopy(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                              const std::string& AName, TVtkDataType ADataType,
                                              TVtkDataAttribute AAttribute, std::int32_t ANrComponents,
                                              void*& ADataArray);
  static void DeleteDataArray(void* ADataArray);
  static void CreatePiece(void*& APiece);
  static void DeletePiece(void* APiece);
  static void SetPieceNrPoints(void* APiece, std::uint64_t ANrPoints);
  static void SetPieceNrCells(void* APiece, std::uint64_t ANrCells);
  static void SetPiecePointDataArray(void* APiece, void* ADataArray);
  static void SetPieceCellsConnectivityDataArray(void* APiece, void* ADataArray);
  static void SetPieceCellsOffsetDataArray(void* APiece, void* ADataArray);
  static void SetPieceCellsTypesDataArray(void* APiece, void* ADataArray);
  static void AddPiecePointResultDataArray(void* APiece, void* ADataArray);
  static void AddPieceCellResultDataArray(void* APiece, void* ADataArray);
  static void WriteVtuFile(const TNativeRawArray& AFieldData, const TNativeRawArray& APieces, TVtkByteOrder AByteOrder,
                           const std::string& AFilename);
  static void CreatePvdItem(float ATimeStep, std::int32_t APart, const std::string& AFilename, void*& APvdItem);
  static void DeletePvdItem(void* APvdItem);
  static void WritePvdFile(const TNativeRawArray& APvdItems, TVtkByteOrder AByteOrder, const std::string& AFilename);
};

}  // namespace qvx
