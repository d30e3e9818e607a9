// Plot records: the small objects a plot's display list is made of, each
// describing one drawable thing (a batch of triangles, a line, a pipe, a disk,
// a symbol, a text, the model axes). Scene builders create and fill them, the
// layer lists of the plot data own them, renderers read their fields and ask
// their virtual queries, and picking maps a picked colour back to a record or
// one of its sub-items, which hints and selection then describe in text.
//
// Two branches: model records stand for a model element side (soil faces,
// structures), helper records for things that are not tied to one (texts,
// arrows, glyphs, symbols, cross sections). Records refer to element sides,
// nodes and stress points of the loaded data model without owning them.
//
// Records hold no OpenGL state; the arrays they hand to renderers are plain
// contiguous arrays of floats, bytes and 32-bit indices.
#pragma once

#include <string>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class T3DElemSide;
class TBox;
class TModel;
class TStructureGroup;

class TPlotRec : public TObject {
public:
  // The defaults: colour black, line width 1, opaque, depth sensitive and depth leading.
  explicit TPlotRec(T3DElemSide* AElemSide = nullptr) : FElemSide(AElemSide) {}
  TPlotRec(const TPlotRec&) = delete;
  TPlotRec& operator=(const TPlotRec&) = delete;
  ~TPlotRec() override = default;

  std::string ClassName() const override { return "TPlotRec"; }

  // Grows ABoundingBox by what the record draws; a plot's extent is the box
  // passed to every record of every layer.
  void ExpandBoundingBox(TBox& ABoundingBox) const { DoExpandBoundingBox(ABoundingBox); }

  // The element-side kind the record stands for.
  virtual TModelComponentType GetSide() const { return TModelComponentType::esNone; }
  virtual void SetElemSide(T3DElemSide* Value) { FElemSide = Value; }
  // A one-line description for hints and menus; AModel (may be null) gives the
  // entities whose names model records add.
  virtual std::string GetShortDescription(TModel* AModel) const;
  // Drawn as a thin line (no width).
  virtual bool IsLinear() const { return false; }
  // Drawn flat on the screen (texts, labels).
  virtual bool Is2D() const { return false; }
  virtual bool GetIsTransparent() const { return FIsTransparent; }
  virtual bool IsTwoSided() const { return false; }
  virtual bool GetIsDepthSensitive() const { return FIsDepthSensitive; }
  // Writes depth only when also tested against it.
  virtual bool GetIsDepthLeading() const { return FIsDepthLeading && FIsDepthSensitive; }
  // How many picking colours the record takes; a record with two or more hands
  // out one record per colour through GetSubItem (0-based).
  virtual int GetNrSubItems() const { return 1; }
  virtual TPlotRec* GetSubItem(int Index);
  // Gives back the room a batch keeps for items still to come (a full batch
  // grows by half, so up to a third of it is spare) once its scene is built;
  // what the record holds stays as it is. Nothing for other records.
  virtual void ReleaseSpareRoom() {}

  // The colour resolved to plain RGB (system colours such as clBtnFace included).
  void SetBasicProperties(TColor AColor, double ALineWidth);
  void SetBasicProperties(const TPlotRec& APlotRec);

  T3DElemSide* ElemSide() const { return FElemSide; }
  // A plain 0x00BBGGRR value.
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  // Line width, pipe radius or symbol scale, as each family uses it.
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double AValue) { FLineWidth = AValue; }
  // The stored switches; the queries above may answer otherwise.
  bool IsTransparent() const { return FIsTransparent; }
  void SetIsTransparent(bool AValue) { FIsTransparent = AValue; }
  bool IsDepthSensitive() const { return FIsDepthSensitive; }
  void SetIsDepthSensitive(bool AValue) { FIsDepthSensitive = AValue; }
  bool IsDepthLeading() const { return FIsDepthLeading; }
  void SetIsDepthLeading(bool AValue) { FIsDepthLeading = AValue; }
  // The renderers multiply the record's sizes by their symbol draw factor.
  bool UseSymbolSize() const { return FUseSymbolSize; }
  void SetUseSymbolSize(bool AValue) { FUseSymbolSize = AValue; }

