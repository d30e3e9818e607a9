#include "geombridge/Imprinter.h"

#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"

#include "tests/geombridge/GeomBridgeFixtures.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <memory>

namespace qvx::test {
namespace imprinter_test {

std::unique_ptr<WPolygon> square(double side) {
  return StructureFactory::createPolygon({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}});
}

std::unique_ptr<WLine> line(double x0, double y0, double x1, double y1) {
  return StructureFactory::createLine({x0, y0, 0}, {x1, y1, 0});
}

double areaOf(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(shape, properties);
  return properties.Mass();
}

TEST(Imprinter, CurveInsideTheFaceBecomesAnEdgeOfIt) {
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  const auto target = square(10);
  const auto tool = line(2, 2, 5, 6);
  const std::unique_ptr<WGenericShape> imprinted(imprinter->imprint(target.get(), tool.get()));
  ASSERT_NE(imprinted, nullptr);
  const TopoDS_Shape face = heldShape(imprinted.get());
  EXPECT_EQ(collectSubShapes(face, TopAbs_FACE).size(), 1u);
  EXPECT_EQ(collectSubShapes(face, TopAbs_EDGE).size(), 5u);
  EXPECT_NEAR(areaOf(face), 100.0, 1e-9);
  // The inputs are untouched.
  EXPECT_EQ(collectSubShapes(heldShape(target.get()), TopAbs_EDGE).size(), 4u);
  const std::unique_ptr<WGenericShape> again(imprinter->imprintObject(target.get(), tool.get()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(collectSubShapes(heldShape(again.get()), TopAbs_EDGE).size(), 5u);
}

TEST(Imprinter, UnusableInputOrACutFaceGivesNull) {
  const std::unique_ptr<Imprinter_Export> imprinter(CreateImprinter());
  const auto target = square(10);
  const auto crossing = line(-1, 5, 11, 5);
  const auto inside = line(2, 2, 5, 6);
  const auto twoFaces = StructureFactory::createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  const std::unique_ptr<WGenericShape> empty(static_cast<WGenericShape*>(CreateWGenericShape()));
  EXPECT_EQ(imprinter->imprint(target.get(), crossing.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(twoFaces.get(), inside.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(target.get(), nullptr), nullptr);
  EXPECT_EQ(imprinter->imprint(target.get(), empty.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(nullptr, inside.get()), nullptr);
  EXPECT_EQ(imprinter->imprint(empty.get(), inside.get()), nullptr);
}

TEST(ImprintWiresOnFace, WiresInsideTheFaceAreSewnIntoIt) {
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(
      BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0), true).Wire());
  EXPECT_TRUE(imprintWiresOnFace(face, {}).IsSame(face));

  const TopoDS_Shape imprinted =
      imprintWiresOnFace(face, {fixtures::polylineWire({gp_Pnt(2, 2, 0), gp_Pnt(5, 2, 0), gp_Pnt(5, 6, 0)}),
                                fixtures::polylineWire({gp_Pnt(7, 7, 0), gp_Pnt(8, 8, 0)})});
  EXPECT_TRUE(BRepCheck_Analyzer(imprinted).IsValid());
  EXPECT_EQ(collectSubShapes(imprinted, TopAbs_FACE).size(), 1u);
  EXPECT_EQ(collectSubShapes(imprinted, TopAbs_EDGE).size(), 7u);
  EXPECT_NEAR(areaOf(imprinted), 100.0, 1e-9);

  // A wire across the face splits it: the pieces are sewn into one shell of the whole area.
  const TopoDS_Shape split = imprintWiresOnFace(face, {fixtures::polylineWire({gp_Pnt(0, 5, 0), gp_Pnt(10, 5, 0)})});
  EXPECT_EQ(split.ShapeType(), TopAbs_SHELL);
  EXPECT_EQ(collectSubShapes(split, TopAbs_FACE).size(), 2u);
  EXPECT_NEAR(areaOf(split), 100.0, 1e-9);
}

}  // namespace imprinter_test
}  // namespace qvx::test
