#pragma once

// Small fixtures shared by the GeomBridge tests.

#include "geombridge/Curves.h"
#include "geombridge/DebugToggles.h"
#include "geombridge/Factories.h"
#include "geombridge/HeightFieldToNurbs.h"
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/PrimitiveSolids.h"
#include "geombridge/TextForm.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include "tests/support/ScopedTempFolder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qvx::test {

// A shape object over any shape, for the behaviour of the shape base itself.
class TestShape : public WBaseShape {
public:
  TestShape() = default;
  explicit TestShape(const TopoDS_Shape& newShape) { assign(newShape); }
  bool assign(const TopoDS_Shape& newShape) {
    storeShape(newShape);
    return rebuild();
  }
  TestShape* clone() const override {
    auto* copy = new TestShape();
    copy->storeShape(shape);
    for (std::size_t i = 0; i < getAxisDefinitionCount(); ++i)
      copy->axisDefinitions.emplace_back(getAxisDefinition(i)->clone());
    copy->rebuild();
    return copy;
  }
  // The shape part of the text form.
  std::string writeText() const {
    StringWriter writer;
    writeShape(writer);
    return writer.getText();
  }
  bool readText(const std::string& text) {
    StringReader reader("Version 1\n" + text);
    return readShape(reader);
  }
};

// An object of the interface alone (no shape behind it), as a host of its own might make: it
// reports a chosen kind and, when given a log, writes its number there when it is deleted.
class ForeignObject : public WObject_Export {
public:
  explicit ForeignObject(int kind = 0, std::vector<int>* deletions = nullptr, int number = 0)
      : FKind(kind), FDeletions(deletions), FNumber(number) {}
  ~ForeignObject() override {
    if (FDeletions != nullptr) FDeletions->push_back(FNumber);
  }
  bool isNull() const override { return true; }
  int getObjectType() const override { return 0; }
  int getShapeKind() const override { return FKind; }

private:
  int FKind;
  std::vector<int>* FDeletions;
  int FNumber;
};

// An object that holds any shape as it is (no rebuild, no checks).
class HeldShape : public WObject {
public:
  explicit HeldShape(const TopoDS_Shape& newShape) { setShape(newShape); }
  int getObjectType() const override { return 0; }
  int getShapeKind() const override { return 0; }
};

// The unit square in z = 0 carrying a triangulation of our own: nodes in the plane (their UV
// parameters are their x and y) and triangles over 1-based node numbers.
inline TopoDS_Face squareWithTriangulation(const std::vector<gp_Pnt>& nodes,
                                           const std::vector<std::array<int, 3>>& triangles) {
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
  Handle(Poly_Triangulation) triangulation =
      new Poly_Triangulation(static_cast<int>(nodes.size()), static_cast<int>(triangles.size()), Standard_True);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    triangulation->SetNode(static_cast<int>(i) + 1, nodes[i]);
    triangulation->SetUVNode(static_cast<int>(i) + 1, gp_Pnt2d(nodes[i].X(), nodes[i].Y()));
  }
  for (std::size_t i = 0; i < triangles.size(); ++i)
    triangulation->SetTriangle(static_cast<int>(i) + 1,
                               Poly_Triangle(triangles[i][0], triangles[i][1], triangles[i][2]));
  BRep_Builder().UpdateFace(face, triangulation);
  return face;
}

// A generic shape object on the shape (a face, shell or solid); fails the test when none is made.
// A chain of straight lines through the points.
inline std::unique_ptr<WPolyCurve> chainThrough(const std::vector<gp_Pnt>& points) {
  std::vector<std::unique_ptr<WLine>> lines;
  std::vector<const WBaseCurve*> curves;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    lines.emplace_back(createWLineFromPoints(points[i].X(), points[i].Y(), points[i].Z(), points[i + 1].X(),
                                             points[i + 1].Y(), points[i + 1].Z()));
    curves.push_back(lines.back().get());
  }
  return StructureFactory::createPolyCurve(curves);
}

inline std::unique_ptr<WGenericShape> shapeObject(const TopoDS_Shape& shape) {
  std::unique_ptr<WGenericShape> object(createWGenericShapeFromShape(shape));
  EXPECT_NE(object, nullptr);
  return object;
}

// One open-surface object holding the faces as a compound.
inline std::unique_ptr<WGenericShape> surfaceOf(const std::vector<TopoDS_Shape>& faces) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& face : faces) builder.Add(compound, face);
  return shapeObject(compound);
}

// The volume and the area of a shape, integrated by the kernel.
inline double volumeOf(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties);
  return properties.Mass();
}

inline double areaOf(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(shape, properties);
  return properties.Mass();
}

