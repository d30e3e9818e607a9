/*
 * Answers questions about one calculation phase from three sources: its parameter record, its
 * texts and its global step range. Most methods only read the fields that the header's setters
 * fill, so nothing is cached and an answer follows the next change at once. The step range has
 * several unset markers, and IsStepRangeUnset is the one test that the step names and the step
 * count go through. The preview graphic is held as a private copy made through a memory stream.
 */
#include "model/PhaseData.h"

#include <typeinfo>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

namespace phase_data_detail {
// The unset value of the 16-bit step numbers of older data.
constexpr std::int32_t UnsetStepNr16 = 65535;
}  // namespace phase_data_detail

// For "Dam [Phase_1]" a is 5 and b is 13, so count is 7 and substr(5, 7) gives "Phase_1". The
// 1-based position of the bracket is also the 0-based index of the character after it.
std::string ExtractTextBetweenBrackets(const std::string& AText) {
  // 1-based positions as the text functions count them, 0 when absent.
  const auto open = AText.find('['), close = AText.find(']');
  const std::ptrdiff_t a = open == std::string::npos ? 0 : static_cast<std::ptrdiff_t>(open) + 1;
  const std::ptrdiff_t b = close == std::string::npos ? 0 : static_cast<std::ptrdiff_t>(close) + 1;
  const std::ptrdiff_t count = b - a - 1;
  // Zero covers "[]"; a negative count covers a missing "]" (b is 0) and a "]" before the "[".
  // Without this test the cast to size_t would turn a negative count into a huge one.
  if (count <= 0) return {};
  return AText.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(count));
}

// --- TPhaseData ---------------------------------------------------------------------

TPhaseData::TPhaseData() { FParameters.PorePressureType = -1; }

TPhaseData::~TPhaseData() = default;

std::string TPhaseData::GetPorePressureTypeName(std::int32_t APorePressureType) {
  // Only the low byte counts: the unknown value -1 becomes 255 and ends in the default, while 257
  // reads as 1.
  switch (APorePressureType & 0xFF) {
    case 0: return TranslateText("Phreatic");
    case 1: return TranslateText("Steady state groundwater flow");
    case 2: return TranslateText("Transient groundwater flow");
    case 3: return TranslateText("Use pressures from previous phase");
    default: return "N/A";
  }
}

bool TPhaseData::IsIdenticalTo(const TPhaseData* APhaseData) const {
  // The null test has to come first, because typeid on a dereferenced null pointer throws. As
  // typeid gives the dynamic class, a derived phase never equals a base one.
  if (!APhaseData || typeid(*APhaseData) != typeid(*this)) return false;
  const TPhaseParameters &a = FParameters, &b = APhaseData->FParameters;
  const TPhaseParameterStrings &s = FParameterStrings, &t = APhaseData->FParameterStrings;
  // The step range, parent, result flags, picture, GWFDefined and the multiplier and control
  // arrays take no part in the comparison.
  return a.PhaseNr == b.PhaseNr && a.FirstDStep == b.FirstDStep && a.FirstWStep == b.FirstWStep &&
         a.LastDStep == b.LastDStep && a.LastWStep == b.LastWStep && a.Error == b.Error &&
         a.MarkedForCalc == b.MarkedForCalc && a.CalcType == b.CalcType && a.CalcSubType == b.CalcSubType &&
         a.LoadInput == b.LoadInput && a.PorePressureType == b.PorePressureType && a.StartPhaseNr == b.StartPhaseNr &&
         a.WXXNum == b.WXXNum && a.StageDefined == b.StageDefined && a.MarkedForGWFCalc == b.MarkedForGWFCalc &&
         a.GWFError == b.GWFError && s.Desc == t.Desc && s.Comments == t.Comments && s.Log == t.Log;
}

std::int32_t TPhaseData::CalcStatus() const {
  std::int32_t result;
  // The mark outranks the error code, so a phase that failed earlier and is marked again reports
  // 1, not 2.
  if (FParameters.MarkedForCalc) result = 1;
  else if (FParameters.Error > 0) result = 2;
  else if (FParameters.Error == 0) result = 3;
  else result = 0;
  // This comes last so that it overrides the mark and the error code as well.
  if (FParameters.PhaseNr == 0 && FLastStepNr == 0) result = 3;
  return result;
}

void TPhaseData::SetPreviewGraphic(const TGraphic* AGraphic) {
  if (!AGraphic) {
    FPicture.reset();
    return;
  }
  // Passing in the phase's own picture changes nothing, so pointers obtained from
  // GetPreviewGraphic stay valid.
  if (AGraphic == FPicture.get()) return;
  // A graphic of the same class that reads the stream form of the given one.
  std::unique_ptr<TGraphic> copy = AGraphic->GraphicClassType().Create();
  TMemoryStream stream;
  AGraphic->SaveToStream(stream);
  // Writing leaves the position at the end of the data; reading has to start at the beginning.
  stream.SetPosition(0);
  copy->LoadFromStream(stream);
  // The old picture is replaced only after loading has succeeded; an exception before this leaves
  // it in place.
  FPicture = std::move(copy);
}

std::string TPhaseData::Description() const {
  if (!FParameterStrings.Desc.empty()) return FParameterStrings.Desc;
  if (FParameters.PhaseNr != 0) return Format(TranslateText("Phase %d"), {FParameters.PhaseNr});
  return TranslateText("Initial");
}

bool TPhaseData::IsStepRangeUnset() const {
  using phase_data_detail::UnsetStepNr16;
  // A fresh object has the range 0 to 0, which counts as set and holds one step.
  return FFirstStepNr == -1 || FFirstStepNr == UnsetStepNr16 || FLastStepNr == UnsetStepNr16 ||
         FLastStepNr < FFirstStepNr;
}

std::string TPhaseData::FirstStepName() const {
  return IsStepRangeUnset() ? TranslateText("N/A") : IntToStr(FFirstStepNr);
}

std::string TPhaseData::LastStepName() const {
  return IsStepRangeUnset() ? TranslateText("N/A") : IntToStr(FLastStepNr);
}

std::int32_t TPhaseData::StepsCount() const {
  if (IsStepRangeUnset()) return 0;
  // Both ends belong to the range: 5 to 7 gives 3. The subtraction runs in 64 bits so that a
  // negative first step cannot overflow it.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(FLastStepNr) - FFirstStepNr + 1);
}

// --- TStep --------------------------------------------------------------------------

TStep::TStep(const TPhaseData* APhaseData, TStepNr AStepNr) : FStepNr(AStepNr) {
  if (!APhaseData) throw EArgumentNilException("A step needs its phase");
  // The number is copied, so the step holds no pointer to the phase and does not notice a later
  // renumbering.
  FPhaseNr = APhaseData->PhaseNr();
}

}  // namespace qvx
