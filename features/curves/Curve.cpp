/*
 * Holds a curve's points, phases, axis origins and display settings, and moves them to and from
 * XML. Loading fills the phases and points that the other methods work on: phases decide which
 * points count for the time step, and FNumSteps limits how many points are in use. The two origins
 * of X and Y tell which quantity an axis shows, from which captions and quantity types are
 * derived. Cloning goes through the same XML as saving, so a new field must be added to both
 * SaveToXML and LoadFromXML to survive a file or a clone.
 */
#include "features/curves/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <pugixml.hpp>

#include "core/Translate.h"
#include "features/curves/CurvePointFiles.h"
#include "features/curves/CurveXml.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/ProjectDataQuantityTypes.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace curve {

using namespace curve_xml;

// The data points in use: NumSteps, never more than the curve holds (a file may
// claim more steps than it carries points).
std::size_t PointsInUse(std::int32_t ANumSteps, std::size_t APointCount) {
  // Zero and negative counts are caught before the cast, because a negative number cast to size_t
  // would turn huge and let all points through. With 10 steps and 7 points the result is 7; with
  // -1 steps it is 0.
  return ANumSteps <= 0 ? 0 : std::min(static_cast<std::size_t>(ANumSteps), APointCount);
}

// The point a "NodeStressPointNode" element names in ADataModel; null when the
// model has no such node or stress point, or the element names an unknown
// structure type.
std::unique_ptr<TNodeStressPoint> ReadNodeStressPoint(const pugi::xml_node& AElement, TDataModel* ADataModel) {
  // Without a model the ids cannot be resolved, so an origin loaded this way has no point.
  if (!ADataModel) return nullptr;
  TPointVariant point;
  bool found = false;
  if (const auto id = ReadInteger(AElement, "NodeID")) {
    point = TPointVariant(ADataModel->Nodes().Get(*id));
    found = point.IsAssigned();
  }
  // Read after the node id, so when an element carries both, the stress point decides, including
  // whether anything was found.
  if (const auto id = ReadInteger(AElement, "StressPointID")) {
    point = TPointVariant(ADataModel->StressPoints().Get(*id));
    found = point.IsAssigned();
  }
  std::int32_t type = 0;
  ReadInto(ReadInteger(AElement, "StructureType"), type);
  std::int32_t number = 0;
  ReadInto(ReadInteger(AElement, "StructureNr"), number);
  // The range test must precede the cast below, so that no ordinal outside TStructureType gets
  // into the point.
  if (!found || type < 0 || type >= static_cast<std::int32_t>(EnumCount<TStructureType>())) return nullptr;
  return std::make_unique<TNodeStressPoint>(point, static_cast<TStructureType>(type), number);
}

void ReadPhase(const pugi::xml_node& AElement, TPhase& APhase) {
  // Both spellings are accepted, and the first one listed wins when an element has both; SaveToXML
  // writes "PhaseNr" and "ParentPhaseNr".
  if (const pugi::xml_node nr = FindFirstNodeByNames(AElement, {"PhaseNr", "PhaseNo"}))
    APhase.PhaseNr = ElementAsInteger(nr);
  if (const pugi::xml_node nr = FindFirstNodeByNames(AElement, {"ParentPhaseNr", "ParentPhaseNo"}))
    APhase.ParentPhaseNr = ElementAsInteger(nr);
  ReadInto(ReadFloat(AElement, "PhaseTimeStepInSeconds"), APhase.PhaseTimeStepInSeconds);
  ReadInto(ReadBool(AElement, "Enabled"), APhase.Enabled);
  ReadInto(ReadBool(AElement, "IsDyn"), APhase.IsDyn);
  ReadInto(ReadString(AElement, "Name"), APhase.Name);
}

// Comments and text between elements are children too in pugixml; leaving them out makes the size
// of the result the real number of phases or points, which LoadFromXML uses to size its point
// list.
std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& ANode) {
  std::vector<pugi::xml_node> elements;
  for (const pugi::xml_node& child : ANode.children())
    if (child.type() == pugi::node_element) elements.push_back(child);
  return elements;
}

}  // namespace curve

