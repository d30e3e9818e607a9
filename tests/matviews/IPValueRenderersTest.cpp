// The value renderers of the property trees: which renderer serves which
// property, the texts they give, and what they draw into a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "materials/views/editors/IPValueRenderers.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/RecordingTreeCanvas.h"

namespace qvx {
namespace ip_value_renderers_test {

using R = TIPValueRenderersRegistry;

// The kinds the editor fixture lacks: a caption, a formatted text and a read-only number.
class TRenderedExtras : public TQvxObservableObject {
  QVX_METACLASS(TRenderedExtras, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "RenderedExtras"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    // The inherited declarations come first and are extended, so the base class's own properties
    // are kept.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Title", &TIPCaption::StaticClassType(), {}, "");
    list->Add("Formula", &TIPFormattedText::StaticClassType(), {}, "");
    // The read-only mark is part of the declaration, so "Result" is drawn as a disabled value
    // without any further setup.
    list->Add(
        std::make_unique<TIPDoubleDeclaration>("Result", TQvxIntrinsicPropertyConfig{ipkReadOnly}, 0.0, 0.0, "", -1));
    return list;
  }
};

// The order of the members matters: Extras is created with the manager inside F, so F has to be
// declared first and is destroyed after it.
struct IPValueRenderersTest : testing::Test {
  test::EditorFixture F;
  QvxPtr<TRenderedExtras> Extras = test::CreateOutsideUndo<TRenderedExtras>(F.Manager, "Wall");
  test::TRecordingTreeCanvas Canvas;

