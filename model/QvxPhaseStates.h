// The phase state (a state feature of a phase or of another phase state) and
// the general phase state with the modified flag and the iteration parameters
// that the deformation and pore-pressure states share.
#pragma once

#include <cstdint>
#include <string>

#include "model/QvxStateFeature.h"

namespace qvx {

class TIPBoolean;
class TIPDouble;
class TIPInteger;

class TQvxPhaseState : public TUFState {
  QVX_METACLASS(TQvxPhaseState, TUFState)

public:
  // With a parent: "<parent name>.<type name of the state class>" (Phase_3.Deform);
  // without one, the inherited caption.
  std::string GetDescriptiveCaption() const override;
};

class TPSGeneral : public TQvxPhaseState {
  QVX_METACLASS(TPSGeneral, TQvxPhaseState)

public:
  static constexpr std::int32_t DefaultMaxSteps = 1000;
  static constexpr double DefaultToleratedError = 0.01;
  static constexpr double DefaultOverRelaxation = 1.2;

  // The inherited declarations, then "IsModified" (read only, not published),
  // "UseDefaultIterationParams", "MaxSteps", "ToleratedError", "OverRelaxation".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // The property's name is "IsModified".
  static bool IsIsModifiedProperty(const TQvxIntrinsicProperty* AIP);

  bool GetIsModified() const;
  bool IsModified() const { return GetIsModified(); }
  // Ignored while a parent phase does not allow setting modified flags; the
  // flag is written only when it changes; true tells the parent phase once per call.
  void SetIsModified(bool AValue);
  bool UseDefaultIterativeParams() const;
  void SetUseDefaultIterativeParams(bool AValue);
  std::int32_t MaxSteps() const;
  void SetMaxSteps(std::int32_t AValue);
  double ToleratedError() const;
  void SetToleratedError(double AValue);
  double OverRelaxation() const;
  void SetOverRelaxation(double AValue);

  // Whether the phase may have a time interval with this state; true here.
  virtual bool AllowTime() const { return true; }

  // The inherited chain; then for a property: (not during undo or redo) a class
  // enumeration of the state swaps the state it chooses, and
  // "UseDefaultIterationParams" turned on forces the defaults again; (always)
  // "UseDefaultIterationParams" locks or unlocks the three iteration parameters.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  // Inherited, then 1000 steps, error 0.01, over-relaxation 1.2.
  void ForceIPValues() override;

  // Typed access to the state's own properties (null when absent).
  TIPBoolean* BooleanIP(const std::string& AName) const;
  TIPInteger* IntegerIP(const std::string& AName) const;
  TIPDouble* DoubleIP(const std::string& AName) const;
  TIPEnumeration* EnumerationIP(const std::string& AName) const;
  bool GetBoolean(const std::string& AName) const;
  void SetBoolean(const std::string& AName, bool AValue);
  std::int32_t GetInteger(const std::string& AName) const;
  void SetInteger(const std::string& AName, std::int32_t AValue);
  double GetDouble(const std::string& AName) const;
  void SetDouble(const std::string& AName, double AValue);

protected:
  // Inherited (which forces the kind's defaults), then "UseDefaultIterationParams" on.
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

}  // namespace qvx
