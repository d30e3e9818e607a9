// The BRep blocks of the text form: every text the kernel writes reads back, in each format
// version; damaged blocks that once crashed or hung the kernel's reader are refused, quickly.

#include "GeomBridgeTestSupport.h"
#include "KernelSignals.h"

#include "geombridge/Factories.h"
#include "geombridge/TextForm.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Standard_ErrorHandler.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>

namespace qvx::test {
namespace brep_text_test {

// A compound that holds every kind of record the kernel writes: planes, cylinders, cones,
// spheres and tori with their seams, surfaces of revolution and extrusion, offset and trimmed
// surfaces, a B-spline surface, Bezier, offset and trimmed curves, moved copies (locations), and
// the triangulations and polygons of a mesh.
TopoDS_Shape everyKindOfRecord() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 0, 0), gp_Dir(0, 0, 1)), 1, 2).Shape());
  builder.Add(compound, BRepPrimAPI_MakeSphere(gp_Pnt(0, 5, 0), 1).Shape());
  builder.Add(compound, BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(9, 0, 0), gp_Dir(0, 0, 1)), 2, 0.5).Shape());
  gp_Trsf moved;
  moved.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0)), 0.3);
  moved.SetTranslationPart(gp_Vec(0, 0, 10));
  const TopoDS_Shape cone = BRepPrimAPI_MakeCone(1, 0.5, 2).Shape();
  builder.Add(compound, cone.Moved(TopLoc_Location(moved)));
  builder.Add(compound, cone.Moved(TopLoc_Location(moved) * TopLoc_Location(moved)));

  Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(gp_Pnt(0, 0, 20), gp_Pnt(1, 1, 20), gp_Pnt(2, 0, 20)).Value();
  const TopoDS_Edge arcEdge = BRepBuilderAPI_MakeEdge(arc).Edge();
  builder.Add(compound, BRepPrimAPI_MakePrism(arcEdge, gp_Vec(0, 0, 1)).Shape());
  builder.Add(compound, BRepPrimAPI_MakeRevol(arcEdge, gp_Ax1(gp_Pnt(0, 0, 20), gp_Dir(1, 0, 0)), 1.0).Shape());

  Handle(Geom_Plane) plane = new Geom_Plane(gp_Pnt(0, 0, -5), gp_Dir(0, 0, 1));
  builder.Add(compound, BRepBuilderAPI_MakeFace(new Geom_OffsetSurface(plane, 0.5), 0, 1, 0, 1, 1e-7).Face());
  Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, -10), gp_Dir(0, 0, 1)), 2);
  builder.Add(compound,
              BRepBuilderAPI_MakeFace(new Geom_RectangularTrimmedSurface(cylinder, 0.0, 1.0, 0.0, 1.0), 1e-7).Face());
  TColgp_Array2OfPnt poles(1, 3, 1, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) poles(i, j) = gp_Pnt(i, j, (i == 2 && j == 2) ? 1.0 : 0.0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = 3;
  mults(2) = 3;
  builder.Add(compound, BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(poles, knots, knots, mults, mults, 2, 2), 1e-7)
                            .Face()
                            .Moved(TopLoc_Location(moved)));

  TColgp_Array1OfPnt bezierPoles(1, 3);
  bezierPoles(1) = gp_Pnt(0, 0, 30);
  bezierPoles(2) = gp_Pnt(1, 2, 30);
  bezierPoles(3) = gp_Pnt(2, 0, 30);
  builder.Add(compound, BRepBuilderAPI_MakeEdge(new Geom_BezierCurve(bezierPoles)).Edge());
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 40), gp_Dir(0, 0, 1)), 1);
  builder.Add(compound, BRepBuilderAPI_MakeEdge(new Geom_OffsetCurve(circle, 0.5, gp_Dir(0, 0, 1)), 0, 2).Edge());
  BRepMesh_IncrementalMesh(compound, 0.1, false, 0.5);
  return compound;
}

std::string writtenInVersion(const TopoDS_Shape& shape, int version) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  BRepTools::Write(shape, stream, Standard_True, Standard_False, static_cast<TopTools_FormatVersion>(version));
  return stream.str();
}

int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

