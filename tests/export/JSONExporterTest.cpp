// The JSON export of a 2D model: the polygon joiner (vertices within 1e-5 one,
// dropped polygons, merges along edges of either orientation, straight runs),
// the document of the triangle strip (members, colours, structures, cluster
// outlines, the displacement bands adding up to the model's area, read back by
// Python's json), a step without values, and the 3D dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/export/JSONExporter.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;
using nlohmann::json;

namespace json_exporter_test {

using TPoints = std::vector<TQvxPointRec>;

// The polygons of the joiner as point lists.
std::vector<TPoints> PolygonsOf(const TPolygonJoiner& AJoiner) {
  // Items holds indices into the joiner's shared point table, so two polygons that meet at a
  // vertex name the same index. The points are copied out here, which lets a test look at
  // coordinates without going through the table.
  std::vector<TPoints> polygons;
  for (const TJoinPoly* poly : AJoiner.Polygons()) {
    TPoints points;
    for (const std::int32_t index : poly->Items) points.push_back(AJoiner.Points()[static_cast<std::size_t>(index)]);
    polygons.push_back(points);
  }
  return polygons;
}

// Shoelace formula: the cross products of consecutive points add up to twice the signed area, and
// the modulo closes the last point to the first. The absolute value is taken per polygon, so
// orientation does not matter and polygons do not cancel each other; overlapping ones count twice.
// The unit square gives twice = 2, area 1.
double Area(const json& APolygonSet) {
  double area = 0;
  for (const json& polygon : APolygonSet["polygons"]) {
    const json& points = polygon["points"];
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const json& a = points[i];
      const json& b = points[(i + 1) % points.size()];
      twice += a["x"].get<double>() * b["y"].get<double>() - b["x"].get<double>() * a["y"].get<double>();
    }
    area += std::fabs(twice) / 2;
  }
  return area;
}

}  // namespace json_exporter_test

using namespace json_exporter_test;

TEST(PolygonJoinerTest, MergesAlongSharedEdgesOfEitherOrientationAndDropsCollapsedPolygons) {
  struct TCase {
    const char* Name;
    std::vector<TPoints> Added;
    std::size_t Polygons;
    // Compared with the last polygon of the list; not looked at when Polygons is 0.
    std::size_t LastVertices;  // after FixAllStraightLines
  };
  // In the first case (0, 0) and (5e-6, 0) become one vertex, which leaves two points and no
  // polygon. The second case's triangles run their shared diagonal in opposite directions, the
  // third case's both from (1, 1) to (0, 0). The band is a 2 x 1 rectangle whose outline passes
  // (1, 0) and (1, 1) until straightening removes them: six vertices, then four.
  const std::vector<TCase> cases{
      {"collapsed below three points", {{{0, 0, 0}, {5e-6, 0, 0}, {1, 1, 0}}}, 0, 0},
      {"two triangles, one quadrilateral",
       {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
       1,
       4},
      {"the same way along the edge", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}, {0, 1, 0}}}, 1, 4},
      {"a band of a strip: one rectangle without the middle vertices",
       {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
        {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}},
        {{1, 0, 0}, {2, 1, 0}, {1, 1, 0}}},
       1,
       4},
      {"apart", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}}, 2, 3},
  };
  for (const TCase& c : cases) {
    TPolygonJoiner joiner;
    for (const TPoints& polygon : c.Added) joiner.AddPolygon(polygon);
    joiner.FixAllStraightLines();
    const std::vector<TPoints> polygons = PolygonsOf(joiner);
    ASSERT_EQ(polygons.size(), c.Polygons) << c.Name;
    // The collapsed case leaves no polygon, and back() on an empty vector is undefined.
    if (c.Polygons) {
      EXPECT_EQ(polygons.back().size(), c.LastVertices) << c.Name;
    }
  }
}

