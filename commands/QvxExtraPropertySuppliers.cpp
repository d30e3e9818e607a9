#include "commands/QvxExtraPropertySuppliers.h"

#include <unordered_map>
#include <unordered_set>

#include "objects/IPAliases.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

namespace extra_property_suppliers_detail {

// The class under which suppliers look an object up: its model class, else none.
const ClassInfo* ClassOf(const TObject* AObject) {
  if (const auto* object = dynamic_cast<const TQvxObject*>(AObject)) return &object->ClassType();
  return nullptr;
}

// The tolerance of floating values when the monitor compares a property with its snapshot.
constexpr double kMonitorDoubleTolerance = 1e-10;

struct TMonitorState {
  bool Enabled = true;
  int Nesting = 0;
  std::vector<TQvxObject*> Objects;
  std::unordered_map<TQvxObject*, std::unordered_map<std::string, TValue>> Snapshots;
  std::unordered_map<TQvxObject*, std::vector<TQvxIntrinsicProperty*>> MainProperties;

  void Clear() {
    Objects.clear();
    Snapshots.clear();
    MainProperties.clear();
  }
};

TMonitorState& State() {
  thread_local TMonitorState state;
  return state;
}

// Visits the published properties of an observable object in index order, then
// the extra properties its supplier reports.
void EnumerateProperties(TQvxObject* AObject, const std::function<void(TQvxIntrinsicProperty*)>& AProc) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  if (!observable) return;
  const int count = observable->GetIntrinsicPropertiesCount();
  for (int i = 0; i < count; ++i) {
    TQvxIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
    if (property && property->GetIsPublished()) AProc(property);
  }
  if (const TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(AObject))
    supplier->EnumerateExtraProperties(
        AObject,
        [&AProc](TQvxIntrinsicProperty* AProperty) {
          if (AProperty) AProc(AProperty);
          return false;
        },
        nullptr);
}

std::string PropertyText(TQvxIntrinsicProperty* AProperty) {
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AProperty);
  return accessor ? accessor->ObjectToText(AProperty, odlFull, 0) : AProperty->GetName();
}

}  // namespace extra_property_suppliers_detail

// ---------------------------------------------------------------------------
// Suppliers

int TBaseExtraPropertySupplier::GetSupportLevel(const ClassInfo* ATargetClass) const {
  if (!ATargetClass) return -1;
  if (const ClassInfo* supported = GetSupportedClass()) return ATargetClass->InheritanceDistance(*supported);
  int steps = 0;
  for (const ClassInfo* parent = ATargetClass->ClassParent(); parent; parent = parent->ClassParent()) ++steps;
  return steps;
}

TBaseExtraPropertySupplier* TExtraPropertySuppliers::RegisterSupplier(
    std::unique_ptr<TBaseExtraPropertySupplier> ASupplier) {
  if (!ASupplier) return nullptr;
  return static_cast<TBaseExtraPropertySupplier*>(Register(std::move(ASupplier)));
}

void TExtraPropertySuppliers::UnregisterSupplier(TBaseExtraPropertySupplier* ASupplier) {
  if (ASupplier) Unregister(ASupplier);
}

void TExtraPropertySuppliers::UnregisterSupplier(const ClassInfo* ASupplierClass) { UnregisterClass(ASupplierClass); }

TBaseExtraPropertySupplier* TExtraPropertySuppliers::GetSupplierFor(const ClassInfo* AClass) {
  // Only suppliers are registered here.
  if (TAssociation* best = GetAssociationFor(AClass)) return static_cast<TBaseExtraPropertySupplier*>(best);
  // A class outside the object model still gets the base answer.
  return static_cast<TBaseExtraPropertySupplier*>(
      GetContainer().GetAssociationByClass(&TBaseExtraPropertySupplier::StaticClassType()));
}

TBaseExtraPropertySupplier* TExtraPropertySuppliers::GetSupplierFor(const TObject* AObject) {
  return GetSupplierFor(extra_property_suppliers_detail::ClassOf(AObject));
}

