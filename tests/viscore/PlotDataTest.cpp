// The display list: what each Add… operation files on which layer and with
// which corners and switches, degenerate triangles and area texts, symbols
// and the two collections, and the hit plane.
#include "visualization/core/PlotData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Poly.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/PointExpectations.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace plot_data_test {

using enum TPlotRecLayer;

// The class names of a layer's records, in order.
std::vector<std::string> Classes(const TPlotData& AData, TPlotRecLayer ALayer) {
  // Names come out in filing order, so one comparison with an expected list checks the number, the
  // classes and the order of a layer's records together; an empty layer gives an empty list.
  std::vector<std::string> names;
  for (const TPlotRec* record : AData.GetPlotElementList(ALayer)) names.push_back(record->ClassName());
  return names;
}

// Sums over every layer by casting 0, 1, 2 and so on to the enum, which needs the enumerators to
// run from zero without gaps. Tests compare it with the expected number of records to catch one
// that landed on a layer they did not look at.
int TotalCount(const TPlotData& AData) {
  int count = 0;
  for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
    count += AData.GetPlotElementList(static_cast<TPlotRecLayer>(layer)).Count();
  return count;
}

// The caller owns the polygon. Where a test passes `*Polygon({...})` straight into a call, the
// polygon dies at the end of that statement, so a record checked afterwards cannot depend on it
// still existing.
std::unique_ptr<TPoly> Polygon(std::initializer_list<TQvxPointRec> APoints) {
  auto poly = std::make_unique<TPoly>();
  for (const TQvxPointRec& point : APoints) poly->Add(point);
  return poly;
}

TEST(PlotDataTest, ANewPlotHasEmptyLayersAndTheHitPlaneYZero) {
  TPlotData data;
  EXPECT_EQ(TotalCount(data), 0);
  EXPECT_EQ(data.CurrentNodeCollection(), nullptr);
  EXPECT_EQ(data.CurrentStressPointCollection(), nullptr);
  test::ExpectNear(data.HitPlane().Normal(), {0, 1, 0});

  // The corners show how the normal is oriented: P2 - P1 is (1, 0, 0) and P3 - P1 is (0, 1, 0),
  // whose cross product is (0, 0, 1). The expected normal is the opposite, so it is (P3 - P1) ×
  // (P2 - P1).
  data.HitPlane().SetZPlane(2.5);
  test::ExpectNear(data.HitPlane().P1().AsQvxPointRec(), {0, 0, 2.5});
  test::ExpectNear(data.HitPlane().P2().AsQvxPointRec(), {1, 0, 2.5});
  test::ExpectNear(data.HitPlane().P3().AsQvxPointRec(), {0, 1, 2.5});
  test::ExpectNear(data.HitPlane().Normal(), {0, 0, -1});
  // The same rule with P3 one unit up in z: (0, 0, 1) × (1, 0, 0) gives (0, 1, 0), the normal a
  // new plot starts with.
  data.HitPlane().SetYPlane(-3);
  test::ExpectNear(data.HitPlane().P3().AsQvxPointRec(), {0, -3, 1});
  test::ExpectNear(data.HitPlane().Normal(), {0, 1, 0});
  // Two coinciding points span no plane.
  data.HitPlane().SetPoints({0, 0, 0}, {0, 0, 0}, {1, 0, 0});
  // The cross product is the zero vector here and cannot be normalised; the plane answers with the
  // unit z vector, so callers still get a direction of length one.
  test::ExpectNear(data.HitPlane().Normal(), {0, 0, 1});
}