TEST(PolygonJoinerTest, APolygonSharingEdgesWithTwoAbsorbsBothAndEndsLast) {
  TPolygonJoiner joiner;
  joiner.AddPolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});        // left
  joiner.AddPolygon({{10, 10, 0}, {11, 10, 0}, {11, 11, 0}});  // apart
  joiner.AddPolygon({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}});        // right
  // Left and right have the vertex (1, 0) in common but no edge, so touching at one point must not
  // merge them.
  ASSERT_EQ(joiner.Polygons().size(), 3u);
  // The middle triangle touches the left one along (1, 0)-(0, 1) and the right one along (1, 0)-(1, 1).
  joiner.AddPolygon({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const std::vector<TPoints> polygons = PolygonsOf(joiner);
  ASSERT_EQ(polygons.size(), 2u);
  // The polygon that stood apart has moved to the front: the merged one left its earlier place and
  // went to the end of the list.
  EXPECT_EQ(polygons.front().front().X, 10.0);
  // Before straightening the outline is (0, 0), (1, 0), (2, 0), (1, 1), (0, 1).
  EXPECT_EQ(polygons.back().size(), 5u);
  joiner.FixAllStraightLines();
  // (0, 0), (2, 0), (1, 1), (0, 1): (1, 0) lay on a straight run.
  EXPECT_EQ(PolygonsOf(joiner).back().size(), 4u);
  const json encoded = json::parse(joiner.Encode().dump());
  // Three merged triangles of 0.5 each, and the one apart with 0.5. Dropping (1, 0) from the
  // straight run must leave this sum as it was.
  EXPECT_DOUBLE_EQ(Area(encoded), 1.5 + 0.5);
  // Within 1e-5 a vertex is the first one of the table.
  EXPECT_EQ(joiner.FindOrAddPoint({1 + 9e-6, 0, 0}), joiner.FindOrAddPoint({1, 0, 0}));
  // 2e-5 lies beyond the tolerance, so this point gets an index of its own.
  EXPECT_NE(joiner.FindOrAddPoint({1 + 2e-5, 0, 0}), joiner.FindOrAddPoint({1, 0, 0}));
}

TEST(PolygonJoinerTest, CleanupRemovesRepeatsAndSpikes) {
  struct TCase {
    std::vector<std::int32_t> Before, After;
  };
  // The lists are cyclic. In the first, the closing 0 repeats the leading one and goes. In the
  // second, 2-5-2 runs out to 5 and straight back, so 5 and one 2 go. In the third the spike lies
  // across the end of the list, 1-0-1, and the result starts at 2 because the leading 1 is the one
  // dropped. Three equal indices leave nothing.
  for (const TCase& c : std::vector<TCase>{{{0, 1, 1, 2, 2, 0}, {0, 1, 2}},
                                           {{0, 1, 2, 5, 2, 3}, {0, 1, 2, 3}},
                                           {{0, 1, 2, 3, 1}, {2, 3, 1}},
                                           {{4, 4, 4}, {}}}) {
    TJoinPoly poly;
    // Cleanup works on the indices alone, so the polygon needs no joiner and no point table here.
    poly.Items = c.Before;
    poly.Cleanup();
    EXPECT_EQ(poly.Items, c.After) << ::testing::PrintToString(c.Before);
  }
}

// Large bands merged triangle by triangle give the same polygons, vertex for vertex and from the same
// first vertex, as merging by copying the lists: row by row and shuffled, triangles of either
// orientation and any first vertex, bands that are strips, that close into rings around a hole and
// that meet themselves at a vertex only.
TEST(PolygonJoinerTest, MergingIntoLargeBandsGivesTheListsOfCopyingMerges) {
  struct TField {
    const char* Name;
    double (*Value)(double X, double Y);
  };
  const std::vector<TField> fields{
      {"columns", [](double X, double Y) { return X + 0.3 * Y; }},
      {"rings", [](double X, double Y) { return std::hypot(X - 30, Y - 12); }},
      {"waves", [](double X, double Y) { return X + 4 * std::sin(Y * 0.7) + 3 * std::cos(X * 0.4); }}};
  std::size_t ringMerges = 0;
  for (const TField& field : fields)
    for (const bool shuffled : {false, true})
      for (const std::uint32_t seed : {1u, 2u, 3u}) {
        // A fixed seed per run, so a failure named by field, order and seed can be repeated.
        std::mt19937 random(seed);
        // A grid of 60 x 24 squares, each split into two triangles.
        struct TTriangle {
          TPoints Points;
          std::int32_t Band;
        };
        std::vector<TTriangle> triangles;
        for (int y = 0; y < 24; ++y)
          for (int x = 0; x < 60; ++x) {
            const TQvxPointRec a{double(x), double(y), 0}, b{x + 1.0, double(y), 0}, c{x + 1.0, y + 1.0, 0},
                d{double(x), y + 1.0, 0};
            for (TPoints points : {TPoints{a, b, c}, TPoints{a, c, d}}) {
              // Both triangles start out counterclockwise; the swap turns about half of them
              // round, and the rotation then picks which of the three vertices comes first.
              if (random() % 2) std::swap(points[1], points[2]);
              std::rotate(points.begin(), points.begin() + random() % 3, points.end());
              const double cx = (points[0].X + points[1].X + points[2].X) / 3;
              const double cy = (points[0].Y + points[1].Y + points[2].Y) / 3;
              // A triangle belongs to the band of its centroid's value, 12 units wide. floor
              // rather than a plain cast keeps values below zero apart: waves gives about -0.69 at
              // (1/3, 6 2/3), which is band -1, where truncation would put it into band 0.
              triangles.push_back({points, static_cast<std::int32_t>(std::floor(field.Value(cx, cy) / 12))});
            }
          }
        // In shuffled order a band can grow as separate islands that a later triangle joins, so
        // large polygons get merged with each other as well as with single triangles.
        if (shuffled) std::shuffle(triangles.begin(), triangles.end(), random);
        std::set<std::int32_t> bands;
        for (const TTriangle& triangle : triangles) bands.insert(triangle.Band);
        for (const std::int32_t band : bands) {
          // The argument false makes the second joiner merge by copying, which serves as the
          // reference. Both must get the same triangles in the same order, since the results are
          // compared down to the first vertex.
          TPolygonJoiner rings, lists(false);
          for (const TTriangle& triangle : triangles)
            if (triangle.Band == band) {
              rings.AddPolygon(triangle.Points);
              lists.AddPolygon(triangle.Points);
            }
          const std::string where = std::string(field.Name) + (shuffled ? " shuffled" : " in rows") + " seed " +
                                    std::to_string(seed) + " band " + std::to_string(band);
          // Compared before straightening as well as after, because straightening drops vertices
          // and could hide a difference in the merged lists.
          ASSERT_EQ(rings.Encode().dump(), lists.Encode().dump()) << where;
          rings.FixAllStraightLines();
          lists.FixAllStraightLines();
          ASSERT_EQ(rings.Encode().dump(), lists.Encode().dump()) << where;
          // Confirms that the reference did not take the ring merge itself.
          EXPECT_EQ(lists.RingMerges(), 0u);
          ringMerges += rings.RingMerges();
        }
      }
  // Most merges went the ring's way.
  EXPECT_GT(ringMerges, 20000u);
}

TEST(JsonExporterTest, NumbersAndColoursAsTheDocumentWritesThem) {
  nlohmann::ordered_json document{{"a", 1e100}, {"b", -1e100}, {"c", 1.5e-5}, {"d", 0.1},
                                  {"e", 2.0},   {"f", -1},     {"g", "ü\""},  {"h", nlohmann::ordered_json::array()}};
  const std::string text = TJSONExporter::Serialize(document);
  EXPECT_EQ(text,
            "{\n  \"a\": 1E100,\n  \"b\": -1E100,\n  \"c\": 1.5E-5,\n  \"d\": 0.1,\n  \"e\": 2,\n  \"f\": -1,\n"
            "  \"g\": \"\\u00fc\\\"\",\n  \"h\": []\n}");
  EXPECT_EQ(json::parse(text)["c"].get<double>(), 1.5e-5);
  // The lowest byte of the colour is red and comes first in the text: 0x0080FF has red FF, green
  // 80 and blue 00.
  EXPECT_EQ(TJSONExporter::ColorText(0x0080FF), "#FF8000");
  EXPECT_EQ(TJSONExporter::ColorText(0x123456), "#563412");
}

namespace json_exporter_test {

// The plane-strain strip of four triangles (x from 0 to 2) with u_x = x, u_y = y and |u| = x + y, a
// catalogue holding an image item for each of the three.
struct StripFixture : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the project is created after the
  // fake registry, results and catalogue and is gone before they are.
  ScopedRegistry registry;
  ScopedFakeResultData results;
  ScopedReportCatalogue catalogue;
  FakeVisualizationProject project{FakeVisualizationProject::ModelKind::TriangleStrip};
  ScopedTempFolder dir;

  StripFixture() {
    catalogue->Add(MakeImageItem(9001, "u_x", {TContourType::ctUx}, false, TScaleGroup::sgTotalDisplacement));
    catalogue->Add(MakeImageItem(9002, "u_y", {TContourType::ctUy}, false, TScaleGroup::sgTotalDisplacement));
    results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
      const TQvxPointRec& p = ANode.Coord();
      // A type other than ctUx and ctUy gets x + y, which is how ctUtot reaches 2 + 1 = 3 at the
      // strip's far corner.
      return AType == TContourType::ctUx ? p.X : AType == TContourType::ctUy ? p.Y : p.X + p.Y;
    };
  }
  TDataModel& model() { return *project.GetDataModel(); }

  // Writes the same file again on each call, so a test can change the model between two exports
  // and compare the parsed documents.
  json Export() {
    TJSONExporter exporter(project);
    exporter.Export(dir.Path("strip.json"));
    return json::parse(dir.ReadFile("strip.json"));
  }
};

}  // namespace json_exporter_test

