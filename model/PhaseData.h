// What the viewer knows about one calculation phase of an opened project: its
// number, its range of global step numbers, its parent phase, its texts, whether
// results and preview data exist, and the phase's parameter record as the
// calculation stores it. Also the (phase, step) pair TStep.
//
// The loaders fill these objects; afterwards they are read only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "objects/QvxGraphics.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

using TLoadCalcTypePadding = std::array<std::uint8_t, 2>;
using TR20Arr = std::array<double, 20>;
using TI20Arr = std::array<std::int32_t, 20>;
using TB20Arr = std::array<bool, 20>;

// The parameter record of a phase, byte for byte as the calculation writes it
// (948 bytes, little-endian). The fillers are fields of their own, and the
// fields the viewer does not interpret are kept so that the layout holds.
#pragma pack(push, 4)
struct TPhaseParameters {
  std::int32_t PhaseNr = 0;  // 0 is the initial phase
  std::uint16_t FirstDStep = 0;
  std::uint16_t FirstWStep = 0;
  std::uint16_t LastDStep = 0;
  std::uint16_t LastWStep = 0;
  std::int32_t Error = 0;  // calculation error code
  bool MarkedForCalc = false;
  std::uint8_t B1 = 0;
  std::uint8_t B2 = 0;
  std::uint8_t B3 = 0;
  TCalcTypeCode CalcType = 0;
  TLoadCalcTypePadding CalcTypePadding{};
  std::int32_t CalcSubType = 0;
  TCalcTypeCode LoadInput = 0;
  TLoadCalcTypePadding LoadInputPadding{};
  // 0 phreatic, 1 steady-state flow, 2 transient flow, 3 pressures of the previous phase; -1 unknown.
  std::int32_t PorePressureType = 0;
  std::int32_t StartPhaseNr = 0;  // the parent phase; -1 for none
  std::int32_t WXXNum = 0;
  bool StageDefined = false;
  bool GWFDefined = false;
  bool MarkedForGWFCalc = false;
  std::int8_t GWFError = 0;
  TR20Arr TotalMultipliers{};
  TR20Arr IncMultipliers{};
  TR20Arr RDumArray{};
  TR20Arr ExpTotalMult{};
  TI20Arr IControl{};  // element 4: 0 when displacements are reset
  TR20Arr RControl{};
  TB20Arr BControl{};
};
#pragma pack(pop)

static_assert(sizeof(TPhaseParameters) == 948);
static_assert(offsetof(TPhaseParameters, Error) == 12);
static_assert(offsetof(TPhaseParameters, CalcType) == 20);
static_assert(offsetof(TPhaseParameters, CalcSubType) == 24);
static_assert(offsetof(TPhaseParameters, LoadInput) == 28);
static_assert(offsetof(TPhaseParameters, PorePressureType) == 32);
static_assert(offsetof(TPhaseParameters, StageDefined) == 44);
static_assert(offsetof(TPhaseParameters, GWFError) == 47);
static_assert(offsetof(TPhaseParameters, TotalMultipliers) == 48);
static_assert(offsetof(TPhaseParameters, IncMultipliers) == 208);
static_assert(offsetof(TPhaseParameters, RDumArray) == 368);
static_assert(offsetof(TPhaseParameters, ExpTotalMult) == 528);
static_assert(offsetof(TPhaseParameters, IControl) == 688);
static_assert(offsetof(TPhaseParameters, RControl) == 768);
static_assert(offsetof(TPhaseParameters, BControl) == 928);

struct TPhaseParameterStrings {
  std::string Desc;  // its part in square brackets is the phase name
  std::string Comments;
  std::string Log;  // the calculation log of the phase
};

// The text between the first "[" and the first "]": the characters after the
// opening bracket (from the start when there is none) up to the closing one;
// empty when there is no closing bracket or it comes before the opening one.
std::string ExtractTextBetweenBrackets(const std::string& AText);

class TPhaseData : public TObject {
public:
  TPhaseData();
  ~TPhaseData() override;
  TPhaseData(const TPhaseData&) = delete;
  TPhaseData& operator=(const TPhaseData&) = delete;

  std::string ClassName() const override { return "TPhaseData"; }

  // The name of a pore-pressure calculation type (low 8 bits of the code), translated; "N/A" for others.
  static std::string GetPorePressureTypeName(std::int32_t APorePressureType);

