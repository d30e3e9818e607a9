// Source-to-cut mappings: when source geometry is cut into pieces, the model
// explorer still shows and addresses the source as one thing. A mapping stands
// for one source object: TSourceToCutObjectsMapping lists the cut objects made
// from it and mirrors the source's editable, published properties as read-only
// copies; TSourceToCutUserFeatureMapping lists the staged user features that
// belong to it. Both find the source again by its unique identifier (in the
// register that issued it), so they survive the source being freed for undo
// and restored. The controller list looks a source up through the controller
// of its mapping (ISourceToCutObjectsMapping).
//
//   QvxPtr<TSourceToCutObjectsMapping> mapping = TSourceToCutObjectsMapping::CreateFor(manager, plate, true);
//   mapping->AddCutObject(piece);
#pragma once

#include <memory>
#include <string>

#include "core/Observers.h"
#include "core/UniqueID.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObservableObjectList.h"
#include "ui/explorer/Controllers.h"

namespace qvx {

class TCutObjectBase;
class TStagedUserFeature;

// The source of a mapping: its identifier and the register that issued it.
class TSourceReference {
public:
  // Remembers the object (nothing for null).
  void Set(TQvxObservableObject* ASource);
  // The object while it is registered there and neither freed nor being destroyed.
  TQvxObservableObject* Resolve() const;

private:
  TUniqueID FSourceRefID{};
  TUniqueIDRegister* FSourceRegister = nullptr;
};

class TSourceToCutObjectsMapping : public TQvxObservableObject, public ISourceToCutObjectsMapping {
  QVX_METACLASS(TSourceToCutObjectsMapping, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SourceEntity"; }

  // A mapping in the manager, named after the source (when that name is free
  // there), standing for it, with the source's properties mirrored.
  static QvxPtr<TSourceToCutObjectsMapping> CreateFor(TQvxObjectManager* AObjectManager,
                                                      TQvxObservableObject* ASourceRef,
                                                      bool AUseSourceForFeatureConstruction);

  // Null when no source was given, or it is destroyed, freed or being destroyed.
  TQvxObservableObject* GetSource() const;
  TQvxObservableObject* Source() const { return GetSource(); }
  TQvxObservableObject* MappedSourceObject() const override { return GetSource(); }
  bool UseSourceForFeatureConstruction() const { return FUseSourceForFeatureConstruction; }

  int CutObjectsCount() const { return FCutObjectRefs->Count(); }
  // EInvalidCast for an entry that is not a cut object; EListError outside the list.
  TCutObjectBase* CutObjects(int AIndex) const;
  // Appended unless present. A cut object that is destroyed leaves the list; one
  // freed for undo stays (it comes back with the undo).
  void AddCutObject(TCutObjectBase* ACutObject);
  void RemoveCutObject(TCutObjectBase* ACutObject);
  void SortCutObjects(const TQvxObjectList::TCompareProc& ACompareProc);

  // With a source and nothing mirrored yet: a read-only copy of each published,
  // writable property of the source that the mapping does not have; a
  // same-named property of the mapping's own that is not published is left
  // read-only through its access strategy. Without a source: the copies go.
  // With a source and copies present: nothing (the copies are not refreshed).
  void UpdateIntrinsicProperties();
  // The mapping's own properties before mirroring; -1 until first counted.
  std::int32_t NativeIntrinsicPropertyCount() const { return FNativeIntrinsicPropertyCount; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // The cut objects, the native count and the flag of another mapping (not its source).
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

private:
  void cutObjectChanged(TObject* ASender);

  TSourceReference FSource;
  QvxPtr<TQvxObjectList> FCutObjectRefs;
  std::unique_ptr<TObserver> FCutObjectObserver;
  std::int32_t FNativeIntrinsicPropertyCount = -1;
  bool FUseSourceForFeatureConstruction = true;
};

class TSourceToCutUserFeatureMapping : public TQvxObservableObject {
  QVX_METACLASS(TSourceToCutUserFeatureMapping, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SourceFeature"; }

  // A mapping in the manager, named after the source (when that name is free there).
  static QvxPtr<TSourceToCutUserFeatureMapping> CreateFor(TQvxObjectManager* AObjectManager,
                                                          TQvxObservableObject* ASourceRef);

  TQvxObservableObject* GetSource() const;
  TQvxObservableObject* Source() const { return GetSource(); }

  int StagedUserFeaturesCount() const { return FStagedUserFeatureRefs->Count(); }
  // EInvalidCast for an entry that is not a staged user feature.
  TStagedUserFeature* StagedUserFeature(int AIndex) const;
  // Appends, also a feature listed already.
  void AddMappedStagedUserFeature(TStagedUserFeature* AStagedUserFeature);

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _Destroy() override;

private:
  QvxPtr<TQvxObservableObjectList> FStagedUserFeatureRefs;
  TSourceReference FSource;
};

// Registers (unregisters) both mapping classes with the object class registry.
void RegisterSourceToCutMappingClasses();
void UnregisterSourceToCutMappingClasses();

}  // namespace qvx
