/*
 * Implements a chart of curves and the list of charts of a project. A TGraph owns its curves and
 * settings, answers what its axes are called and measured in, takes curves from clipboard text,
 * and converts itself to and from XML. TGraphList reads one file of charts and one of preview
 * images, and writes both back. The previews carry no chart identity: they are matched to the
 * charts marked as on disk purely by order, so the charts must be read first and both writers must
 * walk the list alike. Saving a single chart only marks it; the file is written when the list is
 * saved.
 */
#include "features/curves/Graph.h"

#include <algorithm>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <pugixml.hpp>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "features/curves/CurveXml.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "visualization/core/ViewSettingsXml.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/ProjectManager.h"

namespace qvx {

// AddCurve takes the first colour here that no curve uses, so the order of the entries decides the
// colours of a new chart's curves.
const std::array<TColor, 15> CurvePalette{0xFF0000, 0x0000FF, 0x000000, 0xFF00FF, 0xFFFF00,
                                          0x00FF00, 0x000080, 0x008000, 0x008080, 0x800000,
                                          0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x00FFFF};

namespace {

// Empty when no program information is set, so that a message can still be shown.
std::string AppTitle() { return ProgramInfo() ? ProgramInfo()->ApplicationName() : std::string(); }

// ---- reading the settings: elements found below the node, depth first, any case ----

std::optional<bool> ReadBoolAny(const pugi::xml_node& ANode, std::string_view AName) {
  // A missing element gives no value rather than false, which lets ReadInto leave the setting as
  // it was.
  const pugi::xml_node node = FindXmlElement(ANode, AName);
  if (!node) return std::nullopt;
  return curve_xml::ElementAsBool(node);
}

std::optional<std::int32_t> ReadIntegerAny(const pugi::xml_node& ANode, std::string_view AName) {
  const pugi::xml_node node = FindXmlElement(ANode, AName);
  if (!node) return std::nullopt;
  return curve_xml::ElementAsInteger(node);
}

// A text that is no number counts as missing, just like an absent element. The invariant format is
// used so that a chart file reads the same under any regional settings.
std::optional<double> ReadFloatAny(const pugi::xml_node& ANode, std::string_view AName) {
  const pugi::xml_node node = FindXmlElement(ANode, AName);
  double value = 0.0;
  if (!node || !TryStrToFloat(Trim(std::string_view(node.text().get())), value, InvariantFormatSettings()))
    return std::nullopt;
  return value;
}

std::optional<std::string> ReadStringAny(const pugi::xml_node& ANode, std::string_view AName) {
  const pugi::xml_node node = FindXmlElement(ANode, AName);
  if (!node) return std::nullopt;
  return std::string(node.text().get());
}

// Assigns only when a value was found. An element absent from the file therefore leaves the target
// with the value it had before loading, normally its default.
template <class T, class U>
void ReadInto(const std::optional<U>& AValue, T& ATarget) {
  if (AValue) ATarget = static_cast<T>(*AValue);
}

// The enumerations of the settings keep what the file says only when it names a value.
template <class E>
void ReadEnumInto(const std::optional<std::int32_t>& AValue, E& ATarget) {
  // An enumeration of three values accepts 0, 1 and 2; for -1 or 3 the target keeps its value. The
  // sign is tested before the cast, which would turn a negative number into a huge one.
  if (AValue && *AValue >= 0 && static_cast<std::size_t>(*AValue) < EnumCount<E>()) ATarget = static_cast<E>(*AValue);
}

std::string VersionText() {
  const TVersionInfo version = VersionInfoOfApplication();
  if (version == TVersionInfo::Initial) return "1.0.0.0";
  // The major number is held relative to 2000, so 5 is written as 2005.
  return Format("%d.%d.%d.%d", {version.Major + 2000, version.Minor, version.UpdatePack, version.Build});
}

// Being marked as not returning, it can end the functions below after their switch without a dummy
// return value.
[[noreturn]] void UnexpectedSpectrumType(TSpecType AType) {
  throw Exception(Format("Fatal error: unexpected spectrum type %d ", {static_cast<int>(AType)}));
}

// Gives the name of the frequency or period axis; SpectrumAxisUnit must cover the same kinds,
// since a title is composed of both.
std::string SpectrumAxisName(TSpecType AType) {
  switch (AType) {
    case TSpecType::stFreq: return TranslateText("Frequency");
    case TSpecType::stAngFreq: return TranslateText("Angular frequency");
    case TSpecType::stPeriod: return TranslateText("Wave period");
  }
  UnexpectedSpectrumType(AType);
}

std::string SpectrumAxisUnit(TSpecType AType) {
  switch (AType) {
    case TSpecType::stFreq: return "Hz";
    case TSpecType::stAngFreq: return "rad/s";
    case TSpecType::stPeriod: return "s";
  }
  UnexpectedSpectrumType(AType);
}

// The parameter index belongs to the comparison: two user-defined state parameters share one
// contour type and differ only in that index.
bool SameOrigin(const TPointOrigin& A, const TPointOrigin& B) {
  return A.ContourType() == B.ContourType() && A.ProjectDataType() == B.ProjectDataType() &&
         A.StateParam() == B.StateParam();
}

// Anything but the X axis is answered with the Y origin, the Z axis included.
const TPointOrigin& OriginOfAxis(const TCurve& ACurve, TAxes AAxis) {
  return AAxis == TAxes::XAxis ? ACurve.PointX() : ACurve.PointY();
}

// The fields of a clipboard line: split at blanks and control characters; a
// field that begins with a double quote runs to the closing quote ("" inside
// stands for one quote).
std::vector<std::string> SplitFields(std::string_view ALine) {
  // For example, the line "a ""b""" 3 gives the two fields a "b" and 3. A quoted field may hold
  // blanks and may be empty; a quote that is never closed runs to the end of the line.
  std::vector<std::string> fields;
  std::size_t i = 0;
  const std::size_t n = ALine.size();
  while (i < n) {
    while (i < n && static_cast<unsigned char>(ALine[i]) <= ' ') ++i;
    // Reached when only blanks were left, so trailing blanks add no empty field.
    if (i >= n) break;
    std::string field;
    if (ALine[i] == '"') {
      ++i;
      while (i < n) {
        if (ALine[i] == '"') {
          // A doubled quote inside the field is one literal quote, so both characters are consumed
          // and the field goes on.
          if (i + 1 < n && ALine[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          // Steps over the closing quote. Characters that follow it without a blank are still
          // added to the same field, so "a"b gives ab.
          ++i;
          break;
        }
        field.push_back(ALine[i++]);
      }
      while (i<n&& static_cast<unsigned char>(ALine[i])> ' ') field.push_back(ALine[i++]);
    } else {
      while (i<n&& static_cast<unsigned char>(ALine[i])> ' ') field.push_back(ALine[i++]);
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

// Splits at LF, CR or CR LF and keeps empty lines between others. The results are views into the
// given text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view AText) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= AText.size(); ++i) {
    // The loop runs one past the last character so that a final line without a line end is also
    // taken. The position is tested first, because there is no character to read there.
    if (i == AText.size() || AText[i] == '\n' || AText[i] == '\r') {
      // At the end of the text a line is added only if it holds something: "a" followed by a line
      // end gives one line, not two, and an empty text gives none.
      if (i < AText.size() || i > start) lines.push_back(AText.substr(start, i - start));
      // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line.
      if (i + 1 < AText.size() && AText[i] == '\r' && AText[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

// The user's own number format has precedence. The invariant format is tried only when the decimal
// separator differs from a point and the first reading was refused.
double ReadClipboardNumber(const std::string& AField, const TFormatSettings& ASettings) {
  double value = 0.0;
  if (TryStrToFloat(AField, value, ASettings)) return value;
  if (ASettings.DecimalSeparator != "." && TryStrToFloat(AField, value, InvariantFormatSettings())) return value;
  // An unreadable field counts as zero, so the line still yields a point and the points stay in
  // step with the lines.
  return 0.0;
}

// Writes ABytes to "<AFileName>.tmp" and puts it in AFileName's place.
bool ReplaceFile(const std::string& AFileName, const void* ABytes, std::size_t ASize) {
  // The temporary file lies beside the target, so the final step is a rename within one directory.
  // Until then the old file is untouched, and a failed write costs only the temporary one.
  const std::string temporary = AFileName + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(ABytes), static_cast<std::streamsize>(ASize));
    // Flushing brings out errors, such as a full disk, that buffered writing has not yet reported.
    // The state is tested after it for that reason.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  // The inner block has ended here, so the stream is closed; some systems refuse to rename a file
  // that is still open.
  std::error_code error;
  std::filesystem::rename(temporary, AFileName, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

// Reads the file in binary, without any translation of line ends. The stream is opened at its end,
// so the first position asked for is the size.
bool ReadWholeFile(const std::string& AFileName, std::string& AContent) {
  std::ifstream in(AFileName, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  AContent.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(AContent.data(), size);
  // Cut to what was really read, in case the file became shorter after its size was taken.
  AContent.resize(static_cast<std::size_t>(in.gcount()));
  // A short read sets only the end and fail flags and is accepted; a real input error sets the bad
  // flag and gives false.
  return !in.bad();
}

}  // namespace

// ---- phase records -------------------------------------------------------------------------------------------------

void UpdateCurvePhaseRecs(TCurve& ACurve, const TProjectPhaseLookup& AProjectPhases) {
  // Without a lookup the phases keep what was stored with the curve.
  if (!AProjectPhases) return;
  for (const std::unique_ptr<TPhase>& phase : ACurve.Phases()) {
    TProjectPhaseInfo info;
    // A phase that the project no longer knows is left as it is, neither changed nor disabled.
    if (!AProjectPhases(phase->PhaseNr, info)) continue;
    // A negative number means that no parent is given, and the stored one stays.
    if (info.ParentPhaseNr >= 0) phase->ParentPhaseNr = info.ParentPhaseNr;
    phase->IsDyn = info.IsDyn;
    // A phase without calculation information is switched off. One that has it is not switched on
    // again, so a phase the user disabled stays disabled.
    if (!info.HasCalculationInfo) phase->Enabled = false;
    else phase->PhaseTimeStepInSeconds = info.IsDyn ? info.DynTime : info.Time;
  }
}

// ---- the chart ----------------------------------------------------------------------------------------------------

TGraph::TGraph(TDataModel* ADataModel, TProjectType AProjectType)
    : FDataModel(ADataModel), FProjectType(AProjectType) {}

TGraph::~TGraph() {
  // The body of a destructor runs before the members are destroyed, so the handler can still use
  // the curves and settings.
  if (OnDestroying) OnDestroying(*this);
}

// The one place where a chart makes its curves, for AddCurve as well as for loading, so that all
// of them can ask the data model about state and calculated parameters.
std::unique_ptr<TCurve> TGraph::newCurve(TAxes ASpectrumTimeAxis) const {
  auto curve = std::make_unique<TCurve>(FDataModel ? FDataModel->GenInfo() : nullptr, ASpectrumTimeAxis);
  if (FDataModel) {
    // The callbacks capture the model pointer and not the chart, so they do not depend on the
    // chart. The data model must outlive the curves.
    TDataModel* model = FDataModel;
    curve->SetStateParamInfoGetter(
        [model](std::int32_t AIndex, TStateParameterRec& AStateParam, TQuantityType_DataModel& AQuantityType) {
          model->GetStateParameterData(AIndex, AStateParam, AQuantityType);
        });
    curve->SetCalcParamInfoGetter([model](std::int32_t AIndex, std::string& AName, std::string& AQuantityText,
                                          TQuantityType_DataModel& AQuantityType) {
      model->GetCalcParameterData(AIndex, AName, AQuantityText, AQuantityType);
    });
  }
  return curve;
}

// Appends a curve with the next number, a colour of its own, a marker and a title, and makes it
// the active one. The returned reference stays valid while the curve is in the chart, because the
// list holds pointers to it.
TCurve& TGraph::AddCurve() {
  SettingsFlags.NumCurves = SettingsFlags.NumCurves + 1;
  Curves.push_back(newCurve(FSpectrumTimeAxis));
  // NumCurves may disagree with the list after a caller's edits: the new curve
  // is the last one whatever the count says.
  TCurve& curve = *Curves.back();
  curve.Initialize();
  std::size_t colourIndex = CurvePalette.size();
  for (std::size_t i = 0; i < CurvePalette.size(); ++i) {
    const TColor colour = CurvePalette[i];
    // A colour is taken if either the line or the marker of a curve has it. The new curve is
    // already in the list, so whatever colours it has at this point count as well.
    const bool used = std::any_of(Curves.begin(), Curves.end(), [colour](const std::unique_ptr<TCurve>& C) {
      return C->DisplayOptions().LineColor == colour || C->DisplayOptions().MarkerColor == colour;
    });
    if (!used) {
      colourIndex = i;
      break;
    }
  }
  // With all 15 colours taken, they are given out again by position: the 16th curve gets index 15
  // % 15 = 0, the first colour.
  if (colourIndex == CurvePalette.size()) colourIndex = (Curves.size() - 1) % CurvePalette.size();
  curve.DisplayOptions().LineColor = CurvePalette[colourIndex];
  curve.DisplayOptions().MarkerColor = CurvePalette[colourIndex];
  // Cycles through four marker shapes by the number of curves. The added 4 keeps the result in 0
  // to 3 even for a negative count: -1 % 4 is -1, which becomes 3.
  curve.DisplayOptions().MarkerStyle = static_cast<TPointShape>(((SettingsFlags.NumCurves % 4) + 4) % 4);
  curve.SetCurveNo(SettingsFlags.NumCurves);
  curve.SetCurveTitle(Format(TranslateText("Curve %d"), {SettingsFlags.NumCurves}));
  SettingsFlags.ActiveCurve = SettingsFlags.NumCurves;
  // Going from one curve to two empties the axis label texts. AddCurveFromText saves them
  // beforehand and puts them back.
  if (SettingsFlags.NumCurves == 2) {
    SettingsStrings.XLabel.clear();
    SettingsStrings.YLabel.clear();
  }
  return curve;
}

// Shows the message itself, so a caller only has to stop on false. AddCurve does not repeat this
// test.
bool TGraph::OkToAddCurve() const {
  if (SettingsFlags.NumCurves < MaxCurvesPerChart) return true;
  ShowErrorMessage(TranslateText("Maximum number of curves per chart reached."), AppTitle());
  return false;
}

// The argument is a position counted from 0, whereas the number stored in a curve counts from 1.
void TGraph::DeleteCurve(std::int32_t ACurveNo) {
  if (ACurveNo < 0 || ACurveNo >= NrCurves()) lists_detail::RaiseListIndexError(ACurveNo);
  Curves.erase(Curves.begin() + ACurveNo);
  // Closes the gap in the numbers: after removing position 1 from curves 1, 2 and 3, the loop
  // turns number 3 into 2.
  for (std::size_t i = static_cast<std::size_t>(ACurveNo); i < Curves.size(); ++i)
    Curves[i]->SetCurveNo(Curves[i]->CurveNo() - 1);
  SettingsFlags.NumCurves = SettingsFlags.NumCurves - 1;
}

// Swaps places in the list, which is also the order in which the curves are saved. The curve at
// the front matters beyond that: axis titles, units and groups are taken from it.
void TGraph::ExchangeCurves(std::int32_t ACurveNo1, std::int32_t ACurveNo2) {
  if (ACurveNo1 < 0 || ACurveNo1 >= NrCurves()) lists_detail::RaiseListIndexError(ACurveNo1);
  if (ACurveNo2 < 0 || ACurveNo2 >= NrCurves()) lists_detail::RaiseListIndexError(ACurveNo2);
  std::swap(Curves[static_cast<std::size_t>(ACurveNo1)], Curves[static_cast<std::size_t>(ACurveNo2)]);
}

// Everything that belongs to one axis must change sides together: scale, limits, grid, direction,
// label and unit. A new setting that exists per axis has to be added here too.
void TGraph::ExchangeAxes() {
  TGraphSettingsFlags& f = SettingsFlags;
  std::swap(f.XLin, f.YLin);
  std::swap(f.XAutoScale, f.YAutoScale);
  std::swap(f.XMin, f.YMin);
  std::swap(f.XMax, f.YMax);
  std::swap(f.HorGrid, f.VerGrid);
  std::swap(f.XFlip, f.YFlip);
  std::swap(f.XAxis, f.YAxis);
  std::swap(SettingsStrings.XLabel, SettingsStrings.YLabel);
  std::swap(SettingsStrings.XUnit, SettingsStrings.YUnit);
  for (const std::unique_ptr<TCurve>& curve : Curves) curve->ExchangeAxes(FGraphType != TGraphType::gtNormal);
  // The chart's own record of the axis with time or frequency follows the curves, because AddCurve
  // gives it to the curves that come later.
  if (!Curves.empty()) FSpectrumTimeAxis = Curves.front()->SpectrumTimeAxis();
  // The request is now carried out. If the flag stayed set it would be saved, and LoadFromXML
  // would exchange the axes a second time.
  f.Exchange = false;
}

// Takes the groups from the first curve alone. A chart without curves keeps the groups it had.
void TGraph::GetGroups() {
  if (Curves.empty()) return;
  const TCurve& first = *Curves.front();
  GroupX = GetCurveDataGroup(first.PointX().ContourType(), first.PointX().ProjectDataType());
  GroupY = GetCurveDataGroup(first.PointY().ContourType(), first.PointY().ProjectDataType());
}

// Sorts a quantity into its group. Without a contour type the project data ordinal decides;
// otherwise the tests run in order and the first that matches wins.
TCurveDataGroup TGraph::GetCurveDataGroup(TContourType AContourType, std::uint8_t AProjectDataType) {
  using G = TCurveDataGroup;
  if (AContourType == TContourType::ctNone) {
    switch (AProjectDataType) {
      case 0: return G::cdgNone;
      case 1: return G::cdgStep;
      case 2:
      case 3: return G::cdgTime;
      case 5:
      case 6:
      case 7: return G::cdgForce;
      // Whatever has no case of its own is a multiplier, ordinal 4 for instance, and so is any
      // ordinal above 7.
      default: return G::cdgMultiplier;
    }
  }
  if (InDisplacementGroup(AContourType)) return G::cdgDisplacement;
  if (InVelocityGroup(AContourType)) return G::cdgVelocity;
  if (InAccelerationGroup(AContourType)) return G::cdgAcceleration;
  if (InStrainGroup(AContourType)) return G::cdgStrain;
  if (InStressGroup(AContourType)) return G::cdgStress;
  if (InStateParameterGroup(AContourType)) return G::cdgStateParameters;
  if (AContourType == TContourType::ctStateParameter) return G::cdgUserDefinedStateParameters;
  if (AContourType == TContourType::ctCalcParameter) return G::cdgCalculatedResults;
  if (InPorePressureGroup(AContourType)) return G::cdgPorePressure;
  if (InFlowGroup(AContourType)) return G::cdgFlow;
  if (InStructureForceGroup(AContourType)) return G::cdgStructureForce;
  if (InInterfaceStressGroup(AContourType)) return G::cdgInterfaceStress;
  return G::cdgNone;
}

bool TGraph::AllCurvesSameResult(TAxes AAxis) const {
  // Must come first: an empty list has no front element, and a single curve agrees with itself.
  if (Curves.size() <= 1) return true;
  const TPointOrigin& first = OriginOfAxis(*Curves.front(), AAxis);
  return std::all_of(Curves.begin() + 1, Curves.end(),
                     [&](const std::unique_ptr<TCurve>& C) { return SameOrigin(OriginOfAxis(*C, AAxis), first); });
}

// Translates a chart side into a role. A normal chart returns the axis ordinal itself, 0 to 2. In
// the derived chart types 0 is the side with time, period or frequency and 1 is the side with the
// values, wherever ExchangeAxes has put them.
std::int32_t TGraph::axisKind(TAxes AAxis) const {
  if (FGraphType == TGraphType::gtNormal) return static_cast<std::int32_t>(AAxis);
  return !Curves.empty() && AAxis == Curves.front()->SpectrumTimeAxis() ? 0 : 1;
}

// Gives the extra state that cross-section charts need, and null for the other types, so callers
// use the result as the test whether to delegate. The chart owns the object.
TSpecificGraphTypeState* TGraph::SpecificGraphTypeState(TGraphType AType) const {
  if (AType != TGraphType::gtCrossSectionCurves) return nullptr;
  // Created on first use, even from a const method, and kept from then on, so repeated calls work
  // on the same state.
  if (!FCrossSectionCurvesState)
    FCrossSectionCurvesState = std::make_unique<TCsCurveGraphState>(FDataModel ? FDataModel->GenInfo() : nullptr);
  return FCrossSectionCurvesState.get();
}

// Not const, because finding the group names updates GroupX and GroupY. A chart without curves has
// no description, whereas GetUnit raises an error for it.
std::string TGraph::GetAxesDescription(TAxes AAxis) {
  if (Curves.empty()) return {};
  const std::int32_t kind = axisKind(AAxis);
  // From here on the role is used as an axis: role 0 asks for the X quantity and role 1 for the Y
  // quantity.
  const TAxes kindAxis = static_cast<TAxes>(kind);
  // Cross-section charts are answered completely here, so their type does not reach the switch
  // below.
  if (TSpecificGraphTypeState* state = SpecificGraphTypeState(FGraphType)) return state->GetAxesDescription(kindAxis);
  const TCurve& first = *Curves.front();
  switch (FGraphType) {
    case TGraphType::gtNormal:
      // While all curves plot the same quantity, its own name is the best title; curves with
      // differing quantities share only the name of their group.
      if (AllCurvesSameResult(kindAxis)) return first.GetAxesDescription(kindAxis);
      if (kind == 2) return {};
      // The groups are refreshed right before use, since curves may have been added, removed or
      // reordered since the last call.
      GetGroups();
      return CurveDataGroupName(static_cast<std::uint32_t>(kind == 0 ? GroupX : GroupY));
    case TGraphType::gtPSA: return TranslateText(kind == 1 ? "PSA ('g')" : "Period");
    case TGraphType::gtDRF: return TranslateText(kind == 1 ? "Relative displacement" : "Period");
    case TGraphType::gtArias: return TranslateText(kind == 1 ? "Arias intensity" : "Dynamic time");
    case TGraphType::gtAmplification:
      return kind == 1 ? TranslateText("Amplification") : SpectrumAxisName(SettingsFlags.SpecType);
    case TGraphType::gtFourierPower:
    case TGraphType::gtFourierAmplitude: {
      if (kind == 0) return SpectrumAxisName(SettingsFlags.SpecType);
      // The result reads like "Power (…)", with the name of the transformed quantity, or of its
      // group when the curves differ, between the brackets.
      std::string text = TranslateText(FGraphType == TGraphType::gtFourierPower ? "Power" : "Amplitude") + " (";
      if (AllCurvesSameResult(TAxes::YAxis)) {
        text += first.GetAxesDescription(TAxes::YAxis);
      } else {
        GetGroups();
        text += CurveDataGroupName(static_cast<std::uint32_t>(GroupY));
      }
      return text + ")";
    }
    default: break;
  }
  throw Exception(Format("Fatal error: unexpected graph type: %d", {static_cast<int>(FGraphType)}));
}

// Needs at least one curve, since the unit of a normal chart comes from the first. Without a data
// model, units that depend on the project's unit system are empty.
std::string TGraph::GetUnit(TAxes AAxis) const {
  if (Curves.empty()) lists_detail::RaiseListIndexError(0);
  const std::int32_t kind = axisKind(AAxis);
  const TAxes kindAxis = static_cast<TAxes>(kind);
  if (TSpecificGraphTypeState* state = SpecificGraphTypeState(FGraphType)) return state->GetUnit(kindAxis);
  const TCurve& first = *Curves.front();
  const TGenInfo* info = FDataModel ? FDataModel->GenInfo() : nullptr;
  const auto unitOf = [info](TQuantityType_DataModel AType) {
    // The data model's general information turns a kind of quantity into the unit chosen for the
    // project.
    return info ? info->QuantityTypeToString(AType) : std::string();
  };
  switch (FGraphType) {
    case TGraphType::gtNormal: {
      std::string unit = unitOf(first.GetQuantityType(kindAxis));
      const TPointOrigin& origin = kind == 0 ? first.PointX() : first.PointY();
      if (FDataModel && origin.ContourType() == TContourType::ctStateParameter) {
        TStateParameterRec parameter;
        TQuantityType_DataModel type = TQuantityType_DataModel::qtdmUndefined;
        FDataModel->GetStateParameterData(origin.StateParam(), parameter, type);
        // A state parameter describes its quantity by a text. If that text names no known kind of
        // quantity, it is taken to be the unit itself and shown as it stands.
        if (TGenInfo::GetQuantityTypeFromString(parameter.QuantityType) == TQuantityType_DataModel::qtdmUndefined)
          unit = parameter.QuantityType;
      } else if (FDataModel && origin.ContourType() == TContourType::ctCalcParameter) {
        std::string name, quantityText;
        TQuantityType_DataModel type = TQuantityType_DataModel::qtdmUndefined;
        FDataModel->GetCalcParameterData(origin.StateParam(), name, quantityText, type);
        if (TGenInfo::GetQuantityTypeFromString(quantityText) == TQuantityType_DataModel::qtdmUndefined)
          unit = quantityText;
      }
      return unit;
    }
    // The values carry no unit here because the description already ends in ('g').
    case TGraphType::gtPSA: return kind == 0 ? "s" : "";
    case TGraphType::gtDRF: return kind == 0 ? "s" : unitOf(TQuantityType_DataModel::qtdmDistance);
    case TGraphType::gtArias:
      if (kind == 0) return unitOf(TQuantityType_DataModel::qtdmDynamicTime);
      // The intensity (π / 2g)·∫a² dt has the unit (m/s²)²·s / (m/s²) = m/s, which is why it is
      // shown as a velocity unless it is given in percent.
      return unitOf(SettingsFlags.IsAriasCurveInPercentage ? TQuantityType_DataModel::qtdmPercentage
                                                           : TQuantityType_DataModel::qtdmVelocity);
    case TGraphType::gtFourierPower:
    case TGraphType::gtAmplification:
    case TGraphType::gtFourierAmplitude: return kind == 1 ? "" : SpectrumAxisUnit(SettingsFlags.SpecType);
    default: break;
  }
  throw Exception(Format("Fatal error: unexpected graph type: %d", {static_cast<int>(FGraphType)}));
}

std::string TGraph::GetAxesDescriptionWithUnits(TAxes AAxis) {
  std::string description = GetAxesDescription(AAxis);
  const std::string unit = GetUnit(AAxis);
  // Gives "Name [unit]", and leaves the brackets out for a quantity without a unit.
  return unit.empty() ? description : description + " [" + unit + "]";
}

bool TGraph::AxisShowsSteps(TAxes AAxis) const {
  // The test for an empty chart is needed because all_of is true for an empty list. Derived chart
  // types never plot steps, whatever their curves were made from.
  if (FGraphType != TGraphType::gtNormal || Curves.empty() || AAxis == TAxes::ZAxis) return false;
  return std::all_of(Curves.begin(), Curves.end(), [&](const std::unique_ptr<TCurve>& ACurve) {
    const TPointOrigin& origin = AAxis == TAxes::XAxis ? ACurve->PointX() : ACurve->PointY();
    return origin.ContourType() == TContourType::ctNone && origin.ProjectDataType() == ProjectDataStep;
  });
}

std::string TGraph::GetComments() const {
  const TGeneralStrings& s = SettingsStrings.GeneralInfoStrings;
  if (!s.Title.empty()) return s.Title;
  if (s.Comments.size() > 40) return s.Comments.substr(0, 39);
  return s.Comments;
}

// Decided by the project type, not by the Is3D flag stored in the chart's settings.
bool TGraph::Is3D() const {
  return FProjectType == TProjectType::ptQuelto3DComplete || FProjectType == TProjectType::ptQuelto3DCompleteOld;
}

void TGraph::ResetPSADRF() {
  for (const std::unique_ptr<TCurve>& curve : Curves) curve->ClearSpectrumData();
}

void TGraph::SetChanged(bool AValue) {
  FChanged = AValue;
  // The event is raised only on a change to true, even when the chart was already marked. Marking
  // a chart as unchanged is silent, so SaveToXML can do it from the worker threads of ChartsText
  // without calling a handler.
  if (AValue && OnChanged) OnChanged(*this);
}

void TGraph::CreatePreview() {
  // Without a handler the present preview stays, so a chart that was loaded and never drawn keeps
  // the image read from the file.
  if (OnCreatePreview) FPreview = OnCreatePreview();
}

// Writes no file. It renews the preview and marks the chart as belonging on disk, which makes
// TGraphList::Save include it.
void TGraph::Save() {
  CreatePreview();
  FOnDisk = true;
  SetChanged(false);
}

void TGraph::SaveChangesQuery() {
  if (!FChanged) return;
  // A chart that was saved before is updated without a question; only a new one asks.
  if (FOnDisk) {
    Save();
    return;
  }
  if (AskYesNo(TranslateText("Chart has changed. Do you want to save it?"), AppTitle())) Save();
  else SetChanged(false);
}

void TGraph::AddCurveFromClipboard() { AddCurveFromText(GetClipboardText()); }

bool TGraph::TextHoldsCurveData(const std::string& AText) {
  // Uses the same rule as AddCurveFromText, a line with at least two fields. Whether the fields
  // are numbers is not tested.
  for (std::string_view line : SplitLines(AText))
    if (SplitFields(line).size() >= 2) return true;
  return false;
}

void TGraph::AddCurveFromText(const std::string& AText, const TFormatSettings& ASettings) {
  // Saved because AddCurve empties both labels when it adds the second curve.
  const std::string xLabel = SettingsStrings.XLabel;
  const std::string yLabel = SettingsStrings.YLabel;
  TCurve& curve = AddCurve();
  SettingsStrings.XLabel = xLabel;
  SettingsStrings.YLabel = yLabel;

  curve.Points.clear();
  std::int32_t count = 0;
  for (std::string_view line : SplitLines(AText)) {
    const std::vector<std::string> fields = SplitFields(line);
    // Lines with fewer than two fields, empty ones included, give no point and use up no step
    // number.
    if (fields.size() < 2) continue;
    TPointRec point;
    // The last two fields count, so leading columns are ignored: "7 0.5 12" gives x = 0.5 and y =
    // 12.
    point.FCoordinates[0] = ReadClipboardNumber(fields[fields.size() - 2], ASettings);
    point.FCoordinates[1] = ReadClipboardNumber(fields[fields.size() - 1], ASettings);
    point.FPhaseNr = 0;
    point.FStepNr = count;
    // Chains each point to the one before it; the first gets -1, for none.
    point.FPrevPoint = count - 1;
    curve.Points.push_back(point);
    ++count;
  }
  curve.SetNumSteps(count);
  curve.SetNumActiveSteps(count);
  // The points all carry phase 0, so the curve needs exactly one phase with that number. It has no
  // parent, and its time is NaN because the text does not tell it.
  curve.Phases().clear();
  auto phase = std::make_unique<TPhase>();
  phase->Name.clear();
  phase->Enabled = true;
  phase->PhaseNr = 0;
  phase->ParentPhaseNr = -1;
  phase->PhaseTimeStepInSeconds = std::numeric_limits<double>::quiet_NaN();
  phase->IsDyn = false;
  curve.Phases().push_back(std::move(phase));
  curve.InvX = false;
  curve.InvY = false;
  curve.SetDataOrigin(TCurveDataOrigin::cdoClipboard);
  const TCurve& first = *Curves.front();
  // A pasted curve does not say what it plots, so it takes over the quantities of the first curve.
  // AllCurvesSameResult therefore stays as it was and the axis titles do not fall back to group
  // names. The first curve itself has nothing to copy from.
  if (&first != &curve) {
    curve.PointX().Assign(first.PointX());
    curve.PointY().Assign(first.PointY());
  }
  SetChanged(true);
}

// ---- the chart's XML ------------------------------------------------------------------------------------------------

void TGraph::SaveToXML(pugi::xml_node& ARoot) {
  using namespace curve_xml;
  // The element names here are the keys that LoadFromXML looks for. A renamed element would
  // silently be read as missing there.
  pugi::xml_node graph = ARoot.append_child("Graph");
  WriteString(graph, "Version", VersionText());
  pugi::xml_node s = graph.append_child("Settings");
  const TGraphSettingsFlags& f = SettingsFlags;
  const TGraphSettingsStrings& t = SettingsStrings;
  WriteBool(s, "XLin", f.XLin);
  WriteBool(s, "YLin", f.YLin);
  WriteBool(s, "XAutoScale", f.XAutoScale);
  WriteBool(s, "YAutoScale", f.YAutoScale);
  WriteFloat(s, "XMin", f.XMin);
  WriteFloat(s, "XMax", f.XMax);
  WriteFloat(s, "YMin", f.YMin);
  WriteFloat(s, "YMax", f.YMax);
  WriteBool(s, "HorGrid", f.HorGrid);
  WriteBool(s, "VerGrid", f.VerGrid);
  WriteBool(s, "Orthonormal", f.Orthonormal);
  WriteBool(s, "Exchange", f.Exchange);
  WriteBool(s, "XFlip", f.XFlip);
  WriteBool(s, "YFlip", f.YFlip);
  WriteInteger(s, "GridStyle", f.GridStyle);
  WriteInteger(s, "GridCol", static_cast<std::int32_t>(f.GridCol));
  WriteInteger(s, "NumCurves", f.NumCurves);
  WriteInteger(s, "XAxis", f.XAxis);
  WriteInteger(s, "YAxis", f.YAxis);
  WriteInteger(s, "SpecType", static_cast<std::int32_t>(f.SpecType));
  WriteBool(s, "Is3D", f.Is3D);
  WriteInteger(s, "ActiveCurve", f.ActiveCurve);
  WriteInteger(s, "LegendWidth", f.LegendWidth);
  WriteInteger(s, "ChartNo", f.ChartNo);
  const TGeneralFlags& g = f.GeneralInfoFlags;
  WriteInteger(s, "GeneralInfoFlags.Model", g.Model);
  WriteInteger(s, "GeneralInfoFlags.Elements", g.Elements);
  WriteFloat(s, "GeneralInfoFlags.XAccel", g.XAccel);
  WriteFloat(s, "GeneralInfoFlags.YAccel", g.YAccel);
  WriteInteger(s, "GeneralInfoFlags.DynLoadSystem", g.DynLoadSystem);
  WriteInteger(s, "GeneralInfoFlags.unLength", g.unLength);
  WriteInteger(s, "GeneralInfoFlags.unForce", g.unForce);
  WriteInteger(s, "GeneralInfoFlags.unTime", g.unTime);
  WriteString(s, "ChartTitle", t.ChartTitle);
  WriteString(s, "XLabel", t.XLabel);
  WriteString(s, "YLabel", t.YLabel);
  WriteString(s, "XUnit", t.XUnit);
  WriteString(s, "YUnit", t.YUnit);
  const TGeneralStrings& gs = t.GeneralInfoStrings;
  WriteString(s, "GeneralInfoStrings.User", gs.User);
  WriteString(s, "GeneralInfoStrings.Company", gs.Company);
  WriteString(s, "GeneralInfoStrings.Title", gs.Title);
  WriteString(s, "GeneralInfoStrings.Comments", gs.Comments);
  WriteString(s, "GeneralInfoStrings.UnitL", gs.UnitL);
  WriteString(s, "GeneralInfoStrings.UnitF", gs.UnitF);
  WriteString(s, "GeneralInfoStrings.UnitT", gs.UnitT);
  WriteString(s, "GeneralInfoStrings.UnitTemp", std::string(Trim(std::string_view(gs.UnitTemp))));
  WriteString(s, "GeneralInfoStrings.UnitMass", std::string(Trim(std::string_view(gs.UnitMass))));
  WriteString(s, "GeneralInfoStrings.UnitEnergy", std::string(Trim(std::string_view(gs.UnitEnergy))));
  WriteString(s, "GeneralInfoStrings.UnitPower", std::string(Trim(std::string_view(gs.UnitPower))));
  WriteBool(s, "ShowLegend", ShowLegend);
  WriteBool(s, "ShowLegendInChart", ShowLegendInChart);
  WriteFloat(s, "LegendPosX", LegendPosX);
  WriteFloat(s, "LegendPosY", LegendPosY);
  WriteFloat(s, "PSAEndTime", PSAEndTime);
  WriteInteger(s, "GraphType", static_cast<std::int32_t>(FGraphType));
  WriteBool(s, "IsAriasCurveInPercentage", f.IsAriasCurveInPercentage);
  TSpecificGraphTypeState* state = SpecificGraphTypeState(FGraphType);
  // Appended after the chart's own settings, so a search by name through this node in document
  // order meets the chart's elements first.
  if (state) state->SaveSettingsToXML(s);

  pugi::xml_node curves = graph.append_child("Curves");
  // The count may disagree with the list, so the smaller number is written and a negative count
  // writes none: with a count of 5 and 3 curves, 3 are written.
  const std::size_t written = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, f.NumCurves)), Curves.size());
  for (std::size_t i = 0; i < written; ++i) Curves[i]->SaveToXML(curves);

  pugi::xml_node data = graph.append_child("Data");
  if (state) state->SaveDataToXML(data);
  // The chart now counts as saved. CopyGraph, which writes only to make a copy, has to restore
  // both marks afterwards.
  SetChanged(false);
  FOnDisk = true;
}

// Reads one chart into an object that should be new, since curves are appended and missing
// elements keep their present values. The graph type must be known before the data section is
// read, and the curves before the axes are exchanged.
void TGraph::LoadFromXML(const pugi::xml_node& AGraphNode) {
  TGraphSettingsFlags& f = SettingsFlags;
  TGraphSettingsStrings& t = SettingsStrings;
  if (const pugi::xml_node s = FindXmlChild(AGraphNode, "Settings")) {
    ReadInto(ReadBoolAny(s, "XLin"), f.XLin);
    ReadInto(ReadBoolAny(s, "YLin"), f.YLin);
    ReadInto(ReadBoolAny(s, "XAutoScale"), f.XAutoScale);
    ReadInto(ReadBoolAny(s, "YAutoScale"), f.YAutoScale);
    ReadInto(ReadFloatAny(s, "XMin"), f.XMin);
    ReadInto(ReadFloatAny(s, "XMax"), f.XMax);
    ReadInto(ReadFloatAny(s, "YMin"), f.YMin);
    ReadInto(ReadFloatAny(s, "YMax"), f.YMax);
    ReadInto(ReadBoolAny(s, "HorGrid"), f.HorGrid);
    ReadInto(ReadBoolAny(s, "VerGrid"), f.VerGrid);
    ReadInto(ReadBoolAny(s, "Orthonormal"), f.Orthonormal);
    ReadInto(ReadBoolAny(s, "Exchange"), f.Exchange);
    ReadInto(ReadBoolAny(s, "XFlip"), f.XFlip);
    ReadInto(ReadBoolAny(s, "YFlip"), f.YFlip);
    ReadInto(ReadIntegerAny(s, "GridStyle"), f.GridStyle);
    ReadInto(ReadIntegerAny(s, "GridCol"), f.GridCol);
    ReadInto(ReadIntegerAny(s, "NumCurves"), f.NumCurves);
    ReadInto(ReadIntegerAny(s, "XAxis"), f.XAxis);
    ReadInto(ReadIntegerAny(s, "YAxis"), f.YAxis);
    ReadEnumInto(ReadIntegerAny(s, "SpecType"), f.SpecType);
    ReadInto(ReadBoolAny(s, "Is3D"), f.Is3D);
    ReadInto(ReadIntegerAny(s, "ActiveCurve"), f.ActiveCurve);
    ReadInto(ReadIntegerAny(s, "LegendWidth"), f.LegendWidth);
    ReadInto(ReadIntegerAny(s, "ChartNo"), f.ChartNo);
    TGeneralFlags& g = f.GeneralInfoFlags;
    ReadInto(ReadIntegerAny(s, "GeneralInfoFlags.Model"), g.Model);
    ReadInto(ReadIntegerAny(s, "GeneralInfoFlags.Elements"), g.Elements);
    ReadInto(ReadFloatAny(s, "GeneralInfoFlags.XAccel"), g.XAccel);
    ReadInto(ReadFloatAny(s, "GeneralInfoFlags.YAccel"), g.YAccel);
    ReadInto(ReadIntegerAny(s, "GeneralInfoFlags.DynLoadSystem"), g.DynLoadSystem);
    ReadInto(ReadIntegerAny(s, "GeneralInfoFlags.unLength"), g.unLength);
    ReadInto(ReadIntegerAny(s, "GeneralInfoFlags.unForce"), g.unForce);
    ReadInto(ReadIntegerAny(s, "GeneralInfoFlags.unTime"), g.unTime);
    ReadInto(ReadStringAny(s, "ChartTitle"), t.ChartTitle);
    ReadInto(ReadStringAny(s, "XLabel"), t.XLabel);
    ReadInto(ReadStringAny(s, "YLabel"), t.YLabel);
    ReadInto(ReadStringAny(s, "XUnit"), t.XUnit);
    ReadInto(ReadStringAny(s, "YUnit"), t.YUnit);
    TGeneralStrings& gs = t.GeneralInfoStrings;
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.User"), gs.User);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.Company"), gs.Company);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.Title"), gs.Title);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.Comments"), gs.Comments);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitL"), gs.UnitL);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitF"), gs.UnitF);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitT"), gs.UnitT);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitTemp"), gs.UnitTemp);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitMass"), gs.UnitMass);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitEnergy"), gs.UnitEnergy);
    ReadInto(ReadStringAny(s, "GeneralInfoStrings.UnitPower"), gs.UnitPower);
    // Unlike the settings above, these fall back to fixed values when they are missing, whatever
    // the chart held before.
    ShowLegend = ReadBoolAny(s, "ShowLegend").value_or(true);
    ShowLegendInChart = ReadBoolAny(s, "ShowLegendInChart").value_or(false);
    LegendPosX = ReadFloatAny(s, "LegendPosX").value_or(0.0);
    LegendPosY = ReadFloatAny(s, "LegendPosY").value_or(0.0);
    PSAEndTime = ReadFloatAny(s, "PSAEndTime").value_or(10.0);
    // Reset first, so that a file with neither a known type nor one of the flags below gives a
    // normal chart.
    FGraphType = TGraphType::gtNormal;
    if (const std::optional<std::int32_t> type = ReadIntegerAny(s, "GraphType")) {
      // A type this program does not know reads as a normal chart.
      if (*type >= 0 && static_cast<std::size_t>(*type) < EnumCount<TGraphType>())
        FGraphType = static_cast<TGraphType>(*type);
    } else {
      // Without a type element the separate flags decide. If several are set, the last test that
      // succeeds wins, so IsSpectrum overrides the others.
      if (ReadBoolAny(s, "PSACurve").value_or(false)) FGraphType = TGraphType::gtPSA;
      if (ReadBoolAny(s, "DRFCurve").value_or(false)) FGraphType = TGraphType::gtDRF;
      if (ReadBoolAny(s, "AmplificationCurve").value_or(false)) FGraphType = TGraphType::gtAmplification;
      if (ReadBoolAny(s, "IsSpectrum").value_or(false)) FGraphType = TGraphType::gtFourierPower;
    }
    ReadInto(ReadBoolAny(s, "IsAriasCurveInPercentage"), f.IsAriasCurveInPercentage);
    // The type is settled by now, so this creates and fills the extra state only for a chart type
    // that has one.
    if (TSpecificGraphTypeState* state = SpecificGraphTypeState(FGraphType)) state->LoadSettingsFromXML(s);
  }
  if (const pugi::xml_node data = FindXmlChild(AGraphNode, "Data"))
    if (TSpecificGraphTypeState* state = SpecificGraphTypeState(FGraphType)) state->LoadDataFromXML(data);
  if (const pugi::xml_node curves = FindXmlChild(AGraphNode, "Curves")) {
    for (pugi::xml_node node = curves.first_child(); node; node = node.next_sibling()) {
      // Skips comments and other nodes between the curves.
      if (node.type() != pugi::node_element) continue;
      // A chart holds at most 100 curves; further ones in a file are not read.
      if (Curves.size() >= static_cast<std::size_t>(MaxCurvesPerChart)) break;
      std::unique_ptr<TCurve> curve = newCurve(TAxes::XAxis);
      curve->LoadFromXML(node, FDataModel);
      // The handler has to be set before loading, which newGraph does; it can then bring the
      // phases of each curve up to date with the project.
      if (OnUpdateCurvePhases) OnUpdateCurvePhases(*curve);
      Curves.push_back(std::move(curve));
    }
  }
  // The count in the file names the curves written; one that disagrees with the
  // curves read would make later code index beyond the list.
  f.NumCurves = static_cast<std::int32_t>(Curves.size());
  // Keeps the active curve within 0 to the number of curves: 5 becomes 3 in a chart of three, and
  // 0 in an empty one.
  if (f.ActiveCurve > f.NumCurves) f.ActiveCurve = f.NumCurves;
  if (f.ActiveCurve < 0) f.ActiveCurve = 0;
  FOnDisk = true;
  // Done last, because the exchange must also reach the curves just read. It clears the flag as
  // well.
  if (f.Exchange) ExchangeAxes();
}