TEST(PlotDataTest, TrianglesAreFiledReversedUnlessTwoCornersCoincide) {
  const TQvxPointRec A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0};
  struct TCase {
    double Offset;  // of B from A in every coordinate
    bool Filed;
  };
  // The two offsets lie on either side of the tolerance for coinciding corners. The distances from
  // A are about 1.7e-11 and 1.7e-9, since the offset applies to all three coordinates.
  for (const TCase& c : {TCase{1e-11, false}, TCase{1e-9, true}}) {
    TPlotData data;
    const TQvxPointRec nearA{c.Offset, c.Offset, c.Offset};
    // A refused triangle is reported by a null result and leaves the layer empty, so callers that
    // use the returned record must check it first.
    EXPECT_EQ(data.AddTriangle(A, nearA, C, 0xFF, layerMain) != nullptr, c.Filed) << c.Offset;
    EXPECT_EQ(data.GetPlotElementList(layerMain).Count(), c.Filed ? 1 : 0) << c.Offset;
  }

  test::TPlotRecModel model;
  T3DElemSide* side = model.SoilSide(1, TModelComponentType::esSoil_Triangle_2D);
  TPlotData data;
  TPlotRecTriangle* triangle = data.AddTriangle(A, B, C, 0x123456, layerGeo, side, true, true);
  // The lines below dereference the pointer, so the test has to stop here if nothing was filed.
  ASSERT_NE(triangle, nullptr);
  test::ExpectNear(triangle->P1(), C);
  test::ExpectNear(triangle->P2(), B);
  test::ExpectNear(triangle->P3(), A);
  EXPECT_EQ(triangle->Color(), 0x123456);
  EXPECT_EQ(triangle->ElemSide(), side);
  EXPECT_TRUE(triangle->IsTransparent());
  EXPECT_TRUE(triangle->TwoSided());
  EXPECT_EQ(Classes(data, layerGeo), std::vector<std::string>{"TPlotRecTriangle"});

  // A square: (P1, P2, P3) and (P1, P3, P4), each reversed.
  TPlotData quad;
  // D goes in as the third corner and C as the fourth, so that A, B, D, C runs round the square
  // instead of crossing it.
  const TQvxPointRec D{1, 1, 0};
  quad.AddQuad(A, B, D, C, 7, layerMain);
  // Both records are fetched by index below, so the count must hold before going on.
  ASSERT_EQ(quad.GetPlotElementList(layerMain).Count(), 2);
  const auto* first = static_cast<const TPlotRecTriangle*>(quad.GetPlotElementList(layerMain)[0]);
  const auto* second = static_cast<const TPlotRecTriangle*>(quad.GetPlotElementList(layerMain)[1]);
  // The first triangle (A, B, D) is stored as D, B, A and the second (A, D, C) as C, D, A. Both
  // keep A as their last corner.
  test::ExpectNear(first->P1(), D);
  test::ExpectNear(first->P3(), A);
  test::ExpectNear(second->P1(), C);
  test::ExpectNear(second->P2(), D);
  test::ExpectNear(second->P3(), A);
}

