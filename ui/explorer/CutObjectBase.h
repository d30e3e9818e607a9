// Cut objects: the parts of the model geometry that result from cutting source
// objects (geometry entities, features) against each other. A cut object is a
// point, a line, a polygon, a surface or a volume; this base keeps what all of
// them share: the references to their sources (by unique identifier, with
// where each source lies relative to the part), the name made from the
// sources' names, the local element-size factor the mesher uses around the
// part (from the mesh coarseness the model features on the sources ask for),
// and the bounding box published as a property.
//
// The geometric operations belong to the concrete classes; here they raise the
// abstract-method error, and every kind query answers false.
//
//   part->AddSourceRef(soil, stInheritableName, false);
//   part->AddSourceRef(plate, stInheritableName, true);   // named "Plate_Soil_1"
//   part->ResetLocalElementSizeFactor();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "core/Vector3dList.h"
#include "core/VectorGeometryDouble.h"
#include "model/ModelUserFeatures.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Enum.h"
#include "ui/explorer/QvxBoundingBox.h"

namespace qvx {

class TClassTypeInfo;

// Only sources of the first kind give their names to the cut object.
#define QVX_SOURCE_TYPE(X) X(stInheritableName) X(stNonInheritableName)
QVX_ENUM(TSourceType, std::uint8_t, QVX_SOURCE_TYPE)
#undef QVX_SOURCE_TYPE
using enum TSourceType;

struct TSourceRef {
  TUniqueID UniqueID{};
  TSourceType SourceType = stInheritableName;
};

// The source references of a cut object, in insertion order.
class TSourceRefList : public TList<TSourceRef> {
public:
  using TList<TSourceRef>::Add;
  int Add(const TUniqueID& AUniqueID, TSourceType ASourceType) { return Add(TSourceRef{AUniqueID, ASourceType}); }
  // The first reference with the identifier; -1 when none.
  int IndexOf(const TUniqueID& AUniqueID) const;
  // By the record's identifier only.
  int IndexOf(const TSourceRef& AItem) const { return IndexOf(AItem.UniqueID); }
};

// How a cut object matched its predecessor when the geometry was regenerated.
class TStateComparedToOldObject {
public:
  std::int32_t Ambiguity() const { return FAmbiguity; }
  void SetAmbiguity(std::int32_t AValue) { FAmbiguity = AValue; }
  bool PerfectFit() const { return FPerfectFit; }
  void SetPerfectFit(bool AValue) { FPerfectFit = AValue; }

private:
  std::int32_t FAmbiguity = 0;
  bool FPerfectFit = true;
};

// The position of a source not calculated (yet).
inline constexpr TVector3d kUndefinedRelativePosition = {1e100, 1e100, 1e100};

class TCutObjectBase : public TQvxObservableObject, public IAutoCompleteCustomBehaviour {
  QVX_METACLASS(TCutObjectBase, TQvxObservableObject)

public:
  // Orders two source references (true: the first goes before the second).
  using TSourceRefComparer = std::function<bool(const TSourceRef& ALeft, const TSourceRef& ARight)>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CutObject"; }
  // The attributed class properties of this class (none).
  static const TClassTypeInfo& ClassTypeInfo();
  // The inherited declarations, the declarations of ClassTypeInfo, then
  // "CoarsenessFactor" (a double from 0.03125 to 8) and "BoundingBox" (a
  // derived, read-only, unpublished reference to the filled box).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // ---- the local element-size factor ("CoarsenessFactor", also found as "FinenessFactor")
  TIPDouble* GetLocalElementSizeIntrProp();
  double LocalElementSizeFactor() { return GetLocalElementSizeIntrProp()->GetValue(); }
  void SetLocalElementSizeFactor(double AValue) { GetLocalElementSizeIntrProp()->SetValue(AValue); }
  void ResetLocalElementSizeFactor();
  // The smaller of the present and the initial factor.
  void ResetLocalElementSizeFactorIfTooLarge();