// The square [x0, x1] × [y0, y1] in the horizontal plane at height z.
inline TopoDS_Face horizontalRectangle(double x0, double x1, double y0, double y1, double z) {
  return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), x0, x1, y0, y1).Face();
}

// The height where a vertical ray from below first meets the surface object at the plan point;
// NoValue when it meets nothing.
inline double surfaceHeightAt(const WObject_Export& surface, double x, double y) {
  HeightFieldToNurbs probe;
  probe.addShape(&surface);
  return probe.heightAt(x, y).value_or(NoValue);
}

// The text of an object through its buffer protocol: asked once for the length, then written.
template <class Object>
std::string textOf(const Object& object) {
  int size = 0;
  if (object.writeToString(nullptr, size)) return "<unexpected>";
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
  int capacity = size;
  if (!object.writeToString(buffer.data(), capacity)) return "<failed>";
  return std::string(buffer.data());
}

// The text of any object that writes one; empty for the others (a point has no text writer).
inline std::string textOfObject(const WObject_Export* object) {
  if (auto* line = dynamic_cast<const WLine*>(object)) return textOf(*line);
  if (auto* circle = dynamic_cast<const WCircle*>(object)) return textOf(*circle);
  if (auto* curve = dynamic_cast<const WGenericCurve*>(object)) return textOf(*curve);
  if (auto* poly = dynamic_cast<const WPolyCurve*>(object)) return textOf(*poly);
  if (auto* solid = dynamic_cast<const WPlacedSolid*>(object)) return textOf(*solid);
  if (auto* polygon = dynamic_cast<const WPolygon*>(object)) return textOf(*polygon);
  if (auto* generic = dynamic_cast<const WGenericShape*>(object)) return textOf(*generic);
  return {};
}

// The text with each embedded BRep block replaced by a marker: Open CASCADE normalises directions
// when it reads its BRep text, so only the lines of our own values are compared bit for bit.
inline std::string withoutShapes(const std::string& text) {
  std::string result;
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(position, end - position);
    position = end + 1;
    const std::size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    if ((key == "OCCObject" || key == "Path") && blank != std::string::npos) {
      result += key + " <shape>\n";
      position += std::stoul(line.substr(blank + 1)) + 1;
      continue;
    }
    result += line + "\n";
  }
  return result;
}

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The message of an Open CASCADE exception raised by a call; empty when nothing was raised.
template <class Call>
std::string occMessage(Call&& call) {
  try {
    call();
  } catch (const Standard_Failure& failure) {
    return failure.GetMessageString();
  }
  return {};
}

// The end points of an edge in its own direction, and the edges of a wire in connection order.
// The number of wires of a face (its outer wire and its holes).
inline int wireCountOf(const TopoDS_Shape& face) {
  int count = 0;
  for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) ++count;
  return count;
}

inline gp_Pnt edgeStart(const TopoDS_Edge& edge) { return BRep_Tool::Pnt(TopExp::FirstVertex(edge, Standard_True)); }
inline gp_Pnt edgeEnd(const TopoDS_Edge& edge) { return BRep_Tool::Pnt(TopExp::LastVertex(edge, Standard_True)); }
inline std::vector<TopoDS_Edge> wireEdgesInOrder(const TopoDS_Shape& wire) {
  std::vector<TopoDS_Edge> result;
  for (BRepTools_WireExplorer explorer(TopoDS::Wire(wire)); explorer.More(); explorer.Next())
    result.push_back(explorer.Current());
  return result;
}

// The message of a standard exception raised by a call; empty when nothing was raised.
template <class Call>
std::string stdMessage(Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

// A host folder of its own (removed afterwards) with the given debug toggles switched on, and the
// toggle record read from it; "work" below it is a folder for logs and dumps.
class ToggleHost {
public:
  explicit ToggleHost(std::initializer_list<const char*> names) : ToggleHost(std::vector<const char*>(names)) {}
  explicit ToggleHost(const std::vector<const char*>& names) {
    for (const char* name : names) folder.WriteFile(std::string("toggles/") + name, "");
    toggles = std::make_unique<DebugToggles>(std::filesystem::path(folder.Folder()));
  }
  const DebugToggles& get() const { return *toggles; }
  std::filesystem::path work() const { return std::filesystem::path(folder.Folder()) / "work"; }
  std::string read(const std::filesystem::path& path) const { return ScopedTempFolder::ReadPath(path.string()); }
  // The folder of an intersection log below "work" (one session at a time) and the log's text.
  std::filesystem::path logFolder() const { return work() / "OCC_Logs"; }
  std::string intersectionLog() const { return read(logFolder() / "OCC_intersection_log.txt"); }

private:
  ScopedTempFolder folder;
  std::unique_ptr<DebugToggles> toggles;
};

}  // namespace qvx::test
