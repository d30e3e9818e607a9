/*
 * Keeps arrays of doubles as managed objects that can be indexed and sliced with negative
 * positions too, and holds one list of them per object manager. The lists live in a process-wide
 * map guarded by a mutex: InitializeInstance must run for a manager before GetInstance, and
 * UninitializeInstance takes the list out and frees it. CreateValues adds a new array to a list
 * and DestroyValues removes one, each within an undo snapshot.
 */
#include "results/QvxValues.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/NumberFormat.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace qvx_values {

[[noreturn]] void RaiseOutOfRange() { throw EArgumentOutOfRangeException("Argument out of range"); }

// The list of every object manager that has one. Only the main thread makes
// and frees lists; the lock keeps a stray reader from seeing a half-made map.
struct TInstances {
  std::mutex Lock;
  std::unordered_map<TQvxObjectManager*, QvxPtr<TQvxValuesList>> Lists;
};
TInstances& Instances() {
  static TInstances instances;
  return instances;
}

}  // namespace qvx_values

namespace qv = qvx_values;

// --- TQvxValues ---

TQvxIntrinsicPropertyDeclarationList* TQvxValues::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig readOnly{ipkReadOnly};
  // The getters compute from the owning object; the unchecked cast holds because these
  // declarations are made for TQvxValues and classes derived from it.
  H::AddDerivedText(
      list, "Values", readOnly, [](TIPText* p) { return static_cast<TQvxValues*>(p->Owner())->ToString(); }, nullptr,
      "Values");
  H::AddDerivedInteger(
      list, "Count", readOnly, [](TIPInteger* p) { return static_cast<TQvxValues*>(p->Owner())->Count(); }, nullptr,
      "Count");
  return list;
}

QvxPtr<TQvxValues> TQvxValues::CreateWithValues(TQvxObjectManager* AObjectManager, std::span<const double> AValues) {
  QvxPtr<TQvxValues> values = Create(AObjectManager);
  values->SetValues(AValues);
  return values;
}

// With three values, -3 to 2 are accepted; with none, no index is.
bool TQvxValues::IsValidIndex(std::int32_t AIndex) const { return AIndex >= -Count() && AIndex < Count(); }

// Count itself is accepted too, since the end of a slice is exclusive: with three values -3 to 3
// pass, and an empty array still takes 0.
bool TQvxValues::IsValidSliceIndex(std::int32_t AIndex) const { return AIndex >= -Count() && AIndex <= Count(); }

bool TQvxValues::IsValidSlice(std::int32_t ABegin, std::int32_t AEnd) const {
  // Compared after normalizing, so a negative bound can be mixed with a non-negative one; equal
  // positions make a valid, empty slice.
  return Normalized(AEnd) >= Normalized(ABegin);
}

double TQvxValues::GetElement(std::int32_t AIndex) const {
  if (!IsValidIndex(AIndex)) qv::RaiseOutOfRange();
  return FValues[static_cast<std::size_t>(Normalized(AIndex))];
}

std::vector<double> TQvxValues::Slice(std::int32_t ABegin, std::int32_t AEnd) const {
  // Each bound is checked before their order, so the iterators below stay inside FValues.
  if (!IsValidSliceIndex(ABegin) || !IsValidSliceIndex(AEnd) || !IsValidSlice(ABegin, AEnd)) qv::RaiseOutOfRange();
  return {FValues.begin() + Normalized(ABegin), FValues.begin() + Normalized(AEnd)};
}

std::string TQvxValues::ToString() const {
  std::string text = "[";
  for (std::size_t i = 0; i < FValues.size(); ++i) {
    if (i > 0) text += ", ";
    text += FloatToStrInvariant(FValues[i]);
  }
  return text + "]";
}

void TQvxValues::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  // A source of another class leaves the values as they are.
  if (const auto* source = dynamic_cast<const TQvxValues*>(ASource)) FValues = source->FValues;
}

// --- TQvxValuesList ---

void TQvxValuesList::InitializeInstance(TQvxObjectManager* AObjectManager) {
  qv::TInstances& instances = qv::Instances();
  std::lock_guard<std::mutex> lock(instances.Lock);
  // A repeated call keeps the existing list. The mutex is not recursive and stays held while the
  // list is created, so nothing run by that creation may call GetInstance or the other instance
  // methods.
  if (instances.Lists.contains(AObjectManager)) return;
  QvxPtr<TQvxObject> created = StaticClassType().Create(AObjectManager, true);
  QvxPtr<TQvxValuesList> list = MetaClassAccess::Downcast<TQvxValuesList>(std::move(created));
  list->SetName("Results");
  instances.Lists.emplace(AObjectManager, std::move(list));
}

void TQvxValuesList::UninitializeInstance(TQvxObjectManager* AObjectManager) {
  QvxPtr<TQvxValuesList> list;
  {
    qv::TInstances& instances = qv::Instances();
    std::lock_guard<std::mutex> lock(instances.Lock);
    const auto it = instances.Lists.find(AObjectManager);
    if (it == instances.Lists.end()) return;
    list = std::move(it->second);
    instances.Lists.erase(it);
  }
  // Freed outside the lock: the values' observers may ask for lists again.
  list.reset();
}

TQvxValuesList* TQvxValuesList::GetInstance(TQvxObjectManager* AObjectManager) {
  qv::TInstances& instances = qv::Instances();
  std::lock_guard<std::mutex> lock(instances.Lock);
  const auto it = instances.Lists.find(AObjectManager);
  if (it == instances.Lists.end())
    throw Exception("Instance does not exist. Use InitializeInstance before GetInstance.");
  // The map keeps ownership; the pointer is good only until UninitializeInstance runs for this
  // manager.
  return it->second.get();
}

TQvxValues* TQvxValuesList::CreateValues(const TQvxObjectClass& AClass, std::span<const double> AValues) {
  if (!AClass.InheritsFrom(&TQvxValues::StaticClassType()))
    throw Exception("CreateValues needs a class of values objects");
  TQvxValues* values = nullptr;
  BeginUndoSnapshot("Create values");
  TryFinally(
      [&] {
        QvxPtr<TQvxValues> created = MetaClassAccess::Downcast<TQvxValues>(AClass.Create(ObjectManager()));
        created->SetValues(AValues);
        Add(created.get());
        // Released only after Add has returned: if SetValues or Add throws, the QvxPtr still owns
        // the object, and the snapshot is closed either way.
        values = created.release();
      },
      [&] { EndUndoSnapshot(); });
  return values;
}

void TQvxValuesList::DestroyValues(TQvxValues* AValues) {
  BeginUndoSnapshot("Destroy values");
  TryFinally([&] { Remove(AValues); }, [&] { EndUndoSnapshot(); });
}

}  // namespace qvx
