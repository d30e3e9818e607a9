// Writing pieces and collection entries through the writer library: each
// library piece or item lives only for the one write, and is released whether
// the write succeeds or raises.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "features/export/DorvelPiece.h"

namespace qvx {

using TVtkObjectCreateFunc = std::function<void(void*& ANativePtr)>;
using TVtkObjectDeleteProc = std::function<void(void* ANativePtr)>;

// Owner of one library handle made by a closure.
class TVtkObjectContainer {
public:
  TVtkObjectContainer(const TVtkObjectCreateFunc& ACreateFunc, TVtkObjectDeleteProc ADeleteFunc);
  ~TVtkObjectContainer();
  TVtkObjectContainer(const TVtkObjectContainer&) = delete;
  TVtkObjectContainer& operator=(const TVtkObjectContainer&) = delete;
  void* NativePtr() const { return FNativePtr; }

private:
  void* FNativePtr = nullptr;
  TVtkObjectDeleteProc FDeleteProc;
};

// EDorvelException "Cannot create Vtu file: no points data array" (cell
// connectivity, cell offset, cell types) for a piece without that array.
std::unique_ptr<TVtkObjectContainer> CreateNativePiece(const TVtkPiece& APiece);
void WriteVtu(std::span<const TVtkManagedObjectRef> AFieldData, std::span<const TVtkPiece* const> APieces,
              TVtkByteOrder AByteOrder, const std::string& AFilename);
void WritePvd(std::span<const TPvdItem* const> APvdItems, TVtkByteOrder AByteOrder, const std::string& AFilename);

}  // namespace qvx
