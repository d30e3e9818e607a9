#include "objects/QvxIPObjects.h"
#include "core/CachedCast.h"

#include <map>
#include <mutex>

#include "core/NumberFormat.h"
#include "core/VarRecUtils.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIPQvxObject

const TQvxObjectClass* TIPQvxObject::ExpectedClass() const {
  return Declaration() ? Declaration()->AssociatedClass() : nullptr;
}

bool TIPQvxObject::GetAllowSubclass() const { return Declaration() && Declaration()->AllowSubclass(); }

TQvxObject* TIPQvxObject::GetValue() const {
  if (FObjectID.IsEmpty()) return nullptr;
  TUniqueIDRegister* reg = Owner() ? Owner()->GetReferenceUIDRegister() : GlobalUIDRegister();
  auto* object = CachedDynamicCast<TQvxObject>(reg->Get(FObjectID));
  if (!object || object->IsFreedOrBeingDestroyed()) return nullptr;
  return object;
}

bool TIPQvxObject::IsCompatibleValue(const TQvxObject* AValue) const {
  if (!Declaration() || !AValue) return true;
  const TQvxObjectClass* expected = ExpectedClass();
  if (!expected) return false;
  if (&AValue->ClassType() == expected) return true;
  return GetAllowSubclass() && AValue->ClassType().InheritsFrom(expected);
}

void TIPQvxObject::SetValue(TQvxObject* AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AValue == GetValue()) return;
  if (!Declaration() || !Declaration()->AssociatedClass())
    throw EIntrinsicPropertyAssignError("TIPQvxObject requires an associated class in its declaration.");
  if (!IsCompatibleValue(AValue))
    throw EIntrinsicPropertyAssignError(Format("Expected property of type %s, but got type %s",
                                               {ExpectedClass()->GetObjectTypeName(), AValue->ClassName()}));
  StoreChangedValue([AValue] { return AValue ? AValue->GetName() : std::string("nil"); },
                    [&] { FObjectID = AValue ? AValue->UniqueID() : TUniqueID{}; });
}

void TIPQvxObject::SetObjectIDFromStorage(const TUniqueID& AID) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (TUniqueID::SameIDs(FObjectID, AID)) return;
  FObjectID = AID;
  NotifyOwnerOfChange();
}

bool TIPQvxObject::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetValue());
  return true;
}

bool TIPQvxObject::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  if (AVarRec.VType() != TVarRecKind::vkObject) return false;
  TObject* object = AVarRec.VObject();
  auto* model = CachedDynamicCast<TQvxObject>(object);
  if (object && !model) return false;
  SetValue(model);
  return true;
}

int TIPQvxObject::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  return CompareVarRecValues(ALeftValue, ARightValue, TVarRecKind::vkObject);
}

bool TIPQvxObject::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPQvxObject>(AOther);
  return other && other->GetValue() == GetValue();
}

void TIPQvxObject::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  const auto* source = CachedDynamicCast<const TIPQvxObject>(ASource);
  if (!source || TUniqueID::SameIDs(source->FObjectID, FObjectID)) return;
  FObjectID = source->FObjectID;
  NotifyOwnerOfChange();
}

TQvxObject* TIPParent::GetValue() const {
  auto* owner = CachedDynamicCast<TQvxParentableObject>(Owner());
  return owner ? owner->GetParent() : nullptr;
}

TQvxObject* TIPQvxObservableUserFeaturesList::GetValue() const {
  return Owner() ? Owner()->GetUserFeatureList() : nullptr;
}

// ---------------------------------------------------------------------------
// Tables

TRowValues::TRowValues(int AValueCount, const double* AFirstValue)
    : FValues(static_cast<std::size_t>(AValueCount > 0 ? AValueCount : 0), 0.0) {
  if (AFirstValue)
    for (std::size_t i = 0; i < FValues.size(); ++i) FValues[i] = AFirstValue[i];
}

double TRowValues::GetValue(int I) const {
  if (I < 0 || I >= Count()) throw ERangeError("Range check error");
  return FValues[static_cast<std::size_t>(I)];
}

void TRowValues::SetValue(int I, double AValue) {
  if (I < 0 || I >= Count()) throw ERangeError("Range check error");
  FValues[static_cast<std::size_t>(I)] = AValue;
}

void TIPTable::ensureTable() {
  if (!FTable) FTable = std::make_unique<TClassicObjectList<TRowValues>>(true);
}

void TIPTable::_Destroy() {
  FTable.reset();
  inherited::_Destroy();
}

void TIPTable::SetColCount(std::int32_t AValue) {
  ensureTable();
  FTable->Clear();
  FColCount = AValue;
}

void TIPTable::SetRowCount(int AValue) {
  ensureTable();
  if (FColCount <= 0) return;
  if (AValue < 0) AValue = 0;
  while (FTable->Count() < AValue) FTable->Add(std::make_unique<TRowValues>(FColCount, nullptr));
  while (FTable->Count() > AValue) FTable->Delete(FTable->Count() - 1);
}

double TIPTable::GetValue(int I, int J) const {
  if (!FTable) throw EListError(Format("List index out of bounds (%d)", {I}));
  return FTable->Items(I)->GetValue(J);
}

void TIPTable::SetValue(int I, int J, double AValue) {
  CheckOwnerNotReadOnly();
  if (!FTable) throw EListError(Format("List index out of bounds (%d)", {I}));
  FTable->Items(I)->SetValue(J, AValue);
}

