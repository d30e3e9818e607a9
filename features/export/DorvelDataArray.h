// Owners of the writer library's data arrays, and the raw arrays of handles
// the library takes. A data array is shared by the pieces that use it and
// deleted in the library when the last of them lets go.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "features/export/DorvelDefinitions.h"

namespace qvx {

class IVtkManagedObject {
public:
  virtual ~IVtkManagedObject() = default;
  virtual void* GetNativePointer() const = 0;
};
using TVtkManagedObjectRef = std::shared_ptr<IVtkManagedObject>;

class TVtkDataArray final : public IVtkManagedObject {
public:
  explicit TVtkDataArray(void* ANativeDataArray) : FNativeDataArray(ANativeDataArray) {}
  // Deletes the library array (a failure there is not raised from here).
  ~TVtkDataArray() override;
  TVtkDataArray(const TVtkDataArray&) = delete;
  TVtkDataArray& operator=(const TVtkDataArray&) = delete;
  void* GetNativePointer() const override { return FNativeDataArray; }

private:
  void* FNativeDataArray = nullptr;
};

// Handles in the form the library takes: RawArray points into the cache
// (nullptr and 0 when it is empty) and is valid while the record lives and
// is not copied.
struct TRawArrayData {
  TNativeRawArray RawArray;
  std::vector<void*> RawArrayDataCache;

  TRawArrayData() = default;
  TRawArrayData(const TRawArrayData&) = delete;
  TRawArrayData& operator=(const TRawArrayData&) = delete;

  static std::unique_ptr<TRawArrayData> CreateFromManagedObjects(std::span<const TVtkManagedObjectRef> AObjects);
  static std::unique_ptr<TRawArrayData> CreateFromPointers(std::vector<void*> APointers);
};

// A new library array over AData (kept, not copied: it must outlive the
// array); the result holds the only reference.
TVtkManagedObjectRef CreateAppendedVtkDataArray(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                                const std::string& AName, TVtkDataType ADataType,
                                                TVtkDataAttribute AAttribute, std::int32_t ANrComponents,
                                                const std::string& AUnitsLabel = {});

}  // namespace qvx
