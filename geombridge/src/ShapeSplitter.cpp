/*
 * Splits the collected arguments against each other and remembers which pieces came from which
 * argument. Arguments are added first, run() then fills the pieces and the image map, and
 * isImageOf() reads that map.
 */
#include "geombridge/ShapeSplitter.h"

#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/ObjectServices.h"

#include <BOPAlgo_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>

namespace qvx {

void ShapeSplitter::addArgument(const TopoDS_Shape& argument) { arguments.push_back(argument); }

bool ShapeSplitter::run() {
  pieces.clear();
  // A single shape has nothing to be split by. It is its own piece, which isImageOf finds through
  // its closing equality test.
  if (arguments.size() == 1) {
    pieces.push_back(arguments.front());
    return true;
  }
  // Faces on discrete surfaces go through the adapter and come back as faces on their surfaces.
  DiscreteFuseAdapter adapter;
  BOPAlgo_Builder builder;
  TopoDS_Shape fused;
  if (!performDiscreteGeneralFuse(arguments, adapter, builder, fused)) return false;
  if (!fused.IsNull())
    for (TopoDS_Iterator children(fused, Standard_True, Standard_True); children.More(); children.Next())
      pieces.push_back(children.Value());
  images = adapter.hasDiscreteFaces() ? adapter.argumentImages(builder) : builder.Images();
  return true;
}

bool ShapeSplitter::isImageOf(const TopoDS_Shape& argument, const TopoDS_Shape& piece) const {
  if (const TopTools_ListOfShape* list = images.Seek(argument)) {
    const bool compsolid = !argument.IsNull() && argument.ShapeType() == TopAbs_COMPSOLID;
    for (const TopoDS_Shape& image : *list) {
      // The images of a compsolid are searched for their solids, since a piece may be just one of
      // them.
      if (!compsolid) {
        if (image.IsEqual(piece)) return true;
        continue;
      }
      for (TopExp_Explorer solids(image, TopAbs_SOLID); solids.More(); solids.Next())
        if (solids.Current().IsEqual(piece)) return true;
    }
  }
  return piece.IsEqual(argument);
}

}  // namespace qvx
