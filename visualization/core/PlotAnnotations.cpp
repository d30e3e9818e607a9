/*
 * Implements how annotations own and copy their anchor points and how a label works out its text.
 * Clone copies the shared fields around the class's own DoClone, and list assignment is built on
 * it. Each annotation or line end must be the sole owner of its point, which the setters keep up
 * even when handed a point already held. A label's caption comes from its text, its node or a
 * result value, where NaN stands for "no value" throughout.
 */
#include "visualization/core/PlotAnnotations.h"

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"

namespace qvx {

namespace plot_annotations {

// The answer for "no value". NaN compares unequal even to itself, so callers have to test with
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Significant digits of a result value in a label.
constexpr int kResultValueDigits = 4;

}  // namespace plot_annotations

// The side is given this object's address, so every annotation needs a side of its own and none
// may be shared or copied.
TPlotAnnotation::TPlotAnnotation() : FElemSide(T3DElemSide::CreateGenericLink(this)) {}

// Defined here because the header only declares T3DElemSide, and the unique_ptr needs the complete
// type to delete it.
TPlotAnnotation::~TPlotAnnotation() = default;

std::unique_ptr<TPlotAnnotation> TPlotAnnotation::Clone() const {
  // DoClone supplies the object and the derived class's fields; the private ones of this class
  // follow here. The side is left out, as the copy's constructor has made one. A new field of this
  // class must be added below.
  std::unique_ptr<TPlotAnnotation> copy = DoClone();
  copy->FViewSpecific = FViewSpecific;
  copy->FScope = FScope;
  copy->FScopeID = FScopeID;
  return copy;
}

// Moving the same pointer in would delete the old point, which is the very object just taken over,
// and leave FPosition dangling. Null clears the position.
void TLabelAnnotation::SetPosition(std::unique_ptr<TAnnotationPoint> AValue) {
  // The point held already stays, owned once.
  if (AValue && AValue.get() == FPosition.get()) static_cast<void>(AValue.release());
  else FPosition = std::move(AValue);
}

std::unique_ptr<TPlotAnnotation> TLabelAnnotation::DoClone() const {
  auto copy = std::make_unique<TLabelAnnotation>();
  copy->FCaptionType = FCaptionType;
  copy->FCaption = FCaption;
  copy->FHorizontalAlignment = FHorizontalAlignment;
  copy->FVerticalAlignment = FVerticalAlignment;
  copy->FStaticOffset = FStaticOffset;
  copy->FContextType = FContextType;
  copy->FContextID = FContextID;
  copy->FSmartPositioning = FSmartPositioning;
  // Cloned, not shared, as each label frees its own point.
  if (FPosition) copy->FPosition = FPosition->Clone();
  return copy;
}

std::string TLabelAnnotation::GetDisplayedCaption(TDataModel* ADataModel,
                                                  const TDisplayManager* ADisplayManager) const {
  return GetDisplayedCaption(FCaptionType, FContextType, FContextID, ADataModel, ADisplayManager);
}

std::string TLabelAnnotation::GetDisplayedCaption(TCaptionType ACaptionType, TContextType AContextType,
                                                  std::int32_t AContextID, TDataModel* ADataModel,
                                                  const TDisplayManager* ADisplayManager) const {
  switch (ACaptionType) {
    case TCaptionType::ctUserDefined: return FCaption;
    case TCaptionType::ctID:
      if (const auto* point = dynamic_cast<const TNodeAnnotationPoint*>(FPosition.get()); point && point->Node())
        return Format(TranslateText("Node %d"), {point->Node().ID()});
      return TranslateText("ID N/A");
    case TCaptionType::ctResultValue: {
      const double value = GetResultValue(AContextType, AContextID, ADataModel, ADisplayManager);
      // This test also guards the lines below: GetResultValue gives NaN when either pointer is
      // null, so past it both can be used.
      if (std::isnan(value)) return TranslateText("Result N/A");
      const TContourType contourType = ADisplayManager->DisplayType().GetLeadingContourType();
      return Format("%s %s",
                    {FloatToTextDigits(value, plot_annotations::kResultValueDigits), ADataModel->GetUnit(contourType)});
    }
  }
  throw Exception(Format("Invalid caption-type: %d", {static_cast<int>(ACaptionType)}));
}

double TLabelAnnotation::GetResultValue(TDataModel* ADataModel, const TDisplayManager* ADisplayManager) const {
  return GetResultValue(FContextType, FContextID, ADataModel, ADisplayManager);
}

double TLabelAnnotation::GetResultValue(TContextType AContextType, std::int32_t AContextID, TDataModel* ADataModel,
                                        const TDisplayManager* ADisplayManager) const {
  const auto* point = dynamic_cast<const TNodeAnnotationPoint*>(FPosition.get());
  if (!point || !point->Node() || !ADataModel || !ADisplayManager || !ADisplayManager->DisplayType().IsImage())
    return plot_annotations::kNaN;
  const TContourType contourType = ADisplayManager->DisplayType().GetLeadingContourType();
  // Set by the data model through the pointer passed below; a hidden result is reported as NaN at
  // the end, whatever value came back.
  bool hidden = false;
  double value = plot_annotations::kNaN;
  switch (AContextType) {
    case TContextType::ctSoilElement: {
      // AContextID is an element's global ID here but a list index for structures, so context type
      // and ID must be changed together.
      TSoilElem* element = ADataModel->SoilElementList().Get(TSoilElemGlobalID{AContextID});
      value = ADataModel->GetSoilNodeContourTypeData(contourType, element, point->Node(), nullptr,
                                                     ADisplayManager->StateParameterIndex(), plot_annotations::kNaN,
                                                     ADisplayManager->UseSmoothing(), &hidden);
      break;
    }
    case TContextType::ctStructuralElement: {
      TStructure* structure = ADataModel->StructureList().Items(AContextID);
      value = ADataModel->GetStructureNodeContourTypeData(contourType, structure, point->Node(),
                                                          ADisplayManager->SmoothingType() != stNoSmoothing, &hidden);
      break;
    }
    default: throw Exception(Format("Invalid context-type: %d", {static_cast<int>(AContextType)}));
  }
  return hidden ? plot_annotations::kNaN : value;
}

namespace plot_annotations {

// Sets one end of a line: the point held already stays; the other end's point
// becomes a copy of its own, so that each point is owned, and freed, once.
void SetEnd(std::unique_ptr<TAnnotationPoint>& AEnd, const std::unique_ptr<TAnnotationPoint>& AOtherEnd,
            std::unique_ptr<TAnnotationPoint> AValue) {
  if (AValue && AValue.get() == AEnd.get()) {
    static_cast<void>(AValue.release());
  } else if (AValue && AValue.get() == AOtherEnd.get()) {
    // Given up before Clone is called, so that if Clone throws, the point still has just one
    // owner, the other end.
    static_cast<void>(AValue.release());
    AEnd = AOtherEnd->Clone();
  } else {
    AEnd = std::move(AValue);
  }
}

}  // namespace plot_annotations

void TLineAnnotation::SetStartPoint(std::unique_ptr<TAnnotationPoint> AValue) {
  plot_annotations::SetEnd(FStartPoint, FEndPoint, std::move(AValue));
}

void TLineAnnotation::SetEndPoint(std::unique_ptr<TAnnotationPoint> AValue) {
  plot_annotations::SetEnd(FEndPoint, FStartPoint, std::move(AValue));
}

std::unique_ptr<TPlotAnnotation> TLineAnnotation::DoClone() const {
  // CreateEmpty is virtual, so a measurement is cloned as a measurement without a DoClone of its
  // own.
  std::unique_ptr<TLineAnnotation> copy = CreateEmpty();
  if (FStartPoint) copy->FStartPoint = FStartPoint->Clone();
  if (FEndPoint) copy->FEndPoint = FEndPoint->Clone();
  copy->FStartCapStyle = FStartCapStyle;
  copy->FEndCapStyle = FEndCapStyle;
  copy->FLineStyle = FLineStyle;
  copy->FThickness = FThickness;
  return copy;
}

void TPlotAnnotationList::Assign(const TPlotAnnotationList& ASource) {
  // Without this, Clear would free the source's annotations before they could be cloned.
  if (&ASource == this) return;
  Clear();
  for (const TPlotAnnotation* annotation : ASource) Add(annotation->Clone());
}

}  // namespace qvx
