// The types the ParaView export shares with the VTK writer library ("Dorvel"):
// the raw array of handles passed by address, and the one-byte enumerations of
// array kinds, element types, attributes and byte orders. Their values are part
// of the library's interface and never change.
#pragma once

#include <cstdint>

namespace qvx {

// An array of library handles: Data is the first handle (nullptr when the
// array is empty), Size the number of handles.
struct TNativeRawArray {
  void* const* Data = nullptr;
  std::uint64_t Size = 0;
};
static_assert(sizeof(TNativeRawArray) == 16);

enum TVtkDataArrayType : std::uint8_t { vtkdaPlainArray = 0, vtkdaDataArray = 1 };

enum TVtkDataType : std::uint8_t {
  vtkdtInt8 = 0,
  vtkdtUInt8 = 1,
  vtkdtInt16 = 2,
  vtkdtUInt16 = 3,
  vtkdtInt32 = 4,
  vtkdtUInt32 = 5,
  vtkdtInt64 = 6,
  vtkdtUInt64 = 7,
  vtkdtFloat32 = 8,
  vtkdtFloat64 = 9,
  vtkdtString = 10,
};

enum TVtkDataAttribute : std::uint8_t {
  vtkdaNone = 0,
  vtkdaScalars = 1,
  vtkdaVectors = 2,
  vtkdaNormals = 3,
  vtkdaTensors = 4,
  vtkdaTCoords = 5,
};

// The attribute an array of results is declared as: a text is none (a reader can make only numbers active), three
// components are a vector (so that ParaView glyphs and warps by it at once), any other number of components a
// scalar (a stress keeps its components' own names that way, where a tensor would rename them).
constexpr TVtkDataAttribute AttributeOf(std::uint8_t ADataType, std::int32_t ANrComponents) {
  if (ADataType == vtkdtString) return vtkdaNone;
  return ANrComponents == 3 ? vtkdaVectors : vtkdaScalars;
}

enum TVtkByteOrder : std::uint8_t { vtkboLittleEndian = 0, vtkboBigEndian = 1 };

// The entry points of the library (C calling convention). Each returns a
// one-byte Boolean, nonzero for success (hasErrorOccurred: the answer).
namespace dorvel_abi {
using TBool = std::uint8_t;
using THasErrorOccurred = TBool (*)();
using TGetLastErrorMessage = TBool (*)(const char** AMessage);
using TCreateDataArray = TBool (*)(std::uint8_t AArrayType, const void* AData, std::uint64_t ASize, const char* AName,
                                   std::uint8_t ADataType, std::uint8_t AAttribute, std::int32_t ANrComponents,
                                   void** ADataArray);
using THandleProc = TBool (*)(void* AHandle);
using TCreateHandle = TBool (*)(void** AHandle);
using TSetPieceCount = TBool (*)(void* APiece, std::uint64_t ACount);
using TSetPieceArray = TBool (*)(void* APiece, void* ADataArray);
using TWriteVtuFile = TBool (*)(const TNativeRawArray* AFieldData, const TNativeRawArray* APieces,
                                std::uint8_t AByteOrder, const char* AFilename);
using TCreatePvdItem = TBool (*)(float ATimeStep, std::int32_t APart, const char* AFilename, void** APvdItem);
using TWritePvdFile = TBool (*)(const TNativeRawArray* APvdItems, std::uint8_t AByteOrder, const char* AFilename);
// Optional (a library without it writes no units): the text of VTK's
// UNITS_LABEL information key of a data array.
using TSetDataArrayUnitsLabel = TBool (*)(void* ADataArray, const char* AUnitsLabel);
}  // namespace dorvel_abi

}  // namespace qvx
