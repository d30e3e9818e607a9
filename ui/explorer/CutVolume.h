// The cut volume: the concrete cut object of the model explorer. It is the
// axis-aligned part of the model's geometry that its sources (objects of the
// explorer) occupy, cut against each other: a cut of several sources is the
// part they share, and a volume holds another volume when it holds the other's
// centre. A source's relative position is where its own geometry's centre
// lies in the volume, per axis from -1 (at the lower face) through 0 (the
// centre) to 1 (at the upper face).
//
//   QvxPtr<TCutVolume> shared = TCutVolume::Cut(nullptr, {soil, pile}, BoxOfObject);
//   shared->IsPointInside({2, 2, 1});
#pragma once

#include <functional>
#include <vector>

#include "ui/explorer/CutObjectBase.h"

namespace qvx {

class TEntity;
class TProjectModelObject;

class TCutVolume : public TCutObjectBase {
  QVX_METACLASS(TCutVolume, TCutObjectBase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CutVolume"; }
  // The box of a source's geometry; an impossible (inverted) box for a source without geometry.
  using TSourceGeometry = std::function<TDoubleAABB(TQvxObservableObject* ASource)>;

  // The part all the sources occupy together (their boxes intersected), with
  // every source referenced (inheriting its name) and the cut named after
  // them; null when there is no source or the sources share no part.
  static QvxPtr<TCutVolume> Cut(TQvxObjectManager* AObjectManager, const std::vector<TQvxObservableObject*>& ASources,
                                const TSourceGeometry& AGeometry);

  // The volume; an inverted box makes an empty volume.
  void SetBox(const TDoubleAABB& ABox) { FBox = ABox; }
  bool IsEmpty() const;
  void SetSourceGeometry(TSourceGeometry AGeometry) { FSourceGeometry = std::move(AGeometry); }

  TVector3d CalculateRelativePositionOf(TQvxObservableObject* ASourceRef) override;
  TDoubleAABB GetBoundingBox() override { return FBox; }
  TDoubleAABB GetPropertyBoundingBox() override { return FBox; }
  // 0 for an empty volume.
  double GetBoundingBoxDiagonal() override;
  int GetSubPartsCount() override { return static_cast<int>(FSubParts.size()); }
  // EArgumentOutOfRangeException outside the parts.
  TObject* GetSubPart(int AIndex) override;
  void AddSubPart(TObject* APart) override;
  TVector3d GetCenterOfGravity() override;
  // Volumes compare with volumes.
  bool IsComparableTo(const TCutObjectBase* ACutObject) const override;
  // On or in the box; nothing is inside an empty volume.
  bool IsPointInside(const TVector3d& APoint) override;
  bool IsVolume() const override { return true; }

protected:
  void DoAssign(TQvxObject* ASource) override;

private:
  TDoubleAABB FBox;
  std::vector<TObject*> FSubParts;
  TSourceGeometry FSourceGeometry;
};

// The box of an explorer object's geometry: the nodes of its soil and
// structural elements (those of its members and of their children); inverted
// without any.
TDoubleAABB GeometryOfProjectModelObject(TQvxObservableObject* AObject);
// The same for one entity of the model (an element, a cluster, a chain).
TDoubleAABB GeometryOfEntity(TEntity* AEntity);

// Registers (unregisters) the class with the object class registry.
void RegisterCutVolumeClass();
void UnregisterCutVolumeClass();

}  // namespace qvx
