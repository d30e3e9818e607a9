// The base of the facade-managed objects: the in-memory images of the records
// of a project database (project, phases, steps, meshes, mesh entities,
// materials, staged user features, results, parameters, properties). Each
// carries the identifier of its record and the record's columns, read-only, and
// refers to its parent objects directly (never owning them). Bulk data (BLOBs)
// is not held here.
//
// Identifiers read from the database are used unchanged; NullDBId means no
// object; identifiers from FirstInMemoryDBId on belong to objects that exist
// only in memory.
//
// The classes publish no identifier: only their ...WithID subclasses, which the
// object factory makes, do (FacadeManagedObjectsWithID.h).
#pragma once

#include <functional>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "projectdb/ProjectDBTypes.h"

// Gives a class of the family its class reference (StaticClassType, ClassType)
// and its class name.
#define QVX_FMO_CLASS(Class, Parent) QVX_CLASS_REFERENCE(Class, Parent)

namespace qvx {

class TDBFacadeManagedObject : public TObject {
public:
  explicit TDBFacadeManagedObject(TDBId AID) : FID(AID) {}
  TDBFacadeManagedObject(const TDBFacadeManagedObject&) = delete;
  TDBFacadeManagedObject& operator=(const TDBFacadeManagedObject&) = delete;

  static const ClassInfo& StaticClassType();
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return "TDBFacadeManagedObject"; }

protected:
  TDBId FID = NullDBId;
};

// A class of the family (the keys of the object cache).
using TDBFacadeManagedObjectClass = const ClassInfo*;

// A procedure over one object (the on-destroy callback of data objects).
using TDBFacadeManagedObjectProcRef = std::function<void(TDBFacadeManagedObject*)>;

}  // namespace qvx
