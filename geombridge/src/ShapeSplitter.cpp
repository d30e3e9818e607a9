#include "geombridge/ShapeSplitter.h"

#include "geombridge/ObjectServices.h"

#include <BOPAlgo_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>

namespace qvx {

void ShapeSplitter::addArgument(const TopoDS_Shape& argument) { arguments.push_back(argument); }

bool ShapeSplitter::run() {
  pieces.clear();
  if (arguments.size() == 1) {
    pieces.push_back(arguments.front());
    return true;
  }
  BOPAlgo_Builder builder;
  if (!performGeneralFuse(builder, arguments)) return false;
  if (!builder.Shape().IsNull())
    for (TopoDS_Iterator children(builder.Shape(), Standard_True, Standard_True); children.More(); children.Next())
    pieces.push_back(children.Value());
  images = builder.Images();
  return true;
}

bool ShapeSplitter::isImageOf(const TopoDS_Shape& argument, const TopoDS_Shape& piece) const {
  if (const TopTools_ListOfShape* list = images.Seek(argument)) {
    const bool compsolid = !argument.IsNull() && argument.ShapeType() == TopAbs_COMPSOLID;
    for (const TopoDS_Shape& image : *list) {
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