TEST_F(StripFixture, TheStripsDocumentHoldsItsModelAndBandsThatAddUpToItsArea) {
  // Two structures of one global ID: the later type wins.
  model().FillStructureTypeList();
  TStructureList& plates = model().GetStructureTypeList(TStructureType::fsPlate2D);
  TStructureList& interfaces = model().GetStructureTypeList(TStructureType::fsInterface);
  ASSERT_GE(plates.Count(), 2);
  ASSERT_GE(interfaces.Count(), 1);
  // The second plate and the first interface share ID 8. The document keys structures by ID, so
  // one entry has to win; its type and node count below show that it is the interface.
  plates[0]->SetGlobalID(7);
  plates[1]->SetGlobalID(8);
  interfaces[0]->SetGlobalID(8);
  // A connectivity entry of 0 or beyond the nodes adds no segment.
  TCluster& first = *model().Clusters()[0];
  const json before = Export();
  // Counts node numbers, two for each segment, hence the check for an even count further down.
  const std::size_t segments = before["clusters"]["0"]["nodes"].size();
  // Valid node numbers run from 1 to Count(). Each pair these three entries add, (last, 0), (0,
  // Count + 1) and (Count + 1, 1), has an invalid end. The closing valid 1 shows that the gap is
  // not bridged from the last valid node.
  first.AddConnectivity(0);
  first.AddConnectivity(model().Nodes().Count() + 1);
  first.AddConnectivity(1);
  const json document = Export();
  // Python's json reads the file.
  const std::string check =
      "python3 -c \"import json,sys; json.load(open(sys.argv[1]))\" '" + dir.Path("strip.json") + "'";
  // Python ends with a non-zero status when json.load raises, so 0 means that a second,
  // independent parser accepts the text.
  EXPECT_EQ(std::system(check.c_str()), 0);

  EXPECT_EQ(document["project"]["nodesPerSoilElement"], 6);
  EXPECT_EQ(document["nodes"].size(), static_cast<std::size_t>(model().Nodes().Count()));
  EXPECT_EQ(document["nodes"]["1"].size(), 2u);  // x and y only
  ASSERT_EQ(document["soil"].size(), 4u);
  EXPECT_EQ(document["soil"]["1"]["nodes"].size(), 6u);
  EXPECT_EQ(document["soil"]["1"]["color"], TJSONExporter::ColorText(SandColor));
  EXPECT_EQ(document["soil"]["4"]["cluster"], 1);  // the cluster's number from 0
  EXPECT_EQ(document["structures"]["7"]["type"], "Plate");
  EXPECT_EQ(document["structures"]["8"]["type"], "Interface");
  EXPECT_EQ(document["structures"]["8"]["nodes"].size(), static_cast<std::size_t>(interfaces[0]->Nodes().Count()));
  ASSERT_EQ(document["clusters"].size(), 2u);
  EXPECT_EQ(document["clusters"]["0"]["nodes"].size(), segments);
  EXPECT_GT(segments, 0u);
  EXPECT_EQ(segments % 2, 0u);
  for (const json& id : document["clusters"]["0"]["nodes"]) {
    EXPECT_GE(id.get<int>(), 1);
    EXPECT_LE(id.get<int>(), model().Nodes().Count());
  }
  // Each cluster's area is one rectangle of one unit.
  EXPECT_NEAR(Area(document["clusters"]["0"]["area"]), 1.0, 1e-9);
  EXPECT_EQ(document["clusters"]["0"]["area"]["polygons"].size(), 1u);
  EXPECT_EQ(document["clusters"]["0"]["area"]["polygons"][0]["points"].size(), 4u);

  const json& ux = document["resultsareas"]["ctUx"];
  EXPECT_EQ(ux["minmax"]["minvalue"], 0.0);
  EXPECT_EQ(ux["minmax"]["maxvalue"], 2.0);
  EXPECT_EQ(document["resultsareas"]["ctUtot"]["minmax"]["maxvalue"], 3.0);
  EXPECT_EQ(document["resultsareas"]["ctUy"]["minmax"]["maxvalue"], 1.0);
  for (const char* type : {"ctUtot", "ctUx", "ctUy"}) {
    const json& contours = document["resultsareas"][type]["contours"];
    // With a single band the area sum below would say nothing about how the strip is cut.
    ASSERT_GT(contours.size(), 1u) << type;
    double area = 0;
    for (const json& band : contours) {
      EXPECT_LE(band["low"].get<double>(), band["high"].get<double>());
      EXPECT_EQ(band["color"].get<std::string>().size(), 7u);
      area += Area(band["Area"]);
    }
    // The strip measures 2 by 1 and its bands must tile it: a gap between bands lowers the sum, an
    // overlap raises it.
    EXPECT_NEAR(area, 2.0, 1e-6) << type;
  }
}

