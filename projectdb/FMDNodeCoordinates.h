// The node coordinates of a mesh: dimension doubles per node, read as 2D or 3D
// records according to the mesh's dimension.
#pragma once

#include <memory>

#include "projectdb/FMOMesh.h"
#include "projectdb/FacadeManagedData.h"

namespace qvx {

class TFMDNodeCoordinates : public TDBFacadeManagedData {
public:
  struct TCoord2D {
    double X = 0;
    double Y = 0;
  };
  struct TCoord3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
  };

  ~TFMDNodeCoordinates() override;
  std::string ClassName() const override { return "TFMDNodeCoordinates"; }
  TFMOMesh* Mesh() const { return OwnerAs<TFMOMesh>(); }

  // EDBFacadeManagedData "Mesh not assigned, cannot get its nodes" without a
  // mesh, "Cannot return 2D nodes on a mesh with dimension %d" (3D likewise)
  // for a mesh of the other dimension.
  const TTypedEnumerable<TCoord2D>& Nodes2D() const;
  const TTypedEnumerable<TCoord3D>& Nodes3D() const;

protected:
  TFMDNodeCoordinates(TDBFacadeManagedObject* AAssociatedOwner,
                      std::unique_ptr<TDataOwningStrategy> ADataOwningStrategy);

private:
  std::unique_ptr<TTypedEnumerable<TCoord2D>> FNodes2D;
  std::unique_ptr<TTypedEnumerable<TCoord3D>> FNodes3D;
};

static_assert(sizeof(TFMDNodeCoordinates::TCoord2D) == 16 && sizeof(TFMDNodeCoordinates::TCoord3D) == 24);

}  // namespace qvx
