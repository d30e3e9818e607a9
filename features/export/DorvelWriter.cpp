/*
 * Turns pieces and collection entries into library handles, passes them to the writer library in
 * one call and deletes them afterwards. Each handle is owned by a TVtkObjectContainer whose
 * closures go through TDorvelDllLoader, so a library must be bound before WriteVtu or WritePvd
 * runs. The bare handles are also gathered, in input order, in a vector that becomes the library's
 * array argument. The containers are declared before those arrays and so destroyed after them,
 * which keeps the handles valid during the whole write.
 */
#include "features/export/DorvelWriter.h"

#include <vector>

#include "features/export/DorvelDllLoader.h"

namespace qvx {

// When ACreateFunc raises, the object was never fully constructed, so its destructor does not run
// and ADeleteFunc is not called.
TVtkObjectContainer::TVtkObjectContainer(const TVtkObjectCreateFunc& ACreateFunc, TVtkObjectDeleteProc ADeleteFunc)
    : FDeleteProc(std::move(ADeleteFunc)) {
  ACreateFunc(FNativePtr);
}

TVtkObjectContainer::~TVtkObjectContainer() {
  // A null handle has nothing to delete, and calling an empty std::function would raise.
  if (!FNativePtr || !FDeleteProc) return;
  try {
    FDeleteProc(FNativePtr);
  } catch (...) {
    // A destructor does not raise.
  }
}

std::unique_ptr<TVtkObjectContainer> CreateNativePiece(const TVtkPiece& APiece) {
  // The four arrays are tested before the library is called, so a piece lacking one costs no
  // handle. The result lists are not tested: their entries must not be null.
  if (!APiece.Points) throw EDorvelException("Cannot create Vtu file: no points data array");
  if (!APiece.CellConnectivity) throw EDorvelException("Cannot create Vtu file: no cell connectivity data array");
  if (!APiece.CellOffsets) throw EDorvelException("Cannot create Vtu file: no cell offset data array");
  if (!APiece.CellTypes) throw EDorvelException("Cannot create Vtu file: no cell types data array");
  auto container = std::make_unique<TVtkObjectContainer>([](void*& APtr) { TDorvelDllLoader::CreatePiece(APtr); },
                                                         [](void* APtr) { TDorvelDllLoader::DeletePiece(APtr); });
  // From here the container owns the piece: if a setter below raises, unwinding deletes the
  // half-filled piece.
  void* piece = container->NativePtr();
  TDorvelDllLoader::SetPieceNrPoints(piece, APiece.NrPoints);
  TDorvelDllLoader::SetPieceNrCells(piece, APiece.NrCells);
  TDorvelDllLoader::SetPiecePointDataArray(piece, APiece.Points->GetNativePointer());
  TDorvelDllLoader::SetPieceCellsConnectivityDataArray(piece, APiece.CellConnectivity->GetNativePointer());
  TDorvelDllLoader::SetPieceCellsOffsetDataArray(piece, APiece.CellOffsets->GetNativePointer());
  TDorvelDllLoader::SetPieceCellsTypesDataArray(piece, APiece.CellTypes->GetNativePointer());
  for (const TVtkManagedObjectRef& array : APiece.PointResults())
    TDorvelDllLoader::AddPiecePointResultDataArray(piece, array->GetNativePointer());
  for (const TVtkManagedObjectRef& array : APiece.CellResults())
    TDorvelDllLoader::AddPieceCellResultDataArray(piece, array->GetNativePointer());
  return container;
}

void WriteVtu(std::span<const TVtkManagedObjectRef> AFieldData, std::span<const TVtkPiece* const> APieces,
              TVtkByteOrder AByteOrder, const std::string& AFilename) {
  // Declared first, so the library pieces go before anything else on the way out.
  std::vector<std::unique_ptr<TVtkObjectContainer>> containers;
  std::vector<void*> handles(APieces.size(), nullptr);
  for (std::size_t i = 0; i < APieces.size(); ++i) {
    containers.push_back(CreateNativePiece(*APieces[i]));
    handles[i] = containers.back()->NativePtr();
  }
  const auto fieldData = TRawArrayData::CreateFromManagedObjects(AFieldData);
  const auto pieces = TRawArrayData::CreateFromPointers(std::move(handles));
  TDorvelDllLoader::WriteVtuFile(fieldData->RawArray, pieces->RawArray, AByteOrder, AFilename);
}

void WritePvd(std::span<const TPvdItem* const> APvdItems, TVtkByteOrder AByteOrder, const std::string& AFilename) {
  std::vector<std::unique_ptr<TVtkObjectContainer>> containers;
  std::vector<void*> handles(APvdItems.size(), nullptr);
  for (std::size_t i = 0; i < APvdItems.size(); ++i) {
    const TPvdItem& item = *APvdItems[i];
    // The create closure may hold item by reference because the constructor calls it at once and
    // stores only the delete closure.
    containers.push_back(std::make_unique<TVtkObjectContainer>(
        [&item](void*& APtr) { TDorvelDllLoader::CreatePvdItem(item.TimeStep(), item.Part(), item.Filename(), APtr); },
        [](void* APtr) { TDorvelDllLoader::DeletePvdItem(APtr); }));
    handles[i] = containers.back()->NativePtr();
  }
  const auto items = TRawArrayData::CreateFromPointers(std::move(handles));
  TDorvelDllLoader::WritePvdFile(items->RawArray, AByteOrder, AFilename);
}

}  // namespace qvx