// ---- the list of charts ---------------------------------------------------------------------------------------------

TGraphList::TGraphList(TDataModel* ADataModel, TProjectType AProjectType)
    : FDataModel(ADataModel), FProjectType(AProjectType) {}

// The list keeps a pointer to the project manager and hands it to each chart, so the manager must
// outlive the list.
TGraphList::TGraphList(TProjectManager& AProjectManager)
    : FDataModel(AProjectManager.DataModel()),
      FProjectManager(&AProjectManager),
      FProjectDir(AProjectManager.ProjectDir()),
      FProjectType(AProjectManager.ProjectType()) {}

// Names the pair of files, charts first and previews second; Save below must pass the same pair in
// the same order.
bool TGraphList::Load(const TProjectDir& AProjectDir) { return Load(AProjectDir.GXL(), AProjectDir.GPV()); }

bool TGraphList::Save(const TProjectDir& AProjectDir) { return Save(AProjectDir.GXL(), AProjectDir.GPV()); }

// The common start of new, copied and loaded charts. The phase handler is copied at this moment,
// so it must be set on the list before Load, and a later change does not reach existing charts.
std::unique_ptr<TGraph> TGraphList::newGraph() const {
  auto graph = std::make_unique<TGraph>(FDataModel, FProjectType);
  graph->SetProjectManager(FProjectManager);
  graph->SetProjectDir(FProjectDir);
  graph->OnUpdateCurvePhases = OnUpdateCurvePhases;
  return graph;
}

