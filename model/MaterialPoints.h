// The identification of a material point of a material-point-method model,
// alone or with its coordinate.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"

namespace qvx {

struct TMaterialPoint {
  std::uint64_t FID = 0;

  void Initialize(std::uint64_t AID) { FID = AID; }
  // The translated "Material point", one blank and the identification in decimal.
  std::string ToString() const;

  // Equal when the identifications are equal.
  friend bool operator==(const TMaterialPoint& A, const TMaterialPoint& B) { return A.FID == B.FID; }
};

struct TMaterialPointWithCoordinateRec {
  TMaterialPoint FMaterialPoint;
  TQvxPointRec FCoord;
  // The index in the new kernel's mesh of the element that holds the point; -1 where not known.
  std::int64_t FElement = -1;

  void Initialize(std::uint64_t AID, double AX, double AY, double AZ) {
    FMaterialPoint.Initialize(AID);
    FCoord = {AX, AY, AZ};
  }
  void Initialize(const TMaterialPoint& AMaterialPoint, double AX, double AY, double AZ) {
    Initialize(AMaterialPoint.FID, AX, AY, AZ);
  }
};

}  // namespace qvx
