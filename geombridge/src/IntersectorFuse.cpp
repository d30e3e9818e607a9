// The general fuse of the intersector: tolerance-raised copies of all inputs and the dummy
// vertices go into one fuse, tried with three tolerance floors; its result is validated, repaired
// once when it fails and cleared of free vertices. When every attempt fails, the inputs are
// examined one by one. Faces on discrete surfaces take part through the discrete fuse adapter:
// the result, its images and everything checked or meshed afterwards hold their rebuilt faces,
// which keep their own triangles.

#include "geombridge/Intersector.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/DiscreteSurfaceFace.h"

#include "geombridge/DebugToggles.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrphanVertexRepair.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Iterator.hxx>

#include <array>
#include <sstream>
#include <stdexcept>

namespace qvx {

namespace intersector_fuse_detail {

// The tolerance floors of the attempts: the confusion tolerance, ten times it and the double just
// below 1e-5.
constexpr std::array<double, 3> FuseTolerances = {1e-7, 1e-6, 9.999999999999999e-06};
// The mesh every surface and volume result must take (relative deflection, 10 degrees).
constexpr double ResultMeshDeflection = 0.01;
constexpr double ResultMeshAngle = 0.17453292519943295;
// Solids and faces below these measures make a result invalid.
constexpr double SmallestVolume = 1e-12;
constexpr double SmallestArea = 1e-8;
// A measure of the mesh this many times the limit is surely above it: only smaller ones are
// integrated exactly.
constexpr double MeshMeasureMargin = 1000.0;

std::wstring banner(int underscoresBefore, const wchar_t* words) {
  return L"\n!!!" + std::wstring(static_cast<std::size_t>(underscoresBefore), L'_') + words + std::wstring(24, L'_') +
         L"!!!\n";
}

bool isSurfaceOrVolume(const TopoDS_Shape& shape) {
  const int kind = classifyShapeKind(shape);
  return kind == shape_kind::OpenSurface || kind == shape_kind::ClosedSurfaceOrSolid;
}

// The result must mesh: true for a surface or volume that the result mesh covers. Faces on
// discrete surfaces keep their own triangles.
bool meshes(const TopoDS_Shape& shape) {
  return isSurfaceOrVolume(shape) && ensureTriangulation(shape, true, ResultMeshDeflection, ResultMeshAngle);
}

// Whether the solid's volume is below the limit. The volume of its mesh decides when it is far
// above the limit; otherwise the exact integration does.
bool isSmallVolume(const TopoDS_Shape& solid) {
  GProp_GProps meshed;
  BRepGProp::VolumeProperties(solid, meshed, Standard_False, Standard_False, Standard_True);
  if (meshed.Mass() >= SmallestVolume * MeshMeasureMargin) return false;
  return shapeVolumeProperties(solid, tolerance::PropertiesPrecision).Mass() < SmallestVolume;
}

bool isSmallFace(const TopoDS_Shape& face) {
  GProp_GProps meshed;
  BRepGProp::SurfaceProperties(face, meshed, Standard_False, Standard_True);
  if (meshed.Mass() >= SmallestArea * MeshMeasureMargin) return false;
  return shapeSurfaceProperties(face, tolerance::PropertiesPrecision).Mass() < SmallestArea;
}

}  // namespace intersector_fuse_detail

bool WIntersector::tolerantIntersection() {
  using namespace intersector_fuse_detail;
  const bool singleTolerance = toggles->isOn(DebugToggle::TryIntersectionWithSingleTolerance);
  for (std::size_t i = 0; i < (singleTolerance ? 1 : FuseTolerances.size()); ++i) {
    const double tolerance = FuseTolerances[i];
    if (logger->isEnabled()) {
      std::ostream& stream = logger->getStream();
      stream << "Intersection with tolerance " << tolerance << " is starting at " << logging::localTimeText() << '\n';
      stream << "Number of input objects: " << inputs.size() << '\n';
    }
    if (intersectWithTolerance(tolerance)) {
      log(L"Tolerant intersection succeeded");
      return true;
    }
  }
  log(L"Tolerant intersection failed");
  return false;
}

bool WIntersector::intersectWithTolerance(double tolerance) {
  using namespace intersector_fuse_detail;
  setStatus(IntersectionStatus::Init);
  inputCopies.Clear();
  fixedToFused.Clear();
  fusedToFixed.Clear();
  log(banner(24, L"START_DUMPING_INPUT_SHAPES"));
  ShapeArray arguments;
  for (WObject_Export* input : inputs) {
    const auto* object = dynamic_cast<const WObject*>(input);
    if (object == nullptr || object->getShape().IsNull()) return false;
    const TopoDS_Shape& shape = object->getShape();
    const TopoDS_Shape copy = copyShapeWithTriangulation(shape);
    inputCopies.Bind(shape, copy);
    ShapeFix_ShapeTolerance().LimitTolerance(copy, tolerance, 0.0, TopAbs_SHAPE);
    logger->logInputShape(copy, toSpaceType(input->getShapeKind()), inputNames[input]);
    arguments.push_back(copy);
  }
  log(banner(27, L"END_DUMPING_INPUT_SHAPES"));
  log(banner(24, L"START_DUMPING_DUMMY_SHAPES"));
  std::size_t dummyNumber = 0;
  for (const TopoDS_Shape& dummy : dummies) {
    logger->logInputShape(dummy, toSpaceType(classifyShapeKind(dummy)), L"Dummy_" + std::to_wstring(dummyNumber++));
    arguments.push_back(dummy);
  }
  log(banner(27, L"END_DUMPING_DUMMY_SHAPES"));
  log(L"Info: OCC Intersection starts...");
  BOPAlgo_Builder builder;
  DiscreteFuseAdapter adapter;
  TopoDS_Shape shape;
  TopTools_DataMapOfShapeListOfShape fusedImages;
  if (!fuseThroughAdapter(arguments, builder, adapter, shape, fusedImages)) return false;
  validationHolder = std::make_unique<ValidationRecordHolder>();
  validationHolder->context.images = fusedImages;
  validationHolder->context.inputCopies = inputCopies;
  validationHolder->context.inputs = inputs;
  validationHolder->context.inputNames = inputNames;
  if (!validateResult(shape, false)) {
    log(L"Warning: Intersection result is not valid");
    log(L"Attempt to fix shape:");
    const TopoDS_Shape fixed = makeSolidFromShells(shape);
    if (!recordFixedPieces(shape, fixed) || !validateResult(fixed, true)) {
      log(L"Error: failed on attempt to fix result shapes");
      return false;
    }
    shape = fixed;
    log(L"Shapes are fixed");
  }
  fixOrphanVertices(tolerance, shape, *logger);
  result = shape;
  images = fusedImages;
  return true;
}

bool WIntersector::fuseThroughAdapter(const ShapeArray& arguments, BOPAlgo_Builder& builder,
                                      DiscreteFuseAdapter& adapter, TopoDS_Shape& shape,
                                      TopTools_DataMapOfShapeListOfShape& fusedImages) {
  // A face on a discrete surface without triangles, or cut into pieces that cannot be rebuilt.
  const auto refused = [this](const std::string& what) {
    log(L"Error: faces on discrete surfaces cannot take part in the intersection: " +
        std::wstring(what.begin(), what.end()));
    return false;
  };
  try {
    // Without faces on discrete surfaces the arguments go into the fuse as they are.
    const ShapeArray prepared = adapter.prepareArguments(arguments);
    const bool fused = performGeneralFuse(builder, adapter.hasDiscreteFaces() ? prepared : arguments);
    log(L"Info: OCC Intersection has been performed");
    if (!fused) {
      log(L"Error: BOPAlgo_Builder has failed to intersect");
      return false;
    }
    shape = adapter.restore(builder);
    fusedImages = adapter.hasDiscreteFaces() ? adapter.argumentImages(builder) : builder.Images();
    return true;
  } catch (const std::exception& error) {
    return refused(error.what());
  } catch (const Standard_Failure& failure) {
    return refused(failure.GetMessageString());
  }
}

bool WIntersector::validateResult(const TopoDS_Shape& shape, bool isRetry) {
  using namespace intersector_fuse_detail;
  if (toggles->isOn(DebugToggle::SkipIntersectionValidityCheck) || isShapeValid(shape)) {
    if (isSurfaceOrVolume(shape) && !meshes(shape)) {
      validationHolder->record =
          ValidationRecord{shape, static_cast<int>(IntersectionStatus::TriangulationFail), meshes, fusedToFixed};
      setStatus(IntersectionStatus::TriangulationFail);
      return false;
    }
    for (const TopoDS_Shape& solid : collectSubShapes(shape, TopAbs_SOLID)) {
      if (isSmallVolume(solid)) {
        setStatus(IntersectionStatus::SmallVolumes);
        return false;
      }
    }
    for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) {
      if (isSmallFace(face)) {
        setStatus(IntersectionStatus::SmallFaces);
        return false;
      }
    }
    return true;
  }
  if (isRetry) {
    validationHolder->record = ValidationRecord{shape, static_cast<int>(IntersectionStatus::InvalidIntersectionResults),
                                                isShapeValid, fusedToFixed};
    setStatus(IntersectionStatus::InvalidIntersectionResults);
  }
  return false;
}

