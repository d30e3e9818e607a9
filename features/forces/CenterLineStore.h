// The store of centre-line definitions that another program keeps beside a
// project (the file with the extension ".centerlines"): one straight,
// cylindrical centre line per volume with its origin, end point, local axes,
// the volume's name and the identity of its model entity. This program only
// reads it: as a JSON hierarchic-storage document holding an object list.
// Any read message discards the store as a whole, so an import never sees a
// part of it.
#pragma once

#include <string>

#include "core/QvxVectorTypes.h"
#include "core/UniqueID.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/QvxPtr.h"
#include "storage/BaseObjectPersisters.h"

namespace qvx {

class TProjectFiler;

// The extension of the store.
inline constexpr const char* kCenterLineStoreExtension = ".centerlines";

// The common base of centre-line data objects.
class TSFCenterLineDataObject : public TQvxObservableObject {
  QVX_METACLASS(TSFCenterLineDataObject, TQvxObservableObject)
};

class TSFCenterLineCylindricalObject : public TSFCenterLineDataObject {
  QVX_METACLASS(TSFCenterLineCylindricalObject, TSFCenterLineDataObject)

public:
  // The class name without its leading T, in lower case.
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "sfcenterlinecylindricalobject"; }
  // The inherited declarations, then "SourceName" and the fifteen coordinates
  // "CylOriginX" ... "CylAxis3Z".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  const TUniqueID& SourceID() const { return FSourceID; }
  void SetSourceID(const TUniqueID& AValue) { FSourceID = AValue; }
  TUniqueID& SourceIDRef() { return FSourceID; }

  std::string SourceName();
  void SetSourceName(const std::string& AValue);
  TVector3d Origin() { return vector("CylOrigin"); }
  void SetOrigin(const TVector3d& AValue) { setVector("CylOrigin", AValue); }
  TVector3d EndPoint() { return vector("CylEndPoint"); }
  void SetEndPoint(const TVector3d& AValue) { setVector("CylEndPoint", AValue); }
  TVector3d Axis1() { return vector("CylAxis1"); }
  void SetAxis1(const TVector3d& AValue) { setVector("CylAxis1", AValue); }
  TVector3d Axis2() { return vector("CylAxis2"); }
  void SetAxis2(const TVector3d& AValue) { setVector("CylAxis2", AValue); }
  TVector3d Axis3() { return vector("CylAxis3"); }
  void SetAxis3(const TVector3d& AValue) { setVector("CylAxis3", AValue); }

private:
  TVector3d vector(const std::string& APrefix);
  void setVector(const std::string& APrefix, const TVector3d& AValue);
  TUniqueID FSourceID;
};

class THPSFCenterLineDataObject : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPSFCenterLineDataObject, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override { return &TSFCenterLineDataObject::StaticClassType(); }
};

// The properties, then "SourceID" (always written; its absence is no message).
class THPSFCenterLineCylindricalObject : public THPSFCenterLineDataObject {
  QVX_ASSOCIATION_CLASS(THPSFCenterLineCylindricalObject, THPSFCenterLineDataObject)
public:
  const ClassInfo* SupportedClass() const override { return &TSFCenterLineCylindricalObject::StaticClassType(); }
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
};

// The project's store: null when the project has none or when reading it gave
// any message; an error of the JSON back end passes on. The caller owns the list.
QvxPtr<TQvxObservableObjectList> ReadCenterLineStore(TProjectFiler& AProjectFiler);
// The same for a file named directly (null when it does not exist).
QvxPtr<TQvxObservableObjectList> ReadCenterLineStoreFile(const std::string& AFileName);
// The same for the bytes of a store.
QvxPtr<TQvxObservableObjectList> ReadCenterLineStoreText(const std::string& AText);

// Unit start and end: the cylindrical object's class and persister.
void RegisterCenterLineStoreClasses();
void UnregisterCenterLineStoreClasses();

}  // namespace qvx