protected:
  // Every field zero (no side, colour 0, width 0, not transparent, neither
  // depth sensitive nor depth leading): for records that keep none of the defaults.
  struct TZeroFields {};
  explicit TPlotRec(TZeroFields) : FLineWidth(0), FIsDepthSensitive(false), FIsDepthLeading(false) {}

  virtual void DoExpandBoundingBox(TBox& ABoundingBox) const = 0;

  // Two switches of the symbol records (filled, labelled), kept in the spare
  // bits beside the record's own so that the many symbols of a large model stay small.
  bool SymbolFilled() const { return FSymbolFilled; }
  void SetSymbolFilled(bool AValue) { FSymbolFilled = AValue; }
  bool SymbolLabelled() const { return FSymbolLabelled; }
  void SetSymbolLabelled(bool AValue) { FSymbolLabelled = AValue; }

private:
  T3DElemSide* FElemSide = nullptr;
  double FLineWidth = 1.0;
  TColor FColor = 0;
  bool FIsTransparent : 1 = false;
  bool FIsDepthSensitive : 1 = true;
  bool FIsDepthLeading : 1 = true;
  bool FUseSymbolSize : 1 = false;
  bool FSymbolFilled : 1 = true;
  bool FSymbolLabelled : 1 = true;
};

// Records as picking and the display list hand them around, not owned.
using TPlotRecList = TList<TPlotRec*>;

// A record that shows a model element side.
class TModelPlotRec : public TPlotRec {
public:
  using TPlotRec::TPlotRec;
  std::string ClassName() const override { return "TModelPlotRec"; }

  // The side's kind; esNone without side.
  TModelComponentType GetSide() const override;
  // By the side's kind: soil faces "Soil 3 (cluster 1)" (3D soil faces add the
  // description of the element's parent entity in brackets), structures
  // "Plate 1 [parent]"; empty without side and for other kinds.
  std::string GetShortDescription(TModel* AModel) const override;

  // The side's and colour and width of AModelPlotRec, the side set through
  // SetElemSide so that dependent switches follow.
  void SetModelProperties(const TModelPlotRec& AModelPlotRec);

  // The side's chain (-1 without structure), 0 without side.
  std::int32_t ChainNo() const;
  // The side's element number, 0 without side.
  std::int32_t ElemNo() const;
  // The groups of the side's structure; null for sides that are not of grouped
  // structure kinds (fixed-end anchors included) or have no structure.
  TStructureGroup* LargeGroup() const;
  TStructureGroup* SmallGroup() const;
};

// A record that stands for no model object.
class THelperPlotRec : public TPlotRec {
public:
  THelperPlotRec() = default;
  std::string ClassName() const override { return "THelperPlotRec"; }
};

// A helper drawn between two points.
class THelperObjectPlotRec : public THelperPlotRec {
public:
  std::string ClassName() const override { return "THelperObjectPlotRec"; }
  void SetHelperObjectProperties(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint) {
    FStartPoint = AStartPoint;
    FEndPoint = AEndPoint;
  }
  const TQvxPointRec& StartPoint() const { return FStartPoint; }
  const TQvxPointRec& EndPoint() const { return FEndPoint; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPointRec FEndPoint;
  TQvxPointRec FStartPoint;
};

// A helper drawn at one position, which callers change in place.
class THelperSymbolPlotRec : public THelperPlotRec {
public:
  std::string ClassName() const override { return "THelperSymbolPlotRec"; }
  TQvxPoint& Position() { return FPosition; }
  const TQvxPoint& Position() const { return FPosition; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPoint FPosition;
};

// A model record drawn between two points: the start at (0, 0, 0) and the end
// at (0, 1, 0) until set; callers change them in place.
class TModelObjectPlotRec : public TModelPlotRec {
public:
  TModelObjectPlotRec() : TModelPlotRec(nullptr) {}
  std::string ClassName() const override { return "TModelObjectPlotRec"; }
  TQvxPoint& StartPoint() { return FStartPoint; }
  TQvxPoint& EndPoint() { return FEndPoint; }
  const TQvxPoint& StartPoint() const { return FStartPoint; }
  const TQvxPoint& EndPoint() const { return FEndPoint; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPoint FEndPoint{0, 1, 0};
  TQvxPoint FStartPoint{0, 0, 0};
};

// The first record of the list (in order) that a picked position can be
// described by: model records without side, node symbols without node,
// point-support and anchor symbols without side and stress-point symbols
// without stress point are passed over; helper records (texts, arrows) count.
// Null for a null list or when every record is passed over.
TPlotRec* FindFirstModelPlotRec(const TPlotRecList* AList);

}  // namespace qvx
