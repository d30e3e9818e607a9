// Symbols, glyphs, arrows and texts: what each answers picking and hints (side
// kind, number, description) with and without its model object, the symbol
// record made for each symbol type, and the defaults and setters that the
// renderers read.
#include "visualization/core/PlotRecSymbols.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "core/Box.h"
#include "core/SystemColors.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace plot_rec_symbols_test {

using enum TModelComponentType;

TEST(PlotRecSymbolsTest, ASymbolIsFlatWhileItCarriesALabel) {
  TPlotRecSymbol symbol;
  EXPECT_TRUE(symbol.IsFilled());
  EXPECT_EQ(symbol.RelativeSize(), 0.142857);
  EXPECT_TRUE(symbol.Is2D());
  EXPECT_EQ(symbol.GetID(), 0);
  // The empty script is what makes the symbol solid rather than flat. SetScript below switches
  // Is2D on with a label and off again with an empty one, so no separate flag has to be kept in
  // step.
  symbol.SetSymbolProperties(false, 0.5, false, "");
  EXPECT_FALSE(symbol.Is2D());
  EXPECT_FALSE(symbol.IsFilled());
  EXPECT_EQ(symbol.RelativeSize(), 0.5);
  symbol.SetScript("A");
  EXPECT_TRUE(symbol.Is2D());
  EXPECT_EQ(symbol.Script(), "A");
  symbol.SetScript("");
  EXPECT_FALSE(symbol.Is2D());
  EXPECT_EQ(symbol.Script(), "");
  // Filled and labelled sit beside the record's own switches without touching them.
  symbol.SetIsTransparent(true);
  // Transparency and depth sensitivity are changed while depth leading is left alone. It must
  // still be true afterwards, which shows that setting one switch does not disturb its neighbours.
  symbol.SetIsDepthSensitive(false);
  symbol.SetIsFilled(true);
  EXPECT_TRUE(symbol.IsTransparent());
  EXPECT_FALSE(symbol.IsDepthSensitive());
  EXPECT_TRUE(symbol.IsDepthLeading());
  EXPECT_TRUE(symbol.IsFilled());
  EXPECT_FALSE(symbol.Text());
  // A symbol adds only the point where it stands. Its relative size does not widen the box, so
  // both corners are (1, 2, 3).
  symbol.Position().SetPoint(1, 2, 3);
  TBox box;
  symbol.ExpandBoundingBox(box);
  test::ExpectNear(box.Min().AsQvxPointRec(), {1, 2, 3});
  test::ExpectNear(box.Max().AsQvxPointRec(), {1, 2, 3});
}

TEST(PlotRecSymbolsTest, SymbolsOfModelObjectsDescribeThemOnlyWhenTheyHaveThem) {
  // The model is declared before the symbols because they are given pointers to its objects, and
  // so it is destroyed after them.
  test::TPlotRecModel model;
  TPlotRecSymbolNode node;
  TPlotRecSymbolStressPoint stressPoint;
  TPlotRecSymbolPointSupport spring;
  TPlotRecSymbolAnchor anchor;
  struct TCase {
    TPlotRecSymbol* Symbol;
    TModelComponentType Side;
    std::int32_t ID;
    std::string Description;
  };
  // Without their objects, node and stress point symbols have no side kind at all, while springs
  // and anchors still answer point support. None of them has a number or a description.
  const TCase without[] = {{&node, esNone, 0, ""},
                           {&stressPoint, esNone, 0, ""},
                           {&spring, esPointSupport, 0, ""},
                           {&anchor, esPointSupport, 0, ""}};
  auto expectAnswers = [](std::span<const TCase> ACases) {
    for (const TCase& c : ACases) {
      // One loop checks all cases, so the class name is added to each message to tell which symbol
      // failed.
      EXPECT_EQ(c.Symbol->GetSide(), c.Side) << c.Symbol->ClassName();
      EXPECT_EQ(c.Symbol->GetID(), c.ID) << c.Symbol->ClassName();
      EXPECT_EQ(c.Symbol->GetShortDescription(nullptr), c.Description) << c.Symbol->ClassName();
    }
  };
  expectAnswers(without);

  // The same four symbols are now given their objects, and the answers must change with them. The
  // empty answers above therefore have to be checked before this point.
  node.SetNode(model.Data().Nodes().Get(17));
  // Items counts from 0 while the stress point's number counts from 1, so item 6 is described as
  // stress point 7. The node above is fetched by its number, 17, directly.
  stressPoint.SetStressPoint(model.Data().StressPoints().Items(6));
  spring.SetElemSide(model.StructureSide(TStructureType::fsPointLoad, 3));
  // An anchor symbol describes itself with the word for a spring, so side 4 reads "Spring 4"
  // although it comes from an anchor.
  anchor.SetElemSide(model.StructureSide(TStructureType::fsNodeToNodeAnchor, 4));
  const TCase with[] = {{&node, esNode, 17, "Node 17"},
                        {&stressPoint, esStressPoint, 7, "Stress point 7"},
                        {&spring, esPointSupport, 3, "Spring 3"},
                        {&anchor, esPointSupport, 4, "Spring 4"}};
  expectAnswers(with);
  // Setting a node or a side does not set a normal: both symbols keep the default along y.
  test::ExpectNear(node.Normal().AsQvxPointRec(), {0, 1, 0});
  test::ExpectNear(anchor.Normal().AsQvxPointRec(), {0, 1, 0});
}

