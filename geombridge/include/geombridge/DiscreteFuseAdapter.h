#pragma once

// General fuses with faces on discrete surfaces. The kernel's fuse cannot intersect a face on a
// discrete surface, so before the fuse each such face is replaced by a shell of planar faces on
// its real triangles inside its trim loops (the triangles the face carries as its triangulation).
// After the fuse the pieces of one face are joined again over the triangle edges no other
// argument touches, and each group is rebuilt as a face on the original surface: the nodes' UV by
// barycentric mapping in the triangle they came from, the boundary as poly-line edges built from
// node runs, the group's own planar pieces as the triangulation. Callers see discrete faces as
// before: the fused shape, the images of each original face and the origin of each rebuilt face.
//
// Pieces are split only where a cut separates them: a cut ending inside a face (a dangling wire)
// leaves no edge in the rebuilt face, unless the adapter is told to keep such cuts: then they stay
// in it as internal poly-line edges along the nodes of its triangulation. A point of another
// argument inside a face (inside a triangle, on a triangle edge or at a node) stays in its rebuilt
// face as an internal vertex, with its parameters on the surface. Poly-line edges and
// wires among the other arguments enter the fuse as straight edges through their points.
//
// The restored shape is watertight: a poly-line edge of a rebuilt face is the one edge along its
// run in every face of the result. Rebuilt faces meeting along a cut or an original border share
// it (one grouped factory for the whole restore; runs end at the same nodes on every side), and
// every other face along it takes the poly-line edge, with a curve on its own surface, in place
// of the fuse's chain of edges there.
//
// The faces on a discrete surface are looked for among the arguments themselves, the direct
// children of compound arguments and the faces of shell and solid arguments (and of shells and
// solids in compounds). In a shell or solid the triangle faces of neighbouring faces share their
// straight edges along the common border, so the shell stays connected through the fuse; it comes
// back made of the rebuilt faces. The fuse does not intersect the sub-shapes of one argument with
// each other: in a compound the triangles take the vertices of the other children, and the other
// children's straight edges along the triangles' border are split into the triangles' edges there.
// The triangle faces take the tolerance of their face (raised by a caller retrying the fuse). A face
// of another argument lying on the triangles cuts them only along its own edges.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/ShapeUtilities.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepTools_ReShape.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <cstddef>
#include <vector>

namespace qvx {

namespace discrete_fuse_adapter {
// Shared vertices and straight edges of the triangle faces made for one argument.
struct TriangleEdges;
}  // namespace discrete_fuse_adapter

class GEOMBRIDGE_API DiscreteFuseAdapter {
public:
  // Whether restore keeps the cuts that separate nothing (wires ending inside a face) as internal
  // poly-line edges of the rebuilt faces; off unless set. When on, the internal edges a face
  // already has (cuts kept by an earlier fuse) enter the fuse as cuts and stay too. Set before
  // prepareArguments.
  void setKeepDanglingCuts(bool keep) { keepDanglingCuts = keep; }
  // Forgets the arguments and rebuilt faces of the last fuse; the options stay.
  void reset();

  // The arguments with every face on a discrete surface replaced by its triangle shell; the state of
  // an earlier fuse is forgotten. A face on a discrete surface without triangulation raises
  // std::logic_error.
  ShapeArray prepareArguments(const ShapeArray& arguments);

  // The fused shape of a builder run on the prepared arguments, with the pieces of every replaced
  // face rebuilt on its surface. Without replaced faces the builder's shape as it is. A group of
  // pieces whose boundary does not form simple loops raises std::logic_error.
  TopoDS_Shape restore(BOPAlgo_Builder& builder);

  // The rebuilt faces of an original face (after restore); empty for any other shape.
  ShapeArray images(const TopoDS_Shape& face) const;
  // The original face a rebuilt face comes from; a null shape for any other shape.
  TopoDS_Shape origin(const TopoDS_Shape& face) const;
  // The images of the caller's arguments (as handed to prepareArguments) in the restored shape: the
  // rebuilt faces of a face on a discrete surface, the fuse's images of any other argument as they
  // stand in the restored shape. Arguments the fuse left whole have no entry.
  TopTools_DataMapOfShapeListOfShape argumentImages(BOPAlgo_Builder& builder) const;
  // Whether any argument held a face on a discrete surface.
  bool hasDiscreteFaces() const { return !faces.empty(); }

private:
  struct SourceTriangle {
    std::size_t face = 0;
    std::array<gp_Pnt, 3> points;
    std::array<gp_Pnt2d, 3> uv;
  };
  struct SourceFace {
    TopoDS_Face face;
    bool nested = false;                 // a face of a shell or solid argument
    std::vector<std::size_t> triangles;  // into sourceTriangles, parallel to triangleFaces
    std::vector<TopoDS_Face> triangleFaces;
    ShapeArray rebuilt;
  };

  TopoDS_Shape replaceFace(const TopoDS_Face& face, discrete_fuse_adapter::TriangleEdges& shared, bool nested);
  // A shell or solid with its faces on discrete surfaces replaced by their triangle faces; any
  // other shape as it is. The triangles' vertices and edges come from outer when given (the
  // compound the shape is a child of).
  TopoDS_Shape replaceNested(const TopoDS_Shape& shape, discrete_fuse_adapter::TriangleEdges* outer = nullptr);
  TopoDS_Shape replaceInShell(const TopoDS_Shape& shell, discrete_fuse_adapter::TriangleEdges& shared);
  // Whether the face is a rebuilt face of a face handed over alone (not inside a shell or solid).
  bool isRebuiltLoneFace(const TopoDS_Shape& face) const;

  std::vector<SourceTriangle> sourceTriangles;
  ShapeArray originalArguments;
  ShapeArray preparedArguments;
  Handle(BRepTools_ReShape) reshape;
  std::vector<SourceFace> faces;
  ShapeArray otherArguments;
  bool keepDanglingCuts = false;
};

// A general fuse of the arguments through the adapter: false (a null result and the adapter reset)
// when the fuse reports a failure or the adapter or the kernel raises an error.
GEOMBRIDGE_API bool performDiscreteGeneralFuse(const ShapeArray& arguments, DiscreteFuseAdapter& adapter,
                                               TopoDS_Shape& result);
// The same with the caller's builder, for the fuse's own images of the arguments.
GEOMBRIDGE_API bool performDiscreteGeneralFuse(const ShapeArray& arguments, DiscreteFuseAdapter& adapter,
                                               BOPAlgo_Builder& builder, TopoDS_Shape& result);

}  // namespace qvx
