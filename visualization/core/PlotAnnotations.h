// Labels and lines a user places on a plot. A label shows a fixed text, the
// number of the node it sticks to, or the current result value at that node; a
// line may end in arrow or T caps; a measurement line shows the distance
// between its ends. An annotation belongs to one view or to the project, and
// applies to the whole project, one phase or one step. Anchor points follow a
// mesh node or stay at a fixed model position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class T3DElemSide;
class TDataModel;
class TDisplayManager;

#define QVX_ANNOTATION_SCOPE(X) X(asProject) X(asPhase) X(asStep)
QVX_ENUM(TAnnotationScope, std::uint8_t, QVX_ANNOTATION_SCOPE)
#undef QVX_ANNOTATION_SCOPE
#define QVX_CAPTION_TYPE(X) X(ctUserDefined) X(ctID) X(ctResultValue)
QVX_ENUM(TCaptionType, std::uint8_t, QVX_CAPTION_TYPE)
#undef QVX_CAPTION_TYPE
#define QVX_CONTEXT_TYPE(X) X(ctSoilElement) X(ctStructuralElement)
QVX_ENUM(TContextType, std::uint8_t, QVX_CONTEXT_TYPE)
#undef QVX_CONTEXT_TYPE
#define QVX_ANNOTATION_LINE_STYLE(X) X(lsSolid) X(lsDashed)
QVX_ENUM(TLineStyle, std::uint8_t, QVX_ANNOTATION_LINE_STYLE)
#undef QVX_ANNOTATION_LINE_STYLE
#define QVX_CAP_STYLE(X) X(csNone) X(csArrow) X(csT)
QVX_ENUM(TCapStyle, std::uint8_t, QVX_CAP_STYLE)
#undef QVX_CAP_STYLE

// Raised when an annotation holds something its storage cannot write.
QVX_DECLARE_EXCEPTION(EInvalidPlotAnnotationType, Exception);

class TAnnotationPoint : public TObject {
public:
  std::string ClassName() const override { return "TAnnotationPoint"; }
  // A new point of the same kind at the same place, owned by the caller.
  virtual std::unique_ptr<TAnnotationPoint> Clone() const = 0;
};

// Follows a mesh node (of the loaded data model; not owned).
class TNodeAnnotationPoint final : public TAnnotationPoint {
public:
  explicit TNodeAnnotationPoint(const TNode& ANode) : FNode(ANode) {}
  std::string ClassName() const override { return "TNodeAnnotationPoint"; }
  std::unique_ptr<TAnnotationPoint> Clone() const override { return std::make_unique<TNodeAnnotationPoint>(FNode); }
  const TNode& Node() const { return FNode; }

private:
  TNode FNode;
};

// A fixed model position.
class TStaticAnnotationPoint final : public TAnnotationPoint {
public:
  explicit TStaticAnnotationPoint(const TQvxPointRec& ACoord) : FCoord(ACoord) {}
  std::string ClassName() const override { return "TStaticAnnotationPoint"; }
  std::unique_ptr<TAnnotationPoint> Clone() const override { return std::make_unique<TStaticAnnotationPoint>(FCoord); }
  const TQvxPointRec& Coord() const { return FCoord; }

private:
  TQvxPointRec FCoord;
};

class TPlotAnnotation : public TObject {
public:
  // With a side of its own that leads a pick back to the annotation.
  TPlotAnnotation();
  ~TPlotAnnotation() override;
  TPlotAnnotation(const TPlotAnnotation&) = delete;
  TPlotAnnotation& operator=(const TPlotAnnotation&) = delete;
  std::string ClassName() const override { return "TPlotAnnotation"; }

  // A copy of the same class with its own side; scope and view switch copied.
  std::unique_ptr<TPlotAnnotation> Clone() const;
  void SetScopeAndID(TAnnotationScope AScope, std::int32_t AScopeID) {
    FScope = AScope;
    FScopeID = AScopeID;
  }

  bool ViewSpecific() const { return FViewSpecific; }
  void SetViewSpecific(bool AValue) { FViewSpecific = AValue; }
  TAnnotationScope Scope() const { return FScope; }
  void SetScope(TAnnotationScope AValue) { FScope = AValue; }
  std::int32_t ScopeID() const { return FScopeID; }
  void SetScopeID(std::int32_t AValue) { FScopeID = AValue; }
  T3DElemSide* ElemSide() const { return FElemSide.get(); }

protected:
  // A new annotation of the same class with the class's own fields.
  virtual std::unique_ptr<TPlotAnnotation> DoClone() const = 0;

private:
  bool FViewSpecific = false;
  TAnnotationScope FScope = TAnnotationScope::asProject;
  std::int32_t FScopeID = 0;
  std::unique_ptr<T3DElemSide> FElemSide;
};

class TLabelAnnotation : public TPlotAnnotation {
public:
  TLabelAnnotation() = default;
  std::string ClassName() const override { return "TLabelAnnotation"; }