bool WIntersector::recordFixedPieces(const TopoDS_Shape& fused, const TopoDS_Shape& fixed) {
  TopoDS_Iterator fusedPieces(fused);
  TopoDS_Iterator fixedPieces(fixed);
  for (; fusedPieces.More() && fixedPieces.More(); fusedPieces.Next(), fixedPieces.Next()) {
    fixedToFused.Bind(fixedPieces.Value(), fusedPieces.Value());
    fusedToFixed.Bind(fusedPieces.Value(), fixedPieces.Value());
  }
  return !fusedPieces.More() && !fixedPieces.More();
}

void WIntersector::diagnoseInputs() {
  for (WObject_Export* input : inputs) {
    const auto* object = dynamic_cast<const WObject*>(input);
    const TopoDS_Shape shape = object != nullptr ? object->getShape() : TopoDS_Shape();
    if (shape.IsNull() || !isShapeValid(shape)) {
      setStatus(IntersectionStatus::InvalidInput);
      return;
    }
    if (hasC0NonDiscreteFace(shape)) {
      setStatus(IntersectionStatus::InputwithC0Faces);
      return;
    }
    // The kernel's self-intersection test cannot intersect discrete surfaces (it may crash on
    // them): faces on them are checked as the triangle shells they enter the fuse as.
    TopoDS_Shape checked = shape;
    try {
      DiscreteFuseAdapter adapter;
      const ShapeArray prepared = adapter.prepareArguments({shape});
      if (adapter.hasDiscreteFaces()) checked = prepared.front();
    } catch (const std::exception&) {
      setStatus(IntersectionStatus::InvalidInput);
      return;
    } catch (const Standard_Failure&) {
      setStatus(IntersectionStatus::InvalidInput);
      return;
    }
    BRepAlgoAPI_Check check(checked, Standard_True, Standard_True);
    if (!check.IsValid()) {
      setStatus(IntersectionStatus::SelfIntersectingInput);
      return;
    }
  }
}

}  // namespace qvx