TEST_F(StripFixture, AStepWithoutValuesWritesTheEmptyRangeAndNoBands) {
  // Replaces the function set by the fixture, so that no node of the step yields a value.
  results.Last().SoilNodeValue = {};
  results.Last().Hidden = true;
  TJSONExporter exporter(project);
  exporter.Export(dir.Path("strip.json"));
  const std::string text = dir.ReadFile("strip.json");
  // Looked for in the raw text, since parsing would lose the spelling. With no value to narrow it,
  // the range keeps its inverted start, the minimum above the maximum.
  EXPECT_NE(text.find("\"minvalue\": 1E100"), std::string::npos);
  EXPECT_NE(text.find("\"maxvalue\": -1E100"), std::string::npos);
  const json document = json::parse(text);
  for (const char* type : {"ctUtot", "ctUx", "ctUy"}) {
    const json& minmax = document["resultsareas"][type]["minmax"];
    EXPECT_EQ(minmax["minnode"], -1);
    EXPECT_EQ(minmax["maxnode"], -1);
    EXPECT_EQ(minmax["minelement"], 0);
    EXPECT_EQ(minmax["maxelement"], 0);
    // Bands may still be listed, but without polygons; an empty list passes too.
    for (const json& band : document["resultsareas"][type]["contours"]) EXPECT_TRUE(band["Area"]["polygons"].empty());
  }
}