// --- TCurveDisplayOptions ----------------------------------------------------------------------

void TCurveDisplayOptions::LoadFromXML(const pugi::xml_node& ARoot) {
  using namespace curve_xml;
  // ARoot is the "DisplayOptions" element itself, whereas SaveToXML takes its parent and appends
  // that element.
  ReadInto(ReadInteger(ARoot, "Fitting"), Fitting);
  ReadInto(ReadInteger(ARoot, "LineStyle"), LineStyle);
  ReadInto(ReadInteger(ARoot, "LineColor"), LineColor);
  ReadInto(ReadInteger(ARoot, "LineWidth"), LineWidth);
  ReadInto(ReadBool(ARoot, "Markers"), Markers);
  ReadInto(ReadBool(ARoot, "MarkStartOfPhase"), MarkStartOfPhase);
  ReadInto(ReadInteger(ARoot, "MarkerStyle"), MarkerStyle);
  ReadInto(ReadInteger(ARoot, "MarkerWidth"), MarkerWidth);
  ReadInto(ReadInteger(ARoot, "MarkerColor"), MarkerColor);
  // The interval goes through its setter, as in Initialize, instead of being written straight into
  // the field like the others.
  if (const auto interval = ReadInteger(ARoot, "Interval")) SetInterval(*interval);
}

void TCurveDisplayOptions::SaveToXML(pugi::xml_node& ARoot) const {
  using namespace curve_xml;
  pugi::xml_node node = ARoot.append_child("DisplayOptions");
  WriteInteger(node, "Fitting", static_cast<int>(Fitting));
  WriteInteger(node, "LineStyle", LineStyle);
  WriteInteger(node, "LineColor", LineColor);
  WriteInteger(node, "LineWidth", LineWidth);
  WriteBool(node, "Markers", Markers);
  WriteBool(node, "MarkStartOfPhase", MarkStartOfPhase);
  WriteInteger(node, "MarkerStyle", static_cast<int>(MarkerStyle));
  WriteInteger(node, "MarkerWidth", MarkerWidth);
  WriteInteger(node, "MarkerColor", MarkerColor);
  WriteInteger(node, "Interval", FInterval);
}

// --- TPointOrigin ------------------------------------------------------------------------------

TPointOrigin::TPointOrigin() = default;
TPointOrigin::~TPointOrigin() = default;

// Stores a clone, so the origin owns its point and the caller keeps the one passed in; null clears
// the point.
void TPointOrigin::SetNSP(const TNodeStressPoint* AValue) { FNSP = AValue ? AValue->Clone() : nullptr; }

// A deep copy: the source's point is cloned through SetNSP, so both origins can be changed or
// destroyed independently.
void TPointOrigin::Assign(const TPointOrigin& ASource) {
  if (&ASource == this) return;
  SetNSP(ASource.FNSP.get());
  FContourType = ASource.FContourType;
  FProjectDataType = ASource.FProjectDataType;
  FStateParam = ASource.FStateParam;
}

void TPointOrigin::LoadFromXML(const pugi::xml_node& APointNode, TDataModel* ADataModel) {
  using namespace curve_xml;
  if (const pugi::xml_node point = FindNode(APointNode, "NodeStressPointNode"))
    FNSP = curve::ReadNodeStressPoint(point, ADataModel);
  if (const auto type = ReadInteger(APointNode, "ContourType")) {
    // An ordinal outside the enumeration (a file of another version) shows nothing.
    FContourType = *type >= 0 && *type < static_cast<std::int32_t>(ContourTypeCount) ? static_cast<TContourType>(*type)
                                                                                     : TContourType::ctUndefined;
  }
  // An ordinal out of range becomes 0, which the rest of the curve code reads as no project data;
  // the test before the cast also keeps larger numbers from being cut down to a valid-looking
  // byte.
  if (const auto type = ReadInteger(APointNode, "ProjectDataType"))
    FProjectDataType =
        *type >= 0 && *type < static_cast<std::int32_t>(ProjectDataTypeCount) ? static_cast<std::uint8_t>(*type) : 0;
  ReadInto(ReadInteger(APointNode, "StateParam"), FStateParam);
}