std::vector<double> TIPTable::GetValues() const {
  std::vector<double> values;
  if (!FTable) return values;
  values.reserve(static_cast<std::size_t>(FTable->Count()) * static_cast<std::size_t>(FColCount > 0 ? FColCount : 0));
  for (const TRowValues* row : FTable->List())
    for (int j = 0; j < row->Count(); ++j) values.push_back(row->GetValue(j));
  return values;
}

namespace qvx_ip_objects_detail {

std::string ValuesText(const std::vector<double>& AValues) {
  std::string text = "[";
  for (std::size_t i = 0; i < AValues.size(); ++i) {
    if (i > 0) text += ", ";
    text += FloatToStrInvariant(AValues[i]);
  }
  return text + "]";
}

}  // namespace qvx_ip_objects_detail

std::string TIPTable::ValuesText() const { return qvx_ip_objects_detail::ValuesText(GetValues()); }

void TIPTable::SetValues(const std::vector<double>& AValues) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  const std::vector<double> current = GetValues();
  // Exact comparison: NaN never equals anything, -0.0 equals 0.0 as a double does.
  bool same =
      current.size() == AValues.size() &&
      static_cast<std::size_t>(RowCount()) * static_cast<std::size_t>(FColCount > 0 ? FColCount : 0) == AValues.size();
  for (std::size_t i = 0; same && i < AValues.size(); ++i) same = current[i] == AValues[i];
  if (same) return;
  // Checked before anything changes: values for a table without columns have no
  // place, and the stored values must not be lost on the way to that error.
  if (FColCount <= 0 && !AValues.empty()) throw ERangeError("Range check error");
  StoreChangedValue([&] { return qvx_ip_objects_detail::ValuesText(AValues); },
                    [&] {
                      ensureTable();
                      FTable->Clear();
                      const std::size_t columns = static_cast<std::size_t>(FColCount > 0 ? FColCount : 0);
                      for (std::size_t start = 0; start < AValues.size(); start += columns) {
                        auto owned = std::make_unique<TRowValues>(FColCount, nullptr);
                        TRowValues* row = owned.get();
                        FTable->Add(std::move(owned));
                        for (std::size_t j = 0; j < columns && start + j < AValues.size(); ++j)
                          row->SetValue(static_cast<int>(j), AValues[start + j]);
                      }
                    });
}

bool TIPTable::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(ValuesText());
  return true;
}

bool TIPTable::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPTable>(AOther);
  if (!other || other->RowCount() != RowCount() || other->ColCount() != ColCount()) return false;
  const std::vector<double> mine = GetValues();
  const std::vector<double> theirs = other->GetValues();
  if (mine.size() != theirs.size()) return false;
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (!(mine[i] == theirs[i])) return false;
  return true;
}

void TIPTable::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  const auto* source = CachedDynamicCast<const TIPTable>(ASource);
  if (!source) return;
  const std::vector<double> values = source->GetValues();
  SetColCount(source->ColCount());
  SetValues(values);
}

void TIPXYList::ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  inherited::ConstructProperty(AOwner, ADeclaration);
  SetColCount(2);
}

double TIPXYList::GetX(int i) const {
  if (i < 0 || i >= RowCount()) throw Exception("GetX index out of range");
  return GetValue(i, 0);
}

double TIPXYList::GetY(int i) const {
  if (i < 0 || i >= RowCount()) throw Exception("GetY index out of range");
  return GetValue(i, 1);
}

// ---------------------------------------------------------------------------
// TIPNonMultipliableRegistry

namespace qvx_ip_objects_detail {

struct TNonMultipliable {
  std::mutex Lock;
  std::map<std::string, std::vector<std::string>> Names;
};

TNonMultipliable& NonMultipliable() {
  static TNonMultipliable registry;
  return registry;
}

}  // namespace qvx_ip_objects_detail

void TIPNonMultipliableRegistry::AddOrSetValue(const std::string& AClassName,
                                               const std::vector<std::string>& APropNames) {
  auto& registry = qvx_ip_objects_detail::NonMultipliable();
  std::lock_guard guard(registry.Lock);
  std::vector<std::string>& names = registry.Names[AClassName];
  for (const std::string& name : APropNames) names.push_back(AsciiLowerCase(name));
}

bool TIPNonMultipliableRegistry::Contains(const std::string& AClassName, const std::string& APropName) {
  auto& registry = qvx_ip_objects_detail::NonMultipliable();
  std::lock_guard guard(registry.Lock);
  const auto it = registry.Names.find(AClassName);
  if (it == registry.Names.end()) return false;
  const std::string name = AsciiLowerCase(APropName);
  for (const std::string& entry : it->second)
    if (entry == name) return true;
  return false;
}

void TIPNonMultipliableRegistry::Clear() {
  auto& registry = qvx_ip_objects_detail::NonMultipliable();
  std::lock_guard guard(registry.Lock);
  registry.Names.clear();
}

// The object-reference kind stays out of the class registry: its type name
// "Object" is a reserved word of the command language, which the registry's name
// rule refuses.
void RegisterIPObjectClasses() { TQvxObjectClassRegistry::RegisterClass(&TIPTable::StaticClassType()); }

void UnregisterIPObjectClasses() {
  TIPNonMultipliableRegistry::Clear();
  TQvxObjectClassRegistry::UnregisterClass(&TIPTable::StaticClassType());
}

}  // namespace qvx
