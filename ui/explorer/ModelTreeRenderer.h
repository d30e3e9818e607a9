// The model tree's renderer without widgets. Before each paint it brings the
// view up to date with the model through the tree's translator; per node it
// draws the eye and the checkbox in front of a controller, then a caption and
// a value: an object's caption (red and bold while its controller is
// selected), or a property's name and value with the unit of the presentation
// system of units, greyed where the property may not be read or written in the
// current phase. Colour properties get a swatch, Boolean ones a box drawn by
// the value renderer of their class. The material trees derive from it and
// override the virtual steps, so their order and arguments are kept.
#pragma once

#include <cstdint>
#include <string>

#include "core/Optional.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/QvxVirtualTree.h"

namespace qvx {

class TModelTree_Virtual;
struct TModelTreeNodeData;
class TQvxIntrinsicProperty;
class TSystemOfUnits;
class TController;

// The text modes of a node: the value followed by its unit, the value alone,
// or the name alone.
inline constexpr std::uint8_t kTextModeValueAndUnit = 0;
inline constexpr std::uint8_t kTextModeValue = 1;
inline constexpr std::uint8_t kTextModeName = 2;

// The text states' colours: greyed (RGB 160, 160, 160) and emphasised (red, bold).
inline constexpr TColor kGreyedTextColor = 0xA0A0A0;
inline constexpr TColor kEmphasisedTextColor = 0x0000FF;

class TModelTreeRenderer_Virtual : public TQvxVirtualTreeRenderer_Virtual {
public:
  explicit TModelTreeRenderer_Virtual(TModelTree_Virtual* AOwner);
  // Removes the query function of the presentation system of units.
  ~TModelTreeRenderer_Virtual() override;
  std::string ClassName() const override { return "TModelTreeRenderer_Virtual"; }

  TModelTree_Virtual* ModelTree() const;
  // The first query function that answers a system of units for this renderer.
  TSystemOfUnits* GetPresentationSystemOfUnits();
  // Replaces this renderer's query function by one answering AValue (nil lets
  // the lookup fall through to functions of lower priority).
  void SetPresentationSystemOfUnits(TSystemOfUnits* AValue);
  const TOptional<std::int32_t>& SystemOfUnitsQueryID() const { return FSystemOfUnitsQueryID; }

  // ---- handlers
  // The font, then the tree's OnBeforePaint, the translation and the view's
  // update; an exception there makes the tree recover instead.
  void BeforePaint(ITreeCanvas& ACanvas) override;
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
  // Paints every cell as if no edit were in progress, remembering the edit.
  void BeforeCellPaint(const TTreePaintInfo& APaintInfo) override;
  void AfterCellPaint(const TTreePaintInfo& APaintInfo) override;
  // The row as the accessibility interface reads it: the name and value it shows, in the markup where they are
  // drawn formatted ("γ_unsat#"), a Boolean's value in words; empty where the row shows nothing. A tree whose
  // renderer gives its cells texts (GetText) is read by them.
  std::string GetAccessibleText(TVirtualNode* ANode, int AColumn) override;

  // ---- the steps
  virtual void PrepareNodeFont(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo);
  virtual void DrawObjectNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                              TModelTreeNodeData* ANodeData);
  virtual void DrawPropertyNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                TModelTreeNodeData* ANodeData);
  virtual void DrawColorPropertyNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                     TModelTreeNodeData* ANodeData);
  virtual void DrawBooleanPropertyNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                       TModelTreeNodeData* ANodeData);
  virtual void GetEditingUnitText(std::string& AUnitText) { AUnitText.clear(); }
  virtual std::uint8_t GetPropertyTextMode() { return kTextModeValueAndUnit; }
  // Draws the name and then the value, centred vertically; the width drawn.
  virtual int DrawCaptionAndValue(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo, const TRect& ARect,
                                  bool AFormatValue, TQvxIntrinsicProperty* AIntrinsicProperty,
                                  const std::string& AName, const std::string& AValue, const std::string& AUnitText);
  virtual std::string GetCaptionSeparator() { return ":"; }

protected:
  // The node's caption or name and value in the rectangle; the width drawn (0 for nothing).
  int DrawNodeText(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo, const TRect& ARect,
                   TModelTreeNodeData* ANodeData, std::uint8_t AMode);
  void DrawEye(TModelTree_Virtual* ATree, ITreeCanvas& ACanvas, TController* AController, const TRect& ARect);
  void DrawCheckState(TModelTree_Virtual* ATree, ITreeCanvas& ACanvas, TController* AController, const TRect& ARect);

private:
  TOptional<std::int32_t> FSystemOfUnitsQueryID;
};

// The check image of a state, normal or pressed.
int CheckStateImageIndex(TControllerCheckState AState, bool APressed);

}  // namespace qvx
