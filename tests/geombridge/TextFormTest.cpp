/*
 * Checks the text form of objects and shapes from the bottom up: number formatting, the key-value
 * writer and reader, embedded BRep blocks, whole objects, and the conversion of Version 1 texts to
 * Version 2. The object tests write with textOfObject, read back through fromText and write again,
 * then compare the texts with the BRep blocks taken out by withoutShapes.
 * ObjectTextRoundTrip::make supplies the originals for the parameterized tests. The converter
 * tests join hand-written old headers to a shape part written by the current code. Keys are read
 * in sequence, so the lines of a hand-written text must keep their order.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/PrimitiveSolids.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/SubObjects.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qvx::test {
namespace text_form_test {

// Takes ownership of the raw pointer the factory returns; a refused text gives an empty pointer.
// Open CASCADE exceptions pass through, so tests that feed damaged texts catch Standard_Failure
// themselves.
std::unique_ptr<WObject_Export> fromText(const std::string& text) {
  return std::unique_ptr<WObject_Export>(CreateObjectFromString(text.c_str()));
}

// 22 significant digits are more than the 17 a double needs to come back bit for bit, which the
// round-trip tests below rely on. The extra digits show the stored binary value, so 0.1 ends in
// ...55511, while trailing zeros are dropped and 2.0 is just "2". Negative zero keeps its sign.
TEST(TextFormat, RealsAreWrittenAsPrintfG22WhateverTheLocale) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.0, "2"},
      {0.1, "0.1000000000000000055511"},
      {1e-5, "1.000000000000000081803e-05"},
      {-0.0, "-0"},
      {6.283185307179586, "6.283185307179586231996"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatReal(c.value), c.text) << c.value;
  // The short form rounds to six significant digits, too few to restore the value.
  EXPECT_EQ(formatRealShort(0.70710678118654757), "0.707107");
}

// One space separates a key from its values and the values from each other, and every line ends in
// a line break, the last one too.
TEST(TextFormat, WriterLaysOutKeyValueLines) {
  StringWriter writer;
  writer.writeInt(keys::Version, 1);
  writer.writeDouble(keys::Radius, 0.5);
  writer.writePoint(keys::Origin, 1, -2, 3.25);
  EXPECT_EQ(writer.getText(), "Version 1\nRadius 0.5\nOrigin 1 -2 3.25\n");
}

// The version is checked on construction: an unknown number or a missing Version line leaves the
// reader failed before anything is asked of it.
TEST(TextFormat, ReaderChecksVersionKeysAndStaysFailed) {
  StringReader bad("Version 3\nObjectType 1\n");
  EXPECT_TRUE(bad.hasFailed());
  StringReader noVersion("ObjectType 1\n");
  EXPECT_TRUE(noVersion.hasFailed());

  // Leading blanks and runs of blanks between key and value are accepted, though the writer puts
  // out neither.
  StringReader reader("Version 2\n  ObjectType   7\nRadius 2.5\nStatus 1\n");
  EXPECT_EQ(reader.getVersion(), 2);
  int type = 0;
  EXPECT_TRUE(reader.readInt(keys::ObjectType, type));
  EXPECT_EQ(type, 7);
  // The outputs start at values other than zero (9 here, 5 for status below), so the zeros checked
  // afterwards prove that a failed read overwrites its output rather than leaving it alone.
  double radius = 9;
  EXPECT_FALSE(reader.readDouble(keys::Height, radius));  // the next key is "Radius"
  EXPECT_EQ(radius, 0.0);
  EXPECT_TRUE(reader.hasFailed());
  int status = 5;
  EXPECT_FALSE(reader.readInt(keys::Status, status));
  EXPECT_EQ(status, 0);
}

// The key NumberOfAxisDefintions is part of the stored format as spelled. Correcting the constant
// would make existing texts unreadable, just as the corrected spelling put into the text below
// makes the reader refuse it.
TEST(TextFormat, KeysAreCaseSensitiveAndKeepTheirSpelling) {
  StringReader lower("Version 1\nobjecttype 1\n");
  int type = 0;
  EXPECT_FALSE(lower.readInt(keys::ObjectType, type));
  EXPECT_STREQ(keys::NumberOfAxisDefintions, "NumberOfAxisDefintions");
  EXPECT_STREQ(keys::DirectionX, "DirectionX");
  TestShape shape(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  std::string text = shape.writeText();
  const auto at = text.find("NumberOfAxisDefintions");
  ASSERT_NE(at, std::string::npos);
  // The length of the old spelling (22 characters) is what gets cut out; the new one is a
  // character longer.
  text.replace(at, std::strlen("NumberOfAxisDefintions"), "NumberOfAxisDefinitions");
  TestShape read;
  EXPECT_FALSE(read.readText(text));
}

// A shape is stored as its key with the byte count of the BRep text, then that text, then a line
// break. The count lets the reader take the block as a whole without looking for keys inside it.
TEST(TextFormat, EmbeddedShapeRoundTripsAndBadBRepTextFails) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  StringWriter writer;
  writer.writeInt(keys::Version, 1);
  writer.writeShape(keys::OCCObject, box);
  const std::string brep = writeBRepText(box);
  EXPECT_EQ(writer.getText(), "Version 1\nOCCObject " + std::to_string(brep.size()) + "\n" + brep + "\n");

  StringReader reader(writer.getText());
  TopoDS_Shape read;
  ASSERT_TRUE(reader.readShape(keys::OCCObject, read));
  EXPECT_EQ(read.ShapeType(), TopAbs_SOLID);

  // Three ways to fail: 100 promises more bytes than the six that follow, -4 is no length, and 17
  // does match the 16 characters plus line break but they are not BRep text. Each must leave the
  // shape null and the reader failed.
  for (const std::string& text :
       {std::string("Version 1\nOCCObject 100\nshort\n"), std::string("Version 1\nOCCObject -4\n"),
        std::string("Version 1\nOCCObject 17\nthis is not brep\n")}) {
    StringReader broken(text);
    TopoDS_Shape shape;
    EXPECT_FALSE(broken.readShape(keys::OCCObject, shape)) << text;
    EXPECT_TRUE(shape.IsNull());
    EXPECT_TRUE(broken.hasFailed());
  }
}

// The size is passed both ways: in, the text length the buffer can take; out, the length needed.
// It leaves out the closing zero, so the caller allocates size + 1 bytes. A null buffer is the way
// to ask for the length and returns false although nothing went wrong.
TEST(TextFormat, BufferProtocolReportsLengthAndCopiesOnlyWhenItFits) {
  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 1, 2, 3));
  ASSERT_TRUE(line);
  int size = 0;
  EXPECT_FALSE(line->writeToString(nullptr, size));
  ASSERT_GT(size, 0);
  // The '#' filling shows whether a refused call touched the buffer, and that the closing zero was
  // really written by the successful one.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
  // One too few: the call must refuse, correct the size to the full length and write no partial
  // text.
  int tooSmall = size - 1;
  EXPECT_FALSE(line->writeToString(buffer.data(), tooSmall));
  EXPECT_EQ(tooSmall, size);
  EXPECT_EQ(buffer[0], '#');
  int exact = size;
  EXPECT_TRUE(line->writeToString(buffer.data(), exact));
  EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '\0');
  EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(size));

  // A default-constructed line has no text to give. Size 0 tells this apart from a buffer that is
  // too small, where the size comes back positive.
  WLine empty;
  int emptySize = 77;
  EXPECT_FALSE(empty.writeToString(buffer.data(), emptySize));
  EXPECT_EQ(emptySize, 0);
}

// Covers, in order, an unknown version, a missing Version line, type codes that cannot be read, a
// known code followed by the wrong fields, a missing type, an empty text and a type that is no
// number. Each gives null rather than an exception, and so does a null pointer.
TEST(CreateObjectFromString, RejectsUnknownVersionsAndTypes) {
  for (const char* text :
       {"Version 3\nObjectType 1\nPoint 1 2 3\n", "ObjectType 1\nPoint 1 2 3\n", "Version 2\nObjectType 4\n",
        "Version 2\nObjectType 19\n", "Version 2\nObjectType 21\n", "Version 2\nObjectType 22\n",
        "Version 1\nObjectType 2\nPoint 1 2 3\n", "Version 1\n", "", "Version 1\nObjectType x\n"})
    EXPECT_EQ(fromText(text), nullptr) << text;
  EXPECT_EQ(CreateObjectFromString(nullptr), nullptr);
}

TEST(CreateObjectFromString, ReadsAPointText) {
  auto object = fromText("Version 1\nObjectType 1\nPoint 1 2 3\n");
  ASSERT_TRUE(object);
  auto* point = dynamic_cast<WAPoint*>(object.get());
  ASSERT_NE(point, nullptr);
  double x, y, z;
  point->getCoordinates(x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(z, 3.0);
}

// Every writable object type: write, read back, write again gives the same text, and the
// defining values come back to the last bit.
class ObjectTextRoundTrip : public ::testing::TestWithParam<int> {
protected:
  // Builds the original for one parameter value. Values such as 1.0 / 3.0 and 2.0 / 7.0 have no
  // exact binary form and fill the whole mantissa, so a writer that rounded them would be caught
  // by the bit comparisons. Some of these literals are repeated in the checks of the round-trip
  // test and must be changed together with them.
  static std::unique_ptr<WObject> make(int which) {
    switch (which) {
      case 0: return std::unique_ptr<WObject>(createWLineFromPoints(0.1, 1.0 / 3.0, -2e-7, 1e5, 2.0 / 7.0, 3));
      case 1:
        return std::unique_ptr<WObject>(createWCircleFromParameters(WPoint(0.1, 0.2, 0.3), WUnitVector(1, 2, 3),
                                                                    WUnitVector(1, 0, 0), 1.0 / 3.0, 0.1, 2.9));
      case 2: {
        // A cubic with four poles: the multiplicities must add up to poles + degree + 1, here 4 +
        // 4 = 4 + 3 + 1, or the Geom_BSplineCurve constructor throws. The arrays count from 1.
        TColgp_Array1OfPnt poles(1, 4);
        poles(1) = gp_Pnt(0, 0, 0);
        poles(2) = gp_Pnt(1, 1.0 / 3.0, 0);
        poles(3) = gp_Pnt(2, -1, 0.5);
        poles(4) = gp_Pnt(3, 0, 0.1);
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = 0;
        knots(2) = 1;
        TColStd_Array1OfInteger mults(1, 2);
        mults(1) = 4;
        mults(2) = 4;
        Handle(Geom_BSplineCurve) spline = new Geom_BSplineCurve(poles, knots, mults, 3);
        return std::unique_ptr<WObject>(createWGenericCurveFromShape(BRepBuilderAPI_MakeEdge(spline).Edge()));
      }
      case 3: {
        std::unique_ptr<WLine> a(createWLineFromPoints(0, 0, 0, 1, 0.1, 0));
        // Starts exactly where the first line ends, at (1, 0.1, 0), so that the two join into one
        // wire.
        std::unique_ptr<WLine> b(createWLineFromPoints(1, 0.1, 0, 1, 1, 1.0 / 3.0));
        WObjectContainer container;
        // The container is handed plain pointers; the lines stay owned by the unique_ptrs, which
        // must live until the poly-curve has been created.
        container.add(a.get());
        container.add(b.get());
        return std::unique_ptr<WObject>(createWPolyCurveFromCurves(&container));
      }
      case 4:
        return std::unique_ptr<WObject>(createWBoxFromParameters(WPoint(0.1, -1.0 / 3.0, 2), WUnitVector(0, 0, 1),
                                                                 WUnitVector(1, 1, 0), 1.0 / 3.0, 2.0 / 7.0, 1e-3));
      case 5:
        return std::unique_ptr<WObject>(createWConeFromParameters(WPoint(1, 2, 3), WUnitVector(0, 1, 0),
                                                                  WUnitVector(0, 0, 1), 0.7, 0.1, 1.0 / 3.0));
      case 6:
        return std::unique_ptr<WObject>(createWCylinderFromParameters(WPoint(0, 0, 0.1), WUnitVector(1, 0, 0),
                                                                      WUnitVector(0, 1, 0), 0.3, 2.0 / 3.0, 2.5));
      case 7:
        return std::unique_ptr<WObject>(createWSphereFromParameters(WPoint(-1, 0, 0), WUnitVector(0, 0, 1),
                                                                    WUnitVector(1, 0, 0), 1.0 / 3.0, 5.0, -0.2, 1.1));
      case 8:
        return std::unique_ptr<WObject>(
            createWPolygonFromPoints({{0, 0, 0}, {1, 0.1, 0}, {1.0 / 3.0, 1, 0.2}}).release());
      case 9: {
        // The outer boundary is a 4 x 4 square, each side starting where the one before ends and
        // the last closing at the origin. The hole is a triangle of area 0.5 well inside it,
        // leaving an area of 15.5.
        std::unique_ptr<WLine> sides[] = {std::unique_ptr<WLine>(createWLineFromPoints(0, 0, 0, 4, 0, 0)),
                                          std::unique_ptr<WLine>(createWLineFromPoints(4, 0, 0, 4, 4, 0)),
                                          std::unique_ptr<WLine>(createWLineFromPoints(4, 4, 0, 0, 4, 0)),
                                          std::unique_ptr<WLine>(createWLineFromPoints(0, 4, 0, 0, 0, 0))};
        std::unique_ptr<WLine> holeSides[] = {std::unique_ptr<WLine>(createWLineFromPoints(1, 1, 0, 2, 1, 0)),
                                              std::unique_ptr<WLine>(createWLineFromPoints(2, 1, 0, 1, 2, 0)),
                                              std::unique_ptr<WLine>(createWLineFromPoints(1, 2, 0, 1, 1, 0))};
        WObjectContainer holeCurves;
        for (auto& side : holeSides) holeCurves.add(side.get());
        std::unique_ptr<WPolyCurve> hole(createWPolyCurveFromCurves(&holeCurves));
        return std::unique_ptr<WObject>(createWPolyCurveSurfaceFromContainers(
            {sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()}, {hole.get()}));
      }
      default: {
        // A solid with a cylinder axis definition on one face.
        std::unique_ptr<WGenericShape> shape(createWGenericShapeFromShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
        // Faces and axis definitions are counted from 0, so this replaces the definition of the
        // third face. gp_Dir scales (0, 1, 1) to unit length.
        shape->setAxisDefinition(2, CylinderAxisDefinition(shape->getFace(2)->getFace(), true, gp_Dir(0, 1, 1)));
        return std::unique_ptr<WObject>(shape.release());
      }
    }
  }
};

// Compares text with text first, which covers every line outside the BRep blocks, then values
// through the getters, which would show a field that is written and read consistently but lands in
// the wrong place.
TEST_P(ObjectTextRoundTrip, OwnValuesSurviveBitExactAndTheTextIsAFixedPoint) {
  std::unique_ptr<WObject> original = make(GetParam());
  ASSERT_TRUE(original);
  const std::string text = textOfObject(original.get());
  ASSERT_FALSE(text.empty());
  auto read = fromText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->getObjectType(), original->getObjectType());
  const std::string again = textOfObject(read.get());
  // Our own lines come back to the last bit; the BRep blocks are Open CASCADE's.
  EXPECT_EQ(withoutShapes(again), withoutShapes(text));
  // Read once more, our lines still keep their bits.
  auto readAgain = fromText(again);
  ASSERT_TRUE(readAgain);
  EXPECT_EQ(withoutShapes(textOfObject(readAgain.get())), withoutShapes(text));

  // Each dynamic_cast block below applies to the parameter values whose object has that class and
  // is skipped for the rest.
  if (auto* line = dynamic_cast<WLine*>(read.get())) {
    double a[3], b[3];
    line->getStartPoint(a[0], a[1], a[2]);
    dynamic_cast<WLine*>(original.get())->getStartPoint(b[0], b[1], b[2]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bitsOf(a[i]), bitsOf(b[i]));
  }
  // The expected numbers repeat the radius and angles given in case 1 of make.
  if (auto* circle = dynamic_cast<WCircle*>(read.get())) {
    EXPECT_EQ(bitsOf(circle->getRadius()), bitsOf(1.0 / 3.0));
    EXPECT_EQ(bitsOf(circle->getStartAngle()), bitsOf(0.1));
    EXPECT_EQ(bitsOf(circle->getEndAngle()), bitsOf(2.9));
  }
  const auto* originalCurve = dynamic_cast<const WCurve_Export*>(original.get());
  const auto* readCurve = dynamic_cast<const WCurve_Export*>(read.get());
  if (originalCurve != nullptr) {
    EXPECT_NEAR(readCurve->getLength(), originalCurve->getLength(), 1e-12);
  }
  if (auto* poly = dynamic_cast<WPolyCurve*>(read.get())) {
    EXPECT_NEAR(poly->getLength(), dynamic_cast<WPolyCurve*>(original.get())->getLength(), 1e-12);
  }
  // Volume, area and bounding box are compared with a tolerance and not by bits, since they are
  // computed from geometry that went through the BRep text.
  if (auto* shape = dynamic_cast<WBaseShape*>(read.get())) {
    auto* before = dynamic_cast<WBaseShape*>(original.get());
    EXPECT_EQ(shape->getStatus(), 1);
    EXPECT_EQ(shape->getFaceCount(), before->getFaceCount());
    EXPECT_EQ(shape->getAxisDefinitionCount(), before->getAxisDefinitionCount());
    for (std::size_t i = 0; i < shape->getAxisDefinitionCount(); ++i)
      EXPECT_EQ(shape->getAxisDefinition(i)->getAxisType(), before->getAxisDefinition(i)->getAxisType());
    EXPECT_NEAR(shape->getVolume(), before->getVolume(), 1e-12);
    EXPECT_NEAR(shape->getArea(), before->getArea(), 1e-12);
    double a[6], b[6];
    ASSERT_TRUE(shape->getBoundingBox(a[0], a[1], a[2], a[3], a[4], a[5]));
    ASSERT_TRUE(before->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-12);
    // The mesh of the object read back must have as many facets as the original's, so reading may
    // not change how finely a solid is meshed.
    EXPECT_EQ(shape->getMesh()->getFacetCount(), before->getMesh()->getFacetCount());
  }
  // Repeats case 5 of make, where the three lengths are base radius 0.7, top radius 0.1 and height
  // 1.0 / 3.0.
  if (auto* cone = dynamic_cast<WCone*>(read.get())) {
    EXPECT_EQ(bitsOf(cone->getHeight()), bitsOf(1.0 / 3.0));
    EXPECT_EQ(bitsOf(cone->getTopRadius()), bitsOf(0.1));
  }
  if (auto* box = dynamic_cast<WBox*>(read.get())) {
    EXPECT_EQ(bitsOf(box->getSizeY()), bitsOf(2.0 / 7.0));
  }
}

// Range leaves out its end, so the parameters are 0 to 10, and 10 reaches the default branch of
// make. A new case needs a larger end here, or one of the kinds is no longer tested.
INSTANTIATE_TEST_SUITE_P(AllWritableTypes, ObjectTextRoundTrip, ::testing::Range(0, 11));

// Every prefix of a valid text, and the text with its type code changed, is refused without harm:
// null, or (for the classes accepted by holding a shape) an object; Open CASCADE's errors while a
// class rebuilds from the values it read reach the caller as themselves.
TEST_P(ObjectTextRoundTrip, DamagedTextsAreRefusedWithoutHarm) {
  std::unique_ptr<WObject> original = make(GetParam());
  const std::string text = textOfObject(original.get());
  // Cuts at every blank and line break, so the text ends after a whole key or value, which is
  // harder to notice than a broken word. The two added cuts fall in the middle and just before the
  // last two characters.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || text[i] == ' ') cuts.push_back(i);
  cuts.push_back(text.size() / 2);
  cuts.push_back(text.size() - 2);
  int refused = 0;
  for (std::size_t cut : cuts) {
    const std::string damaged = text.substr(0, cut);
    try {
      auto object = fromText(damaged);
      if (!object) {
        ++refused;
        continue;
      }
      EXPECT_FALSE(object->isNull()) << damaged;
    } catch (const Standard_Failure&) {
      ++refused;
    }
  }
  // Not all cuts can be required to fail, because a text may already hold a usable shape before
  // its end. With 101 cuts at least 51 must be refused; an Open CASCADE error counts as a refusal.
  EXPECT_GT(refused, static_cast<int>(cuts.size()) / 2);
  // The same text under every other type code.
  const std::string typeLine = "ObjectType " + std::to_string(original->getObjectType()) + "\n";
  for (int other : {1, 2, 3, 5, 6, 7, 8, 9, 15, 16, 17, 24}) {
    if (other == original->getObjectType()) continue;
    std::string changed = text;
    // Replaces the first match, which is the header line, as the type follows the version. The
    // replacement throws if the line is not there.
    changed.replace(changed.find(typeLine), typeLine.size(), "ObjectType " + std::to_string(other) + "\n");
    try {
      // No particular outcome is required for a wrong type code: null, an Open CASCADE error or an
      // object are all accepted, as long as an object that comes back holds a shape.
      auto object = fromText(changed);
      if (object) {
        EXPECT_FALSE(object->isNull()) << other;
      }
    } catch (const Standard_Failure&) {}
  }
}

// Works on the shape part alone, without the Version and ObjectType handling of
// CreateObjectFromString, and puts a different kind of axis definition on each of the first four
// faces.
TEST(ObjectTextRoundTrip, ShapePartWithEveryAxisDefinitionKind) {
  TestShape shape(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  ASSERT_EQ(shape.getFaceCount(), 6u);
  BRepBuilderAPI_MakePolygon path(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1), gp_Pnt(1, 0, 2));
  // The definitions are made with a null face, so what must survive the text is their own data:
  // the direction, the path and the flag for being part of the volume.
  shape.setAxisDefinition(1, CylinderAxisDefinition(TopoDS_Face(), true, gp_Dir(0, 1.0 / 3.0, 1)));
  shape.setAxisDefinition(2, SweepAxisDefinition(TopoDS_Face(), true, path.Wire()));
  shape.setAxisDefinition(3, LocalAxisDefinition(TopoDS_Face(), false));
  const std::string text = shape.writeText();

  TestShape read;
  ASSERT_TRUE(read.readText(text));
  EXPECT_EQ(read.getFaceCount(), 6u);
  ASSERT_EQ(read.getAxisDefinitionCount(), 6u);
  // Face 0 was not set above, so it shows the definition a flat face gets by itself.
  EXPECT_EQ(read.getAxisDefinition(0)->getAxisType(), axis_type::Plane);
  EXPECT_EQ(read.getAxisDefinition(1)->getAxisType(), axis_type::Cylinder);
  EXPECT_EQ(read.getAxisDefinition(2)->getAxisType(), axis_type::Sweep);
  EXPECT_EQ(read.getAxisDefinition(3)->getAxisType(), axis_type::Local);
  EXPECT_FALSE(read.getAxisDefinition(3)->isPartOfVolume());
  const auto* cylinder = dynamic_cast<const CylinderAxisDefinition*>(read.getAxisDefinition(1));
  // gp_Dir normalizes, so (0, 1/3, 1) is held as about (0, 0.3162, 0.9487). The comparison is by
  // angle, so both sides have to be directions.
  EXPECT_TRUE(cylinder->getAxis().IsEqual(gp_Dir(0, 1.0 / 3.0, 1), 1e-15));
  EXPECT_NEAR(read.getVolume(), 6.0, 1e-9);
  // The lines of the axis definitions keep their bits through any number of readings.
  const std::string again = read.writeText();
  EXPECT_EQ(withoutShapes(again), withoutShapes(text));
  TestShape readAgain;
  ASSERT_TRUE(readAgain.readText(again));
  EXPECT_EQ(withoutShapes(readAgain.writeText()), withoutShapes(text));
}

TEST(ObjectTextRoundTrip, DiscreteSurfaceAndPolyLinesTravelThroughBRepText) {
  // A unit square of two triangles, lifted to z = x * y / 3 at its corners.
  NCollection_Array1<gp_Pnt2d> uv(1, 4);
  NCollection_Array1<gp_Pnt> nodes(1, 4);
  const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The corner table counts from 0 and the Open CASCADE arrays from 1. Only corner (1, 1) is
  // lifted, to z = 1/3, so the two triangles sharing the diagonal from node 1 to node 3 lie in
  // different planes, z = y/3 and z = x/3, and the surface is not flat.
  for (int i = 0; i < 4; ++i) {
    uv(i + 1) = gp_Pnt2d(corner[i][0], corner[i][1]);
    nodes(i + 1) = gp_Pnt(corner[i][0], corner[i][1], corner[i][0] * corner[i][1] / 3.0);
  }
  NCollection_Array1<Poly_Triangle> triangles(1, 2);
  triangles(1) = Poly_Triangle(1, 2, 3);
  triangles(2) = Poly_Triangle(1, 3, 4);
  Handle(Geom_QVX_DiscreteSurface) surface = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 2);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(surface, 0, 1, 0, 1, 1e-7).Face();

  TColgp_Array1OfPnt points(1, 3);
  points(1) = gp_Pnt(0, 0, 0);
  points(2) = gp_Pnt(1, 0.1, 0);
  points(3) = gp_Pnt(2, 1.0 / 3.0, 1);
  Handle(Geom_QVX_PolyLine) polyLine = new Geom_QVX_PolyLine(points);
  const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(polyLine).Edge();

  // Unlike the object tests, this compares the BRep text itself: reading and writing it again must
  // reproduce every character, for the custom surface as well as the custom curve.
  for (const TopoDS_Shape& shape : {TopoDS_Shape(face), TopoDS_Shape(edge)}) {
    const std::string text = writeBRepText(shape);
    TopoDS_Shape read;
    ASSERT_TRUE(readBRepText(text, read));
    EXPECT_EQ(writeBRepText(read), text);
  }
  TopoDS_Shape readFace;
  ASSERT_TRUE(readBRepText(writeBRepText(face), readFace));
  EXPECT_TRUE(ShapeCompare::hasSameSurfaceDefinition(face, TopoDS::Face(readFace)));
  // DownCast gives a null handle when the surface read back is of another class, so the null check
  // below proves that the type survived before the contents are compared.
  Handle(Geom_QVX_DiscreteSurface) readSurface =
      Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(readFace)));
  ASSERT_FALSE(readSurface.IsNull());
  EXPECT_TRUE(*readSurface == *surface);
}

// The old format has one radius. The converter makes it the base radius, adds a top radius of 0,
// rewrites both directions at unit length and passes the shape part on.
TEST(VersionOneConverters, ConeRadiusBecomesBaseRadiusWithPointedTop) {
  // A cylinder of radius 1 and height 2 serves as the shape although the header says radius 2 and
  // height 5: the converter does not compare the two. Its three faces give the count of 3 axis
  // definitions checked below.
  TestShape cone(BRepPrimAPI_MakeCylinder(1, 2).Shape());
  const std::string shapePart = cone.writeText();
  const std::string v1 =
      "Version 1\nObjectType 24\nStatus 1\nRadius 2\nHeight 5\nOrigin 1 2 3\n"
      "Direction 0 0 2\nDirectionX 3 0 0\n" +
      shapePart;
  const std::string v2 = convertConeTextV1(v1);
  ASSERT_FALSE(v2.empty());
  // rfind with position 0 can match only at the very start, so this is a prefix test. It stops at
  // the OCCObject key, because the byte count and block after it depend on the shape.
  EXPECT_EQ(v2.rfind("Version 2\nObjectType 24\nStatus 1\nBaseRadius 2\nTopRadius 0\nHeight 5\nOrigin 1 2 3\n"
                     "Direction 0 0 1\nDirectionX 1 0 0\nOCCObject ",
                     0),
            0u);
  EXPECT_NE(v2.find("NumberOfAxisDefintions 3\n"), std::string::npos);

  // With a status other than 1 nothing follows the Status line, and the conversion is complete
  // there. With status 1 the same early end is a cut-off text and gives an empty string.
  EXPECT_EQ(convertConeTextV1("Version 1\nObjectType 24\nStatus 3\n"), "Version 2\nObjectType 24\nStatus 3\n");
  EXPECT_EQ(convertConeTextV1("Version 1\nObjectType 24\nStatus 1\nRadius 2\n"), "");
  // A direction of zero length cannot be normalized. That is reported by Open CASCADE's own
  // exception and not by an empty result, so callers have to expect both.
  EXPECT_EQ(occMessage([&] {
              convertConeTextV1(
                  "Version 1\nObjectType 24\nStatus 1\nRadius 2\nHeight 5\nOrigin 1 2 3\n"
                  "Direction 0 0 0\nDirectionX 3 0 0\n" +
                  shapePart);
            }),
            "gp_Dir::SetCoord() - input vector has zero norm");
}

TEST(VersionOneConverters, PolyCurveSubCurvesAreReadAndDropped) {
  std::unique_ptr<WLine> a(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  std::unique_ptr<WLine> b(createWLineFromPoints(1, 0, 0, 1, 1, 0));
  WObjectContainer container;
  container.add(a.get());
  container.add(b.get());
  std::unique_ptr<WPolyCurve> poly(createWPolyCurveFromCurves(&container));
  ASSERT_TRUE(poly);
  const std::string wire = writeBRepText(poly->getShape());
  // Gives the lines of one curve in the form in which they are embedded in the text of a larger
  // object.
  auto record = [](const WLine& line) {
    StringWriter writer;
    line.writeFields(writer);
    return writer.getText();
  };
  // The old layout puts a second Status line with three numbers, the curve count and the curves
  // between the status and the wire. The converter has to step over each of them to find
  // OCCObject; the wire is then carried over unchanged.
  const std::string v1 = "Version 1\nObjectType 6\nStatus 1\nStatus 0 0 0\nNrCurves 2\n" + record(*a) + record(*b) +
                         "OCCObject " + std::to_string(wire.size()) + "\n" + wire + "\n";
  const std::string v2 = convertPolyCurveTextV1(v1);
  EXPECT_EQ(v2, "Version 2\nObjectType 6\nStatus 1\nOCCObject " + std::to_string(wire.size()) + "\n" + wire + "\n");

  // Read as an object, the old text gives the same poly-curve as the new one.
  auto object = fromText(v1);
  ASSERT_TRUE(object);
  // Two sides of length 1, computed from the wire, since the sub-curves are gone by then.
  EXPECT_NEAR(dynamic_cast<WPolyCurve*>(object.get())->getLength(), 2.0, 1e-12);
  // A sub-curve of an unknown type makes the whole text unreadable.
  EXPECT_EQ(convertPolyCurveTextV1("Version 1\nObjectType 6\nStatus 1\nStatus 0 0 0\nNrCurves 1\nObjectType 9\n"), "");
}

TEST(VersionOneConverters, PolygonAndPolyCurveSurfaceKeepOnlyTheShapePart) {
  TestShape square(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face());
  const std::string shapePart = square.writeText();
  std::unique_ptr<WLine> edge(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  StringWriter record;
  edge->writeFields(record);

  const std::string polygon =
      convertPolygonTextV1("Version 1\nObjectType 15\nStatus 1\nNrCurves 1\n" + record.getText() + shapePart);
  // The curve count and the curve have vanished, and the shape part follows the status directly.
  EXPECT_EQ(withoutShapes(polygon), "Version 2\nObjectType 15\nStatus 1\n" + withoutShapes(shapePart));

  // Without curves the text goes straight on with the shape: no "NrHoles" line.
  const std::string noCurves =
      convertPolyCurveSurfaceTextV1("Version 1\nObjectType 16\nStatus 1\nNrCurves 0\n" + shapePart);
  EXPECT_EQ(withoutShapes(noCurves), "Version 2\nObjectType 16\nStatus 1\n" + withoutShapes(shapePart));

  // With curves, holes follow; a hole whose status is not 1 holds nothing more.
  const std::string withHoles = convertPolyCurveSurfaceTextV1(
      "Version 1\nObjectType 16\nStatus 1\nNrCurves 1\n" + record.getText() +
      "NrHoles 2\nObjectType 6\nStatus 0\nObjectType 6\nStatus 1\nStatus 0 0 0\nNrCurves 1\n" + record.getText() +
      "OCCObject " + std::to_string(writeBRepText(edge->getShape()).size()) + "\n" + writeBRepText(edge->getShape()) +
      "\n" + shapePart);
  // The first hole ends at its Status 0; the second goes on with its status numbers, one curve and
  // its wire. Stepping over too little or too much would miss the start of the shape part.
  // Equality with the text without curves, BRep block included, shows that curves and holes leave
  // no trace.
  EXPECT_EQ(withHoles, noCurves);

  // The readers convert older texts themselves.
  auto readPolygon = fromText("Version 1\nObjectType 15\nStatus 1\nNrCurves 1\n" + record.getText() + shapePart);
  ASSERT_TRUE(readPolygon);
  EXPECT_EQ(readPolygon->getObjectType(), 15);
  // The area of the unit square in the shape part. The single curve in the old text does not
  // enclose anything, so the value can come only from the shape.
  EXPECT_NEAR(dynamic_cast<WPolygon*>(readPolygon.get())->getArea(), 1.0, 1e-12);
  auto readSurface = fromText("Version 1\nObjectType 16\nStatus 1\nNrCurves 0\n" + shapePart);
  ASSERT_TRUE(readSurface);
  EXPECT_TRUE(dynamic_cast<WPolyCurveSurface*>(readSurface.get())->isValid());

  // A broken axis definition makes the conversion fail.
  std::string broken = shapePart;
  // 15 is the length of "LocalAxisType 1". The BRep block is left as it is, so the refusal comes
  // from the axis type alone.
  broken.replace(broken.find("LocalAxisType 1"), 15, "LocalAxisType 7");
  EXPECT_EQ(convertPolygonTextV1("Version 1\nObjectType 15\nStatus 1\nNrCurves 0\n" + broken), "");
}

}  // namespace text_form_test
}  // namespace qvx::test