TEST(BRepText, EveryRecordTheKernelWritesReadsBackInEachVersion) {
  const TopoDS_Shape shape = everyKindOfRecord();
  for (int version = 1; version <= 3; ++version) {
    SCOPED_TRACE(version);
    TopoDS_Shape read;
    ASSERT_TRUE(readBRepText(writtenInVersion(shape, version), read));
    for (TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
      EXPECT_EQ(countOf(read, type), countOf(shape, type)) << type;
  }
}

// A meshed cylinder's block, with one thing changed.
struct Damage {
  const char* what;
  std::string from;
  std::string to;
};

std::string damaged(const std::string& text, const Damage& damage) {
  std::string result = text;
  const std::size_t at = result.find(damage.from);
  EXPECT_NE(at, std::string::npos) << damage.what;
  if (at != std::string::npos) result.replace(at, damage.from.size(), damage.to);
  return result;
}

TEST(BRepText, DamagedBlocksAreRefusedWithoutCrashOrHang) {
  TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1, 2).Shape();
  BRepMesh_IncrementalMesh(cylinder, 0.5, false, 1.0);
  const std::string text = writeBRepText(cylinder);
  const std::string longWord(300, 'x');
  const Damage damages[] = {
      // The cylinder's numbers become the bounds of a trimmed surface whose basis cannot be made:
      // the kernel dereferenced the null basis.
      {"a trimmed surface without basis", "Surfaces 3\n2 ", "Surfaces 3\n10 "},
      {"an offset surface without basis", "Surfaces 3\n2 ", "Surfaces 3\n11 "},
      {"an unknown surface type", "Surfaces 3\n2 ", "Surfaces 3\n77 "},
      {"a table longer than its text", "Curves 3", "Curves 2147483647"},
      {"a count that is no number", "Curve2ds 6", "Curve2ds six"},
      {"a word longer than the kernel's buffers", "Locations 0", "Locations" + longWord + " 0"},
      {"a vertex cut off", "TShapes 13\nVe\n1e-07\n1 -2.44929359829471e-16 2\n0 0\n",
       "TShapes 13\nVe\n1e-07\n1 -2.44929359829471e-16 2\n"},
      {"an edge whose representations never end", "\n0\n\n0101000", "\n3\n\n0101000"},
      {"a location raised to a huge power", "Locations 0",
       "Locations 2\n1\n1 0 0 1\n0 1 0 0\n0 0 1 0\n2 1 2147483647 0"},
      {"a location made of itself", "Locations 0", "Locations 1\n2 1 1 0"},
      {"a coordinate that is not finite", "1e-07\n1 -2.44929359829471e-16 2\n", "1e-07\nnan -2.44929359829471e-16 2\n"},
      {"a sub-shape not yet read", "Sh\n\n0101100\n+7 0", "Sh\n\n0101100\n+1 0"},
      {"a shape outside the table", "*\n\n+1 0 ", "*\n\n+14 0 "},
      {"a triangle on a node that does not exist", "12 10 11 5 6 7", "12 10 99 5 6 7"},
      {"flags that are not seven bits", "0101000", "01"},
      // The mesher took the second start for the edge's end and followed the missing end.
      {"an edge of two start vertices", "0101000\n+13 0 -13 0 *", "0101000\n+13 0 +13 0 *"},
      // The kernel's checks and fixes of the shape dereferenced the missing surface.
      {"a face without a surface", "Fa\n0  1e-07 1 0", "Fa\n0  1e-07 0 0"},
      {"an edge running far past its vertices", "3  3 4CN 1 0 0 2", "3  3 4CN 1 0 0 2e13"},
  };
  TopoDS_Shape read;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string bad = damaged(text, damage);
    EXPECT_FALSE(readBRepText(bad, read));
    EXPECT_TRUE(read.IsNull());
    // The object texts around such a block are refused as a whole.
    const std::string objectText = "Version 1\nObjectType 17\nStatus 1\nOCCObject " + std::to_string(bad.size()) +
                                   "\n" + bad + "\nNumberOfAxisDefintions 0\n";
    std::unique_ptr<WObject_Export> object(CreateObjectFromString(objectText.c_str()));
    EXPECT_EQ(object, nullptr);
  }
  // The undamaged block reads.
  EXPECT_TRUE(readBRepText(text, read));
}

// A fault inside the kernel, while a scope is alive, arrives as the kernel's exception where
// OCC_CATCH_SIGNALS marks the code; afterwards the process's handlers are its own again.
TEST(KernelSignals, AFaultBecomesAnExceptionOnlyWhileAScopeLives) {
  struct sigaction before {};
  sigaction(SIGSEGV, nullptr, &before);
  if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL)
    GTEST_SKIP() << "the process handles faults itself (a sanitizer): the scope leaves them to it";
  bool caught = false;
  {
    const KernelSignalScope outer;
    const KernelSignalScope inner;
    try {
      OCC_CATCH_SIGNALS
      std::raise(SIGSEGV);
    } catch (const Standard_Failure&) {
      caught = true;
    }
  }
  EXPECT_TRUE(caught);
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_flags & SA_SIGINFO, 0);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
  // The interrupt is never taken over.
  struct sigaction interrupt {};
  sigaction(SIGINT, nullptr, &interrupt);
  EXPECT_EQ(interrupt.sa_handler, SIG_DFL);
}

}  // namespace brep_text_test
}  // namespace qvx::test