  bool HasStep(std::int32_t AStepNr) const { return FFirstStepNr <= AStepNr && AStepNr <= FLastStepNr; }
  // Same class and the same interpreted parameters and texts (texts compared exactly).
  virtual bool IsIdenticalTo(const TPhaseData* APhaseData) const;
  // 1 marked for calculation; else 2 failed (Error > 0), 3 calculated (Error = 0),
  // 0 not calculated (Error < 0); the initial phase without steps reports 3.
  virtual std::int32_t CalcStatus() const;

  // The phase's own copy of the preview graphic, or null.
  TGraphic* GetPreviewGraphic() const { return FPicture.get(); }
  TGraphic* PreviewGraphic() const { return GetPreviewGraphic(); }
  // Keeps a copy of AGraphic, of its class (the caller keeps its own); null drops
  // the picture.
  void SetPreviewGraphic(const TGraphic* AGraphic);

  TPhaseParameters& Parameters() { return FParameters; }
  const TPhaseParameters& Parameters() const { return FParameters; }
  void SetParameters(const TPhaseParameters& AValue) { FParameters = AValue; }
  TPhaseParameterStrings& ParameterStrings() { return FParameterStrings; }
  const TPhaseParameterStrings& ParameterStrings() const { return FParameterStrings; }
  void SetParameterStrings(const TPhaseParameterStrings& AValue) { FParameterStrings = AValue; }

  bool ResetDisp() const { return FParameters.IControl[4] == 0; }
  void SetResetDisp(bool AValue) { FParameters.IControl[4] = AValue ? 0 : 1; }

  // Desc, or the translated "Phase %d" (the initial phase: "Initial") when it is empty.
  std::string Description() const;
  // The part of Description in square brackets.
  std::string Name() const { return ExtractTextBetweenBrackets(Description()); }
  // The step number as text, or the translated "N/A" while the range is unset.
  std::string FirstStepName() const;
  std::string LastStepName() const;
  // The range is unset: first step -1 or 65535, last step 65535, or last before first.
  bool IsStepRangeUnset() const;
  // 0 while the range is unset, else the number of steps in it.
  std::int32_t StepsCount() const;
  bool IsDynamic() const { return IsDynamicCalcTypeCode(FParameters.CalcType); }

  std::int32_t FirstStepNr() const { return FFirstStepNr; }
  void SetFirstStepNr(std::int32_t AValue) { FFirstStepNr = AValue; }
  std::int32_t LastStepNr() const { return FLastStepNr; }
  void SetLastStepNr(std::int32_t AValue) { FLastStepNr = AValue; }
  std::int32_t PhaseNr() const { return FParameters.PhaseNr; }
  void SetPhaseNr(std::int32_t AValue) { FParameters.PhaseNr = AValue; }
  TPhaseData* Parent() const { return FParent; }
  void SetParent(TPhaseData* AValue) { FParent = AValue; }
  bool HasResults() const { return FHasResults; }
  void SetHasResults(bool AValue) { FHasResults = AValue; }
  bool HasPreviewData() const { return FHasPreviewData; }
  void SetHasPreviewData(bool AValue) { FHasPreviewData = AValue; }
  std::int32_t Ordering() const { return FOrdering; }
  void SetOrdering(std::int32_t AValue) { FOrdering = AValue; }
  TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(TProjectType AValue) { FProjectType = AValue; }

private:
  bool FHasPreviewData = false;
  bool FHasResults = false;
  std::int32_t FLastStepNr = 0;
  std::int32_t FFirstStepNr = 0;
  std::int32_t FOrdering = 0;
  TPhaseData* FParent = nullptr;  // not owned; a phase of the same list
  TProjectType FProjectType = ptUndefined;
  std::unique_ptr<TGraphic> FPicture;
  TPhaseParameters FParameters;
  TPhaseParameterStrings FParameterStrings;
};

// A global step number.
struct TStepNr {
  std::int32_t FValue = 0;
  static TStepNr FromInteger(std::int32_t AValue) { return TStepNr{AValue}; }
  friend bool operator==(const TStepNr&, const TStepNr&) = default;
};

// One step of one phase.
class TStep : public TObject {
public:
  // EArgumentNilException without a phase.
  TStep(const TPhaseData* APhaseData, TStepNr AStepNr);
  std::string ClassName() const override { return "TStep"; }
  std::int32_t PhaseNr() const { return FPhaseNr; }
  TStepNr StepNr() const { return FStepNr; }

private:
  std::int32_t FPhaseNr = 0;
  TStepNr FStepNr;
};

}  // namespace qvx
