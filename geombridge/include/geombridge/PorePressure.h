#pragma once

// The heights of up to two water-level surfaces on the vertical line through a plan point; the
// host derives pore pressures from them. Each surface becomes one level evaluator, chosen once
// for its shape: a constant height for a horizontal flat surface, a line–plane intersection for an
// inclined flat surface (it extends beyond the face that defined it), and the lowest crossing of
// the vertical line with the faces for any other surface.
//
// Where no height exists (a point outside a curved surface's plan extent, a vertical plane, a
// level not set) the answer is 0.0. Level queries may come from several threads at once; a level
// must not be replaced while queries run on the same calculator.

#include "geombridge/GeomBridgeExport.h"

#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pln.hxx>

#include <memory>
#include <mutex>
#include <optional>

class IntCurvesFace_ShapeIntersector;

namespace qvx {

class LowestCrossingFinder;
class WObject_Export;

class GEOMBRIDGE_API LevelCalculator {
public:
  virtual ~LevelCalculator();
  virtual double levelAt(double x, double y, double z) const = 0;
};

class TriangleTree;

class GEOMBRIDGE_API HorizontalCalculator : public LevelCalculator {
public:
  explicit HorizontalCalculator(double levelHeight) : height(levelHeight) {}
  ~HorizontalCalculator() override;
  double levelAt(double x, double y, double z) const override;

private:
  double height = 0.0;
};

// The underlying (unbounded) surface of a flat object's first face.
class GEOMBRIDGE_API SingleFlatSurfaceCalculator : public LevelCalculator {
public:
  explicit SingleFlatSurfaceCalculator(const Handle(Geom_Surface)& flatSurface);
  ~SingleFlatSurfaceCalculator() override;
  double levelAt(double x, double y, double z) const override;

private:
  Handle(Geom_Surface) surface;
  // Planes are intersected in closed form.
  bool isPlane = false;
  gp_Pln plane;
};

// The lowest crossing of the vertical line with the faces of a shape (its own copy). A plan-view
// index of the faces' triangulations with Newton's method on the surfaces answers most queries
// without locking; where it cannot be sure (near face boundaries, on steep faces), Open CASCADE's
// face intersector loaded with the whole shape answers, one query at a time because it keeps
// per-search state. Faces on discrete surfaces are met on their own triangles instead (a box
// tree that several threads may read at once), and the lower of the two answers counts.
class GEOMBRIDGE_API GeneralSurfaceCalculator : public LevelCalculator {
public:
  explicit GeneralSurfaceCalculator(const TopoDS_Shape& shape);
  ~GeneralSurfaceCalculator() override;
  double levelAt(double x, double y, double z) const override;
  // The answer of the face intersector alone.
  double intersectorLevelAt(double x, double y, double z) const;

private:
  // The lowest crossing with the faces on discrete surfaces; none without one.
  std::optional<double> discreteLevelAt(double x, double y) const;
  // The lowest crossing with the other faces by the plan-view index and the face intersector.
  std::optional<double> otherLevelAt(double x, double y, double z) const;

  std::unique_ptr<LowestCrossingFinder> finder;                 // null without other faces
  std::unique_ptr<IntCurvesFace_ShapeIntersector> intersector;  // null without other faces
  std::unique_ptr<TriangleTree> discreteFaces;                  // null without discrete faces
  mutable std::mutex mutex;
};

class GEOMBRIDGE_API PorePressureCalculator_Export {
public:
  virtual ~PorePressureCalculator_Export();
  // Builds the level's evaluator from the object and replaces the previous one; false, and the
  // level unchanged, for a null or empty object.
  virtual bool setFirstWaterLevel(WObject_Export* object) = 0;
  virtual bool setSecondWaterLevel(WObject_Export* object) = 0;
  // The level's height on the vertical through (x, y); z plays no part.
  virtual double getFirstWaterLevel(double x, double y, double z) = 0;
  virtual double getSecondWaterLevel(double x, double y, double z) = 0;
};

class GEOMBRIDGE_API PorePressureCalculator : public PorePressureCalculator_Export {
public:
  ~PorePressureCalculator() override;
  bool setFirstWaterLevel(WObject_Export* object) override;
  bool setSecondWaterLevel(WObject_Export* object) override;
  double getFirstWaterLevel(double x, double y, double z) override;
  double getSecondWaterLevel(double x, double y, double z) override;

private:
  std::unique_ptr<LevelCalculator> first;
  std::unique_ptr<LevelCalculator> second;
};

// The evaluator for the object's surface; null for a null or empty object.
GEOMBRIDGE_API std::unique_ptr<LevelCalculator> makeLevelCalculator(WObject_Export* object);

}  // namespace qvx

// A new calculator without levels, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::PorePressureCalculator_Export* CreatePorePressureCalculator();
