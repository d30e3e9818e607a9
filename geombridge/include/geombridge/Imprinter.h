#pragma once

// Imprinting: the imprinter fuses any object (typically a curve) into the single face of a surface
// object and returns the imprinted face; the face is given up when the imprint cuts it apart.
// imprintWiresOnFace is the step the imprint of hard edges shares: the face fused with wires and
// sewn again.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;

class GEOMBRIDGE_API Imprinter_Export {
public:
  virtual ~Imprinter_Export();
  // A new surface object (the caller's) holding the target's one face with the tool imprinted on
  // it; null when the target is missing, empty or not a single face, when the tool is missing or
  // empty, when the fuse fails, and when the imprint splits the face. The inputs stay unchanged.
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

// A new imprinter, owned by the caller.
GEOMBRIDGE_C qvx::Imprinter_Export* CreateImprinter();