void TPointOrigin::SaveToXML(pugi::xml_node& ARoot) const {
  using namespace curve_xml;
  if (FNSP) {
    pugi::xml_node point = ARoot.append_child("NodeStressPointNode");
    SaveNodeStressPointToXML(*FNSP, point);
  }
  // Enumerations are stored as their ordinals, so inserting or reordering values of TContourType
  // would change what existing files mean.
  WriteInteger(ARoot, "ContourType", static_cast<int>(FContourType));
  WriteInteger(ARoot, "ProjectDataType", FProjectDataType);
  WriteInteger(ARoot, "StateParam", FStateParam);
}

// --- TCurve ------------------------------------------------------------------------------------

TCurve::TCurve(const TGenInfo* AGenInfo, TAxes ASpectrumTimeAxis)
    : FGenInfo(AGenInfo),
      FDisplayOptions(std::make_unique<TCurveDisplayOptions>()),
      FPointX(std::make_unique<TPointOrigin>()),
      FPointY(std::make_unique<TPointOrigin>()),
      FPointZ(std::make_unique<TPointOrigin>()),
      FSpectrumTimeAxis(ASpectrumTimeAxis),
      FSpectrumDataAxis(ASpectrumTimeAxis == TAxes::XAxis ? TAxes::YAxis : TAxes::XAxis) {
  SettingsFlags.AutoSpectrum = true;
  SettingsFlags.UseFFT = true;
  SettingsFlags.PtsOverlap = 0;
  SettingsFlags.NumSeg = 1;
  SettingsFlags.FreqStep = -1.0;
}

TCurve::~TCurve() = default;

// Resets the title, path, numbering and display options but leaves the stored points, phases,
// origins and spectrum settings alone. Because FNumSteps becomes 0, PointsInUse then counts none
// of the points that are still held.
void TCurve::Initialize() {
  FProjectPath.clear();
  FCurveTitle.clear();
  TCurveDisplayOptions& options = *FDisplayOptions;
  options.Fitting = TFittingType::ftNone;
  options.LineStyle = 0;
  options.LineWidth = 1;
  options.Markers = true;
  options.MarkStartOfPhase = false;
  options.MarkerWidth = 5;
  options.LineColor = 0;
  options.MarkerColor = 0;
  options.MarkerStyle = TPointShape::psSquare;
  options.SetInterval(1);
  FCurveNo = 0;
  FVisible = true;
  FNumSteps = 0;
  OldXType = OldYType = OldXNode = OldYNode = 0;
}

// Takes over settings only; points, phases, axis origins and spectrum axes stay those of this
// curve. FNumSteps is copied as well and may exceed the number of points held here, which is why
// the loops over points in use go through PointsInUse.
void TCurve::CopySettings(const TCurve& ASource) {
  if (&ASource == this) return;
  TimeStep = ASource.TimeStep;
  DynMax = ASource.DynMax;
  SettingsFlags = ASource.SettingsFlags;
  FCurveTitle = ASource.FCurveTitle;
  FProjectPath = ASource.FProjectPath;
  // Copies the values into this curve's own options object, so the two curves never share one.
  FDisplayOptions->Assign(*ASource.FDisplayOptions);
  Smoothing = ASource.Smoothing;
  SmoothingSize = ASource.SmoothingSize;
  FDataOrigin = ASource.FDataOrigin;
  FCurveNo = ASource.FCurveNo;
  FNumSteps = ASource.FNumSteps;
  FNumActiveSteps = ASource.FNumActiveSteps;
  FVisible = ASource.FVisible;
  FIsMinimaShown = ASource.FIsMinimaShown;
  FIsMaximaShown = ASource.FIsMaximaShown;
}