std::string TGraphList::NewChartTitle() const {
  const std::int32_t n = Count();
  const std::string format = TranslateText("Chart %d");
  // Finds the lowest free number: with "Chart 1" and "Chart 3" present, the new title is "Chart
  // 2".
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::string title = Format(format, {k});
    const bool taken = std::any_of(FGraphs.begin(), FGraphs.end(),
                                   [&title](const std::unique_ptr<TGraph>& G) { return G->GetChartTitle() == title; });
    if (!taken) return title;
  }
  // Reached only when the n charts hold exactly the titles 1 to n, so n + 1 is free.
  return Format(format, {n + 1});
}

TGraph& TGraphList::AddNewGraph() {
  std::unique_ptr<TGraph> graph = newGraph();
  graph->SettingsStrings.ChartTitle = NewChartTitle();
  FGraphs.push_back(std::move(graph));
  return *FGraphs.back();
}

// Copies by writing the source to XML in memory and reading it back, so a copy contains what a
// saved and reloaded chart would contain.
TGraph& TGraphList::CopyGraph(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  // The chart itself lives on the heap, so this reference survives the insertion below, which
  // moves only the pointers.
  TGraph& source = *FGraphs[static_cast<std::size_t>(AIndex)];
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("GraphList");
  // Writing marks a chart as saved and unchanged; the source keeps its state.
  const bool sourceOnDisk = source.OnDisk();
  const bool sourceChanged = source.Changed();
  source.SaveToXML(root);
  source.SetOnDisk(sourceOnDisk);
  // If the source was marked as changed, its change event is raised once more here.
  source.SetChanged(sourceChanged);
  std::unique_ptr<TGraph> copy = newGraph();
  copy->LoadFromXML(root.first_child());
  // The copy is not in the list yet, so with three charts it gets number 4, although it is
  // inserted right behind its source.
  copy->SettingsFlags.ChartNo = Count() + 1;
  copy->SettingsStrings.ChartTitle = source.GetChartTitle() + " (" + TranslateText("Copy") + ")";
  copy->OnCreatePreview = source.OnCreatePreview;
  // Set before Save, so that the copy shows the source's image when there is no handler to draw a
  // new one.
  copy->SetPreview(source.Preview());
  copy->Save();
  // The handler was borrowed from the source for this one drawing and may be bound to its view, so
  // the copy does not keep it.
  copy->OnCreatePreview = nullptr;
  auto inserted = FGraphs.insert(FGraphs.begin() + AIndex + 1, std::move(copy));
  return **inserted;
}

