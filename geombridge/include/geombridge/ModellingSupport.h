#pragma once

// Helpers shared by the modelling tools (revolver, core sweeper, lofter, surface fitting and
// height levels): whether an object holds anything to model with, the shape behind an object,
// copies of objects, the kernel's self-intersection check, objects made from the shapes a sweep
// gives, and planar faces (triangles above all) sewn into one surface object.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;

// The shape an object holds; a null shape for a null pointer or an object that is not one of the
// library's own (an interface implemented elsewhere holds no shape we could use).
GEOMBRIDGE_API TopoDS_Shape getObjectShape(const WObject_Export* object);

// True for a null pointer, an object that holds no shape and an object of kind 0 (nothing).
GEOMBRIDGE_API bool isMissingOrUndefined(const WObject_Export* object);

// Open CASCADE's self-intersection check of the shape alone, with every kind of interference
// looked for, in parallel: true when it reports no failure and records no interference.
GEOMBRIDGE_API bool isSelfIntersectionFree(const TopoDS_Shape& shape);

// The outcome of the checks a revolved or swept shape passes.
enum class BuiltShapeCheck { Passed, Invalid, SelfIntersecting };
// Repairs an invalid shape (solids from shells) and checks it: Invalid when it stays invalid,
// SelfIntersecting when it intersects itself.
GEOMBRIDGE_API BuiltShapeCheck repairAndCheckBuiltShape(TopoDS_Shape& shape);

// The object for the shape a profile swept along the path gives: a surface or solid becomes a
// generic shape with one sweep axis definition per face (closed for a closed shape), kept only
// when it is valid; anything else becomes the object of createObjectFromShape. Null for a null
// shape or when no object can be made.
GEOMBRIDGE_API std::unique_ptr<WObject_Export> wrapSweptShape(const TopoDS_Shape& shape, const TopoDS_Shape& path);

// A new copy of a point, curve, poly-curve, surface or solid object; null for a null pointer and
// for anything the library cannot copy.
GEOMBRIDGE_API std::unique_ptr<WObject_Export> cloneObject(const WObject_Export* object);

// The face on the plane through the first three points, bounded by the closed polygon through all
// of them; a null face with fewer than three points or when no such face can be made.
GEOMBRIDGE_API TopoDS_Face makePlanarFaceFromPoints(const std::vector<gp_Pnt>& points);

// Adds the planar triangle through the three points to the compound (made empty first when it is
// null); false, and nothing added, when a side is at most 1e-7 long or no face results.
GEOMBRIDGE_API bool addTriangleFace(TopoDS_Compound& compound, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c);

// The faces of the shape sewn (tolerance 1e-6) into one shell, held by a new generic shape. With
// mergeFaces, neighbouring faces on one surface are merged first, pass after pass until a pass
// merges nothing; when that leaves no shell, the faces are taken unmerged. Null when no surface
// object results.
GEOMBRIDGE_API std::unique_ptr<WGenericShape> makeSurfaceObject(const TopoDS_Shape& faces, bool mergeFaces);

}  // namespace qvx