TEST(PlotDataTest, AreaTextsDegradeFromQuadToTriangleToNothing) {
  const TQvxPointRec P1{0, 0, 0}, P2{2, 0, 0}, P3{2, 2, 0}, P4{0, 2, 0};
  struct TCase {
    const char* Name;
    TQvxPointRec Q1, Q2, Q3, Q4;
    // Empty when the text is dropped altogether; the loop then skips the checks of the record.
    std::vector<std::string> Filed;
    std::vector<TQvxPointRec> Stored;  // P1, P2, P3 (and P4) of the record
  };
  // Each row passes four corners and lists the stored ones in reverse. With P1 = P2 the call gets
  // P1, P1, P3, P4; one of the equal corners is dropped, leaving the triangle P1, P3, P4, which is
  // stored as P4, P3, P1.
  const TCase cases[] = {
      {"square", P1, P2, P3, P4, {"TPlotRecQuadText"}, {P4, P3, P2, P1}},
      {"P3 = P4", P1, P2, P3, P3, {"TPlotRecTriText"}, {P3, P2, P1}},
      {"P4 = P1", P1, P2, P3, P1, {"TPlotRecTriText"}, {P3, P2, P1}},
      {"P1 = P2", P1, P1, P3, P4, {"TPlotRecTriText"}, {P4, P3, P1}},
      {"P2 = P3", P1, P2, P2, P4, {"TPlotRecTriText"}, {P4, P2, P1}},
      {"P1 = P2 and P3 = P4", P1, P1, P3, P3, {}, {}},
      // One degenerate edge, and the triangle left over has two coinciding corners.
      {"P2 = P3, P4 on P2", P1, P2, P2, TQvxPointRec{2, 0, 1e-11}, {}, {}},
  };
  for (const TCase& c : cases) {
    // A fresh plot for each case keeps index 0 pointing at that case's record.
    TPlotData data;
    data.AddQuadAreaText(c.Q1, c.Q2, c.Q3, c.Q4, layerStructures, nullptr, TMaterialInfoText::mitCluster, true);
    // This must be an assertion that ends the test: the casts below are unchecked and are valid
    // only for the class names compared here.
    ASSERT_EQ(Classes(data, layerStructures), c.Filed) << c.Name;
    if (c.Filed.empty()) continue;
    // Text records of both shapes are read through the triangle class for their first three
    // corners; only the four-cornered one is cast further, to reach P4.
    const auto* text = static_cast<const TPlotRecTriangle*>(data.GetPlotElementList(layerStructures)[0]);
    test::ExpectNear(text->P1(), c.Stored[0]);
    test::ExpectNear(text->P2(), c.Stored[1]);
    test::ExpectNear(text->P3(), c.Stored[2]);
    if (c.Stored.size() == 4) test::ExpectNear(static_cast<const TPlotRecQuadText*>(text)->P4(), c.Stored[3]);
    EXPECT_EQ(text->MaterialInfoText(), TMaterialInfoText::mitCluster) << c.Name;
    EXPECT_EQ(text->AreaFormat(), TAreaFormat::afTextOnly) << c.Name;
    EXPECT_FALSE(text->IsDepthLeading()) << c.Name;
    EXPECT_FALSE(text->IsTransparent()) << c.Name;
    EXPECT_EQ(text->Color(), 0) << c.Name;
  }
}

TEST(PlotDataTest, PolyLinesAreClosedAndPolyPipesOpen) {
  // The first corner is not repeated at the end, so the number of records tells closed from open:
  // four lines round the square, but three pipes.
  const auto square = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  TPlotData data;
  data.AddPolyLine(*square, 5, TPenStyle::psDash, layerGeo);
  data.AddPolyPipes(*square, 6, 3, layerStructures);
  ASSERT_EQ(data.GetPlotElementList(layerGeo).Count(), 4);
  // The fourth line is the closing one, from the last corner back to the first.
  const auto* closing = static_cast<const TPlotRecLine*>(data.GetPlotElementList(layerGeo)[3]);
  test::ExpectNear(closing->StartPoint(), {0, 1, 0});
  test::ExpectNear(closing->EndPoint(), {0, 0, 0});
  // AddPolyLine is given no width, and its lines have width 0; the pipes below take theirs from
  // the call.
  EXPECT_EQ(closing->LineWidth(), 0.0);
  EXPECT_EQ(closing->LineStyle(), TPenStyle::psDash);
  ASSERT_EQ(data.GetPlotElementList(layerStructures).Count(), 3);
  // The third pipe ends at the fourth corner, and no further pipe leads back to the start.
  const auto* last = static_cast<const TPlotRecPipe*>(data.GetPlotElementList(layerStructures)[2]);
  test::ExpectNear(last->EndPoint(), {0, 1, 0});
  EXPECT_EQ(last->LineWidth(), 3.0);

  TPlotData single;
  // Closing a polygon of one point joins the point to itself, so one line of zero length is filed
  // rather than none.
  single.AddPolyLine(*Polygon({{2, 2, 2}}), 5, TPenStyle::psSolid, layerGeo);
  ASSERT_EQ(single.GetPlotElementList(layerGeo).Count(), 1);
  const auto* dot = static_cast<const TPlotRecLine*>(single.GetPlotElementList(layerGeo)[0]);
  test::ExpectNear(dot->StartPoint(), dot->EndPoint());
}

