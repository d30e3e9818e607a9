// The plot annotations of a view and of its project: labels, lines with arrow
// or T caps, and measurement lines with their length, drawn with every full
// build over the structures, for the step the view shows.
#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_base_annotations {

constexpr const char* kAnnotationFont = "Tahoma";
constexpr std::int32_t kAnnotationFontSize = 9;
// The half length of a T cap, as a share of the mesh diagonal.
constexpr double kTCapShare = 0.015;
constexpr int kLengthDigits = 4;
// An arrow cap is an arrow over the line's last stretch of this share of the mesh diagonal (the whole line
// when shorter): an arrow's head grows with its length, so a cap of a share of the line would vanish under
// the line on a short one and swell on a long one.
constexpr double kArrowCapShare = 0.15;
constexpr double kArrowCapWidth = 1.0;

// Whether the annotation belongs to the phase and step the data model shows.
bool Applies(const TPlotAnnotation& AAnnotation, const TDataModel& AModel) {
  switch (AAnnotation.Scope()) {
    case TAnnotationScope::asProject: return true;
    case TAnnotationScope::asPhase: return AAnnotation.ScopeID() == AModel.PhaseNr();
    case TAnnotationScope::asStep: return AAnnotation.ScopeID() == AModel.StepNr();
  }
  return false;
}

// A unit direction across the line: horizontal where the line is not vertical.
TQvxPointRec Across(const TQvxPointRec& ADirection) {
  TQvxPointRec across = TQvxPointRec::Cross(ADirection, TQvxPointRec{0, 0, 1});
  if (across.Length() < 1e-6 * ADirection.Length()) across = TQvxPointRec::Cross(ADirection, TQvxPointRec{0, 1, 0});
  const double length = across.Length();
  return length > 0 ? (1 / length) * across : TQvxPointRec{0, 0, 0};
}

}  // namespace visualization_base_annotations

namespace vban = visualization_base_annotations;

bool TVisualizationBase::AnnotationPointPosition(const TAnnotationPoint* APoint, TQvxPointRec& APosition) {
  if (const auto* fixed = dynamic_cast<const TStaticAnnotationPoint*>(APoint)) {
    APosition = fixed->Coord();
    return true;
  }
  if (const auto* node = dynamic_cast<const TNodeAnnotationPoint*>(APoint); node && node->Node()) {
    APosition = GetSoilNodePosition(nullptr, node->Node(), FDisplayManager->IsConnectivityPlot());
    return true;
  }
  return false;
}

void TVisualizationBase::DrawPlotAnnotations() {
  if (!FPlotData || !FDataModel) return;
  for (const TPlotAnnotationList* list : {FLocalPlotAnnotations, FGlobalPlotAnnotations}) {
    if (!list) continue;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      if (const TPlotAnnotation* annotation = list->Items(i); annotation && vban::Applies(*annotation, *FDataModel))
        DrawPlotAnnotation(*annotation);
  }
}

void TVisualizationBase::DrawPlotAnnotation(const TPlotAnnotation& AAnnotation) {
  const TColorManager& colors = FProject->GetColorManager();
  const TColor ink = colors.GetColor(clLineAnnotation);
  const TColor paper = colors.GetColor(clHintBoxBg);
  const auto text = [&](const TQvxPointRec& AAt, const std::string& AText, TAlignment AHorizontal,
                        TVerticalAlignment AVertical) {
    FPlotData->AddText(AAt, AText, AHorizontal, AVertical, 0, vban::kAnnotationFont, vban::kAnnotationFontSize, {}, ink,
                       paper, false, TPlotRecLayer::layerAboveStructures);
  };
  if (const auto* label = dynamic_cast<const TLabelAnnotation*>(&AAnnotation)) {
    TQvxPointRec anchor;
    if (!AnnotationPointPosition(label->Position(), anchor)) return;
    const TQvxPointRec at = anchor + label->StaticOffset() + GetAnnotationOffset(AAnnotation, anchor);
    text(at, label->GetDisplayedCaption(FDataModel, FDisplayManager), label->HorizontalAlignment(),
         label->VerticalAlignment());
    return;
  }
  const auto* line = dynamic_cast<const TLineAnnotation*>(&AAnnotation);
  TQvxPointRec a, b;
  if (!line || !AnnotationPointPosition(line->StartPoint(), a) || !AnnotationPointPosition(line->EndPoint(), b)) return;
  const TPenStyle style = line->LineStyle() == TLineStyle::lsDashed ? TPenStyle::psDash : TPenStyle::psSolid;
  FPlotData->AddLine(a, b, ink, style, line->Thickness(), TPlotRecLayer::layerAboveStructures);
  const double cap = vban::kTCapShare * FDataModel->MeshDiag();
  const TQvxPointRec across = vban::Across(b - a);
  const auto drawCap = [&](TCapStyle AStyle, const TQvxPointRec& AFrom, const TQvxPointRec& ATo) {
    if (AStyle == TCapStyle::csArrow) {
      const TQvxPointRec along = ATo - AFrom;
      const double length = along.Length();
      if (!(length > 0)) return;
      const double stretch = std::min(1.0, vban::kArrowCapShare * FDataModel->MeshDiag() / length);
      FPlotData->AddArrow(ATo - stretch * along, ATo, ink, vban::kArrowCapWidth, TPlotRecLayer::layerAboveStructures);
    } else if (AStyle == TCapStyle::csT) {
      FPlotData->AddLine(ATo - cap * across, ATo + cap * across, ink, TPenStyle::psSolid, line->Thickness(),
                         TPlotRecLayer::layerAboveStructures);
    }
  };
  drawCap(line->StartCapStyle(), b, a);
  drawCap(line->EndCapStyle(), a, b);
  if (dynamic_cast<const TMeasurementAnnotation*>(line)) {
    const TGenInfo* info = FDataModel->GenInfo();
    const double k = info ? info->GetDistancePresentationCoefficient() : 1.0;
    const std::string unit = info ? info->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance) : "";
    text(0.5 * (a + b), Format("%s %s", {FloatToTextDigits(k * (b - a).Length(), vban::kLengthDigits), unit}),
         TAlignment::taCenter, TVerticalAlignment::taAlignBottom);
  }
}

}  // namespace qvx
