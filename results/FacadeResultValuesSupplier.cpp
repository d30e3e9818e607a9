#include "results/FacadeResultValuesSupplier.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Prefetch.h"
#include "core/QvxLogging.h"
#include "core/Translate.h"
#include "loaders/resultfiles/DataLoader.h"
#include "platform/os/Prompts.h"
#include "runtime/Format.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/ProjectManager.h"
#include "projectdb/FMDMeshEntityResultData.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "projectdb/SQLiteApi.h"
#include "results/BLOBCache.h"
#include "results/DataProvider.h"
#include "results/MeshEntityLookups.h"
#include "results/NDMInvolvement.h"
#include "results/StripedSharedMutex.h"

namespace qvx {

using namespace TProjectDB;

// What the supplier found for GUIDs and clusters at the current step of a project.
struct TFacadeResultValuesSupplier::TProjectData::TLookups {
  struct TKey {
    std::array<std::uint8_t, 16> Guid{};
    std::int32_t Number = 0;
    std::uint8_t Kind = 0;  // 1: a query context (with or without soil element, +2), 4: a feature's GUID
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct TKeyHash {
    std::size_t operator()(const TKey& AKey) const noexcept {
      std::uint64_t a = 0, b = 0;
      std::memcpy(&a, AKey.Guid.data(), 8);
      std::memcpy(&b, AKey.Guid.data() + 8, 8);
      return static_cast<std::size_t>((a * 0x9e3779b97f4a7c15ull) ^ b ^
                                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(AKey.Number)) << 8) ^
                                      AKey.Kind);
    }
  };
  std::unordered_map<TKey, TFMOMeshEntity*, TKeyHash> Entities;
};