// Writes the curve to a temporary document and reads it back, so the clone has just what SaveToXML
// stores: points beyond FNumSteps, the computed data and the parameter info getters are not
// carried over. ADataModel is needed to find the origins' nodes and stress points again; with null
// the clone's origins have none.
std::unique_ptr<TCurve> TCurve::CreateClone(TDataModel* ADataModel) const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  SaveToXML(root);
  // The axis given here is provisional, since loading sets it from the saved "SpectrumTimeAxis".
  auto clone = std::make_unique<TCurve>(FGenInfo, TAxes::XAxis);
  clone->LoadFromXML(root.child("Curve"), ADataModel);
  return clone;
}

// Returns the first phase with this number, or null. The curve keeps ownership, and the pointer is
// invalid once LoadFromXML rebuilds the phase list.
TPhase* TCurve::GetPhase(TPhaseNrRec APhaseNr) const {
  for (const std::unique_ptr<TPhase>& phase : FPhases)
    if (phase->PhaseNr == APhaseNr.Nr) return phase.get();
  return nullptr;
}

// A number without a phase counts as disabled, so points that refer to an unknown phase are
// skipped by RecalcTimeStep.
bool TCurve::IsPhaseEnabled(std::int32_t APhaseNr) const {
  if (APhaseNr < 0) return false;
  const TPhase* phase = GetPhase(TPhaseNrRec::Create(APhaseNr));
  return phase && phase->Enabled;
}

// Sets TimeStep to the common X distance between successive points of enabled phases, or to -1
// when the distances differ or fewer than two such points exist. X values 0, 0.5, 1.0 give 0.5; 0,
// 0.5, 1.5 give distances 0.5 and 1.0, hence -1.
void TCurve::RecalcTimeStep() {
  const std::size_t count = curve::PointsInUse(FNumSteps, Points.size());
  double step = -1.0;
  std::size_t base = 0;
  while (base + 1 < count && !IsPhaseEnabled(Points[base].FPhaseNr)) ++base;
  // Written as base + 1 < count because count - 1 would wrap around for an unsigned count of 0.
  if (base + 1 < count) {
    for (std::size_t i = base + 1; i < count; ++i) {
      // Points of disabled phases are passed over without moving `base`, so the next distance
      // spans the gap from the last enabled point.
      if (!IsPhaseEnabled(Points[i].FPhaseNr)) continue;
      const double d = Points[i].X() - Points[base].X();
      // The negative start value means no distance has been taken yet; the first one becomes the
      // reference for the rest.
      if (step < 0.0) step = d;
      // The tolerance absorbs rounding: 0.3 - 0.2 and 0.2 - 0.1 differ slightly in binary floating
      // point yet count as the same step.
      if (std::fabs(d - step) >= 1e-10) {
        TimeStep = -1.0;
        return;
      }
      base = i;
    }
  }
  TimeStep = step;
}

// Negates the stored coordinates in place, so a second call with the same arguments restores them.
// The InvX and InvY flags are not changed, and points beyond those in use keep their sign.
void TCurve::InvertValues(bool AInvertX, bool AInvertY) {
  if (!AInvertX && !AInvertY) return;
  const std::size_t count = curve::PointsInUse(FNumSteps, Points.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (AInvertX) Points[i].FCoordinates[0] = -Points[i].FCoordinates[0];
    if (AInvertY) Points[i].FCoordinates[1] = -Points[i].FCoordinates[1];
  }
}

// Swaps X and Y in one data set, the computed data of a spectral curve or else the original
// points, here including those beyond FNumSteps.
void TCurve::ExchangeAxes(bool AIsSpectralCurve) {
  std::swap(OldXType, OldYType);
  std::swap(OldXNode, OldYNode);
  std::swap(InvX, InvY);
  std::vector<TPointRec>& points = AIsSpectralCurve ? ComputedCurveData : Points;
  for (TPointRec& point : points) std::swap(point.FCoordinates[0], point.FCoordinates[1]);
  // The axis roles follow the swapped coordinates: if times were in X they are now in Y, and
  // reading the time axis still yields times. Original points do not depend on these roles, so
  // they stay for a non-spectral curve.
  if (AIsSpectralCurve) std::swap(FSpectrumTimeAxis, FSpectrumDataAxis);
}

