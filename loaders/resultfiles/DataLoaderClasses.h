// The table of loader classes the step data loader creates: one block-file
// loader per kind of side file (the 3D general, mesh and frame files, the
// phase settings file, the 2D input and mesh files), the step-result loader of
// each dimension, and the reader of user-defined soil-model parameter files.
// The readers register here when their target starts; the input and mesh file
// loaders of the legacy loaders are registered by the result-file loaders'
// own start. A kind without a registered class cannot be read: the step data
// loader reports the file as unreadable.
//
// Registration happens at start-up and in tests; lookups may come from the
// loading thread. Both are guarded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Enum.h"
#include "loaders/resultfiles/BaseResultLoader.h"

namespace qvx {

class TBaseLoader;
class TDataModel;

// The side files read by a block-file loader.
#define QVX_DATA_LOADER_FILE_KIND(X) X(dlfZIN) X(dlfZMS) X(dlfFSD) X(dlfSNN) X(dlfINP) X(dlfMSH)
QVX_ENUM(TDataLoaderFileKind, std::uint8_t, QVX_DATA_LOADER_FILE_KIND)
#undef QVX_DATA_LOADER_FILE_KIND
using enum TDataLoaderFileKind;

// A block-file loader class: its name and its constructor (file name, data model).
struct TBaseLoaderClass {
  std::string Name;
  std::function<std::unique_ptr<TBaseLoader>(const std::string& AFileName, TDataModel* ADataModel)> Create;
  explicit operator bool() const { return static_cast<bool>(Create); }
};

// Reads a parameter file of user-defined soil models into the data model's
// state-parameter declarations; a missing file changes nothing.
using TUDSMParamFileReaderFunc = std::function<void(const std::string& AFileName, TDataModel& ADataModel)>;

class TDataLoaderClasses {
public:
  TDataLoaderClasses() = delete;

  // Each setter answers what was registered before (empty to withdraw).
  static TBaseLoaderClass SetLoaderClass(TDataLoaderFileKind AKind, TBaseLoaderClass AClass);
  static TBaseLoaderClass GetLoaderClass(TDataLoaderFileKind AKind);
  static TResultLoaderFactory SetResultLoaderClass(bool AIs3D, TResultLoaderFactory AFactory);
  static TResultLoaderFactory GetResultLoaderClass(bool AIs3D);
  static TUDSMParamFileReaderFunc SetUDSMParamFileReader(TUDSMParamFileReaderFunc AReader);
  static TUDSMParamFileReaderFunc GetUDSMParamFileReader();
};

// A class entry for a loader whose constructor takes the file name and the data model.
template <class TLoader>
TBaseLoaderClass LoaderClassOf(std::string AName) {
  return {std::move(AName), [](const std::string& AFileName, TDataModel* ADataModel) -> std::unique_ptr<TBaseLoader> {
            return std::make_unique<TLoader>(AFileName, ADataModel);
          }};
}

}  // namespace qvx