TEST(PlotDataTest, SelectedRecordsAreTransparentOnTheInteractionLayer) {
  // The same calls run on both layers, so a difference in transparency can come only from the
  // layer.
  for (TPlotRecLayer layer : {layerSelection, layerInteraction}) {
    const bool transparent = layer == layerInteraction;
    TPlotData data;
    EXPECT_EQ(data.AddSelectedCircle({0, 0, 0}, 1, true, layer, 1, nullptr)->IsTransparent(), transparent);
    EXPECT_EQ(data.AddSelectedNode({0, 0, 0}, TNode(), 1, "N", layer, 1)->IsTransparent(), transparent);
    EXPECT_EQ(data.AddSelectedStressPoint({0, 0, 0}, nullptr, 1, "S", layer, 1)->IsTransparent(), transparent);
    EXPECT_EQ(data.AddSelectedPipe({0, 0, 0}, {1, 0, 0}, 2, layer, 1)->IsTransparent(), transparent);
    // A selected triangle: transparent on the interaction layer whatever it is asked;
    // depth leading only when not asked to be transparent.
    for (bool asked : {false, true}) {
      // Transparency and depth leading are decided separately. Not asked for transparency on the
      // interaction layer, the triangle is both transparent and depth leading; asked for it, it is
      // transparent and not depth leading on either layer.
      TPlotRecTriangleSelected* triangle =
          data.AddSelectedTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, asked, false, layer, 1);
      EXPECT_EQ(triangle->IsTransparent(), asked || transparent);
      EXPECT_EQ(triangle->IsDepthLeading(), !asked);
    }
    // Four single records and the two triangles of the inner loop.
    EXPECT_EQ(data.GetPlotElementList(layer).Count(), 6);
  }
  // The selected node keeps its label; its normal only when one is given.
  TPlotData data;
  const TQvxPointRec normal{0, 0, 1};
  TPlotRecSymbolNodeSelected* node =
      data.AddSelectedNode({1, 2, 3}, TNode(), 0.5, "Node 7", layerSelection, 9, &normal);
  // The label string is held in Script(), while Text() is only a switch, which is on here.
  EXPECT_EQ(node->Script(), "Node 7");
  EXPECT_TRUE(node->Text());
  test::ExpectNear(node->Normal().AsQvxPointRec(), normal);
  test::ExpectNear(node->Position().AsQvxPointRec(), {1, 2, 3});
}

TEST(PlotDataTest, SymbolsFollowTheirTypeAndUnsupportedOnesFileNothing) {
  TPlotData data;
  // The symbol type selects the class of the record, which comes back through the base class. Its
  // class name is therefore asserted before the cast that reads the fixity type.
  TPlotRecSymbol* fixation =
      data.AddSymbol({1, 2, 3}, TSymbol::symYNFixation, {}, 0.3, 0x00FF00, false, true, layerGeo);
  ASSERT_EQ(fixation->ClassName(), "TPlotRecSymbolFixation");
  EXPECT_EQ(static_cast<TPlotRecSymbolFixation*>(fixation)->FixityType(), TFixityType::ftYNeg);
  EXPECT_EQ(fixation->Color(), 0x00FF00);
  EXPECT_EQ(fixation->LineWidth(), 1.0);
  EXPECT_FALSE(fixation->IsFilled());
  EXPECT_EQ(fixation->RelativeSize(), 0.3);
  test::ExpectNear(fixation->Position().AsQvxPointRec(), {1, 2, 3});

  // These types raise an error instead of returning null. The count at the end of the test also
  // shows that none of the failed calls leaves a record behind.
  for (TSymbol unsupported : {TSymbol::symDot, TSymbol::symCircle, TSymbol::symRectXZ})
    EXPECT_EQ(test::MessageOf([&] {
                data.AddSymbol({0, 0, 0}, unsupported, {}, 1, 0, true, false, layerGeo);
              }),
              "This symbol type is not supported yet.");
  // The cast on the null pointer makes this a reference to a stress point. A node symbol refuses
  // it although the pointer is null, so the kind of the reference matters and not just its value.
  EXPECT_THROW(data.AddSymbol({0, 0, 0}, TSymbol::symNode, TPlotRecReference(static_cast<TStressPoint*>(nullptr)), 1, 0,
                              true, false, layerGeo),
               EInvalidCast);
  // Only the fixation from the start of the test is on the layer.
  EXPECT_EQ(data.GetPlotElementList(layerGeo).Count(), 1);
}

