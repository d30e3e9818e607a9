/*
 * Ties the lifetime of the writer library's arrays to shared C++ objects and packs their handles
 * into the pointer-and-count form the library takes. A packed record holds bare handles only, so
 * the objects it was made from must be kept alive while it is in use.
 */
#include "features/export/DorvelDataArray.h"

#include "features/export/DorvelDllLoader.h"

namespace qvx {

TVtkDataArray::~TVtkDataArray() {
  if (!FNativeDataArray) return;
  try {
    TDorvelDllLoader::DeleteDataArray(FNativeDataArray);
  } catch (...) {
    // A destructor does not raise; the library keeps the array then.
  }
}

std::unique_ptr<TRawArrayData> TRawArrayData::CreateFromManagedObjects(std::span<const TVtkManagedObjectRef> AObjects) {
  std::vector<void*> pointers;
  pointers.reserve(AObjects.size());
  // A null reference becomes a null handle instead of being dropped, so positions and count match
  // the input.
  for (const TVtkManagedObjectRef& object : AObjects) pointers.push_back(object ? object->GetNativePointer() : nullptr);
  return CreateFromPointers(std::move(pointers));
}

std::unique_ptr<TRawArrayData> TRawArrayData::CreateFromPointers(std::vector<void*> APointers) {
  auto data = std::make_unique<TRawArrayData>();
  // The vector is moved in first, since RawArray must point into the record's own cache.
  data->RawArrayDataCache = std::move(APointers);
  data->RawArray.Data = data->RawArrayDataCache.empty() ? nullptr : data->RawArrayDataCache.data();
  data->RawArray.Size = data->RawArrayDataCache.size();
  return data;
}

TVtkManagedObjectRef CreateAppendedVtkDataArray(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                                const std::string& AName, TVtkDataType ADataType,
                                                TVtkDataAttribute AAttribute, std::int32_t ANrComponents,
                                                const std::string& AUnitsLabel) {
  // If the creation fails, the exception leaves before an owner exists, so no owner ever holds an
  // uncreated array.
  void* handle = nullptr;
  TDorvelDllLoader::CreateAppendedDataArray(AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents,
                                            handle, AUnitsLabel);
  return std::make_shared<TVtkDataArray>(handle);
}

}  // namespace qvx
