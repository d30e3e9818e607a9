#pragma once

// Cuts a handful of shapes against each other with Open CASCADE's general fuse, keeps the pieces
// and the images of the arguments, and tells which argument a piece came from.

#include "geombridge/GeomBridgeExport.h"

#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace qvx {

class GEOMBRIDGE_API ShapeSplitter {
public:
  // Appends the shape (a null shape too); arguments are never cleared.
  void addArgument(const TopoDS_Shape& argument);
  // Splits all arguments against each other (in parallel). A single argument is its own piece and
  // no fuse runs. False when the fuse reports a failure: the pieces are then empty and the images
  // those of the last successful run.
  bool run();
  // Whether the piece is the argument itself or one of its images after the last run (shape,
  // location and orientation all equal; the solids of the images of a compsolid argument).
  bool isImageOf(const TopoDS_Shape& argument, const TopoDS_Shape& piece) const;

  std::vector<TopoDS_Shape> arguments;
  std::vector<TopoDS_Shape> pieces;
  TopTools_DataMapOfShapeListOfShape images;
};

}  // namespace qvx