  // ---- sources
  // Nothing when the source is referenced already; otherwise the reference and
  // its relative position are appended, then with ARenameBasedOnSourceRefs the
  // name is made anew.
  void AddSourceRef(TQvxObservableObject* ASourceRef, TSourceType ASourceType, bool ARenameBasedOnSourceRefs);
  // Drops the reference with the source's identifier (whatever its type).
  void RemoveSourceRef(TQvxObservableObject* ASourceRef, TSourceType ASourceType, bool ARenameBasedOnSourceRefs);
  int IndexOfSourceRef(const TQvxObservableObject* ASourceRef) const;
  int SourceRefsCount() const { return FSourceRefs.Count(); }
  // The source registered under the reference's identifier in the cut object's
  // register; null when none is, it is not observable, or it is freed.
  // EArgumentOutOfRangeException outside the references.
  TQvxObservableObject* GetSourceRef(int AIndex) const;
  TSourceType GetSourceType(int AIndex) const { return FSourceRefs[AIndex].SourceType; }
  // The undefined position for an index at or past the stored positions;
  // otherwise the stored one, an undefined one calculated (and stored) first.
  TVector3d GetSourceRefRelativePosition(int AIndex);
  // From AStartAtPos on, the first live source of the class (or, with
  // AOrSubclass, of a descendant); null when none.
  TQvxObservableObject* GetFirstSourceRefOfType(const TQvxObjectClass* AClass, bool AOrSubclass, int AStartAtPos) const;
  // The same number of references, each of this one's identifiers among the other's.
  bool SourceRefsEqualSourceRefsOf(const TCutObjectBase* AOtherCutObject) const;
  // The text a name is made of: the names of the inheritable sources sorted
  // naturally and joined by "_" (without inheritable sources, the first
  // source's name), then "_1".
  std::string NameBasedOnSourceRefs() const;
  // Sorts the references with the comparer when given, then renames the cut
  // object after NameBasedOnSourceRefs (SetNameBasedOnString).
  void SetNameBasedOnSourceRefs(const TSourceRefComparer& ASortingComparer = nullptr);

  TStateComparedToOldObject& StateComparedToOldObject() { return FRegenState; }
  // The object behind the "BoundingBox" property (filled when the property is read).
  TQvxBoundingBox* BoundingBoxObject() const { return FBoundingBox.get(); }

  // ---- operations of the concrete classes
  virtual double GetRefinedElementSizeFactor() { return 0.5; }
  virtual bool IsOnSideOrBottomBoundary() { return false; }
  virtual TVector3d CalculateRelativePositionOf(TQvxObservableObject* ASourceRef);
  virtual TDoubleAABB GetBoundingBox();
  // The box shown in the "BoundingBox" property.
  virtual TDoubleAABB GetPropertyBoundingBox();
  virtual double GetBoundingBoxDiagonal();
  virtual int GetSubPartsCount();
  virtual TObject* GetSubPart(int AIndex);
  virtual TVector3d GetCenterOfGravity();
  virtual bool IsComparableTo(const TCutObjectBase*) const { return false; }
  virtual bool IsPointInside(const TVector3d&) { return false; }
  virtual TVector3d GetInsideTestPoint() { return GetCenterOfGravity(); }
  virtual bool GetIsBoundaryInsideModel() { return false; }
  virtual void AddSubPart(TObject* APart);
  // Only a polygon, surface or volume holds another part, when comparable: by
  // whether it holds the other's inside test point, remembered per part.
  virtual bool IsObjectMostlyInsideBoundary(TCutObjectBase* ACutObject);
  virtual bool IsPoint() const { return false; }
  virtual bool IsLine() const { return false; }
  virtual bool IsSurface() const { return false; }
  virtual bool IsPolygon() const { return false; }
  virtual bool IsVolume() const { return false; }
  // 1.0 without user features; otherwise the factor of the finest coarseness
  // the model features on the sources (and their own model features) ask for.
  // Exception "Unexpected resulting coarseness: %d" beyond the known ones;
  // EInvalidCast for a user feature that is not staged.
  virtual double GetInitialElementSizeFactor();

  // ---- overrides
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) override;
  // The first staged feature, from AStartAtPos on, whose parent feature is of
  // the class; EInvalidCast for a user feature that is not staged.
  TQvxUserFeature* GetFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass, int AStartAtPos) override;
  bool IsCompatibleObject(const TQvxObject* AObject) const override;
  bool ShowGlobalNameInAutoComplete() override { return true; }
  // The "BoundingBox" property.
  std::vector<TQvxObject*> AdditionalObjectsToShow() override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // References, positions and regeneration state of another cut object.
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;
  void _InitializeIntrinsicPropsWithoutRevert() override;

private:
  void visitCoarseness(TModelUserFeature* AFeature, TLocalMeshCoarseness& ACoarseness);

  QvxPtr<TQvxBoundingBox> FBoundingBox;
  // Keyed by the other part's identifier, so that a part made at the address of
  // a destroyed one never reads its answer.
  std::unordered_map<TUniqueID, bool, TUniqueIDHash, TUniqueIDEqual> FObjectsInsideBoundaryDict;
  TSourceRefList FSourceRefs;
  TVector3dList FSourceRefsRelativePositions;
  TStateComparedToOldObject FRegenState;
};

}  // namespace qvx