TEST(JsonModelDumpTest, A3DModelsNodesActiveElementsAndValues) {
  ScopedFakeResultData results;
  std::unique_ptr<TDataModel> model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  results.Last().SoilNodeScalar = [](const TSoilElem*, const TNode& ANode) { return ANode.Coord().Z; };
  ScopedTempFolder dir;
  WriteModelValuesJson(*model, TContourType::ctUz, dir.Path("box.json"));
  const json document = json::parse(dir.ReadFile("box.json"));
  // Nodes are written for the whole model, including those that belong just to the inactive
  // tetrahedron, while the results below cover the ten nodes of the active one.
  EXPECT_EQ(document["nodes"].size(), static_cast<std::size_t>(model->Nodes().Count()));
  ASSERT_EQ(document["elements"].size(), 1u);  // the second tetrahedron is inactive
  EXPECT_EQ(document["elements"][0]["nodeIds"].size(), 10u);
  EXPECT_EQ(document["elements"][0]["clusterId"], 1);
  EXPECT_EQ(document["results"].size(), 10u);
  for (const auto& [id, value] : document["results"].items()) {
    // The keys of the results are node numbers as text, which lead back to the node whose z the
    // fake data returned.
    const TNode node = model->Nodes().Get(std::stoi(id));
    EXPECT_DOUBLE_EQ(value.get<double>(), node.Coord().Z);
  }
}