TEST(PlotRecSymbolsTest, MaterialPointsAreDescribedWithTheirFullNumber) {
  // The second number is 2 to the power 40 and the third the largest 64-bit one. Neither fits 32
  // bits, so a description made from a narrower number would come out wrong.
  const std::uint64_t numbers[] = {42, 1ull << 40, std::numeric_limits<std::uint64_t>::max()};
  const char* texts[] = {"Material point 42", "Material point 1099511627776", "Material point 18446744073709551615"};
  for (int i = 0; i < 3; ++i) {
    TPlotRecSymbol_MPMPoint point(numbers[i]);
    EXPECT_EQ(point.GetShortDescription(nullptr), texts[i]);
    EXPECT_EQ(point.MaterialPointID(), numbers[i]);
    EXPECT_EQ(Ord(point.GetSide()), 39);
    // GetID stays 0 for these points whatever their number. Code that needs the number has to use
    // MaterialPointID.
    EXPECT_EQ(point.GetID(), 0);
  }
}

TEST(PlotRecSymbolsTest, EachSymbolTypeGetsItsRecordClassAndModelObject) {
  test::TPlotRecModel model;
  const TNode node = model.Data().Nodes().Get(3);
  TStressPoint* stressPoint = model.Data().StressPoints().Items(0);
  T3DElemSide* side = model.StructureSide(TStructureType::fsNodeToNodeAnchor);
  using enum TSymbol;
  struct TCase {
    TSymbol Type;
    // The reference is a variant that holds a stress point, a node, a side or nothing. Which of
    // them is accepted depends on the symbol type.
    TPlotRecReference Reference;
    std::string ClassName;
  };
  // The stress point symbol is listed twice, with its object and with an empty reference. The
  // empty one must give the same class with no stress point instead of raising.
  const TCase cases[] = {
      {symPlasticPointRect, stressPoint, "TPlotRecSymbolPlasticPointRect"},
      {symStressPoint, stressPoint, "TPlotRecSymbolStressPoint"},
      {symHardening, stressPoint, "TPlotRecSymbolHardening"},
      {symCapHardening, stressPoint, "TPlotRecSymbolCapHardening"},
      {symCap, stressPoint, "TPlotRecSymbolCap"},
      {symLiquefaction, stressPoint, "TPlotRecSymbolLiquefaction"},
      {symNode, node, "TPlotRecSymbolNode"},
      {symPipe, node, "TPlotRecSymbolPipe"},
      {symRotFix, {}, "TPlotRecSymbolRotationFixation"},
      {symPointSupport, side, "TPlotRecSymbolPointSupport"},
      {symAnchor, side, "TPlotRecSymbolAnchor"},
      {symStressPoint, {}, "TPlotRecSymbolStressPoint"},
  };
  const TQvxPointRec normal{0, 0, 1};
  for (const TCase& c : cases) {
    // The normal is passed by pointer because it is optional; null leaves the record's default, as
    // the plain node at the end shows.
    const auto symbol = CreateSymbolRecord(c.Type, c.Reference, &normal, false);
    EXPECT_EQ(symbol->ClassName(), c.ClassName);
    // These casts pick the checks that suit each record. A failed cast merely skips its check, so
    // the class name has to be compared first.
    if (auto* s = dynamic_cast<TPlotRecSymbolStressPoint*>(symbol.get())) {
      EXPECT_EQ(s->StressPoint(), std::holds_alternative<TStressPoint*>(c.Reference) ? stressPoint : nullptr);
    }
    if (auto* n = dynamic_cast<TPlotRecSymbolNode*>(symbol.get())) {
      EXPECT_EQ(n->Node(), node);
      test::ExpectNear(n->Normal().AsQvxPointRec(), normal);
    }
    if (auto* a = dynamic_cast<TPlotRecSymbolAnchor*>(symbol.get()))
      test::ExpectNear(a->Normal().AsQvxPointRec(), normal);
    if (dynamic_cast<TPlotRecSymbolPointSupport*>(symbol.get()) != nullptr) {
      EXPECT_EQ(symbol->ElemSide(), side);
    }
  }
  // The last argument asks for the selected form. For an anchor this is a class of its own, not a
  // switch on the ordinary record.
  EXPECT_EQ(CreateSymbolRecord(symAnchor, side, nullptr, true)->ClassName(), "TPlotRecSymbolAnchorSelected");
  // With neither node nor normal the record is still made: its node is empty and its normal is the
  // default (0, 1, 0).
  const auto plainNode = CreateSymbolRecord(symNode, {}, nullptr, false);
  test::ExpectNear(static_cast<TPlotRecSymbolNode&>(*plainNode).Normal().AsQvxPointRec(), {0, 1, 0});
  EXPECT_FALSE(static_cast<TPlotRecSymbolNode&>(*plainNode).Node());
}