TEST(PlotDataTest, TorusAndAxesGoToTheirOwnLayers) {
  TPlotData data;
  // None of these three calls takes a layer; the operation itself decides where its record goes.
  data.AddTorusWithArrow({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 0.1, 0, 1);
  data.Add3DModelAxes();
  data.Add2DModelAxes();
  EXPECT_EQ(Classes(data, layerAboveStructures), std::vector<std::string>{"TPlotRecTorusSegmentWithArrows"});
  // The order follows the calls: the 3D axes were added first.
  EXPECT_EQ(Classes(data, layerTopMost), (std::vector<std::string>{"TPlotRec3DModelAxis", "TPlotRec2DModelAxis"}));
  EXPECT_EQ(TotalCount(data), 3);
}

TEST(PlotDataTest, CrossSectionsKeepTheirCornersAndKind) {
  TPlotData data;
  // Both cross-section calls return 0, although the second record lands at index 1, so the result
  // cannot be used as a position on the layer.
  EXPECT_EQ(data.AddCrossSectionLine(TQvxPoint(0, 0, 0), TQvxPoint(5, 0, 0), 2, 3, TPenStyle::psDot, layerCrossSection),
            0);
  const auto plane = Polygon({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}});
  EXPECT_EQ(data.AddCrossSectionPlane(*plane, 3, 4, TPenStyle::psSolid, layerCrossSection), 0);
  const auto* line = static_cast<const TPlotRecCrossSec*>(data.GetPlotElementList(layerCrossSection)[0]);
  const auto* area = static_cast<const TPlotRecCrossSec*>(data.GetPlotElementList(layerCrossSection)[1]);
  EXPECT_EQ(line->PRCSType(), TPRCSType::prcsline);
  // The line's two end points are kept as a polygon of two corners, so both kinds are read through
  // Poly().
  EXPECT_EQ(line->Poly().Count(), 2);
  EXPECT_EQ(line->CrossSecIndex(), 2);
  EXPECT_FALSE(line->IsTransparent());
  EXPECT_FALSE(line->IsDepthLeading());
  EXPECT_EQ(area->PRCSType(), TPRCSType::prcsArea);
  // The three corners are kept as given, with no closing corner added.
  EXPECT_EQ(area->Poly().Count(), 3);
  // Only the area is transparent; the line on the same layer is not.
  EXPECT_TRUE(area->IsTransparent());
}

TEST(PlotDataTest, NodesAndStressPointsGoIntoTheCurrentCollectionOnly) {
  TPlotData data;
  EXPECT_EQ(test::MessageOf([&] {
              data.AddNode({0, 0, 0}, TNode(), 1, 0, true, false, {0, 1, 0});
            }),
            "AddNode needs a node collection: call AddNodeCollection first.");
  // The missing collection causes this error, not the null stress point: the same null is accepted
  // further down, once a collection exists.
  EXPECT_THROW(data.AddStressPoint({0, 0, 0}, nullptr, 1, 0, true, false), EInvalidOperation);

  // Each new node collection takes over as the current one. This first one stays on its layer but
  // receives no nodes once the second is added.
  TPlotRecNodeCollection* sprites = data.AddNodeCollection(layerGeo, true);
  EXPECT_EQ(sprites->ClassName(), "TPlotRecNodeCollectionPointSprite");
  TPlotRecNodeCollection* nodes = data.AddNodeCollection(layerGeo, false);
  EXPECT_EQ(data.CurrentNodeCollection(), nodes);
  TPlotRecStressPointCollection* points = data.AddStressPointCollection(layerAboveStructures);
  TPlotRecSymbolNode* node = data.AddNode({1, 0, 0}, TNode(), 0.2, 5, false, true, {0, 0, 1});
  data.AddStressPoint({2, 0, 0}, nullptr, 0.2, 6, true, false);
  EXPECT_EQ(nodes->Count(), 1);
  EXPECT_EQ(sprites->Count(), 0);
  EXPECT_EQ(points->Count(), 1);
  // AddNode returns the member itself, not a copy, so changes through the returned pointer reach
  // the collection.
  EXPECT_EQ(nodes->GetSymbolNode(0), node);
  test::ExpectNear(node->Normal().AsQvxPointRec(), {0, 0, 1});
  // A node added this way has no label, unlike a selected node.
  EXPECT_EQ(node->Script(), "");
  EXPECT_EQ(TotalCount(data), 3);  // the collections; their members are not filed on a layer

  // Once its layer is cleared, a collection is no longer current: the next node
  // meets a clear error instead of a freed record.
  data.GetPlotElementList(layerGeo).Clear();
  EXPECT_EQ(data.CurrentNodeCollection(), nullptr);
  // The stress points lie on another layer, so clearing the geometry layer leaves their collection
  // current. The pointers to both node collections and to the node must not be used from here on.
  EXPECT_EQ(data.CurrentStressPointCollection(), points);
  EXPECT_THROW(data.AddNode({0, 0, 0}, TNode(), 1, 0, true, false, {0, 1, 0}), EInvalidOperation);
  // Deleting the single record has the same effect on the current collection as clearing the whole
  // layer.
  data.GetPlotElementList(layerAboveStructures).Delete(0);
  EXPECT_EQ(data.CurrentStressPointCollection(), nullptr);
  EXPECT_THROW(data.AddStressPoint({0, 0, 0}, nullptr, 1, 0, true, false), EInvalidOperation);
}