// True as soon as X or Y names neither a contour type nor project data; Z is not considered.
bool TCurve::OldFormat() const {
  const auto hasQuantity = [](const TPointOrigin& AOrigin) {
    return AOrigin.ContourType() != TContourType::ctUndefined || AOrigin.ProjectDataType() != 0;
  };
  return !hasQuantity(*FPointX) || !hasQuantity(*FPointY);
}

const TPointOrigin* TCurve::originOf(TAxes AAxis) const {
  switch (AAxis) {
    case TAxes::XAxis: return FPointX.get();
    case TAxes::YAxis:
    case TAxes::ZAxis: return FPointY.get();
  }
  return nullptr;
}

// Project data takes precedence over the contour type. For state and calculated parameters the
// getter supplies the name when one is set; otherwise a numbered text is built.
std::string TCurve::pointOriginDescription(const TPointOrigin& AOrigin) const {
  if (AOrigin.ProjectDataType() != 0) return ProjectDataTypeName(AOrigin.ProjectDataType());
  std::string text = ContourTypeCaptions()[AOrigin.ContourType()];
  if (AOrigin.ContourType() == TContourType::ctStateParameter) {
    if (FStateParamInfoGetter) {
      TStateParameterRec info;
      TQuantityType_DataModel quantity = TQuantityType_DataModel::qtdmUndefined;
      FStateParamInfoGetter(AOrigin.StateParam(), info, quantity);
      text = info.Name;
    } else {
      // StateParam counts from 0 and the caption from 1, so a StateParam of 2 reads "State
      // parameter 3".
      text = TranslateText("State parameter") + " " + std::to_string(AOrigin.StateParam() + 1);
    }
  } else if (AOrigin.ContourType() == TContourType::ctCalcParameter) {
    if (FCalcParamInfoGetter) {
      std::string name;
      std::string quantityText;
      TQuantityType_DataModel quantity = TQuantityType_DataModel::qtdmUndefined;
      // Calculated results use the same StateParam field as their index; the contour type tells
      // which of the two lists it refers to.
      FCalcParamInfoGetter(AOrigin.StateParam(), name, quantityText, quantity);
      text = name;
    } else {
      text = TranslateText("Calculated result") + " " + std::to_string(AOrigin.StateParam() + 1);
    }
  }
  return text;
}

std::string TCurve::GetAxesDescription(TAxes AAxis) const {
  const TPointOrigin* origin = originOf(AAxis);
  return origin ? pointOriginDescription(*origin) : std::string();
}

// Here the contour type decides, and project data is consulted only for ctNone. Parameter types
// depend on the getters: without one the result stays qtdmUndefined, while other contour types
// come from a fixed table.
TQuantityType_DataModel TCurve::GetQuantityType(TAxes AAxis) const {
  const TPointOrigin* origin = originOf(AAxis);
  TQuantityType_DataModel quantity = TQuantityType_DataModel::qtdmUndefined;
  if (!origin) return quantity;
  switch (origin->ContourType()) {
    case TContourType::ctStateParameter:
      if (FStateParamInfoGetter) {
        TStateParameterRec info;
        FStateParamInfoGetter(origin->StateParam(), info, quantity);
      }
      return quantity;
    case TContourType::ctCalcParameter:
      if (FCalcParamInfoGetter) {
        std::string name;
        std::string quantityText;
        FCalcParamInfoGetter(origin->StateParam(), name, quantityText, quantity);
      }
      return quantity;
    case TContourType::ctNone: return ProjectDataQuantityType(origin->ProjectDataType());
    default: return ContourTypeQuantityKinds()[origin->ContourType()];
  }
}