  // The text shown for the label's own caption type and context.
  std::string GetDisplayedCaption(TDataModel* ADataModel, const TDisplayManager* ADisplayManager) const;
  // The caption: the text, "Node %d" (or "ID N/A" off a node), or the result
  // value with its unit ("Result N/A" when there is none). Exception
  // "Invalid caption-type: %d" for a type outside the enumeration.
  std::string GetDisplayedCaption(TCaptionType ACaptionType, TContextType AContextType, std::int32_t AContextID,
                                  TDataModel* ADataModel, const TDisplayManager* ADisplayManager) const;
  double GetResultValue(TDataModel* ADataModel, const TDisplayManager* ADisplayManager) const;
  // The value of the display type's leading contour type at the label's node,
  // within the soil element of that number or the structure at that index of
  // the structure list; NaN off a node, for a missing soil element or when the
  // data model has no value. EArgumentOutOfRangeException for a structure
  // index outside the list; Exception "Invalid context-type: %d" for a context
  // type outside the enumeration.
  double GetResultValue(TContextType AContextType, std::int32_t AContextID, TDataModel* ADataModel,
                        const TDisplayManager* ADisplayManager) const;

  // Takes AValue over (the present point is freed unless it is AValue, which then stays, owned once).
  void SetPosition(std::unique_ptr<TAnnotationPoint> AValue);
  TAnnotationPoint* Position() const { return FPosition.get(); }
  TCaptionType CaptionType() const { return FCaptionType; }
  void SetCaptionType(TCaptionType AValue) { FCaptionType = AValue; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string AValue) { FCaption = std::move(AValue); }
  TAlignment HorizontalAlignment() const { return FHorizontalAlignment; }
  void SetHorizontalAlignment(TAlignment AValue) { FHorizontalAlignment = AValue; }
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue) { FVerticalAlignment = AValue; }
  const TQvxPointRec& StaticOffset() const { return FStaticOffset; }
  void SetStaticOffset(const TQvxPointRec& AValue) { FStaticOffset = AValue; }
  TContextType ContextType() const { return FContextType; }
  void SetContextType(TContextType AValue) { FContextType = AValue; }
  std::int32_t ContextID() const { return FContextID; }
  void SetContextID(std::int32_t AValue) { FContextID = AValue; }
  bool SmartPositioning() const { return FSmartPositioning; }
  void SetSmartPositioning(bool AValue) { FSmartPositioning = AValue; }

protected:
  std::unique_ptr<TPlotAnnotation> DoClone() const override;

private:
  TCaptionType FCaptionType = TCaptionType::ctUserDefined;
  std::string FCaption;
  std::unique_ptr<TAnnotationPoint> FPosition;
  TAlignment FHorizontalAlignment = TAlignment::taCenter;
  TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
  TQvxPointRec FStaticOffset{0, 0, 0};
  TContextType FContextType = TContextType::ctSoilElement;
  std::int32_t FContextID = 0;
  bool FSmartPositioning = true;
};

class TLineAnnotation : public TPlotAnnotation {
public:
  static constexpr double kDefaultThickness = 3.0;

  TLineAnnotation() = default;
  std::string ClassName() const override { return "TLineAnnotation"; }

  // Each end owns its point: the point one end holds already stays; handing an
  // end the other end's point gives it a copy, so that no point is freed twice.
  void SetStartPoint(std::unique_ptr<TAnnotationPoint> AValue);
  void SetEndPoint(std::unique_ptr<TAnnotationPoint> AValue);
  TAnnotationPoint* StartPoint() const { return FStartPoint.get(); }
  TAnnotationPoint* EndPoint() const { return FEndPoint.get(); }
  TLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TLineStyle AValue) { FLineStyle = AValue; }
  double Thickness() const { return FThickness; }
  void SetThickness(double AValue) { FThickness = AValue; }
  TCapStyle StartCapStyle() const { return FStartCapStyle; }
  void SetStartCapStyle(TCapStyle AValue) { FStartCapStyle = AValue; }
  TCapStyle EndCapStyle() const { return FEndCapStyle; }
  void SetEndCapStyle(TCapStyle AValue) { FEndCapStyle = AValue; }

protected:
  // A new annotation of this class (the measurement line makes its own).
  virtual std::unique_ptr<TLineAnnotation> CreateEmpty() const { return std::make_unique<TLineAnnotation>(); }
  std::unique_ptr<TPlotAnnotation> DoClone() const override;

private:
  std::unique_ptr<TAnnotationPoint> FStartPoint;
  std::unique_ptr<TAnnotationPoint> FEndPoint;
  TLineStyle FLineStyle = TLineStyle::lsSolid;
  double FThickness = kDefaultThickness;
  TCapStyle FStartCapStyle = TCapStyle::csNone;
  TCapStyle FEndCapStyle = TCapStyle::csNone;
};

// A line that shows the measured distance between its ends.
class TMeasurementAnnotation final : public TLineAnnotation {
public:
  std::string ClassName() const override { return "TMeasurementAnnotation"; }

protected:
  std::unique_ptr<TLineAnnotation> CreateEmpty() const override { return std::make_unique<TMeasurementAnnotation>(); }
};

class TPlotAnnotationList : public TObjectList<TPlotAnnotation> {
public:
  TPlotAnnotationList() : TObjectList<TPlotAnnotation>(true) {}
  // Frees the present annotations and appends a clone of each of ASource's, in order.
  void Assign(const TPlotAnnotationList& ASource);
};

}  // namespace qvx