TEST(PlotDataTest, BatchesArrowsTextsAndGlyphsKeepWhatTheyAreGiven) {
  TPlotData data;
  EXPECT_EQ(data.AddPlotContourRecTris(layerMain, true, false, true)->ClassName(), "TPlotRecContourTris");
  // Of the three switches only the middle one is on, and it arrives as TwoSided, so a swapped
  // order of the switches would show.
  TPlotRecTris* tris = data.AddPlotRecTris(layerMain, false, true, false);
  EXPECT_TRUE(tris->TwoSided());
  EXPECT_FALSE(tris->OneNormal());
  data.AddPlotRecLinePieces(layerMain);
  // This record goes to the scan line layer and is therefore missing from the list of the main
  // layer at the end.
  data.AddScanline(layerScanLine);
  TPlotRecArrow* arrow = data.AddArrow({0, 0, 0}, {1, 0, 0}, 8, 2.5, layerGeo);
  test::ExpectNear(arrow->EndPoint(), {1, 0, 0});
  EXPECT_EQ(arrow->LineWidth(), 2.5);
  TPlotRecText* text = data.AddText({1, 2, 3}, "4.5 kN", TAlignment::taCenter, TVerticalAlignment::taAlignTop, 0.5,
                                    "Arial", 9, {}, 10, 11, true, layerAboveStructures);
  EXPECT_EQ(text->Text(), "4.5 kN");
  EXPECT_EQ(text->FontSize(), 9);
  test::ExpectNear(text->Position().AsQvxPointRec(), {1, 2, 3});
  TPlotRecDirectionGlyph* glyph =
      data.AddDirGlyph({0, 0, 0}, 12, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 5, 6, TDirGlyphType::dgtEllips, layerMain);
  // The glyph's single colour, 12, comes back as Color3, and Value2 is the second of the three
  // values 4, 5 and 6.
  EXPECT_EQ(glyph->Color3(), 12);
  EXPECT_EQ(glyph->Value2(), 5);
  EXPECT_EQ(data.AddPosGlyph({0, 0, 0}, 3, 13, TPosGlyphType::pgtBox, layerMain)->GlyphType(), TPosGlyphType::pgtBox);
  EXPECT_EQ(data.AddRotationArrow({0, 0, 0}, 0.25, 14, 1, layerStructures)->Value(), 0.25);
  // Records of different classes share one list in the order of the calls. The arrow, the text and
  // the rotation arrow went to other layers.
  EXPECT_EQ(Classes(data, layerMain),
            (std::vector<std::string>{"TPlotRecContourTris", "TPlotRecTris", "TPlotRecLinePieces",
                                      "TPlotRecDirectionGlyph", "TPlotRecPositionGlyph"}));
}

}  // namespace plot_data_test
}  // namespace qvx
