/*
 * Binds the C functions of the VTK writer, from a shared library or from the built-in writer, and
 * offers them as methods that raise EDorvelException on failure. LoadDLL fills one table for the
 * whole process; until then, and again after UnloadDll, every method that calls the writer raises.
 * Most calls go through CallGuarded, which checks that the writer is loaded, calls the entry and
 * turns a false result into the library's last error. Created objects come back as plain handles
 * that the caller has to delete while the same writer is still loaded.
 */
#include "features/export/DorvelDllLoader.h"

#include <array>
#include <memory>

#include "runtime/CodePage.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "platform/os/DynamicLibrary.h"
#include "features/export/VtkXmlWriter.h"

namespace qvx {

namespace dorvel_dll_loader {

using namespace dorvel_abi;

// The entry points, in the order they are bound.
constexpr std::array<const char*, 20> EntryPointNames = {
    "hasErrorOccurred",
    "getLastErrorMessage",
    "createTextDataArray",
    "createAppendedDataArray",
    "createAppendedDataArrayWithCopy",
    "deleteDataArray",
    "createPiece",
    "deletePiece",
    "setPieceNrPoints",
    "setPieceNrCells",
    "setPiecePointDataArray",
    "setPieceCellsConnectivityDataArray",
    "setPieceCellsOffsetDataArray",
    "setPieceCellsTypesDataArray",
    "addPiecePointResultDataArray",
    "addPieceCellResultDataArray",
    "writeVtuFile",
    "createPvdItem",
    "deletePvdItem",
    "writePvdFile",
};
// Kept out of the table above because every name there is required, while a library without this
// one still loads.
constexpr const char* UnitsLabelEntryPoint = "setDataArrayUnitsLabel";

// The values index EntryPointNames and the bound pointers, so both lists must keep the same order:
// epDeleteDataArray is 5, and "deleteDataArray" is the name at index 5. A name inserted in one
// list only would shift all later calls to the wrong function.
enum TEntry : std::size_t {
  epHasErrorOccurred,
  epGetLastErrorMessage,
  epCreateTextDataArray,
  epCreateAppendedDataArray,
  epCreateAppendedDataArrayWithCopy,
  epDeleteDataArray,
  epCreatePiece,
  epDeletePiece,
  epSetPieceNrPoints,
  epSetPieceNrCells,
  epSetPiecePointDataArray,
  epSetPieceCellsConnectivityDataArray,
  epSetPieceCellsOffsetDataArray,
  epSetPieceCellsTypesDataArray,
  epAddPiecePointResultDataArray,
  epAddPieceCellResultDataArray,
  epWriteVtuFile,
  epCreatePvdItem,
  epDeletePvdItem,
  epWritePvdFile,
};

// The state of the one loaded writer. Loaded with a null Library means the built-in writer, so
// Library alone does not tell whether anything is loaded.
struct TModuleState {
  bool Loaded = false;
  std::unique_ptr<TDynamicLibrary> Library;  // none for the built-in writer
  std::array<void*, 20> EntryPoints{};
  void* UnitsLabel = nullptr;

