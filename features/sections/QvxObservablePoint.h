// An observable 3D point: three Double intrinsic properties "x", "y" and "z",
// so that the command language and the property views reach its coordinates.
// Writing Value sets the three inside one undo snapshot, so one undo step
// brings the old point back.
#pragma once

#include <string>

#include "core/QvxVectorTypes.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

class TQvxObservablePoint : public TQvxObservableObject {
  QVX_METACLASS(TQvxObservablePoint, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "QvxObservablePoint"; }
  // The inherited declarations, then "x", "y" and "z".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  TVector3d Value() const;
  // Sets "x", "y" and "z" in this order in one undo snapshot (closed also when a set raises).
  void SetValue(const TVector3d& AValue);
};

}  // namespace qvx