// Appends a "Curve" element to ARoot; LoadFromXML expects that element itself, not its parent.
void TCurve::SaveToXML(pugi::xml_node& ARoot) const {
  using namespace curve_xml;
  pugi::xml_node node = ARoot.append_child("Curve");

  pugi::xml_node settings = node.append_child("Settings");
  WriteInteger(settings, "CurveNo", FCurveNo);
  WriteInteger(settings, "NumSteps", FNumSteps);
  WriteBool(settings, "InvX", InvX);
  WriteBool(settings, "InvY", InvY);
  WriteBool(settings, "Visible", FVisible);
  WriteBool(settings, "AutoSpectrum", SettingsFlags.AutoSpectrum);
  WriteInteger(settings, "PtsPerSeg", SettingsFlags.PtsPerSeg);
  WriteFloat(settings, "FreqStep", SettingsFlags.FreqStep);
  WriteInteger(settings, "NumActiveSteps", FNumActiveSteps);
  WriteString(settings, "ProjectPath", FProjectPath);
  WriteString(settings, "CurveTitle", FCurveTitle);
  WriteFloat(settings, "Zeta", FZeta);
  WriteBool(settings, "IsMinimaShown", FIsMinimaShown);
  WriteBool(settings, "IsMaximaShown", FIsMaximaShown);
  // Only the time axis is stored, because loading derives the data axis from it.
  WriteInteger(settings, "SpectrumTimeAxis", static_cast<int>(FSpectrumTimeAxis));

  pugi::xml_node phases = node.append_child("Phases");
  for (const std::unique_ptr<TPhase>& phase : FPhases) {
    pugi::xml_node element = phases.append_child("Phase");
    WriteInteger(element, "PhaseNr", phase->PhaseNr);
    WriteInteger(element, "ParentPhaseNr", phase->ParentPhaseNr);
    WriteFloat(element, "PhaseTimeStepInSeconds", phase->PhaseTimeStepInSeconds);
    WriteBool(element, "Enabled", phase->Enabled);
    WriteBool(element, "IsDyn", phase->IsDyn);
    WriteString(element, "Name", phase->Name);
  }

  pugi::xml_node points = node.append_child("DataPoints");
  // Only points in use are written, so points beyond FNumSteps are gone after saving and loading.
  const std::size_t count = curve::PointsInUse(FNumSteps, Points.size());
  for (std::size_t i = 0; i < count; ++i) {
    const TPointRec& point = Points[i];
    pugi::xml_node element = points.append_child("Point");
    WriteAttributeInteger(element, "Prev", point.FPrevPoint);
    WriteAttributeInteger(element, "Phase", point.FPhaseNr);
    WriteAttributeInteger(element, "Step", point.FStepNr);
    // A coordinate that is no number is written as "NAN" and read back as such;
    // a missing one reads as 0 (so a zero Z is left out).
    WriteAttributeFloat(element, "X", point.X());
    WriteAttributeFloat(element, "Y", point.Y());
    if (point.Z() != 0.0) WriteAttributeFloat(element, "Z", point.Z());
  }

  // The same name and origin pairs appear in LoadFromXML; a name changed in one place only would
  // lose that origin on reading.
  for (const auto& [name, origin] :
       {std::pair{"PointX", FPointX.get()}, std::pair{"PointY", FPointY.get()}, std::pair{"PointZ", FPointZ.get()}}) {
    pugi::xml_node element = node.append_child(name);
    origin->SaveToXML(element);
  }
  WriteFloat(node, "TimeStep", TimeStep);
  WriteBool(node, "Smoothing", Smoothing);
  WriteFloat(node, "SmoothingSize", SmoothingSize);
  WriteInteger(node, "DataOrigin", static_cast<int>(FDataOrigin));
  FDisplayOptions->SaveToXML(node);
}

