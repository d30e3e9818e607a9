// The water load of an 8-node face (a quadrilateral face of a 15-node wedge),
// its nodes along the face's contour: corners 0, 2, 4, 6, middle nodes 1, 3, 5, 7.
#pragma once

#include "model/datamodel/StructureLoads.h"

namespace qvx {

class TStructureWDistLoad8 : public TStructureWDistLoad {
public:
  TStructureWDistLoad8(std::int32_t AElementID, std::int32_t AUniqueCounter)
      : TStructureWDistLoad(AElementID, AUniqueCounter) {
    SetNrNodes(8);
  }
  std::string ClassName() const override { return "TStructureWDistLoad8"; }
  const TShapeData* GetShapeData() const override;
  // The nodes 4, 5, 6, 7.
  void GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const override;
  // The negated normal of the nodes 0, 2 and 6.
  TQvxPointRec GetNormal() const override;
};

}  // namespace qvx