  // Forgets the pointers before the library is released, so that none is left pointing into
  // unloaded code.
  void Clear() {
    EntryPoints.fill(nullptr);
    UnitsLabel = nullptr;
    Library.reset();
    Loaded = false;
  }
  // The library is released when the program ends.
  ~TModuleState() { Clear(); }
};

// Created on first use, so it does not depend on the initialisation order of other static objects.
TModuleState& State() {
  static TModuleState state;
  return state;
}

void EnsureDllLoaded() {
  if (!State().Loaded) throw EDorvelException("Dorvel dll has not been loaded");
}

// The cast is not checked by anything: F must be the dorvel_abi type with exactly the signature of
// that entry. The pointer is null while no writer is loaded, so callers run EnsureDllLoaded first.
template <class F>
F Entry(TEntry AEntry) {
  return reinterpret_cast<F>(State().EntryPoints[AEntry]);
}

// The library's last error, without raising (a failing query gives none).
std::optional<std::string> QueryLastError() {
  // A failed query, a null pointer and an empty text all count as no message. The text is copied
  // into a string at once, so the result does not depend on the library's buffer.
  const char* message = nullptr;
  if (!Entry<TGetLastErrorMessage>(epGetLastErrorMessage)(&message) || !message || !*message) return std::nullopt;
  // Our writer reports UTF-8; text of another library that is no UTF-8 is
  // read in the ANSI code page.
  const std::string text(message);
  return IsValidUtf8(text) ? text : AnsiToUtf8(text);
}

// Raises the library's error when ASucceeded is false.
void Check(TBool ASucceeded) {
  if (ASucceeded) return;
  throw EDorvelException(QueryLastError().value_or("Unknown exception occurred related to dorvel"));
}

// The load check has to come first, as the entry would be a null pointer otherwise. The error is
// fetched straight after the failed call, before another call can replace it.
template <class F, class... A>
void CallGuarded(TEntry AEntry, A&&... AArguments) {
  EnsureDllLoaded();
  Check(Entry<F>(AEntry)(std::forward<A>(AArguments)...));
}

// Shared by the three ways of creating an array, which differ only in the entry they call. The
// handle is collected in a local variable, so ADataArray keeps its old value when the call raises.
void CreateArray(TEntry AEntry, TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                 const std::string& AName, TVtkDataType ADataType, TVtkDataAttribute AAttribute,
                 std::int32_t ANrComponents, void*& ADataArray) {
  void* handle = nullptr;
  CallGuarded<TCreateDataArray>(AEntry, static_cast<std::uint8_t>(AArrayType), AData, ASize, AName.c_str(),
                                static_cast<std::uint8_t>(ADataType), static_cast<std::uint8_t>(AAttribute),
                                ANrComponents, &handle);
  ADataArray = handle;
}

}  // namespace dorvel_dll_loader

using namespace dorvel_dll_loader;

// Loads the library at ADllPath, or binds the built-in writer when no path is given. Everything is
// gathered in local variables and moved into the shared state only once all required functions are
// found. A failure on the way therefore leaves the state unloaded, and the local owner releases
// the library. A second load without UnloadDll in between raises.
void TDorvelDllLoader::LoadDLL(const std::optional<std::string>& ADllPath) {
  TModuleState& state = State();
  if (state.Loaded) throw EDorvelException("Dorvel dll has already been loaded");
  std::unique_ptr<TDynamicLibrary> library;
  // A bare "dorvel.so" becomes "./dorvel.so", while a path that contains a slash is used
  // unchanged.
  if (ADllPath) {
    // The path as given: a name without a folder is not looked for on the
    // system's search path.
    const std::string path = ADllPath->find('/') == std::string::npos ? "./" + *ADllPath : *ADllPath;
    library = std::make_unique<TDynamicLibrary>(TDynamicLibrary::TryLoad(path));
    if (!library->Loaded()) throw EDorvelException("Could not load Dorvel dll");
  }
  // Both sources answer with a plain pointer, null for an unknown name, so the binding below is
  // the same for either.
  auto lookup = [&library](const char* AName) {
    return library ? library->TryGetProcAddress(AName) : vtk_xml_writer::EntryPoint(AName);
  };
  std::array<void*, 20> entries{};
  for (std::size_t i = 0; i < EntryPointNames.size(); ++i) {
    entries[i] = lookup(EntryPointNames[i]);
    // Nothing stays bound or loaded: a later LoadDLL starts afresh.
    if (!entries[i]) throw EDorvelException(Format("Could not load function %s from dorvel.dll", {EntryPointNames[i]}));
  }
  // May be null; CreateAppendedDataArray then leaves the units out.
  state.UnitsLabel = lookup(UnitsLabelEntryPoint);
  state.EntryPoints = entries;
  state.Library = std::move(library);
  state.Loaded = true;
}

// Does no harm when nothing is loaded, and allows a new LoadDLL. Handles should be deleted before
// it: afterwards DeleteDataArray, DeletePiece and DeletePvdItem raise instead of reaching the
// library.
void TDorvelDllLoader::UnloadDll() { State().Clear(); }

bool TDorvelDllLoader::IsDllLoaded() { return State().Loaded; }

bool TDorvelDllLoader::IsBuiltInWriterLoaded() { return State().Loaded && !State().Library; }

bool TDorvelDllLoader::HasErrorOccurred() {
  EnsureDllLoaded();
  // The returned byte is the answer itself and not a success flag, so it must not go through
  // Check.
  return Entry<THasErrorOccurred>(epHasErrorOccurred)() != 0;
}

std::optional<std::string> TDorvelDllLoader::GetLastErrorMessage() {
  EnsureDllLoaded();
  return QueryLastError();
}

void TDorvelDllLoader::CreateTextDataArray(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                           const std::string& AName, TVtkDataType ADataType,
                                           TVtkDataAttribute AAttribute, std::int32_t ANrComponents,
                                           void*& ADataArray) {
  CreateArray(epCreateTextDataArray, AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents, ADataArray);
}

void TDorvelDllLoader::CreateAppendedDataArray(TVtkDataArrayType AArrayType, const void* AData, std::uint64_t ASize,
                                               const std::string& AName, TVtkDataType ADataType,
                                               TVtkDataAttribute AAttribute, std::int32_t ANrComponents,
                                               void*& ADataArray, const std::string& AUnitsLabel) {
  // Held locally until the label is set as well, so the caller receives either a finished array or
  // an exception with ADataArray unchanged.
  void* handle = nullptr;
  CreateArray(epCreateAppendedDataArray, AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents, handle);
  // An empty label, or a writer without the optional entry, gives an array without units and no
  // error.
  if (!AUnitsLabel.empty() && State().UnitsLabel) {
    const TBool labelled = reinterpret_cast<TSetDataArrayUnitsLabel>(State().UnitsLabel)(handle, AUnitsLabel.c_str());
    if (!labelled) {
      // The array is the library's until it is handed out: release it.
      const std::optional<std::string> message = QueryLastError();
      // The message was read before this call because the delete may change the library's last
      // error. Its own result is ignored, so that the labelling error is the one reported.
      Entry<THandleProc>(epDeleteDataArray)(handle);
      throw EDorvelException(message.value_or("Unknown exception occurred related to dorvel"));
    }
  }
  ADataArray = handle;
}

void TDorvelDllLoader::CreateAppendedDataArrayWithCopy(TVtkDataArrayType AArrayType, const void* AData,
                                                       std::uint64_t ASize, const std::string& AName,
                                                       TVtkDataType ADataType, TVtkDataAttribute AAttribute,
                                                       std::int32_t ANrComponents, void*& ADataArray) {
  CreateArray(epCreateAppendedDataArrayWithCopy, AArrayType, AData, ASize, AName, ADataType, AAttribute, ANrComponents,
              ADataArray);
}

void TDorvelDllLoader::DeleteDataArray(void* ADataArray) { CallGuarded<THandleProc>(epDeleteDataArray, ADataArray); }

// As with the arrays, APiece is set only after success; the caller then owns the piece and gives
// it back through DeletePiece.
void TDorvelDllLoader::CreatePiece(void*& APiece) {
  void* handle = nullptr;
  CallGuarded<TCreateHandle>(epCreatePiece, &handle);
  APiece = handle;
}

void TDorvelDllLoader::DeletePiece(void* APiece) { CallGuarded<THandleProc>(epDeletePiece, APiece); }

void TDorvelDllLoader::SetPieceNrPoints(void* APiece, std::uint64_t ANrPoints) {
  CallGuarded<TSetPieceCount>(epSetPieceNrPoints, APiece, ANrPoints);
}

void TDorvelDllLoader::SetPieceNrCells(void* APiece, std::uint64_t ANrCells) {
  CallGuarded<TSetPieceCount>(epSetPieceNrCells, APiece, ANrCells);
}

// This and the next five methods share one signature, a piece and an array handle, so the compiler
// would not notice a wrong entry constant or swapped handles.
void TDorvelDllLoader::SetPiecePointDataArray(void* APiece, void* ADataArray) {
  CallGuarded<TSetPieceArray>(epSetPiecePointDataArray, APiece, ADataArray);
}

void TDorvelDllLoader::SetPieceCellsConnectivityDataArray(void* APiece, void* ADataArray) {
  CallGuarded<TSetPieceArray>(epSetPieceCellsConnectivityDataArray, APiece, ADataArray);
}

void TDorvelDllLoader::SetPieceCellsOffsetDataArray(void* APiece, void* ADataArray) {
  CallGuarded<TSetPieceArray>(epSetPieceCellsOffsetDataArray, APiece, ADataArray);
}

void TDorvelDllLoader::SetPieceCellsTypesDataArray(void* APiece, void* ADataArray) {
  CallGuarded<TSetPieceArray>(epSetPieceCellsTypesDataArray, APiece, ADataArray);
}

void TDorvelDllLoader::AddPiecePointResultDataArray(void* APiece, void* ADataArray) {
  CallGuarded<TSetPieceArray>(epAddPiecePointResultDataArray, APiece, ADataArray);
}

void TDorvelDllLoader::AddPieceCellResultDataArray(void* APiece, void* ADataArray) {
  CallGuarded<TSetPieceArray>(epAddPieceCellResultDataArray, APiece, ADataArray);
}

// The two records are passed by address and hold only pointers to handles, so their caches and the
// objects behind them must live until the call returns. The byte order is narrowed to the single
// byte the C interface expects.
void TDorvelDllLoader::WriteVtuFile(const TNativeRawArray& AFieldData, const TNativeRawArray& APieces,
                                    TVtkByteOrder AByteOrder, const std::string& AFilename) {
  CallGuarded<TWriteVtuFile>(epWriteVtuFile, &AFieldData, &APieces, static_cast<std::uint8_t>(AByteOrder),
                             AFilename.c_str());
}

// Describes one file of a time series by its time step, part and name. The handle goes into the
// array given to WritePvdFile and is released with DeletePvdItem.
void TDorvelDllLoader::CreatePvdItem(float ATimeStep, std::int32_t APart, const std::string& AFilename,
                                     void*& APvdItem) {
  void* handle = nullptr;
  CallGuarded<TCreatePvdItem>(epCreatePvdItem, ATimeStep, APart, AFilename.c_str(), &handle);
  APvdItem = handle;
}

void TDorvelDllLoader::DeletePvdItem(void* APvdItem) { CallGuarded<THandleProc>(epDeletePvdItem, APvdItem); }

// Takes the handles from CreatePvdItem in a raw array, which must stay valid during the call just
// as for WriteVtuFile.
void TDorvelDllLoader::WritePvdFile(const TNativeRawArray& APvdItems, TVtkByteOrder AByteOrder,
                                    const std::string& AFilename) {
  CallGuarded<TWritePvdFile>(epWritePvdFile, &APvdItems, static_cast<std::uint8_t>(AByteOrder), AFilename.c_str());
}

}  // namespace qvx
