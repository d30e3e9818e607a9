#pragma once

// Imprinting: the hard-edges imprinter finds the hard edges of a surface on a discrete surface
// (edges where neighbouring triangles bend by more than a minimum angle, chained and cleaned) and
// returns them as curves or splits the surface along them. The imprinter fuses any object (typically a curve) into the
// single face of a surface object and returns the imprinted face; the face is given up when the imprint cuts it apart.
// imprintWiresOnFace is the step the imprint of hard edges shares: the face fused with wires and
// sewn again.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include "geombridge/QvxGeometry.h"

#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;
class WObjectContainer;
struct HardEdgeParameters;

class GEOMBRIDGE_API HardEdgesImprinter_Export {
public:
  virtual ~HardEdgesImprinter_Export();
  // A new container (the caller's, as are its curves; never null) with one closed-where-closed
  // poly-curve per hard-edge chain, sorted; empty when the object's face is not on a discrete
  // surface. minAngle is the bend (degrees) an edge must exceed; maxAngle, splitAngle,
  // minChainLength, reservedValue and foldTolerance take effect only when greater than 0;
  // keepTriangleLoops false drops chains that are the sides of single triangles. An object whose
  // shape is not a face raises Standard_TypeMismatch "TopoDS::Face".
  virtual WObjectContainer* extractHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                             bool keepTriangleLoops, double splitAngle, double minChainLength,
                                             double reservedValue, double foldTolerance) = 0;
  // A new surface object: the face split along its hard edges (the face itself without any); null
  // when the face is not on a discrete surface.
  virtual WGenericShape* imprintHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                          bool keepTriangleLoops, double splitAngle, double minChainLength,
                                          double reservedValue, double foldTolerance) = 0;
};

class GEOMBRIDGE_API HardEdgesImprinter : public HardEdgesImprinter_Export {
public:
  ~HardEdgesImprinter() override;
  WObjectContainer* extractHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                     bool keepTriangleLoops, double splitAngle, double minChainLength,
                                     double reservedValue, double foldTolerance) override;
  WGenericShape* imprintHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                  bool keepTriangleLoops, double splitAngle, double minChainLength,
                                  double reservedValue, double foldTolerance) override;
};

// The parameters of the hard-edge detection from the imprinter's arguments: values of 0 or below
// leave their option unset; the flag is always set.
GEOMBRIDGE_API HardEdgeParameters makeHardEdgeParameters(double minAngle, double maxAngle, bool keepTriangleLoops,
                                                         double splitAngle, double minChainLength, double reservedValue,
                                                         double foldTolerance);
// The discrete surface under the object's face; null for another surface or an empty object. A
// shape that is not a face raises Standard_TypeMismatch "TopoDS::Face".
GEOMBRIDGE_API Handle(Geom_QVX_DiscreteSurface) getDiscreteSurface(const WObject_Export* object);
// One wire per hard-edge chain of the surface, in chain order.
GEOMBRIDGE_API std::vector<TopoDS_Wire> buildHardEdgeWires(const Handle(Geom_QVX_DiscreteSurface)& surface,
                                                           const HardEdgeParameters& parameters);

class GEOMBRIDGE_API Imprinter_Export {
public:
  virtual ~Imprinter_Export();
  // A new surface object (the caller's) holding the target's one face with the tool imprinted on
  // it; null when the target is missing, empty or not a single face, when the tool is missing or
  // empty, when the fuse fails, and when the imprint splits the face. The inputs stay unchanged.
  // A face on a discrete surface stays on it and takes the imprint as internal poly-line edges
  // along nodes of its triangulation; a curved tool is cut into straight pieces through points
  // sampled along it first.
  virtual WGenericShape* imprint(const WObject_Export* target, const WObject_Export* tool) = 0;
  // The same as imprint.
  virtual WGenericShape* imprintObject(const WObject_Export* target, const WObject_Export* tool) = 0;
};

class GEOMBRIDGE_API Imprinter : public Imprinter_Export {
public:
  ~Imprinter() override;
  WGenericShape* imprint(const WObject_Export* target, const WObject_Export* tool) override;
  WGenericShape* imprintObject(const WObject_Export* target, const WObject_Export* tool) override;
};

// The face fused with every wire (in order) and sewn (tolerance 1e-6) into a face or shell, healed
// into validity when needed; the face itself without wires. Raises std::logic_error "Unexpected
// sewed shape type." when no valid face or shell results.
GEOMBRIDGE_API TopoDS_Shape imprintWiresOnFace(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires);

}  // namespace qvx

// New imprinters, owned by the caller.
GEOMBRIDGE_C qvx::Imprinter_Export* CreateImprinter();
GEOMBRIDGE_C qvx::HardEdgesImprinter_Export* CreateHardEdgesImprinter();