TEST(PlotRecSymbolsTest, TheNineFixitySymbolsMapInOrderOntoTheFixityTypes) {
  for (int i = 0; i < 9; ++i) {
    // The symbol type is reached by counting on from symXFixation, and the same count gives the
    // fixity type. Both enumerations must therefore keep these nine entries together and in the
    // same order: entry 4 after symXFixation must make fixity type 4.
    const auto symbol = CreateSymbolRecord(static_cast<TSymbol>(Ord(TSymbol::symXFixation) + i), {}, nullptr, false);
    auto* fixation = dynamic_cast<TPlotRecSymbolFixation*>(symbol.get());
    // Stops the test before a null pointer is read if the symbol type made some other record.
    ASSERT_NE(fixation, nullptr);
    EXPECT_EQ(fixation->FixityType(), static_cast<TFixityType>(i));
    // Fixities stand for no model object, so they have neither a side kind nor a description.
    EXPECT_EQ(fixation->GetSide(), esNone);
    EXPECT_EQ(fixation->GetShortDescription(nullptr), "");
  }
}

TEST(PlotRecSymbolsTest, AReferenceOfTheWrongKindOrAnUnknownSymbolTypeRaises) {
  test::TPlotRecModel model;
  const TNode node = model.Data().Nodes().Get(1);
  TStressPoint* stressPoint = model.Data().StressPoints().Items(0);
  // A reference of another kind raises, whereas an empty one is accepted. A mix-up is thus
  // reported at once and does not end as a symbol without its object.
  EXPECT_THROW(CreateSymbolRecord(TSymbol::symNode, stressPoint, nullptr, false), EInvalidCast);
  EXPECT_THROW(CreateSymbolRecord(TSymbol::symCap, node, nullptr, false), EInvalidCast);
  // The selected form checks its reference just as strictly.
  EXPECT_THROW(CreateSymbolRecord(TSymbol::symAnchor, node, nullptr, true), EInvalidCast);
  // These types exist in the enumeration but have no record class, so creating one raises with
  // this message and does not return null.
  for (const TSymbol type : {TSymbol::symDot, TSymbol::symCircle, TSymbol::symRectXZ})
    EXPECT_EQ(test::MessageOf([&] { CreateSymbolRecord(type, {}, nullptr, false); }),
              "This symbol type is not supported yet.");
}