namespace facade_result_values_supplier {

constexpr const char* NoDatabase = "Fatal error: Trying to get result without an assigned database";

struct TState {
  TStripedSharedMutex Lock;
  std::unordered_map<TProjectManager*, std::unique_ptr<TFacadeResultValuesSupplier::TProjectData>> Projects;
  TFacadeResultValuesSupplier::TProjectData* Current = nullptr;
  // The entry of each project's result data: a question about a place of a
  // project's model reads that project's database at its step, whichever
  // project is active.
  std::unordered_map<const TResultData*, TFacadeResultValuesSupplier::TProjectData*> OfResultData;
  // The active project, also when it has no entry.
  TProjectManager* CurrentProject = nullptr;
  std::atomic<bool> Enabled{false};
  std::atomic<bool> LastExtrapolateNative{false};
  // Read at every fetch: results derived under the other setting are stale.
  TCachedHiddenSetting ExtrapolateNative{"EXTRAPOLATE_NATIVE"};
  // What the database refused, noted under the lock, to be told once it is let go.
  std::mutex UntoldLock;
  std::vector<std::string> Untold;
};

TState& State() {
  static TState state;
  return state;
}

// Drops the project's entry, if it has one (and with it the current entry, if
// that was the one); the lock held.
void DropEntry(TState& AState, TProjectManager* AProject) {
  const auto it = AState.Projects.find(AProject);
  if (it == AState.Projects.end()) return;
  if (AState.Current == it->second.get()) AState.Current = nullptr;
  std::erase_if(AState.OfResultData, [&](const auto& AEach) { return AEach.second == it->second.get(); });
  AState.Projects.erase(it);
}

using TProjectData = TFacadeResultValuesSupplier::TProjectData;

// The current entry; null (with AAnswerEmpty) for an active project that has
// no entry; raises without an active project.
TProjectData* CurrentEntry(const TState& AState, bool& AAnswerEmpty) {
  AAnswerEmpty = false;
  if (AState.Current && AState.Current->DBFacade()) return AState.Current;
  if (!AState.Current && AState.CurrentProject) {
    AAnswerEmpty = true;
    return nullptr;
  }
  throw EFacadeResultValuesSupplier(NoDatabase);
}

// The entry of the project whose result data AResultData is, when it has one;
// else the current entry (as CurrentEntry).
TProjectData* EntryOf(const TState& AState, const TResultData* AResultData, bool& AAnswerEmpty) {
  if (AResultData) {
    const auto it = AState.OfResultData.find(AResultData);
    if (it != AState.OfResultData.end() && it->second->DBFacade()) {
      AAnswerEmpty = false;
      return it->second;
    }
  }
  return CurrentEntry(AState, AAnswerEmpty);
}

std::int32_t CheckedIndex(std::int32_t AValue) {
  if (AValue < 0) throw ERangeError("Range check error");
  return AValue;
}

bool NeedsIndexMap(TDataLayout ALayout) {
  return ALayout == dlNodal || ALayout == dlStressPoint || ALayout == dlSmoothNodal ||
         ALayout == dlSmoothNodalIgnoreTransitions;
}

// The layout of the index map a value's BLOB is read through.
TDataLayout MapLayoutOf(const TBLOBCachedValue& APlain, TDataLayout AQueryLayout) {
  return APlain.PerUniqueNode() ? dlUniqueNodal : AQueryLayout;
}

std::uint64_t GetLocalResultIndex(const TIndexMap* AMap, const TMappedVariableQuery& AQuery) {
  switch (AQuery.DataLayout) {
    case dlNodal:
    case dlElement:
    case dlSmoothNodal:
    case dlSmoothNodalIgnoreTransitions:
      if (AMap) {
        const auto global = static_cast<std::uint64_t>(CheckedIndex(AQuery.GlobalResultIndex));
        if (AQuery.LocalResultIndex == -1) return AMap->GetLocalIndexOf(global);
        return AMap->GetLocalIndexOf(global, static_cast<std::uint64_t>(CheckedIndex(AQuery.LocalResultIndex)));
      }
      if (AQuery.GlobalResultIndex == -1) return static_cast<std::uint64_t>(CheckedIndex(AQuery.LocalResultIndex));
      return static_cast<std::uint64_t>(CheckedIndex(AQuery.GlobalResultIndex));
    default: return static_cast<std::uint64_t>(CheckedIndex(AQuery.GlobalResultIndex));
  }
}

// ACount values of the BLOB from value AOffset on, widened to doubles; false
// (AValues untouched) past its end or for an interpretation that holds no numbers.
bool ReadResultValuesInto(const TBlobRef& ABlob, TDataLayout ALayout, std::uint64_t AOffset, std::int32_t ACount,
                          double* AValues) {
  if (AOffset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  if (ACount < 0) return false;
  const bool floating = ABlob.DataInterpretation == diFloat || ABlob.DataInterpretation == diDouble;
  if (!floating && ABlob.DataInterpretation != diUnsignedInt64) return false;
  const TBlobIterator iterator(ABlob.BLOB, ABlob.DataInterpretation, ALayout);
  const auto offset = static_cast<std::int32_t>(AOffset);
  if (static_cast<std::int64_t>(offset) + ACount > iterator.Count()) return false;
  for (std::int32_t i = 0; i < ACount; ++i)
    AValues[i] = floating ? iterator.ToDouble(offset + i) : static_cast<double>(iterator.ToUnsigned(offset + i));
  return true;
}

// ACount vector lengths of the BLOB's tuples of AWidth components from value AOffset on, each as the database
// library makes a BLOB of lengths (the squares summed in order in double precision, a float tuple's length
// rounded to float); false (AValues untouched) past its end or for values that are not floating point.
bool ReadLengthsInto(const TBlobRef& ABlob, TDataLayout ALayout, std::uint64_t AOffset, std::int32_t AWidth,
                     std::int32_t ACount, double* AValues) {
  if (AOffset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  if (ACount < 0 || AWidth <= 0) return false;
  const bool isFloat = ABlob.DataInterpretation == diFloat;
  if (!isFloat && ABlob.DataInterpretation != diDouble) return false;
  const TBlobIterator iterator(ABlob.BLOB, ABlob.DataInterpretation, ALayout);
  const auto offset = static_cast<std::int64_t>(AOffset);
  if (offset + std::int64_t{ACount} * AWidth > iterator.Count()) return false;
  for (std::int32_t i = 0; i < ACount; ++i) {
    const auto first = static_cast<std::int32_t>(offset + std::int64_t{i} * AWidth);
    double sum = 0;
    for (std::int32_t c = 0; c < AWidth; ++c) {
      const double v = iterator.ToDouble(first + c);
      sum += v * v;
    }
    AValues[i] = isFloat ? static_cast<double>(static_cast<float>(std::sqrt(sum))) : std::sqrt(sum);
  }
  return true;
}

TOptional<std::vector<double>> ReadResultValues(const TBlobRef& ABlob, TDataLayout ALayout, std::uint64_t AOffset,
                                                std::int32_t ACount) {
  if (ACount < 0) return {};
  std::vector<double> values(static_cast<std::size_t>(ACount));
  if (!ReadResultValuesInto(ABlob, ALayout, AOffset, ACount, values.data())) return {};
  return values;
}

TBlobRef RefOf(const TBlobValue& AValue) {
  return {AValue.FDataOwningStrategy.get(), AValue.FComponentSize, AValue.FDataInterpretation};
}

// Where the requested values lie.
struct TLocated {
  const TBLOBCachedValue* Transformed = nullptr;
  std::uint64_t Offset = 0;
  std::int32_t ActualSize = 0;
  // Nonzero: Transformed is the plain value, and each value asked is the length of the tuple of this many
  // components at its place (made at the read).
  std::int32_t LengthOf = 0;

  // ACount values from the place found on, widened to doubles; false past the end.
  bool ReadInto(TDataLayout ALayout, std::int32_t ACount, double* AValues) const {
    return LengthOf > 0 ? ReadLengthsInto(Transformed->BlobValue(), ALayout, Offset, LengthOf, ACount, AValues)
                        : ReadResultValuesInto(Transformed->BlobValue(), ALayout, Offset, ACount, AValues);
  }
  TOptional<std::vector<double>> Read(TDataLayout ALayout, std::int32_t ACount) const {
    if (ACount < 0) return {};
    std::vector<double> values(static_cast<std::size_t>(ACount));
    if (!ReadInto(ALayout, ACount, values.data())) return {};
    return values;
  }
};
enum class TLookup { Found, Failed, Missing };

// The length of a whole stored vector of floating-point values is made at each read from its components: the
// views ask it of every node, and a BLOB of the lengths kept beside the vectors would add a third to their
// memory. A length of a slice still has its BLOB (made from the slice's).
bool LengthOnRead(TTransformationOperationType AOperation, const TBLOBCachedValue& APlain) {
  return AOperation == totLengthComputation &&
         (APlain.DataInterpretation() == diDouble || APlain.DataInterpretation() == diFloat) &&
         APlain.ComponentSize() > 0;
}

// ATransformed is APlain itself where its lengths are made on read (ALengthOnRead).
TLookup Finish(const TIndexMap* AMap, const TMappedVariableQuery& AQuery, const TBLOBCachedValue& APlain,
               const TBLOBCachedValue& ATransformed, bool ALengthOnRead, TLocated& AOut) {
  const std::uint64_t index = GetLocalResultIndex(AMap, AQuery);
  if (index == TIndexMap::NotFound) return TLookup::Failed;
  std::uint64_t offset = 0;
  if (__builtin_mul_overflow(index, ATransformed.ComponentSize(), &offset)) throw ERangeError("Range check error");
  if (APlain.ComponentSize() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  AOut.Transformed = &ATransformed;
  AOut.Offset = offset;
  AOut.ActualSize = static_cast<std::int32_t>(APlain.ComponentSize());
  AOut.LengthOf = ALengthOnRead ? static_cast<std::int32_t>(APlain.ComponentSize()) : 0;
  return TLookup::Found;
}

TPlainResultBLOBCacheKey KeyOf(const TMappedVariableQuery& AQuery, TFMOStep* AStep) {
  return TPlainResultBLOBCacheKey::Create(FMOIdOf(AStep), AQuery.DataLayout, AQuery.MappedVariable.ResultVariable,
                                          AQuery.MeshEntity);
}

// The post-processed value the operation needs when it is cached already;
// null when it is not or the operation is invalid. The plain value's use was
// recorded when it was found.
const TBLOBCachedValue* CachedTransformation(const TBLOBCache& ACache, TBLOBCachedValue* APlain,
                                             TTransformationOperationType AOperation,
                                             const TMappedVariableQuery& AQuery) {
  const TMappedVariable& mapped = AQuery.MappedVariable;
  TBLOBCachedValue* value = nullptr;
  switch (AOperation) {
    case totPlainCopy: return APlain;
    case totComponentExtraction:
      ACache.TryGetPostprocessedValue(APlain, mapped.Offset, mapped.Size, false, value, false);
      return value;
    case totLengthComputation:
      if (LengthOnRead(AOperation, *APlain)) return APlain;
      [[fallthrough]];
    case totExtractedLengthComputation:
      ACache.TryGetPostprocessedValue(APlain, mapped.Offset, mapped.Size, true, value, false);
      return value;
    case totInvalid: return nullptr;
  }
  return nullptr;
}

// The result a query reads: its stored value, that value as the query wants it (the same value where its lengths
// are made on read), and the index map its places are found through (null for a layout without one). The place
// of each query is found in it by Finish.
struct TRecord {
  const TBLOBCachedValue* Plain = nullptr;
  const TBLOBCachedValue* Transformed = nullptr;
  const TIndexMap* Map = nullptr;
  bool LengthOnRead = false;
  // Nonzero where Transformed is the plain value and the component asked is read at its place in the tuple: its
  // position there plus one.
  std::uint64_t ComponentInPlace = 0;

  TLookup Locate(const TMappedVariableQuery& AQuery, TLocated& AOut) const {
    const TLookup found = Finish(Map, AQuery, *Plain, *Transformed, LengthOnRead, AOut);
    if (found == TLookup::Found && ComponentInPlace > 0 &&
        __builtin_add_overflow(AOut.Offset, ComponentInPlace - 1, &AOut.Offset))
      throw ERangeError("Range check error");
    return found;
  }
};

// Whether the one component an extraction asks of a stored floating-point value is read at its place in the
// value's tuples instead of from a value of its own (which holds the same numbers): for a pass over many places,
// which needs no copy of the component.
bool ComponentReadInPlace(TTransformationOperationType AOperation, const TBLOBCachedValue& APlain,
                          const TMappedVariableQuery& AQuery) {
  return AOperation == totComponentExtraction && AQuery.MappedVariable.Size == 1 &&
         (APlain.DataInterpretation() == diDouble || APlain.DataInterpretation() == diFloat);
}

// What a thread found last: views and tables ask one variable at node after
// node, and the same cache state answers the next request without lookups.
struct TLastHit {
  std::uint64_t Epoch = 0;  // of the cache; no cache has 0
  TPlainResultBLOBCacheKey Key;
  TMappedVariable Mapped;
  std::int32_t RequestedSize = 0;
  TRecord Record;
};

TLastHit& LastHit() {
  static thread_local TLastHit last;
  return last;
}

// The queries this thread had the supplier answer.
std::uint64_t& QueriesOfThisThread() {
  static thread_local std::uint64_t queries = 0;
  return queries;
}

// Whether the last fetch of this thread met values the database refused (see LastFetchRefused).
bool& RefusedOfThisThread() {
  static thread_local bool refused = false;
  return refused;
}

// A result without value that the database refused: the fetch is refused, not answered with nothing.
void NoteIfRefused(const TBLOBCache& ACache, const TPlainResultBLOBCacheKey& AKey) {
  if (ACache.IsRefused(AKey)) RefusedOfThisThread() = true;
}

// The query's result from the cache alone (under the shared lock): Missing when the database has to be asked.
// AInPlace: a component the query extracts is read in place (ComponentReadInPlace); such a result is not kept as
// the thread's last.
TLookup TryFindCachedRecord(const TProjectData& AEntry, const TMappedVariableQuery& AQuery, TFMOStep* AStep,
                            TRecord& AOut, bool AInPlace = false) {
  TLastHit& last = LastHit();
  const TBLOBCache& cache = AEntry.BLOBCache();
  const TPlainResultBLOBCacheKey key = KeyOf(AQuery, AStep);
  const std::uint64_t epoch = cache.Epoch();
  if (!AInPlace && last.Epoch == epoch && last.Key == key && last.Mapped == AQuery.MappedVariable &&
      last.RequestedSize == AQuery.RequestedSize) {
    cache.RecordUse(last.Record.Plain);
    AOut = last.Record;
    return TLookup::Found;
  }
  TBLOBCachedValue* plain = nullptr;
  if (!cache.TryGetValue(key, plain)) return TLookup::Missing;
  if (!plain) {
    NoteIfRefused(cache, key);
    return TLookup::Failed;
  }
  const TTransformationOperationType operation =
      TFacadeResultValuesSupplier::DetermineTransformationOperation(AQuery, plain->ComponentSize());
  if (operation == totInvalid) return TLookup::Failed;
  const bool inPlace = AInPlace && ComponentReadInPlace(operation, *plain, AQuery);
  const TBLOBCachedValue* transformed = inPlace ? plain : CachedTransformation(cache, plain, operation, AQuery);
  if (!transformed) return TLookup::Missing;
  TIndexMap* map = nullptr;
  if (NeedsIndexMap(AQuery.DataLayout) &&
      !cache.TryGetIndexMap(AQuery.MeshEntity, MapLayoutOf(*plain, AQuery.DataLayout), map))
    return TLookup::Missing;
  AOut = {plain, transformed, map, LengthOnRead(operation, *plain), inPlace ? AQuery.MappedVariable.Offset + 1 : 0};
  if (inPlace) {
    cache.RecordUse(plain);
    return TLookup::Found;
  }
  last = {epoch, key, AQuery.MappedVariable, AQuery.RequestedSize, AOut};
  return TLookup::Found;
}

// Answers from the cache alone (under the shared lock): Missing when the
// database has to be asked.
TLookup TryLocateCached(const TProjectData& AEntry, const TMappedVariableQuery& AQuery, TFMOStep* AStep,
                        TLocated& AOut) {
  TRecord record;
  const TLookup found = TryFindCachedRecord(AEntry, AQuery, AStep, record);
  if (found != TLookup::Found) return found;
  const TLookup located = record.Locate(AQuery, AOut);
  // A place the map of a refused connectivity cannot locate is refused with it.
  if (located != TLookup::Found && record.Map && record.Map->Refused()) RefusedOfThisThread() = true;
  return located;
}

// --- making what the cache lacks (under the exclusive lock) ---

std::string StepText(TFMOStep* AStep) {
  TFMOPhase* phase = AStep->Phase();
  return Format("{%s PhaseID %d \"%s\", stepID %d}",
                {std::string(phase ? EnumName(phase->PhaseType()) : std::string_view{}),
                 static_cast<std::uint64_t>(TFMOId::Get(phase)), phase ? phase->Name() : std::string(),
                 static_cast<std::uint64_t>(TFMOId::Get(AStep))});
}

std::vector<TFMOStep*> CandidateStepsFor(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep) {
  std::vector<TFMOStep*> steps;
  if (AStep) steps.push_back(AStep);
  const std::int32_t number = AStep && AStep->Phase() ? AStep->Phase()->Number() : -1;
  if (TFMOPhase* phase = AFacade.GetPhase(number, phtInitialCondition))
    for (TFMOStep* first : AFacade.EnumerateStepsOfPhase(phase)) {
      steps.push_back(first);
      break;
    }
  return steps;
}

// The tuples a BLOB of the layout holds for an entity of whole elements; none
// where the entity's shape does not tell.
std::optional<std::uint64_t> ExpectedTuples(TFMOMeshEntity* AEntity, TDataLayout ALayout) {
  if (!AEntity || AEntity->Application() != appFullElement || !AEntity->MeshComponentType()) return std::nullopt;
  const std::uint64_t elements = AEntity->ComponentCount();
  std::uint64_t perElement = 0;
  switch (ALayout) {
    case dlNodal:
    case dlSmoothNodal:
    case dlSmoothNodalIgnoreTransitions: perElement = AEntity->MeshComponentType()->NodeCount(); break;
    case dlStressPoint: perElement = AEntity->MeshComponentType()->StressPointCount(); break;
    case dlElement: return elements;
    case dlMeshEntity: return 1;
    default: return std::nullopt;
  }
  std::uint64_t tuples = 0;
  if (__builtin_mul_overflow(elements, perElement, &tuples)) return std::nullopt;
  return tuples;
}

// Whether the BLOB holds what its entity, layout and component count make;
// otherwise the mismatch is reported and the key stays without value.
bool FitsItsEntity(const TBLOBCachedValue& AValue, const TPlainResultBLOBCacheKey& AKey,
                   std::optional<std::uint64_t> ATuples) {
  if (!ATuples) return true;
  const std::uint64_t width = GetDataInterpretationSize(AValue.DataInterpretation());
  std::uint64_t expected = 0;
  const bool overflow = __builtin_mul_overflow(*ATuples, AValue.ComponentSize(), &expected) ||
                        __builtin_mul_overflow(expected, width, &expected);
  if (!overflow && width != 0 && AValue.ComponentSize() != 0 && AValue.ByteSize() == expected) return true;
  const std::string text =
      Format("Result BLOB of variable %s for MeshEntity %s holds %d bytes, but %d tuples of %d components need %d",
             {std::string(EnumName(AKey.ResultVariable)), AKey.MeshEntity ? AKey.MeshEntity->Name() : std::string(),
              AValue.ByteSize(), *ATuples, AValue.ComponentSize(), overflow ? std::uint64_t{0} : expected});
  TNDMInvolvement::UpdateCurrentTry(rcFailure_Generic, text);
  LogDebugText(text);
  return false;
}

// Adds the value under the key when it fits its entity; null otherwise (and the key is without value).
TBLOBCachedValue* AddChecked(TBLOBCache& ACache, const TPlainResultBLOBCacheKey& AKey,
                             std::unique_ptr<TBLOBCachedValue> AValue, std::optional<std::uint64_t> ATuples,
                             bool& ADamaged) {
  if (AValue && AValue->BLOB() && !FitsItsEntity(*AValue, AKey, ATuples)) {
    ADamaged = true;
    ACache.AddNoBlob(AKey);
    return nullptr;
  }
  return ACache.Add(AKey, std::move(AValue));
}

std::unique_ptr<TBLOBCachedValue> OwnedValue(TOptional<TBlobValue> ABlob) {
  if (!ABlob.HasValue() || !ABlob.GetValue().FDataOwningStrategy) return nullptr;
  return std::make_unique<TBLOBCachedValue>(std::move(ABlob.GetValue()));
}

// Reports why the database gave no values for the key (the tracker's current
// try and the debugging log).
void ReportUnreadable(const TPlainResultBLOBCacheKey& AKey, const std::string& AReason) {
  const std::string text =
      Format("Variable %s for MeshEntity %s in layout %s: %s",
             {std::string(EnumName(AKey.ResultVariable)), AKey.MeshEntity ? AKey.MeshEntity->Name() : std::string(),
              std::string(EnumName(AKey.DataLayout)), AReason});
  TNDMInvolvement::UpdateCurrentTry(rcFailure_Generic, text);
  LogDebugText(text);
}

// The first refusal of the database a fetch meets (see Refused), kept by the fetch while it holds the lock.
struct TRefusalMet {
  std::string Why;
};
thread_local TRefusalMet* RefusalMet = nullptr;

// Keeps the refusals of this thread's fetch in AMet while it lives.
class TKeepingRefusals {
public:
  explicit TKeepingRefusals(TRefusalMet& AMet) : FPrevious(RefusalMet) { RefusalMet = &AMet; }
  ~TKeepingRefusals() { RefusalMet = FPrevious; }
  TKeepingRefusals(const TKeepingRefusals&) = delete;
  TKeepingRefusals& operator=(const TKeepingRefusals&) = delete;

private:
  TRefusalMet* FPrevious;
};

// Whether an error of the database library says that the file cannot be read: damaged, or failing under the read.
bool SaysTheFileCannotBeRead(const ESQLiteApi& AError) {
  constexpr std::int32_t SqliteIoError = 10;
  return AError.IsDamage() || (AError.Status() & 0xFF) == SqliteIoError;
}

// Keeps a refusal of the database for the fetch that meets it: the library's description (the file, the table and
// the row), else the error's message.
void Refused(const Exception& AError) {
  if (!RefusalMet || !RefusalMet->Why.empty()) return;
  const auto* api = dynamic_cast<const ESQLiteApi*>(&AError);
  if (api && !SaysTheFileCannotBeRead(*api)) return;
  RefusalMet->Why = api && !api->Detail().empty() ? api->Detail() : AError.Message();
}

// The project's number of the step a fetch of the entry works on.
std::int32_t StepNumberOf(const TProjectData& AEntry, TFMOStep* AStep) {
  TProjectManager* project = AEntry.Project();
  return AStep && AStep->GlobalNumber() >= 0 ? AStep->GlobalNumber() : project ? project->StepNr() : -1;
}

// Whether this thread's last fetch found nothing at a step whose values the database refused (see LastFetchRefused):
// at such a step a value it lacks cannot be told from one the damage took.
thread_local bool AtRefusedStep = false;

// The refusal a fetch at AStep met: the step noted as unreadable in its project manager, and what the user is to
// be told kept until the lock is let go (each step of the entry once). The lock held exclusively.
void NoteRefusal(TState& AState, TProjectData& AEntry, TFMOStep* AStep, const std::string& AWhy) {
  TProjectManager* project = AEntry.Project();
  const std::int32_t step = StepNumberOf(AEntry, AStep);
  if (!AEntry.NoteRefusedStep(step)) return;
  const std::string problem = DatabaseStepProblem(step, Exception(AWhy));
  if (project) project->NoteUnreadableStep(step, problem);
  std::lock_guard lock(AState.UntoldLock);
  AState.Untold.push_back(problem);
}

// Tells the user what the database refused (the lock let go): one box per step, after the work that met it.
void TellRefusals(TState& AState) {
  std::vector<std::string> untold;
  {
    std::lock_guard lock(AState.UntoldLock);
    untold.swap(AState.Untold);
  }
  for (std::string& problem : untold)
    PostPromptAfterwards(
        [text = std::move(problem)] { ShowErrorMessage(text, TranslateText(kUnreadableStepCaption)); });
}

// The values the database derives for the key, none when it refuses them (a damaged page or row: reported
// with the library's description, which names the file and the place, and the key marked without value).
template <class TMake>
TOptional<TBlobValue> DerivedOrRefused(TBLOBCache& ACache, const TPlainResultBLOBCacheKey& AKey, TMake AMake,
                                       bool& ARefused) {
  try {
    return AMake();
  } catch (const ESQLiteApi& e) {
    ReportUnreadable(AKey, e.Detail().empty() ? e.Message() : e.Detail());
    Refused(e);
    ACache.AddNoBlob(AKey);
    ARefused = true;
    return TEmpty{};
  }
}

// The index map AMake makes; when the database refuses what it reads, the refusal is kept and an empty map stands
// in, which locates nothing: the key's values are absent, and the refusal is not met again value by value.
template <class TMake>
std::unique_ptr<TIndexMap> IndexMapOrNone(TMake AMake) {
  try {
    return AMake();
  } catch (const ESQLiteApi& e) {
    Refused(e);
  } catch (const EProjectDBFacade& e) {
    Refused(e);
  }
  auto none = std::make_unique<TIndexMap>();
  none->MarkRefused();
  return none;
}

// The value of a derivation, or null (reported, the key without value) when
// the database could not make it.
TBLOBCachedValue* AddDerived(TBLOBCache& ACache, const TPlainResultBLOBCacheKey& AKey, TOptional<TBlobValue> ABlob,
                             std::optional<std::uint64_t> ATuples, bool APerUniqueNode, bool& ADamaged) {
  std::unique_ptr<TBLOBCachedValue> value = OwnedValue(std::move(ABlob));
  if (!value) {
    ReportUnreadable(AKey, "the database gives no values (" + TSQLiteApi::LastErrorMessage() + ")");
    ADamaged = true;
    ACache.AddNoBlob(AKey);
    return nullptr;
  }
  value->SetPerUniqueNode(APerUniqueNode);
  return AddChecked(ACache, AKey, std::move(value), ATuples, ADamaged);
}

// A value the database holds or makes once per distinct node, asked for per
// element node: its tuples, read through the node numbers.
TBLOBCachedValue* AddPerUniqueNode(TProjectData& AEntry, const TPlainResultBLOBCacheKey& AKey,
                                   TFMOMeshEntityResult* AResult, TFMOStep* AStep, bool& ADamaged) {
  TProjectDBFacade_Abstract& facade = *AEntry.DBFacade();
  TBLOBCache& cache = AEntry.BLOBCache();
  TIndexMap* map = nullptr;
  if (!cache.TryGetIndexMap(AKey.MeshEntity, dlUniqueNodal, map)) {
    cache.AddIndexMap(AKey.MeshEntity, dlUniqueNodal,
                      IndexMapOrNone([&] { return CreateUniqueNodalIndexMap(facade, AKey.MeshEntity); }));
    cache.TryGetIndexMap(AKey.MeshEntity, dlUniqueNodal, map);
  }
  bool refused = false;
  TOptional<TBlobValue> blob = DerivedOrRefused(
      cache, AKey,
      [&] {
        return facade.CreateCustomDerivedResult(AResult->ResultVariable(), AResult->MeshEntity(), AStep, dlUniqueNodal,
                                                true);
      },
      refused);
  cache.Flush(false);
  if (refused) {
    ADamaged = true;
    return nullptr;
  }
  return AddDerived(cache, AKey, std::move(blob), map->UniqueNodeCount(), true, ADamaged);
}

// The value of the key at the step, when one of the step's results gives it.
// ADamaged: a result was chosen whose values could not be read.
TBLOBCachedValue* TryCreatePlainResultBLOBCachedValue(TProjectData& AEntry, const TPlainResultBLOBCacheKey& AKey,
                                                      TFMOStep* AStep, bool& ADamaged) {
  TProjectDBFacade_Abstract& facade = *AEntry.DBFacade();
  TBLOBCache& cache = AEntry.BLOBCache();
  TFMOMeshEntityResult* derivable = nullptr;
  for (TFMOMeshEntityResult* result :
       facade.EnumerateMeshEntityResultOfStepWithVariable(AStep, AKey.MeshEntity, AKey.ResultVariable)) {
    const TCreator creator = result->Creator();
    if (creator == crInput || creator == crKernel || creator == crMesher) {
      if (result->DataLayout() == AKey.DataLayout) {
        if (AKey.DataLayout == dlNodal && result->IsStoredPerUniqueNode())
          return AddPerUniqueNode(AEntry, AKey, result, AStep, ADamaged);
        std::shared_ptr<TFMDMeshEntityResultData> data;
        try {
          data = facade.CreateMeshEntityResultData(result);
        } catch (const EProjectDBFacade& e) {
          ReportUnreadable(AKey, e.Message());
          Refused(e);
          ADamaged = true;
          cache.AddNoBlob(AKey);
          return nullptr;
        }
        cache.Flush(false);
        auto value = std::make_unique<TBLOBCachedValue>(data ? data->DataOwningStrategy() : nullptr,
                                                        result->ComponentSize(), result->DataInterpretation(), data);
        return AddChecked(cache, AKey, std::move(value), ExpectedTuples(AKey.MeshEntity, AKey.DataLayout), ADamaged);
      }
      if (TFacadeResultValuesSupplier::CanDeriveDataLayout(result->DataLayout(), AKey.DataLayout)) {
        derivable = result;
        break;
      }
    } else if (creator == crDerivedResultsGenerator && result->ComponentSize() == 0 &&
               result->DataInterpretation() == diNone &&
               (AKey.DataLayout == dlNodal || AKey.DataLayout == dlStressPoint || AKey.DataLayout == dlElement ||
                AKey.DataLayout == dlSmoothNodal || AKey.DataLayout == dlSmoothNodalIgnoreTransitions)) {
      derivable = result;
      break;
    }
  }
  if (!derivable) return nullptr;
  // Values smoothed over the entity are one value per node, whichever element asks: the database makes them once
  // per distinct node and they are read through the node numbers, not repeated for every element at the node.
  if (AKey.DataLayout == dlSmoothNodal && derivable->Creator() != crDerivedResultsGenerator)
    return AddPerUniqueNode(AEntry, AKey, derivable, AStep, ADamaged);
  bool refused = false;
  TOptional<TBlobValue> blob = DerivedOrRefused(
      cache, AKey,
      [&] {
        return facade.CreateCustomDerivedResult(derivable->ResultVariable(), derivable->MeshEntity(), AStep,
                                                AKey.DataLayout, true);
      },
      refused);
  cache.Flush(false);
  if (refused) {
    ADamaged = true;
    return nullptr;
  }
  return AddDerived(cache, AKey, std::move(blob), ExpectedTuples(AKey.MeshEntity, AKey.DataLayout), false, ADamaged);
}

TBLOBCachedValue* GetOrCreatePlainResultBLOBCachedValue(TProjectData& AEntry, const TPlainResultBLOBCacheKey& AKey,
                                                        const std::vector<TFMOStep*>& ASteps) {
  bool damaged = false;
  for (TFMOStep* step : ASteps) {
    if (TBLOBCachedValue* value = TryCreatePlainResultBLOBCachedValue(AEntry, AKey, step, damaged)) return value;
    // The step has the result but its values cannot be read: another step's
    // values would be shown as this step's.
    if (damaged) break;
  }
  // Values the database refused are not absent: no other store stands in for them.
  if (damaged) AEntry.BLOBCache().AddRefused(AKey);
  else AEntry.BLOBCache().AddNoBlob(AKey);
  // A result that could not be read has told why already.
  if (!damaged && TNDMInvolvement::QueryTrackingEnabled()) {
    std::string steps;
    for (std::size_t i = 0; i < ASteps.size(); ++i) steps += (i ? "," : "") + StepText(ASteps[i]);
    TNDMInvolvement::UpdateCurrentTry(rcFailure_NoResultInSelectedStep,
                                      Format("Variable %s for MeshEntity %s in steps [%s]",
                                             {std::string(EnumName(AKey.ResultVariable)),
                                              AKey.MeshEntity ? AKey.MeshEntity->Name() : std::string(), steps}));
  }
  return nullptr;
}

TBLOBCachedValue* GetExtractedComponentValue(TProjectData& AEntry, TBLOBCachedValue* APlain,
                                             const TMappedVariable& AMapped) {
  TBLOBCache& cache = AEntry.BLOBCache();
  TBLOBCachedValue* value = nullptr;
  if (cache.TryGetPostprocessedValue(APlain, AMapped.Offset, AMapped.Size, false, value)) return value;
  return cache.AddPostprocessedValue(APlain, AMapped.Offset, AMapped.Size, false,
                                     TSQLiteDataProviderTools::CreateExtractedComponentBLOB(
                                         *AEntry.DBFacade(), APlain->BlobValue(), AMapped.Offset, AMapped.Size));
}

TBLOBCachedValue* GetComputedLengthValue(TProjectData& AEntry, TBLOBCachedValue* APlain, TBLOBCachedValue* ASource,
                                         const TMappedVariable& AMapped) {
  TBLOBCache& cache = AEntry.BLOBCache();
  TBLOBCachedValue* value = nullptr;
  if (cache.TryGetPostprocessedValue(APlain, AMapped.Offset, AMapped.Size, true, value)) return value;
  return cache.AddPostprocessedValue(
      APlain, AMapped.Offset, AMapped.Size, true,
      TSQLiteDataProviderTools::CreateComputedLengthBLOB(*AEntry.DBFacade(), ASource->BlobValue()));
}

TBLOBCachedValue* GetTransformedBLOBCachedValue(TProjectData& AEntry, const TMappedVariableQuery& AQuery,
                                                TBLOBCachedValue* APlain) {
  const TTransformationOperationType operation =
      TFacadeResultValuesSupplier::DetermineTransformationOperation(AQuery, APlain->ComponentSize());
  switch (operation) {
    case totInvalid: return nullptr;
    case totPlainCopy: return APlain;
    case totComponentExtraction: return GetExtractedComponentValue(AEntry, APlain, AQuery.MappedVariable);
    case totLengthComputation:
      if (LengthOnRead(operation, *APlain)) return APlain;
      return GetComputedLengthValue(AEntry, APlain, APlain, AQuery.MappedVariable);
    case totExtractedLengthComputation: {
      TBLOBCachedValue* slice = GetExtractedComponentValue(AEntry, APlain, AQuery.MappedVariable);
      return GetComputedLengthValue(AEntry, APlain, slice, AQuery.MappedVariable);
    }
  }
  throw Exception(Format("Invalid transformation operation: %s", {std::string(EnumName(operation))}));
}

void CheckExtrapolateNative(TState& AState, TProjectData& AEntry) {
  const bool extrapolateNative = AState.ExtrapolateNative.Get();
  if (extrapolateNative == AState.LastExtrapolateNative.load(std::memory_order_relaxed)) return;
  AState.LastExtrapolateNative.store(extrapolateNative, std::memory_order_relaxed);
  AEntry.BLOBCache().Flush(true);
}

// The query's result, made where the cache lacks it (under the exclusive lock); AInPlace as for
// TryFindCachedRecord.
TLookup FindOrMakeRecord(TState& AState, TProjectData& AEntry, const TMappedVariableQuery& AQuery, TFMOStep* AStep,
                         TRecord& AOut, bool AInPlace = false) {
  const TPlainResultBLOBCacheKey key = KeyOf(AQuery, AStep);
  CheckExtrapolateNative(AState, AEntry);
  TBLOBCache& cache = AEntry.BLOBCache();
  TBLOBCachedValue* plain = nullptr;
  if (!cache.TryGetValue(key, plain))
    plain = GetOrCreatePlainResultBLOBCachedValue(AEntry, key, CandidateStepsFor(*AEntry.DBFacade(), AStep));
  if (!plain) {
    NoteIfRefused(cache, key);
    return TLookup::Failed;
  }
  const TTransformationOperationType operation =
      TFacadeResultValuesSupplier::DetermineTransformationOperation(AQuery, plain->ComponentSize());
  const bool inPlace = AInPlace && ComponentReadInPlace(operation, *plain, AQuery);
  TBLOBCachedValue* transformed = inPlace ? plain : GetTransformedBLOBCachedValue(AEntry, AQuery, plain);
  if (!transformed) return TLookup::Failed;
  TIndexMap* map = nullptr;
  if (NeedsIndexMap(AQuery.DataLayout)) {
    const TDataLayout layout = MapLayoutOf(*plain, AQuery.DataLayout);
    if (!cache.TryGetIndexMap(AQuery.MeshEntity, layout, map)) {
      cache.AddIndexMap(AQuery.MeshEntity, layout, IndexMapOrNone([&] {
                          return plain->PerUniqueNode()
                                     ? CreateUniqueNodalIndexMap(*AEntry.DBFacade(), AQuery.MeshEntity)
                                     : CreateIndexMap(*AEntry.DBFacade(), AQuery.MeshEntity, layout);
                        }));
      cache.TryGetIndexMap(AQuery.MeshEntity, layout, map);
    }
  }
  AOut = {plain, transformed, map, LengthOnRead(operation, *plain), inPlace ? AQuery.MappedVariable.Offset + 1 : 0};
  return TLookup::Found;
}

TLookup LocateResult(TState& AState, TProjectData& AEntry, const TMappedVariableQuery& AQuery, TFMOStep* AStep,
                     TLocated& AOut) {
  TRecord record;
  const TLookup found = FindOrMakeRecord(AState, AEntry, AQuery, AStep, record);
  if (found != TLookup::Found) return found;
  const TLookup located = record.Locate(AQuery, AOut);
  if (located != TLookup::Found && record.Map && record.Map->Refused()) RefusedOfThisThread() = true;
  return located;
}

// A fetch at the step AStepOf gives for the entry current when the lock is
// held: from the cache under the shared lock, else from the database under the
// exclusive one. AOnFound reads the located values while the lock is held.
// ANeedsProject: without any active project raise also while switched off.
template <class TStepOf, class TOnFound>
void Fetch(const TMappedVariableQuery& AQuery, TStepOf&& AStepOf, bool ANeedsProject, TOnFound&& AOnFound) {
  ++QueriesOfThisThread();
  RefusedOfThisThread() = false;
  TState& state = State();
  AtRefusedStep = false;
  if (!state.Enabled.load(std::memory_order_acquire)) {
    if (!ANeedsProject) return;
    std::shared_lock lock(state.Lock);
    if (!state.Current && !state.CurrentProject) throw EFacadeResultValuesSupplier(NoDatabase);
    return;
  }
  {
    std::shared_lock lock(state.Lock);
    bool empty = false;
    const TProjectData* entry = EntryOf(state, AQuery.ResultData, empty);
    if (!entry) return;
    if (state.ExtrapolateNative.Get() == state.LastExtrapolateNative.load(std::memory_order_relaxed)) {
      TLocated located;
      TFMOStep* step = AStepOf(*entry);
      switch (TryLocateCached(*entry, AQuery, step, located)) {
        case TLookup::Found: AOnFound(located); return;
        case TLookup::Failed: AtRefusedStep = entry->HasRefusedStep(StepNumberOf(*entry, step)); return;
        case TLookup::Missing: break;
      }
    }
  }
  TRefusalMet refusal;
  {
    std::unique_lock lock(state.Lock);
    bool empty = false;
    TProjectData* entry = EntryOf(state, AQuery.ResultData, empty);
    if (!entry) return;
    TFMOStep* step = AStepOf(*entry);
    TLocated located;
    TLookup found = TLookup::Failed;
    {
      const TKeepingRefusals keeping(refusal);
      try {
        found = LocateResult(state, *entry, AQuery, step, located);
      } catch (const ESQLiteApi& e) {
        // A file that cannot be read where no step above takes the refusal: the values are absent, and it is said.
        if (!SaysTheFileCannotBeRead(e)) throw;
        Refused(e);
      }
    }
    if (!refusal.Why.empty()) {
      NoteRefusal(state, *entry, step, refusal.Why);
      if (found != TLookup::Found) RefusedOfThisThread() = true;
    }
    if (found == TLookup::Found) AOnFound(located);
    else AtRefusedStep = entry->HasRefusedStep(StepNumberOf(*entry, step));
  }
  TellRefusals(state);
}

template <class TStepOf>
TOptional<std::vector<double>> FetchValues(const TMappedVariableQuery& AQuery, TStepOf&& AStepOf, bool ANeedsProject,
                                           std::int32_t& MAActualSize) {
  TOptional<std::vector<double>> values;
  Fetch(AQuery, AStepOf, ANeedsProject, [&](const TLocated& ALocated) {
    values = ALocated.Read(AQuery.DataLayout, AQuery.RequestedSize);
    if (values.HasValue()) MAActualSize = ALocated.ActualSize;
  });
  return values;
}

using TLookupKey = TProjectData::TLookups::TKey;

// An answer of the lookups kept for the current entry, else AFind's (then kept).
template <class TFind>
TFMOMeshEntity* RememberedLookup(const TLookupKey& AKey, const TResultData* AResultData, TFind&& AFind) {
  TState& state = State();
  if (!state.Enabled.load(std::memory_order_acquire)) return nullptr;
  {
    std::shared_lock lock(state.Lock);
    bool empty = false;
    TProjectData* entry = EntryOf(state, AResultData, empty);
    if (!entry) return nullptr;
    const auto& entities = entry->Lookups().Entities;
    if (const auto it = entities.find(AKey); it != entities.end()) return it->second;
  }
  std::unique_lock lock(state.Lock);
  bool empty = false;
  TProjectData* entry = EntryOf(state, AResultData, empty);
  if (!entry) return nullptr;
  TFMOMeshEntity* entity = AFind(*entry);
  entry->Lookups().Entities[AKey] = entity;
  return entity;
}

class TSupplierServices final : public INDMResultValueServices {
public:
  bool UseNDMDatabaseForResults() const override { return TNDMInvolvement::UseNDMDatabaseForResults(); }
  void RecordNoMappedVariable() override { TNDMInvolvement::UpdateCurrentTry(rcFailure_NoMappedVariable, ""); }
  void RecordNoMeshEntityFound(const std::string& AInfo) override {
    TNDMInvolvement::UpdateCurrentTry(rcFailure_NoMeshEntityFound, AInfo);
  }
  TFMOMeshEntity* FindMeshEntity(const TGUID& AGUID) override {
    return TFacadeResultValuesSupplier::FindMeshEntityOfStagedUserFeature(AGUID);
  }
  TOptional<std::vector<double>> GetResultDataFor(const TMappedVariableQuery& AQuery,
                                                  std::int32_t& AActualSize) override {
    return TFacadeResultValuesSupplier::GetResultDataFor(AQuery, AActualSize);
  }
};

}  // namespace facade_result_values_supplier

namespace frvs = facade_result_values_supplier;

// --- project data -------------------------------------------------------------------------

TFacadeResultValuesSupplier::TProjectData::TProjectData(TProjectManager* AProject) {
  if (!AProject)
    throw EFacadeResultValuesSupplier(
        "Fatal error, TFacadeResultValuesSupplier.TProjectData.Create: AProject is not assigned");
  FProject = AProject;
  FDBFacade = AProject->DBFacade();
  FBLOBCache = std::make_unique<TBLOBCache>();
  FLookups = std::make_unique<TLookups>();
}

TFacadeResultValuesSupplier::TProjectData::~TProjectData() = default;

// --- state ------------------------------------------------------------------------------------

bool TFacadeResultValuesSupplier::Enabled() { return frvs::State().Enabled.load(std::memory_order_acquire); }

void TFacadeResultValuesSupplier::Initialize() {
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  state.Current = nullptr;
  state.CurrentProject = nullptr;
  state.Projects.clear();
  state.Enabled.store(GetHiddenSetting("ENABLE_NDM"), std::memory_order_release);
  state.LastExtrapolateNative.store(false, std::memory_order_relaxed);
}

void TFacadeResultValuesSupplier::Finalize() {
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  state.Current = nullptr;
  state.CurrentProject = nullptr;
  state.Projects.clear();
  state.Enabled.store(false, std::memory_order_release);
}

TFacadeResultValuesSupplier::TProjectData* TFacadeResultValuesSupplier::ProjectDataOf(TProjectManager* AProject) {
  frvs::TState& state = frvs::State();
  std::shared_lock lock(state.Lock);
  const auto it = state.Projects.find(AProject);
  return it == state.Projects.end() ? nullptr : it->second.get();
}

TFacadeResultValuesSupplier::TProjectData* TFacadeResultValuesSupplier::CurrentProjectData() {
  frvs::TState& state = frvs::State();
  std::shared_lock lock(state.Lock);
  return state.Current;
}

// --- project events -------------------------------------------------------------------------

void TFacadeResultValuesSupplier::HandleProjectInitialized(TProjectManager* AProject) {
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  if (!AProject || !AProject->IsNDMEnabled()) {
    // A project on the files route reads nothing through the supplier: it
    // neither takes the current entry nor switches the supplier off for the
    // projects on the database route still open. Without any, it is off.
    frvs::DropEntry(state, AProject);
    state.Enabled.store(!state.Projects.empty(), std::memory_order_release);
    return;
  }
  state.Enabled.store(true, std::memory_order_release);
  auto& entry = state.Projects[AProject];
  // A project that was read again with another facade starts afresh: the cache
  // holds objects of the facade it had.
  if (!entry || entry->DBFacade() != AProject->DBFacade()) {
    if (state.Current == entry.get()) state.Current = nullptr;
    entry = std::make_unique<TProjectData>(AProject);
  } else {
    entry->Lookups().Entities.clear();
  }
  std::erase_if(state.OfResultData, [&](const auto& AEach) { return AEach.second == entry.get(); });
  if (TDataModel* model = AProject->DataModel(); model && model->ResultData())
    state.OfResultData[model->ResultData()] = entry.get();
  state.Current = entry.get();
  state.CurrentProject = AProject;
}

void TFacadeResultValuesSupplier::HandleProjectChanged(TProjectManager* AProject) {
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  if (!state.Enabled.load(std::memory_order_relaxed)) return;
  state.CurrentProject = AProject;
  const auto it = AProject ? state.Projects.find(AProject) : state.Projects.end();
  state.Current = it == state.Projects.end() ? nullptr : it->second.get();
}

void TFacadeResultValuesSupplier::HandleProjectDestroyed(TProjectManager* AProject) {
  if (!AProject) return;
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  // Also while switched off: an entry kept for a freed project manager would be
  // found again by the next one made at the same address.
  if (state.CurrentProject == AProject) {
    state.CurrentProject = nullptr;
    state.Current = nullptr;
  }
  frvs::DropEntry(state, AProject);
}

void TFacadeResultValuesSupplier::HandleCurrentStepChanged(TProjectManager* AProject, std::int32_t AStepNr,
                                                           std::int32_t APhaseNr) {
  frvs::TState& state = frvs::State();
  {
    std::unique_lock lock(state.Lock);
    if (!state.Enabled.load(std::memory_order_relaxed)) return;
    const auto it = AProject ? state.Projects.find(AProject) : state.Projects.end();
    if (it != state.Projects.end()) {
      TProjectData& entry = *it->second;
      if (!entry.DBFacade()) throw EFacadeResultValuesSupplier(frvs::NoDatabase);
      entry.SetCurrentStep(FindStep(*entry.DBFacade(), APhaseNr, AStepNr));
      entry.Lookups().Entities.clear();
      return;
    }
  }
  // A project that announced nothing moves the current entry's step, as before.
  HandleCurrentStepChanged(AStepNr, APhaseNr);
}

void TFacadeResultValuesSupplier::HandleCurrentStepChanged(std::int32_t AStepNr, std::int32_t APhaseNr) {
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  if (!state.Enabled.load(std::memory_order_relaxed)) return;
  if (!state.Current) {
    if (state.CurrentProject) return;
    throw EFacadeResultValuesSupplier("Fatal error: Phase/Step change when there is no project");
  }
  if (!state.Current->DBFacade()) throw EFacadeResultValuesSupplier(frvs::NoDatabase);
  TFMOStep* step = FindStep(*state.Current->DBFacade(), APhaseNr, AStepNr);
  state.Current->SetCurrentStep(step);
  state.Current->Lookups().Entities.clear();
}

TFMOStep* TFacadeResultValuesSupplier::FindStep(TProjectDBFacade_Abstract& ADBFacade, std::int32_t APhaseNr,
                                                std::int32_t AStepNr) {
  if (APhaseNr == -1 && AStepNr == -1) return nullptr;
  const TPhaseType type = AStepNr >= 0 ? phtMain : phtPreview;
  TFMOPhase* phase = ADBFacade.GetPhase(APhaseNr, type);
  if (!phase)
    throw EFacadeResultValuesSupplier(
        Format("Unable to find phase with number %d and type %s", {APhaseNr, std::string(EnumName(type))}));
  if (ADBFacade.StepCount(phase) == 0) return nullptr;
  if (phase->PhaseType() == phtMain) {
    for (TFMOStep* step : ADBFacade.EnumerateStepsOfPhase(phase))
      if (step->GlobalNumber() == AStepNr) return step;
    throw EFacadeResultValuesSupplierProjectModified(
        Format("Unable to find step for phase %d with global number %d", {APhaseNr, AStepNr}));
  }
  for (TFMOStep* step : ADBFacade.EnumerateStepsOfPhase(phase)) return step;
  throw EFacadeResultValuesSupplier(
      Format("Unable to find first step for phase %d: phase contains no steps", {APhaseNr}));
}

// --- values -------------------------------------------------------------------------------

bool TFacadeResultValuesSupplier::CanDeriveDataLayout(TDataLayout AStored, TDataLayout AWanted) {
  if (AStored == AWanted) return true;
  const bool toNodal = AWanted == dlNodal || AWanted == dlUniqueNodal || AWanted == dlSmoothNodal ||
                       AWanted == dlSmoothNodalIgnoreTransitions;
  if (toNodal && (AStored == dlNodal || AStored == dlStressPoint || AStored == dlMeshEntity || AStored == dlElement))
    return true;
  const auto stored = Ord(AStored);
  return AWanted == dlStressPoint && stored >= 1 && stored <= 7;
}

TTransformationOperationType TFacadeResultValuesSupplier::DetermineTransformationOperation(
    const TMappedVariableQuery& AQuery, std::uint64_t AComponentSize) {
  const TMappedVariable& mapped = AQuery.MappedVariable;
  std::uint64_t end = 0;
  if (__builtin_add_overflow(mapped.Size, mapped.Offset, &end) || end > AComponentSize) return totInvalid;
  const std::int64_t requested = AQuery.RequestedSize;
  const bool requestedIsSize = requested >= 0 && static_cast<std::uint64_t>(requested) == mapped.Size;
  const bool simpleCopy = mapped.Operation == TMappedVariableOperation::mvoSimpleCopy;
  if (requestedIsSize && requested >= 0 && static_cast<std::uint64_t>(requested) == AComponentSize &&
      mapped.Offset == 0 && simpleCopy)
    return totPlainCopy;
  if (requestedIsSize && simpleCopy) return totComponentExtraction;
  if (mapped.Operation == TMappedVariableOperation::mvoComputeLength)
    return mapped.Offset == 0 && mapped.Size == AComponentSize ? totLengthComputation : totExtractedLengthComputation;
  TNDMInvolvement::UpdateCurrentTry(rcFailure_InvalidOperationRequested, "");
  return totInvalid;
}

TOptional<std::vector<double>> TFacadeResultValuesSupplier::GetResultDataFor(
    const TMappedVariableQuery& AMappedVariableQuery, TFMOStep* AStep, std::int32_t& MAActualSize) {
  return frvs::FetchValues(
      AMappedVariableQuery, [AStep](const TProjectData&) { return AStep; }, false, MAActualSize);
}

TOptional<std::vector<double>> TFacadeResultValuesSupplier::GetResultDataFor(
    const TMappedVariableQuery& AMappedVariableQuery, std::int32_t& MAActualSize) {
  // The step is taken under the lock the fetch holds: a step change in between is seen.
  return frvs::FetchValues(
      AMappedVariableQuery, [](const TProjectData& AEntry) { return AEntry.CurrentStep(); }, true, MAActualSize);
}

bool TFacadeResultValuesSupplier::GetResultDataInto(const TMappedVariableQuery& AMappedVariableQuery, double* AValues,
                                                    std::int32_t& MAActualSize) {
  bool found = false;
  frvs::Fetch(
      AMappedVariableQuery, [](const TProjectData& AEntry) { return AEntry.CurrentStep(); }, true,
      [&](const frvs::TLocated& ALocated) {
        found = ALocated.ReadInto(AMappedVariableQuery.DataLayout, AMappedVariableQuery.RequestedSize, AValues);
        if (found) MAActualSize = ALocated.ActualSize;
      });
  return found;
}

// --- many places of one result -------------------------------------------------------------

// The lock a reader holds and what it found under it: the entry of its queries' project (null: none delivers), the
// step, and the result of each query as far as it was looked for.
struct TFacadeResultValuesSupplier::TPlaceReader::TRun {
  std::shared_lock<TStripedSharedMutex> Shared;
  std::unique_lock<TStripedSharedMutex> Exclusive;
  const TProjectData* Entry = nullptr;
  TFMOStep* Step = nullptr;
  std::vector<TMappedVariableQuery> Queries;
  std::vector<frvs::TLookup> Found;  // Missing: not looked for yet, or to be made by the database
  std::vector<frvs::TRecord> Records;
  bool Refused = false;  // the database refused the first query's result: told when the reader goes

  // The result of query AIndex, looked for in the cache on its first need (under either lock).
  frvs::TLookup RecordOf(std::size_t AIndex) {
    if (Found[AIndex] == frvs::TLookup::Missing) {
      ++frvs::QueriesOfThisThread();
      Found[AIndex] = frvs::TryFindCachedRecord(*Entry, Queries[AIndex], Step, Records[AIndex], true);
    }
    return Found[AIndex];
  }
};

TFacadeResultValuesSupplier::TPlaceReader::TPlaceReader(std::span<const TMappedVariableQuery> AQueries)
    : FRun(std::make_unique<TRun>()) {
  frvs::TState& state = frvs::State();
  TRun& run = *FRun;
  run.Queries.assign(AQueries.begin(), AQueries.end());
  run.Found.assign(run.Queries.size(), frvs::TLookup::Missing);
  run.Records.resize(run.Queries.size());
  if (run.Queries.empty()) return;
  const TResultData* data = run.Queries.front().ResultData;
  bool empty = false;
  if (!state.Enabled.load(std::memory_order_acquire)) {
    // As a query of one place: off, it raises without any project and answers nothing otherwise.
    run.Shared = std::shared_lock(state.Lock);
    if (!state.Current && !state.CurrentProject) throw EFacadeResultValuesSupplier(frvs::NoDatabase);
    return;
  }
  // The first query's result from the cache under the shared lock; else made under the exclusive lock, then
  // looked for again under the shared one (another thread may have let it go meanwhile: then read under the
  // exclusive lock it was made under).
  run.Shared = std::shared_lock(state.Lock);
  run.Entry = frvs::EntryOf(state, data, empty);
  if (!run.Entry) return;
  if (state.ExtrapolateNative.Get() == state.LastExtrapolateNative.load(std::memory_order_relaxed)) {
    run.Step = run.Entry->CurrentStep();
    if (run.RecordOf(0) != frvs::TLookup::Missing) return;
    run.Found[0] = frvs::TLookup::Missing;
  }
  run.Shared.unlock();
  for (int attempt = 0; attempt < 2; ++attempt) {
    {
      std::unique_lock exclusive(state.Lock);
      TProjectData* entry = frvs::EntryOf(state, data, empty);
      run.Entry = entry;
      if (!entry) return;
      run.Step = entry->CurrentStep();
      ++frvs::QueriesOfThisThread();
      // What the database refuses here is said as a fetch of one place says it (the places asked on their own
      // afterwards find the result without values and say nothing): noted now, told once the lock is let go.
      frvs::TRefusalMet refusal;
      {
        const frvs::TKeepingRefusals keeping(refusal);
        try {
          run.Found[0] = frvs::FindOrMakeRecord(state, *entry, run.Queries[0], run.Step, run.Records[0], true);
        } catch (const ESQLiteApi& e) {
          if (!frvs::SaysTheFileCannotBeRead(e)) throw;
          frvs::Refused(e);
          run.Found[0] = frvs::TLookup::Failed;
        }
      }
      if (!refusal.Why.empty()) {
        frvs::NoteRefusal(state, *entry, run.Step, refusal.Why);
        run.Refused = true;
      }
      if (attempt == 1 || run.Found[0] != frvs::TLookup::Found) {
        run.Exclusive = std::move(exclusive);
        return;
      }
    }
    run.Shared = std::shared_lock(state.Lock);
    run.Entry = frvs::EntryOf(state, data, empty);
    if (!run.Entry) return;
    run.Step = run.Entry->CurrentStep();
    run.Found[0] = frvs::TLookup::Missing;
    if (state.ExtrapolateNative.Get() == state.LastExtrapolateNative.load(std::memory_order_relaxed) &&
        run.RecordOf(0) != frvs::TLookup::Missing)
      return;
    run.Found[0] = frvs::TLookup::Missing;
    run.Shared.unlock();
  }
}

TFacadeResultValuesSupplier::TPlaceReader::~TPlaceReader() {
  const bool refused = FRun && FRun->Refused;
  // The lock let go first: the box that tells a refusal may have values asked again.
  FRun.reset();
  if (refused) frvs::TellRefusals(frvs::State());
}

bool TFacadeResultValuesSupplier::TPlaceReader::ReadAt(std::int32_t AGlobalResultIndex, std::int32_t ALocalResultIndex,
                                                       double* AValues, std::int32_t& MAActualSize) const {
  TRun& run = *FRun;
  if (!run.Entry) return false;
  try {
    for (std::size_t i = 0; i < run.Queries.size(); ++i) {
      const frvs::TLookup found = run.RecordOf(i);
      // A result the database has yet to give: the place asked on its own has it made.
      if (found == frvs::TLookup::Missing) return false;
      if (found == frvs::TLookup::Failed) continue;
      TMappedVariableQuery place = run.Queries[i];
      place.GlobalResultIndex = AGlobalResultIndex;
      place.LocalResultIndex = ALocalResultIndex;
      frvs::TLocated located;
      if (run.Records[i].Locate(place, located) != frvs::TLookup::Found) continue;
      if (!located.ReadInto(place.DataLayout, place.RequestedSize, AValues)) continue;
      MAActualSize = located.ActualSize;
      return true;
    }
  } catch (const std::exception&) {
    // What the place's query raises, it raises again when the place is asked on its own.
  }
  return false;
}

std::uint64_t TFacadeResultValuesSupplier::QueriesOfThisThread() { return frvs::QueriesOfThisThread(); }

bool TFacadeResultValuesSupplier::LastFetchRefused() { return frvs::RefusedOfThisThread() || frvs::AtRefusedStep; }

namespace facade_result_values_supplier {

// The values of one curve point in the database at the step (the supplier's lock held).
TOptional<std::vector<double>> CurveValues(TProjectDBFacade_Abstract& facade,
                                           const TMappedVariableQuery& AMappedVariableQuery, TFMOStep* AStep) {
  const TMappedVariable& mapped = AMappedVariableQuery.MappedVariable;
  TOptional<TBlobValue> computed =
      facade.ComputeSingleCurveResult(AMappedVariableQuery.MeshEntity, mapped.ResultVariable, AStep, false);
  if (!computed.HasValue() || !computed.GetValue().FDataOwningStrategy) return {};
  const TBlobValue& source = computed.GetValue();
  TBlobValue transformed;
  const TBlobValue* values = &source;
  switch (TFacadeResultValuesSupplier::DetermineTransformationOperation(AMappedVariableQuery, source.FComponentSize)) {
    case totInvalid: return {};
    case totPlainCopy: break;
    case totComponentExtraction:
      transformed = TSQLiteDataProviderTools::CreateExtractedComponentBLOB(facade, frvs::RefOf(source), mapped.Offset,
                                                                           mapped.Size);
      values = &transformed;
      break;
    case totLengthComputation:
      transformed = TSQLiteDataProviderTools::CreateComputedLengthBLOB(facade, frvs::RefOf(source));
      values = &transformed;
      break;
    case totExtractedLengthComputation: {
      const TBlobValue slice = TSQLiteDataProviderTools::CreateExtractedComponentBLOB(facade, frvs::RefOf(source),
                                                                                      mapped.Offset, mapped.Size);
      transformed = TSQLiteDataProviderTools::CreateComputedLengthBLOB(facade, frvs::RefOf(slice));
      values = &transformed;
      break;
    }
  }
  return frvs::ReadResultValues(frvs::RefOf(*values), dlNoDataLayout, 0, AMappedVariableQuery.RequestedSize);
}

}  // namespace facade_result_values_supplier

TOptional<std::vector<double>> TFacadeResultValuesSupplier::GetResultDataForCurves(
    const TMappedVariableQuery& AMappedVariableQuery, TFMOStep* AStep) {
  frvs::TState& state = frvs::State();
  if (!state.Enabled.load(std::memory_order_acquire)) return {};
  std::unique_lock lock(state.Lock);
  bool empty = false;
  TProjectData* entry = frvs::CurrentEntry(state, empty);
  if (!entry) return {};
  return frvs::CurveValues(*entry->DBFacade(), AMappedVariableQuery, AStep);
}

TOptional<std::vector<double>> TFacadeResultValuesSupplier::GetResultDataForCurves(
    TProjectDBFacade_Abstract& AFacade, const TMappedVariableQuery& AMappedVariableQuery, TFMOStep* AStep) {
  frvs::TState& state = frvs::State();
  if (!state.Enabled.load(std::memory_order_acquire)) return {};
  // One query of the databases at a time.
  std::unique_lock lock(state.Lock);
  return frvs::CurveValues(AFacade, AMappedVariableQuery, AStep);
}

void TFacadeResultValuesSupplier::PrefetchNodeValues(const std::int32_t* ANodeIDs, std::int32_t ACount) {
  frvs::TState& state = frvs::State();
  if (ACount <= 0 || !state.Enabled.load(std::memory_order_acquire)) return;
  const frvs::TLastHit& last = frvs::LastHit();
  std::shared_lock lock(state.Lock);
  // The epoch tells that the value found last is still in the current cache.
  if (!state.Current || !last.Record.Transformed || last.Epoch != state.Current->BLOBCache().Epoch()) return;
  const TBlobRef blob = last.Record.Transformed->BlobValue();
  const std::uint64_t width = blob.DataInterpretation == diDouble  ? sizeof(double)
                              : blob.DataInterpretation == diFloat ? sizeof(float)
                                                                   : 0;
  if (width == 0 || !blob.BLOB || !blob.BLOB->Data()) return;
  const auto* data = static_cast<const char*>(blob.BLOB->Data());
  const std::uint64_t bytes = blob.BLOB->Size();
  // The map's entries first (their loads overlap), then the values they point to.
  constexpr std::int32_t Most = 32;
  std::uint64_t positions[Most];
  const std::int32_t count = std::min(ACount, Most);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto node = static_cast<std::uint64_t>(ANodeIDs[i]);
    positions[i] = ANodeIDs[i] < 0   ? TIndexMap::NotFound
                   : last.Record.Map ? last.Record.Map->GetLocalIndexOf(node)
                                     : node;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint64_t offset = 0;
    if (positions[i] == TIndexMap::NotFound ||
        __builtin_mul_overflow(positions[i], blob.ComponentSize * width, &offset) || offset >= bytes)
      continue;
    PrefetchForRead(data + offset);
  }
}

void TFacadeResultValuesSupplier::FlushCache() {
  frvs::TState& state = frvs::State();
  std::unique_lock lock(state.Lock);
  if (state.Current) state.Current->BLOBCache().Flush(true);
}

TProjectDBFacade_Abstract* TFacadeResultValuesSupplier::CurrentDBFacade() {
  frvs::TState& state = frvs::State();
  std::shared_lock lock(state.Lock);
  if (!state.Current) throw EFacadeResultValuesSupplier(frvs::NoDatabase);
  return state.Current->DBFacade();
}

TFMOStep* TFacadeResultValuesSupplier::CurrentStep() {
  frvs::TState& state = frvs::State();
  std::shared_lock lock(state.Lock);
  if (!state.Current) throw EFacadeResultValuesSupplier(frvs::NoDatabase);
  return state.Current->CurrentStep();
}

// --- mesh entities ------------------------------------------------------------------------

TFMOMeshEntity* TFacadeResultValuesSupplier::FindMeshEntityForQuery(const TDataQueryContext& ADQC) {
  TGUID guid;
  TryGetContextGUID(ADQC, guid);
  frvs::TLookupKey key;
  key.Guid = guid.ToBytes();
  key.Number = ContextEntityNumber(ADQC);
  key.Kind = static_cast<std::uint8_t>(ADQC.HasSoilElem() ? 3 : 1);
  return frvs::RememberedLookup(key, ADQC.GetResultData(), [&](TProjectData& AEntry) {
    TProjectDBFacade_Abstract& facade = *AEntry.DBFacade();
    return qvx::FindMeshEntityForQuery(facade, facade.GetProject(), AEntry.CurrentStep(), ADQC);
  });
}

TFMOMeshEntity* TFacadeResultValuesSupplier::FindMeshEntityOfStagedUserFeature(const TGUID& AGUID) {
  frvs::TLookupKey key;
  key.Guid = AGUID.ToBytes();
  key.Kind = 4;
  return frvs::RememberedLookup(key, nullptr, [&](TProjectData& AEntry) {
    TProjectDBFacade_Abstract& facade = *AEntry.DBFacade();
    return qvx::FindMeshEntityOfStagedUserFeature(facade, facade.GetProject(),
                                                  PhaseOfStep(facade, AEntry.CurrentStep()), AGUID);
  });
}

INDMResultValueServices& FacadeResultValueServices() {
  static frvs::TSupplierServices services;
  return services;
}

}  // namespace qvx