  TQvxIntrinsicProperty* X(const std::string& AName) const { return Extras->GetIntrinsicPropertyByName(AName); }
  // The exact class name is compared, so a descendant renderer can't pass for its base. The
  // renderer is a temporary, and the name is returned as a string of its own.
  static std::string RendererOf(TQvxIntrinsicProperty* AIP) {
    return R::CreateIPRendererFor(AIP)->RendererClass().ClassName();
  }
  // An empty AValue asks for the property's own value; a filled one is shown in its place. Numbers
  // with a unit come out in millimetres here.
  std::string Text(TQvxIntrinsicProperty* AIP, const TValue& AValue = {}) {
    return R::CreateIPRendererFor(AIP)->GetTextFromIP(AIP, &F.Millimetres, AValue);
  }
  // Unlike Text, this passes no unit system unless the test names one.
  void Render(TQvxIntrinsicProperty* AIP, const TRect& ARect, TRenderingFlags AFlags = {}, const TValue& AValue = {},
              TSystemOfUnits* AUnits = nullptr) {
    R::CreateIPRendererFor(AIP)->RenderIPToCanvas(AIP, AUnits, Canvas, ARect, AFlags, AValue);
  }
};

TEST_F(IPValueRenderersTest, EachPropertyGetsTheRendererOfItsNearestClass) {
  // Related kinds share a renderer: the password uses the text renderer, and both kinds of double
  // use the same one. "Blob" gets a renderer of its own for values that can't be shown, whereas it
  // has no editor at all.
  const std::vector<std::pair<TQvxIntrinsicProperty*, std::string>> cases = {
      {F.P("Label"), "TIPVRendererText"},         {F.P("Secret"), "TIPVRendererText"},
      {F.P("Notes"), "TIPVRendererLargeText"},    {F.P("Colour"), "TIPVRendererColor"},
      {F.P("Count"), "TIPVRendererInteger"},      {F.P("Depth"), "TIPVRendererDouble"},
      {F.P("Ratio"), "TIPVRendererDouble"},       {F.P("Flag"), "TIPVRendererBool"},
      {F.P("Mode"), "TIPVRendererEnum"},          {F.P("Blob"), "TIPVRendererNA"},
      {X("Title"), "TIPVRendererCaptionAndName"}, {X("Formula"), "TIPVFormattedText"},
  };
  for (const auto& [property, renderer] : cases) EXPECT_EQ(RendererOf(property), renderer) << property->Name();
  EXPECT_EQ(R::CreateIPRendererFor(F.P("Notes"))->GetRowHeightScaleFactor(), 2.0);
  EXPECT_EQ(R::CreateIPRendererFor(F.P("Label"))->GetRowHeightScaleFactor(), 1.0);
  // The text renderer already serves "Label", and registering it once more raises.
  EXPECT_THROW(R::RegisterAssociationClass(&TIPVRendererText::StaticClassType()), Exception);
}

TEST_F(IPValueRenderersTest, WithoutAnyRendererAskingForOneRaises) {
  // The registry is shared by the whole process, so it has to be filled again before the test ends
  // or later tests would find no renderer.
  UnregisterIPValueRenderers();
  EXPECT_FALSE(R::HasAssociationClassFor(F.P("Label")));
  try {
    R::CreateIPRendererFor(F.P("Label"));
    // ADD_FAILURE records the failure and goes on, so the registration at the end still runs when
    // nothing was raised.
    ADD_FAILURE() << "no renderer expected";
  } catch (const Exception& e) {
    // The message names the class of the property, not the property "Label" itself.
    EXPECT_STREQ(e.what(), "No proper renderer found for TIPText");
  }
  RegisterIPValueRenderers();
}

TEST_F(IPValueRenderersTest, TextsOfEveryKind) {
  // The accented letter takes two bytes in UTF-8, so this text has five characters in six bytes.
  // The five asterisks expected below show that the mask counts characters.
  F.Typed<TIPText>("Secret")->SetValue("h\u00e9llo");
  F.Typed<TIPInteger>("Count")->SetValue(-5);
  F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  // Red is the low byte: 0x10 is 16, 0xFF is 255 and 0x20 is 32, which gives the text "RGB 16,
  // 255, 32".
  F.Typed<TIPColor>("Colour")->SetValue(0x20FF10);
  F.Typed<TIPBoolean>("Flag")->SetValue(true);
  F.Typed<TIPEnumeration>("Mode")->SetIntValue(2);
  Extras->Property<TIPText>("Title")->SetValue("Retaining wall");
  EXPECT_EQ(Text(F.P("Secret")), "*****");
  F.Typed<TIPPassword>("Secret")->SetShown(true);
  EXPECT_EQ(Text(F.P("Secret")), "h\u00e9llo");
  EXPECT_EQ(Text(F.P("Count")), "-5");
  // In the project's unit (mm), with the default four digits.
  EXPECT_EQ(Text(F.P("Depth")), FloatToTextDigits(2500.0, 4));
  // Without a unit system the stored SI number is shown unconverted.
  EXPECT_EQ(R::CreateIPRendererFor(F.P("Depth"))->GetTextFromIP(F.P("Depth"), nullptr), FloatToTextDigits(2.5, 4));
  // A number that is not a number gives the same text as a property that can't be shown.
  F.Typed<TIPDouble>("Ratio")->SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Text(F.P("Ratio")), "N/A");
  EXPECT_EQ(Text(F.P("Colour")), "RGB 16, 255, 32");
  EXPECT_EQ(Text(F.P("Flag")), "True");
  EXPECT_EQ(Text(F.P("Mode")), "Bottom");
  EXPECT_EQ(Text(F.P("Blob")), "N/A");
  // A caption shows its owner's name unless they agree.
  EXPECT_EQ(Text(X("Title")), "Retaining wall [Wall]");
  Extras->Property<TIPText>("Title")->SetValue("Wall");
  EXPECT_EQ(Text(X("Title")), "Wall");
  // Substitutes: another material's values.
  EXPECT_EQ(Text(F.P("Mode"), TValue::FromInteger(0)), "Top");
  // An integer substitute is looked up among the choices, while a string is shown as it is, even
  // when it names none of them.
  EXPECT_EQ(Text(F.P("Mode"), TValue::FromString("Elsewhere")), "Elsewhere");
  EXPECT_EQ(Text(F.P("Flag"), TValue::FromBoolean(false)), "False");
  EXPECT_EQ(Text(F.P("Count"), TValue::FromInteger(7)), "7");
  // Substitutes are SI values too, so 0.001 is converted to 1 mm just like a stored value.
  EXPECT_EQ(Text(F.P("Depth"), TValue::FromDouble(0.001)), FloatToTextDigits(1.0, 4));
}

TEST_F(IPValueRenderersTest, NumbersAreRightAlignedBesideTheirUnitOrAcrossTheWholeCellWithoutIt) {
  F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  const TRect cell{0, 0, 200, 18};
  const std::string number = FloatToTextDigits(2500.0, 4);
  // The unit is measured with its leading blank, three characters in all, and ends flush with the
  // cell's right edge.
  const int unitWidth = Canvas.CharWidth * static_cast<int>(std::string(" mm").size());
  Render(F.P("Depth"), cell, {}, {}, &F.Millimetres);
  ASSERT_EQ(Canvas.TextsDrawn(), (std::vector<std::string>{number, " mm"}));
  // The number ends 4 pixels before the unit, so its start is found by taking the unit, the gap
  // and its own width from 200.
  EXPECT_EQ(Canvas.Texts[0].At.X, 200 - unitWidth - 4 - Canvas.CharWidth * static_cast<int>(number.size()));
  EXPECT_EQ(Canvas.Texts[1].At.X, 200 - unitWidth);
  // Centred vertically by the height of "Wg": (18 - 15) / 2 rounds to 2 (halves to even).
  EXPECT_EQ(Canvas.Texts[0].At.Y, 2);
  Canvas.Clear();
  // rfTextLeft has no effect on a number: without the unit it moves to the right edge, less the 4
  // pixels, and not to the left.
  Render(F.P("Depth"), cell, {rfNoUnit, rfTextLeft}, {}, &F.Millimetres);
  ASSERT_EQ(Canvas.TextsDrawn(), (std::vector<std::string>{number}));
  EXPECT_EQ(Canvas.Texts[0].At.X, 200 - 4 - Canvas.CharWidth * static_cast<int>(number.size()));
}

TEST_F(IPValueRenderersTest, ReadOnlyValuesAreGreyUnlessAlwaysEnabledAndHighlightedOnesBold) {
  Render(X("Result"), {0, 0, 100, 18});
  EXPECT_EQ(Canvas.LastText().FontColor, 0xA0A0A0);
  Canvas.Clear();
  // rfAlwaysEnabled lifts the grey of a read-only value and rfHighLighted adds the bold style.
  // They are independent and can be combined.
  Render(X("Result"), {0, 0, 100, 18}, {rfAlwaysEnabled, rfHighLighted});
  EXPECT_EQ(Canvas.LastText().FontColor, 0);
  EXPECT_TRUE(Canvas.LastText().FontStyle.Contains(TFontStyle::fsBold));
  // The canvas is as it was.
  EXPECT_FALSE(Canvas.GetFontStyle().Contains(TFontStyle::fsBold));
}

TEST_F(IPValueRenderersTest, ASubstituteValueShowsWhetherItDiffers) {
  F.Typed<TIPInteger>("Count")->SetValue(3);
  const TRect cell{10, 0, 110, 20};
  // A substitute equal to the stored 3 fills the whole cell with a pale ground and no frame, so
  // even an equal value is marked as a substitute.
  Render(F.P("Count"), cell, {}, TValue::FromInteger(3));
  ASSERT_EQ(Canvas.Rectangles.size(), 1u);
  EXPECT_EQ(Canvas.Rectangles[0].BrushColor, 0xFDF4E5);
  EXPECT_FALSE(Canvas.Rectangles[0].Framed);
  EXPECT_EQ(Canvas.Rectangles[0].Rect, cell);
  Canvas.Clear();
  Render(F.P("Count"), cell, {}, TValue::FromInteger(4));
  ASSERT_EQ(Canvas.Rectangles.size(), 1u);
  EXPECT_EQ(Canvas.Rectangles[0].BrushColor, 0xFBEED9);
  EXPECT_EQ(Canvas.Rectangles[0].PenColor, 0xD77800);
  EXPECT_TRUE(Canvas.Rectangles[0].Framed);
  // The frame leaves one pixel free above and below, so the cell from 0 to 20 is framed from 1 to
  // 19; the sides keep the cell's full width.
  EXPECT_EQ(Canvas.Rectangles[0].Rect, (TRect{10, 1, 110, 19}));
  // The number sits inside the frame: 2 pixels in, then 4.
  EXPECT_EQ(Canvas.LastText().At.X, 110 - 2 - 4 - Canvas.CharWidth);
  Canvas.Clear();
  // Doubles count as equal within 1e-10.
  F.Typed<TIPDouble>("Ratio")->SetValue(0.5);
  // The difference of 1e-11 is within the tolerance, so the ground for equal values is expected
  // although the two doubles are not identical.
  Render(F.P("Ratio"), cell, {}, TValue::FromDouble(0.5 + 1e-11));
  ASSERT_EQ(Canvas.Rectangles.size(), 1u);
  EXPECT_EQ(Canvas.Rectangles[0].BrushColor, 0xFDF4E5);
  // A text can't stand in for a double, unlike the enumeration's string substitute, and raises
  // instead of being drawn.
  EXPECT_THROW(Render(F.P("Ratio"), cell, {}, TValue::FromString("half")), Exception);
}

TEST_F(IPValueRenderersTest, EnumerationsGetAnArrowOnlyWhenTheCellIsWideEnough) {
  // The arrow would start at 40 - 16 = 24, right of the middle at 20, so it is drawn.
  Render(F.P("Mode"), {0, 0, 40, 18});
  EXPECT_EQ(Canvas.TextsDrawn(), (std::vector<std::string>{"Top"}));
  EXPECT_EQ(Canvas.Texts[0].At.X, 4);
  // A filled ground, then rows of 7, 5, 3 and 1 pixels in green.
  ASSERT_EQ(Canvas.Rectangles.size(), 5u);
  EXPECT_EQ(Canvas.Rectangles[0].Rect, (TRect{25, 1, 40, 17}));
  // Right and bottom edges are exclusive, so 29 to 36 is 7 pixels wide. Each row is one pixel high
  // and loses one pixel on either side, which keeps the tip centred.
  const std::vector<TRect> rows = {{29, 7, 36, 8}, {30, 8, 35, 9}, {31, 9, 34, 10}, {32, 10, 33, 11}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rectangle 0 is the ground, so the rows start at index 1.
    EXPECT_EQ(Canvas.Rectangles[i + 1].Rect, rows[i]) << i;
    EXPECT_EQ(Canvas.Rectangles[i + 1].BrushColor, 0x008000) << i;
  }
  // No arrow once its 16 pixels would reach into the cell's left half.
  Canvas.Clear();
  // Here the arrow would start at 30 - 16 = 14, just left of the middle at 15, so it is left out.
  Render(F.P("Mode"), {0, 0, 30, 18});
  EXPECT_TRUE(Canvas.Rectangles.empty());
  Canvas.Clear();
  // The same width away from the origin: 114 lies left of the cell's own middle at 115. Comparing
  // with half of the right edge, 65, would wrongly draw the arrow.
  Render(F.P("Mode"), {100, 0, 130, 18});
  EXPECT_TRUE(Canvas.Rectangles.empty());
}

TEST_F(IPValueRenderersTest, BooleansDrawTheirCheckImageCentredAndNoText) {
  struct TCase {
    bool Value;
    TRenderingFlags Flags;
    int Image;
  };
  // rfMixed outweighs the stored value, so both true and false give a mixed image; rfDisabled then
  // selects the disabled form of whichever image applies.
  const std::vector<TCase> cases = {
      {false, {}, kCheckUncheckedNormal},   {false, {rfDisabled}, kCheckUncheckedDisabled},
      {true, {}, kCheckCheckedNormal},      {true, {rfDisabled}, kCheckCheckedDisabled},
      {true, {rfMixed}, kCheckMixedNormal}, {false, {rfMixed, rfDisabled}, kCheckMixedDisabled}};
  for (const TCase& c : cases) {
    Canvas.Clear();
    F.Typed<TIPBoolean>("Flag")->SetValue(c.Value);
    Render(F.P("Flag"), {0, 0, 40, 18}, c.Flags);
    EXPECT_TRUE(Canvas.TextsDrawn().empty());
    ASSERT_EQ(Canvas.Images.size(), 1u);
    EXPECT_EQ(Canvas.Images[0].List, "VT_XP");
    EXPECT_EQ(Canvas.Images[0].Index, c.Image);
    // The image is 13 pixels wide and high. The spare 27 pixels across round up to 14, while the
    // spare 5 pixels down round down to 2.
    EXPECT_EQ(Canvas.Images[0].At.X, (0 + 40 - 13 + 1) / 2);
    EXPECT_EQ(Canvas.Images[0].At.Y, (0 + 18 - 13) / 2);
  }
}

TEST_F(IPValueRenderersTest, ColoursDrawASwatchAndTheirTextBesideIt) {
  F.Typed<TIPColor>("Colour")->SetValue(0x0000FF);
  Render(F.P("Colour"), {0, 0, 120, 18});
  ASSERT_EQ(Canvas.Rectangles.size(), 1u);
  // The swatch is inset 2 pixels above and below, which leaves 14 of 18 pixels, and it is as wide
  // as it is high.
  EXPECT_EQ(Canvas.Rectangles[0].Rect, (TRect{4, 2, 18, 16}));
  EXPECT_EQ(Canvas.Rectangles[0].BrushColor, 0x0000FF);
  EXPECT_EQ(Canvas.Rectangles[0].PenColor, 0);
  ASSERT_EQ(Canvas.TextsDrawn(), (std::vector<std::string>{"RGB 255, 0, 0"}));
  EXPECT_EQ(Canvas.Texts[0].At.X, 4 + 14 + 5);
  // A wide cell keeps the swatch at 20 pixels.
  Canvas.Clear();
  Render(F.P("Colour"), {0, 0, 120, 40});
  // The height grows to 36 with the cell, but the width stops at 20, so the swatch is no longer
  // square.
  EXPECT_EQ(Canvas.Rectangles[0].Rect, (TRect{4, 2, 24, 38}));
}

TEST_F(IPValueRenderersTest, FormattedTextsKeepTheirMarkupAndLargeTextsWrap) {
  Extras->Property<TIPText>("Formula")->SetValue("E_ref#");
  Render(X("Formula"), {0, 0, 100, 18});
  ASSERT_EQ(Canvas.Texts.size(), 1u);
  // The text must not be drawn as plain, or the markup characters in "E_ref#" would appear
  // literally.
  EXPECT_FALSE(Canvas.Texts[0].Plain);
  F.Typed<TIPText>("Notes")->SetValue("Several words of notes");
  Canvas.Clear();
  // The height of 36 is twice the usual 18, in line with the scale factor of 2 for large texts.
  Render(F.P("Notes"), {0, 0, 100, 36});
  ASSERT_EQ(Canvas.Texts.size(), 1u);
  // The recording canvas draws a wrapped text at the inner rectangle's corner.
  EXPECT_EQ(Canvas.Texts[0].At.X, 5);
  EXPECT_EQ(Canvas.Texts[0].At.Y, 2);
}

}  // namespace ip_value_renderers_test
}  // namespace qvx