TBaseExtraPropertySupplier* TExtraPropertySuppliers::GetSupplier(int AIndex) {
  return static_cast<TBaseExtraPropertySupplier*>(Items(AIndex));
}

void RegisterBaseExtraPropertySupplier() {
  TExtraPropertySuppliers::RegisterSupplier(std::make_unique<TBaseExtraPropertySupplier>());
}

void FreeExtraPropertySuppliers() { TExtraPropertySuppliers::FreeContainer(); }

// ---------------------------------------------------------------------------
// Monitor

void TOAObjectPropertiesMonitor::Enable() { extra_property_suppliers_detail::State().Enabled = true; }
void TOAObjectPropertiesMonitor::Disable() { extra_property_suppliers_detail::State().Enabled = false; }
bool TOAObjectPropertiesMonitor::Enabled() { return extra_property_suppliers_detail::State().Enabled; }

IScopeAction TOAObjectPropertiesMonitor::DisableUntilScopeExit() {
  Disable();
  return OnScopeExit([] { Enable(); });
}

void TOAObjectPropertiesMonitor::Start() { ++extra_property_suppliers_detail::State().Nesting; }

void TOAObjectPropertiesMonitor::Stop() {
  auto& state = extra_property_suppliers_detail::State();
  if (--state.Nesting <= 0) state.Clear();
}

int TOAObjectPropertiesMonitor::NestingCount() { return extra_property_suppliers_detail::State().Nesting; }

int TOAObjectPropertiesMonitor::MonitoredObjectCount() {
  return static_cast<int>(extra_property_suppliers_detail::State().Objects.size());
}

void TOAObjectPropertiesMonitor::AddObject(TQvxObject* AObject) {
  using namespace extra_property_suppliers_detail;
  auto& state = State();
  if (!state.Enabled || !AObject || state.Snapshots.contains(AObject)) return;
  auto& snapshot = state.Snapshots[AObject];
  EnumerateProperties(AObject, [&snapshot](TQvxIntrinsicProperty* AProperty) {
    snapshot[AProperty->GetName()] = TIntrinsicPropertyTools::GetValueAsTValue(AProperty);
  });
  state.Objects.push_back(AObject);
}

void TOAObjectPropertiesMonitor::AddObjectWithMainProperty(TQvxObject* AObject, TQvxIntrinsicProperty* AProperty) {
  auto& state = extra_property_suppliers_detail::State();
  if (!state.Enabled) return;
  if (AObject && AProperty) state.MainProperties[AObject].push_back(AProperty);
  AddObject(AObject);
}

void TOAObjectPropertiesMonitor::PrintIfNotNested(TCommandOutput& AOutput) {
  using namespace extra_property_suppliers_detail;
  auto& state = State();
  if (!state.Enabled || state.Nesting > 1) return;
  for (TQvxObject* object : state.Objects) {
    std::vector<TQvxIntrinsicProperty*> printed;
    std::unordered_set<std::string> masters;
    if (const auto main = state.MainProperties.find(object); main != state.MainProperties.end())
      for (TQvxIntrinsicProperty* property : main->second) {
        printed.push_back(property);
        masters.insert(TIPAliases::GetMasterNameOf(property));
      }
    const auto& snapshot = state.Snapshots[object];
    EnumerateProperties(object, [&](TQvxIntrinsicProperty* AProperty) {
      const std::string master = TIPAliases::GetMasterNameOf(AProperty);
      if (masters.contains(master)) return;
      const auto before = snapshot.find(AProperty->GetName());
      if (before == snapshot.end()) return;
      if (TIntrinsicPropertyTools::CompareIPValue(AProperty, before->second, kMonitorDoubleTolerance) == 0) return;
      printed.push_back(AProperty);
      masters.insert(master);
    });
    for (TQvxIntrinsicProperty* property : printed) AOutput.AddAdditionalInfoLine(PropertyText(property));
  }
}

}  // namespace qvx
