// Extra property suppliers and the object properties monitor.
//
// A supplier lets a class of objects show intrinsic properties beyond those it
// declares (materials show their parameters this way). Whoever lists or looks up
// an object's properties for the command language asks TExtraPropertySuppliers
// for the supplier that fits the object's class; the base supplier, registered
// at start, fits every class, loses to any more specific one and supplies nothing.
//
// The monitor takes snapshots of the properties of objects a command is about to
// change and afterwards prints the properties whose values changed into the
// command's output:
//   TOAObjectPropertiesMonitor::Start();
//   TOAObjectPropertiesMonitor::AddObject(target);
//   ... the changes ...
//   TOAObjectPropertiesMonitor::PrintIfNotNested(output);
//   TOAObjectPropertiesMonitor::Stop();
// Nested commands each Start and Stop; only the outermost prints, and only the
// last Stop discards the snapshots. While disabled nothing is recorded or
// printed, but Start and Stop still count. The monitor's state belongs to the
// thread that runs the commands, so a worker that interprets never mixes its
// snapshots with those of the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "core/ScopeActions.h"
#include "objects/QvxCommands.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxObject;

// Receives one property; the answer's meaning is the caller's (the monitor's
// callback always answers false).
using TEnumeratePropertyFunc = std::function<bool(TQvxIntrinsicProperty* AProperty)>;

class TBaseExtraPropertySupplier : public TAssociation {
  QVX_ASSOCIATION_CLASS(TBaseExtraPropertySupplier, TAssociation)

public:
  TBaseExtraPropertySupplier() = default;

  // Steps from the class up to GetSupportedClass, -1 when it does not descend
  // from it; without a supported class the steps up to the root.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override;
  // The class of objects served; none in the base.
  virtual const ClassInfo* GetSupportedClass() const { return nullptr; }
  // Calls AEnumProc once per extra property of the object, leaving out those in
  // AExistingIPs (may be null). The base reports nothing.
  virtual void EnumerateExtraProperties(TObject* AObject, const TEnumeratePropertyFunc& AEnumProc,
                                        const std::vector<TQvxIntrinsicProperty*>* AExistingIPs) const {}
  // The extra property of that name, or null (always null in the base).
  virtual TQvxIntrinsicProperty* GetExtraProperty(TObject* AObject, const std::string& AName) const { return nullptr; }
};

class TExtraPropertySuppliers : public TClassObjectAssociations<TExtraPropertySuppliers> {
public:
  // The registry's rules on duplicate registrations apply.
  static TBaseExtraPropertySupplier* RegisterSupplier(std::unique_ptr<TBaseExtraPropertySupplier> ASupplier);
  static void UnregisterSupplier(TBaseExtraPropertySupplier* ASupplier);
  static void UnregisterSupplier(const ClassInfo* ASupplierClass);
  // The best supplier for the class (for an object: for its class); null only
  // when not even the base supplier is registered.
  static TBaseExtraPropertySupplier* GetSupplierFor(const ClassInfo* AClass);
  static TBaseExtraPropertySupplier* GetSupplierFor(const TObject* AObject);
  // EListError outside the range.
  static TBaseExtraPropertySupplier* GetSupplier(int AIndex);
};

class TOAObjectPropertiesMonitor {
public:
  static void Enable();
  static void Disable();
  static bool Enabled();
  // Disables now; enables again when the returned action is released.
  [[nodiscard]] static IScopeAction DisableUntilScopeExit();
  static void Start();
  // When the count is then 0 or less, every snapshot, monitored object and main
  // property is discarded.
  static void Stop();
  static int NestingCount();
  // When enabled and the object is not monitored yet: takes its snapshot.
  static void AddObject(TQvxObject* AObject);
  // When enabled: the property is printed for the object whatever its value
  // (twice when added twice), then AddObject.
  static void AddObjectWithMainProperty(TQvxObject* AObject, TQvxIntrinsicProperty* AProperty);
  // When enabled and not nested: one line per main or changed property of every
  // monitored object, in the order the objects were added.
  static void PrintIfNotNested(TCommandOutput& AOutput);
  // The objects monitored now.
  static int MonitoredObjectCount();
};

// Unit start (the base supplier) and end.
void RegisterBaseExtraPropertySupplier();
void FreeExtraPropertySuppliers();

}  // namespace qvx