// Understands two layouts: the one SaveToXML writes, and one with the display options inside
// "Settings" and the points as child elements under "Points". Where both are present the saved
// layout is read later and wins. The list of phases or points is replaced only when its element
// exists.
void TCurve::LoadFromXML(const pugi::xml_node& ACurveNode, TDataModel* ADataModel) {
  using namespace curve_xml;
  // The curve's elements looked up in one walk: a lookup of its own would walk its points each time.
  const TFirstElements below(ACurveNode);
  if (const pugi::xml_node settings = below.Find("Settings")) {
    // Display options found among the settings are read first, so a separate "DisplayOptions"
    // element further down can override them.
    TCurveDisplayOptions& options = *FDisplayOptions;
    ReadInto(ReadInteger(settings, "CurveNo"), FCurveNo);
    ReadInto(ReadInteger(settings, "Fitting"), options.Fitting);
    ReadInto(ReadInteger(settings, "LineStyle"), options.LineStyle);
    ReadInto(ReadInteger(settings, "LineColor"), options.LineColor);
    ReadInto(ReadInteger(settings, "LineWidth"), options.LineWidth);
    ReadInto(ReadBool(settings, "Markers"), options.Markers);
    ReadInto(ReadBool(settings, "MarkStartOfPhase"), options.MarkStartOfPhase);
    ReadInto(ReadInteger(settings, "MarkerStyle"), options.MarkerStyle);
    ReadInto(ReadInteger(settings, "MarkerWidth"), options.MarkerWidth);
    if (const auto interval = ReadInteger(settings, "Interval")) options.SetInterval(*interval);
    ReadInto(ReadInteger(settings, "MarkerColor"), options.MarkerColor);
    ReadInto(ReadBool(settings, "UseFFT"), SettingsFlags.UseFFT);
    ReadInto(ReadInteger(settings, "NumSteps"), FNumSteps);
    ReadInto(ReadInteger(settings, "XType"), OldXType);
    ReadInto(ReadInteger(settings, "YType"), OldYType);
    ReadInto(ReadInteger(settings, "XNode"), OldXNode);
    ReadInto(ReadInteger(settings, "YNode"), OldYNode);
    ReadInto(ReadBool(settings, "InvX"), InvX);
    ReadInto(ReadBool(settings, "InvY"), InvY);
    ReadInto(ReadBool(settings, "Visible"), FVisible);
    ReadInto(ReadBool(settings, "AutoSpectrum"), SettingsFlags.AutoSpectrum);
    ReadInto(ReadInteger(settings, "PtsPerSeg"), SettingsFlags.PtsPerSeg);
    ReadInto(ReadFloat(settings, "FreqStep"), SettingsFlags.FreqStep);
    ReadInto(ReadInteger(settings, "NumActiveSteps"), FNumActiveSteps);
    ReadInto(ReadString(settings, "ProjectPath"), FProjectPath);
    ReadInto(ReadString(settings, "CurveTitle"), FCurveTitle);
    ReadInto(ReadFloat(settings, "Zeta"), FZeta);
    ReadInto(ReadBool(settings, "IsMinimaShown"), FIsMinimaShown);
    ReadInto(ReadBool(settings, "IsMaximaShown"), FIsMaximaShown);
    if (const auto axis = ReadInteger(settings, "SpectrumTimeAxis"))
      FSpectrumTimeAxis = *axis >= 0 && *axis < 3 ? static_cast<TAxes>(*axis) : TAxes::XAxis;
  }
  if (const pugi::xml_node phases = below.Find("Phases")) {
    FPhases.clear();
    for (const pugi::xml_node& element : curve::ChildElements(phases)) {
      auto phase = std::make_unique<TPhase>();
      curve::ReadPhase(element, *phase);
      FPhases.push_back(std::move(phase));
    }
  }
  if (const pugi::xml_node points = below.Find("Points")) {
    const std::vector<pugi::xml_node> elements = curve::ChildElements(points);
    // Sizing the list with fresh records drops the old points entirely, so nothing of a previous
    // curve shows through where an element lacks a value.
    Points.assign(elements.size(), TPointRec{});
    for (std::size_t i = 0; i < elements.size(); ++i) {
      TPointRec& point = Points[i];
      ReadInto(ReadInteger(elements[i], "PrevPoint"), point.FPrevPoint);
      ReadInto(ReadInteger(elements[i], "PhaseNo"), point.FPhaseNr);
      ReadInto(ReadInteger(elements[i], "StepNo"), point.FStepNr);
      ReadInto(ReadFloat(elements[i], "X"), point.FCoordinates[0]);
      ReadInto(ReadFloat(elements[i], "Y"), point.FCoordinates[1]);
    }
  }
  // The layout SaveToXML writes, with attributes instead of child elements; it also carries Z,
  // which the "Points" layout does not read.
  if (const pugi::xml_node points = below.Find("DataPoints")) {
    const std::vector<pugi::xml_node> elements = curve::ChildElements(points);
    Points.assign(elements.size(), TPointRec{});
    for (std::size_t i = 0; i < elements.size(); ++i) {
      TPointRec& point = Points[i];
      point.FPrevPoint = ReadAttributeInteger(elements[i], "Prev", 0);
      point.FPhaseNr = ReadAttributeInteger(elements[i], "Phase", 0);
      point.FStepNr = ReadAttributeInteger(elements[i], "Step", 0);
      point.FCoordinates[0] = ReadAttributeFloat(elements[i], "X", 0.0);
      point.FCoordinates[1] = ReadAttributeFloat(elements[i], "Y", 0.0);
      point.FCoordinates[2] = ReadAttributeFloat(elements[i], "Z", 0.0);
    }
  }
  for (const auto& [name, origin] :
       {std::pair{"PointX", FPointX.get()}, std::pair{"PointY", FPointY.get()}, std::pair{"PointZ", FPointZ.get()}})
    if (const pugi::xml_node element = below.Find(name)) origin->LoadFromXML(element, ADataModel);
  ReadInto(ReadFloat(below, "TimeStep"), TimeStep);
  ReadInto(ReadBool(below, "Smoothing"), Smoothing);
  ReadInto(ReadInteger(below, "SmoothingSize"), SmoothingSize);
  // Unlike an unknown contour type, an unknown origin is an error and not replaced by a default.
  // The settings, phases, points and axis origins read above are already in place when it is
  // thrown.
  if (const auto origin = ReadInteger(below, "DataOrigin")) {
    if (*origin < 0 || *origin >= static_cast<std::int32_t>(EnumCount<TCurveDataOrigin>()))
      throw EConvertError(Format("Unknown TCurveDataOrigin value: %d", {*origin}));
    FDataOrigin = static_cast<TCurveDataOrigin>(*origin);
  }
  if (const pugi::xml_node options = below.Find("DisplayOptions")) FDisplayOptions->LoadFromXML(options);
  // Must follow the settings, which may have changed the time axis: time on Y puts the data on X,
  // and time on X or Z puts it on Y.
  FSpectrumDataAxis = FSpectrumTimeAxis != TAxes::YAxis ? TAxes::YAxis : TAxes::XAxis;
}

// --- unit routines -----------------------------------------------------------------------------

TCurvePointCalcOrigin DataOriginToCalcOrigin(TCurveDataOrigin AOrigin) {
  // Every listed origin returns, so the exception below is reached only by a value outside these
  // five, such as a number cast to the enumeration.
  switch (AOrigin) {
    case TCurveDataOrigin::cdoCXX:
    case TCurveDataOrigin::cdoOtherCXX: return TCurvePointCalcOrigin::cpcoPreCalc;
    case TCurveDataOrigin::cdoVistar:
    case TCurveDataOrigin::cdoOtherVistar:
    case TCurveDataOrigin::cdoClipboard: return TCurvePointCalcOrigin::cpcoPostCalc;
  }
  throw Exception(Format("Unknown TCurveDataOrigin value: %d", {static_cast<int>(AOrigin)}));
}

// The order of ANames is the order of preference: the second name is tried only when the first is
// not found. Without a match the result is an empty node, which tests as false in a condition.
pugi::xml_node FindFirstNodeByNames(const pugi::xml_node& ANode, std::initializer_list<const char*> ANames) {
  for (const char* name : ANames)
    if (pugi::xml_node node = curve_xml::FindNode(ANode, name)) return node;
  return {};
}

}  // namespace qvx