void TGraphList::DeleteGraph(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  // Destroys the chart, which raises its OnDestroying event. References to it end here; the chart
  // numbers of the others do not change.
  FGraphs.erase(FGraphs.begin() + AIndex);
}

namespace {

// Keeps the text of an element in the element instead of in a child node, which saves a node per
// value. Both ways of reading use the same options, so they give the same result.
constexpr unsigned kChartsParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// The elements directly below the root of an XML text, and the text without
// them (the prolog, the root's tags and what lies between its elements).
// False, with nothing to rely on, for what this simple reading does not take
// apart (a document type, a second root, unbalanced or unfinished markup): the
// text is then read as a whole.
bool SplitRootElements(std::string_view AText, std::vector<std::string_view>& AElements, std::string& ASkeleton) {
  AElements.clear();
  ASkeleton.clear();
  int depth = 0;
  bool rootSeen = false;
  // For <r><a/></r> the loop puts <r> into the skeleton, <a/> into the elements and finally </r>
  // into the skeleton, which then reads <r></r>. Here kept marks where the text not yet assigned
  // begins.
  std::size_t elementStart = 0, kept = 0, at = 0;
  // Moves behind the next occurrence of the given end mark; false means that the construct is
  // never finished.
  const auto skipPast = [&](std::string_view AEnd) {
    const std::size_t end = AText.find(AEnd, at);
    if (end == std::string_view::npos) return false;
    at = end + AEnd.size();
    return true;
  };
  while ((at = AText.find('<', at)) != std::string_view::npos) {
    const std::size_t tag = at;
    const std::string_view rest = AText.substr(at);
    if (rest.starts_with("<!--")) {
      // Comments and CDATA sections are skipped whole, so a '<' inside them is not taken for a
      // tag.
      if (!skipPast("-->")) return false;
    } else if (rest.starts_with("<![CDATA[")) {
      // Character data cannot stand outside the root.
      if (depth == 0 || !skipPast("]]>")) return false;
    } else if (rest.starts_with("<?")) {
      if (!skipPast("?>")) return false;
    } else if (rest.starts_with("<!")) {
      return false;
    } else if (rest.starts_with("</")) {
      // Only the depth is counted and the tag names are not compared. A mismatch comes to light
      // when the piece is parsed.
      if (depth == 0 || !skipPast(">")) return false;
      --depth;
      // Back at depth 1 an element directly below the root has just closed, so its text runs from
      // its start tag to here.
      if (depth == 1) {
        AElements.push_back(AText.substr(elementStart, at - elementStart));
        kept = at;
      }
    } else {
      // A start tag: its end is the first '>' outside a quoted value.
      char quote = 0;
      std::size_t i = at + 1;
      for (; i < AText.size(); ++i) {
        const char c = AText[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      // The text ended inside a tag or a quoted value.
      if (i == AText.size()) return false;
      const bool empty = AText[i - 1] == '/';
      at = i + 1;
      if (depth == 0) {
        // A second root is refused, and so is an empty one such as <GraphList />, which has
        // nothing to take apart; the reading as a whole deals with it.
        if (rootSeen || empty) return false;
        rootSeen = true;
      }
      if (depth == 1) {
        elementStart = tag;
        ASkeleton.append(AText.substr(kept, tag - kept));
      }
      if (depth == 1 && empty) {
        AElements.push_back(AText.substr(tag, at - tag));
        kept = at;
      } else if (!empty) {
        ++depth;
      }
    }
  }
  // False for a root that was never closed and for a text without any element.
  if (depth != 0 || !rootSeen) return false;
  ASkeleton.append(AText.substr(kept));
  return true;
}

}  // namespace

bool TGraphList::ReadCharts(std::string AText) {
  // The charts one at a time, each parsed on its own: the nodes of one chart
  // are freed before the next is parsed, so a file of many long curves needs
  // the memory of one chart's nodes rather than of all of them. The outcome is
  // that of parsing the whole text, which a text this reading cannot take
  // apart falls back to.
  std::vector<std::string_view> elements;
  std::string skeleton;
  // The elements are views into AText, so the text must stay unchanged until the loop is done. The
  // parsing in place further down, which alters the buffer, comes only after that.
  if (SplitRootElements(AText, elements, skeleton)) {
    // Remembered so that charts already added can be taken back if the text turns out not to be
    // XML.
    const std::size_t before = FGraphs.size();
    pugi::xml_document document;
    // The skeleton is parsed first: it proves that the prolog and the root are well formed, which
    // the single elements cannot show.
    bool parsed = static_cast<bool>(
        document.load_buffer(skeleton.data(), skeleton.size(), kChartsParseOptions, pugi::encoding_utf8));
    bool failed = false;
    for (std::size_t i = 0; i < elements.size() && parsed; ++i) {
      // Loading replaces the former content of the document, so nodes from the previous round must
      // not be used any more.
      parsed = static_cast<bool>(
          document.load_buffer(elements[i].data(), elements[i].size(), kChartsParseOptions, pugi::encoding_utf8));
      // After a chart that could not be read only the parsing goes on: a text
      // that is no XML further on reads no chart at all.
      if (!parsed || failed) continue;
      const pugi::xml_node node = document.document_element();
      if (node.type() != pugi::node_element) continue;
      try {
        std::unique_ptr<TGraph> graph = newGraph();
        graph->LoadFromXML(node);
        FGraphs.push_back(std::move(graph));
      } catch (const std::exception&) {
        // The charts read before the failure stay in the list, just as they do in the whole
        // reading below.
        failed = true;
      }
    }
    if (parsed) {
      if (!failed) return true;
      ShowErrorMessage(TranslateText("Unable to load the charts"), TranslateText("charts"));
      return false;
    }
    // Takes back the charts added by this attempt; otherwise the second reading would add them
    // again.
    FGraphs.resize(before);
  }
  try {
    pugi::xml_document document;
    // Parsed in the text's own buffer, each value kept in its element: a charts
    // file of many charts (mostly short value elements) takes about half the
    // memory a node per value and a copy of the text would.
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(AText.data(), AText.size(), kChartsParseOptions, pugi::encoding_utf8);
    // Thrown only to reach the handler below, so that a parse error and a failed chart end in the
    // same message.
    if (!parsed) throw EConvertError(parsed.description());
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
      std::unique_ptr<TGraph> graph = newGraph();
      graph->LoadFromXML(node);
      FGraphs.push_back(std::move(graph));
    }
    return true;
  } catch (const std::exception&) {
    ShowErrorMessage(TranslateText("Unable to load the charts"), TranslateText("charts"));
    return false;
  }
}

// The file is a row of records, a size of four bytes followed by that many bytes of image, without
// names. Records are given out to the on-disk charts in list order, the order in which
// PreviewBytes writes them.
bool TGraphList::ReadPreviews(const std::vector<std::uint8_t>& ABytes) {
  std::size_t offset = 0;
  for (const std::unique_ptr<TGraph>& graph : FGraphs) {
    if (!graph->OnDisk()) continue;
    // The offset never passes the end, so the unsigned difference cannot wrap around.
    if (ABytes.size() - offset < 4) {
      ShowErrorMessage(TranslateText("Unable to load the curves."), TranslateText("Loading curves"));
      return false;
    }
    // The low byte comes first, independent of the machine: the bytes 44, 1, 0, 0 mean 44 + 256 =
    // 300.
    const std::uint32_t size =
        static_cast<std::uint32_t>(ABytes[offset]) | (static_cast<std::uint32_t>(ABytes[offset + 1]) << 8) |
        (static_cast<std::uint32_t>(ABytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(ABytes[offset + 3]) << 24);
    offset += 4;
    // The size is checked against the bytes left before anything is taken.
    if (size > ABytes.size() - offset) {
      ShowErrorMessage(TranslateText("Unable to load the curves."), TranslateText("Loading curves"));
      return false;
    }
    // Size 0 stands for a chart without an image; it uses up its record and keeps the following
    // charts aligned.
    if (size != 0) {
      const auto first = ABytes.begin() + static_cast<std::ptrdiff_t>(offset);
      graph->SetPreview(std::vector<std::uint8_t>(first, first + size));
    }
    offset += size;
  }
  return true;
}

bool TGraphList::Load(const std::string& AChartsFile, const std::string& APreviewsFile) {
  // Loading happens once per list; a second call would append the charts again.
  if (FLoadedFromDisk) return true;
  bool result = true;
  // Receives the error of the file tests, so that an unreachable path counts as no file instead of
  // throwing.
  std::error_code error;
  if (std::filesystem::is_regular_file(AChartsFile, error)) {
    std::string text;
    if (!ReadWholeFile(AChartsFile, text))
      ShowErrorMessage(TranslateText("Unable to load the charts"), TranslateText("charts"));
    else ReadCharts(std::move(text));
    // A charts file that yields no chart gives false, while a missing file leaves the result true,
    // as for a project without charts.
    result = Count() > 0;
  }
  // Comes after the charts, since the previews are handed out to those just loaded. A problem with
  // them shows a message but does not change the result.
  if (std::filesystem::is_regular_file(APreviewsFile, error)) {
    std::string bytes;
    if (!ReadWholeFile(APreviewsFile, bytes))
      ShowErrorMessage(TranslateText("Unable to load the curves."), TranslateText("Loading curves"));
    else ReadPreviews(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  // Set whatever the outcome. Later calls return at once, and Save, which does nothing until then,
  // begins to write.
  FLoadedFromDisk = true;
  return result;
}

std::string TGraphList::ChartsText() {
  // Collected beforehand so that every thread index stands for one chart and the texts come out in
  // list order.
  std::vector<TGraph*> onDisk;
  for (const std::unique_ptr<TGraph>& graph : FGraphs)
    if (graph->OnDisk()) onDisk.push_back(graph.get());
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (onDisk.empty()) return text + "<GraphList />\n";
  // Each chart is written as its own element text, the charts side by side:
  // a chart's XML depends on that chart alone. The texts are those of the
  // whole document written at once (indented one level below the root).
  std::vector<std::string> parts(onDisk.size());
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Saving charts",
      [&onDisk, &parts](int AFirst, int ALast) {
        // The range includes its last index. Each pass has its own document and writes only its
        // own entry of parts, so the threads share nothing that changes.
        for (int i = AFirst; i <= ALast; ++i) {
          pugi::xml_document document;
          pugi::xml_node root = document.append_child("GraphList");
          onDisk[static_cast<std::size_t>(i)]->SaveToXML(root);
          std::ostringstream part;
          root.first_child().print(part, "  ", pugi::format_indent, pugi::encoding_utf8, 1);
          parts[static_cast<std::size_t>(i)] = part.str();
        }
      },
      static_cast<int>(onDisk.size()), 1);
  // Joined into a text of the final size, each part given back once copied.
  const std::string closing = "</GraphList>\n";
  // The 12 is the length of the opening root line, 11 characters and a line feed. The exact size
  // lets the text be joined without growing again.
  std::size_t size = text.size() + 12 + closing.size();
  for (const std::string& part : parts) size += part.size();
  text.reserve(size);
  text += "<GraphList>\n";
  for (std::string& part : parts) {
    text += part;
    // Swapping with an empty string really releases the memory, which clear need not do, so the
    // parts and the joined text do not both stay at full size.
    std::string().swap(part);
  }
  text += closing;
  return text;
}

// Renews each preview where a handler exists and writes the records that ReadPreviews takes apart.
// The choice and order of charts must be the same as in ChartsText.
std::vector<std::uint8_t> TGraphList::PreviewBytes() {
  std::vector<std::uint8_t> bytes;
  for (const std::unique_ptr<TGraph>& graph : FGraphs) {
    if (!graph->OnDisk()) continue;
    graph->CreatePreview();
    const std::vector<std::uint8_t>& preview = graph->Preview();
    const auto size = static_cast<std::uint32_t>(preview.size());
    // Writes the size with the low byte first: 300 becomes 44, 1, 0, 0. A chart without a preview
    // writes four zero bytes, which keeps its place in the row.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(size >> shift));
    bytes.insert(bytes.end(), preview.begin(), preview.end());
  }
  return bytes;
}

bool TGraphList::Save(const std::string& AChartsFile, const std::string& APreviewsFile) {
  // A list that was never loaded does not know what the files hold, so it leaves them alone and
  // reports success.
  if (!FLoadedFromDisk) return true;
  try {
    // Both contents are complete in memory before a file is touched, so an exception while
    // building them leaves the files as they were.
    const std::string text = ChartsText();
    const std::vector<std::uint8_t> previews = PreviewBytes();
    // Nothing is written when the files hold these charts already, or when there are no charts and no files.
    const auto holds = [](const std::string& AFile, const char* AData, std::size_t ASize) {
      std::error_code error;
      // Comparing the sizes first spares reading a file that must differ. A missing file reports
      // an error and counts as different.
      if (std::filesystem::file_size(AFile, error) != ASize || error) return false;
      std::ifstream stream(AFile, std::ios::binary);
      std::string content(ASize, '\0');
      return stream.read(content.data(), static_cast<std::streamsize>(ASize)) &&
             std::equal(content.begin(), content.end(), AData);
    };
    // The text is never empty, as it has at least a prolog and a root, so this case needs its own
    // test to avoid creating files for a project without charts. If a file exists, it is
    // rewritten, so that deleted charts vanish from it.
    const bool noCharts = std::none_of(FGraphs.begin(), FGraphs.end(),
                                       [](const std::unique_ptr<TGraph>& AGraph) { return AGraph->OnDisk(); });
    std::error_code error;
    if (noCharts && !std::filesystem::exists(AChartsFile, error) && !std::filesystem::exists(APreviewsFile, error))
      return true;
    if (holds(AChartsFile, text.data(), text.size()) &&
        holds(APreviewsFile, reinterpret_cast<const char*>(previews.data()), previews.size()))
      return true;
    // The previews are replaced only after the charts succeeded. Each file is exchanged as a
    // whole, and a failure of either leads to the message below.
    if (ReplaceFile(AChartsFile, text.data(), text.size()) &&
        ReplaceFile(APreviewsFile, previews.data(), previews.size()))
      return true;
  } catch (const std::exception&) {}
  ShowErrorMessage(TranslateText("Unable to save the charts."), TranslateText("charts"));
  return false;
}

}  // namespace qvx