TEST(PlotRecSymbolsTest, DirectionGlyphsColourTheirFirstAxisWithTheRecord) {
  TPlotRecDirectionGlyph glyph;
  EXPECT_EQ(glyph.Axis1(), (TQvxPointRec{1, 0, 0}));
  EXPECT_EQ(glyph.Axis2(), (TQvxPointRec{0, 1, 0}));
  EXPECT_EQ(glyph.Axis3(), (TQvxPointRec{0, 0, 1}));
  EXPECT_EQ(glyph.Value1(), 1);
  EXPECT_EQ(glyph.Value2(), 2);
  EXPECT_EQ(glyph.Value3(), 3);
  EXPECT_EQ(glyph.GlyphType(), TDirGlyphType::dgtBox);
  // The second axis has a colour of its own, so the record's colour stays 0. Setting the first one
  // changes the record's colour to 0x11, and the second keeps its 0x22.
  glyph.SetColor2(0x22);
  EXPECT_EQ(glyph.Color(), 0);
  glyph.SetColor1(0x11);
  EXPECT_EQ(glyph.Color(), 0x11);
  EXPECT_EQ(glyph.Color2(), 0x22);
  // This sets all three axes, and through the first one the record's own colour as well.
  glyph.SetAllColors(0x33);
  EXPECT_EQ(glyph.Color(), 0x33);
  EXPECT_EQ(glyph.Color1(), 0x33);
  EXPECT_EQ(glyph.Color2(), 0x33);
  EXPECT_EQ(glyph.Color3(), 0x33);

  TPlotRecPositionGlyph position;
  EXPECT_EQ(position.Size(), 1.0);
  EXPECT_EQ(position.GlyphType(), TPosGlyphType::pgtSphere);
}

TEST(PlotRecSymbolsTest, ATextIsTransparentByItsOwnSwitchAndDescribedByItsText) {
  TPlotRecText text;
  EXPECT_EQ(text.FontName(), "Tahoma");
  EXPECT_EQ(text.FontSize(), 8);
  EXPECT_EQ(text.HorizontalAlignment(), TAlignment::taLeftJustify);
  EXPECT_EQ(text.VerticalAlignment(), TVerticalAlignment::taVerticalCenter);
  EXPECT_TRUE(text.Is2D());
  // The switch that other records use has no effect on the answer of a text. Only the last
  // argument of SetTextProperties turns it transparent.
  text.SetIsTransparent(true);
  EXPECT_FALSE(text.GetIsTransparent());

  const TQvxPoint at(4, 5, 6);
  text.SetTextProperties(at, "Soil_1", TAlignment::taCenter, TVerticalAlignment::taAlignTop, 0.5, "DejaVu Sans", 12,
                         {TFontStyle::fsBold}, clBtnFace, true);
  EXPECT_TRUE(text.GetIsTransparent());
  EXPECT_EQ(text.GetShortDescription(nullptr), "Soil_1");
  // The background is given as a system colour and is stored already resolved to its RGB value.
  EXPECT_EQ(text.BackgroundColor(), ColorToRGB(clBtnFace));
  EXPECT_EQ(text.FontStyle(), TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(text.Justify(), 0.5);
  // The text keeps a copy of the position, as the different address shows, so the caller's point
  // may change or go away afterwards.
  EXPECT_NE(&text.Position(), &at);
  test::ExpectNear(text.Position().AsQvxPointRec(), {4, 5, 6});
}

TEST(PlotRecSymbolsTest, ArrowsDrawShaftAndHeadAndSpanTheirPoints) {
  TPlotRecArrow arrow;
  EXPECT_EQ(arrow.GetShortDescription(nullptr), "Arrow");
  // Shaft and head have separate switches, and both are on from the start.
  EXPECT_TRUE(arrow.LineActive());
  EXPECT_TRUE(arrow.ArrowHeadActive());
  EXPECT_FALSE(arrow.IndependentRadius());
  EXPECT_EQ(arrow.ElemSide(), nullptr);
  // The two points are the ends of the arrow, and its box covers exactly these: neither shaft nor
  // head adds any thickness.
  arrow.SetHelperObjectProperties({-1, 0, 0}, {0, 2, 3});
  TBox box;
  arrow.ExpandBoundingBox(box);
  test::ExpectNear(box.Min().AsQvxPointRec(), {-1, 0, 0});
  test::ExpectNear(box.Max().AsQvxPointRec(), {0, 2, 3});
  // The rotation arrow gives a description of its own in place of the plain "Arrow".
  EXPECT_EQ(TPlotRecRotationArrow().GetShortDescription(nullptr), "Rotation Arrow");
}

}  // namespace plot_rec_symbols_test
}  // namespace qvx
