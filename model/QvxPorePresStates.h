// The pore-pressure state of a phase: how the phase obtains its pore water
// pressures (phreatic level, previous phase, steady-state or transient
// groundwater flow, coupled analysis), how it treats temperature, and the
// iteration settings of the flow calculation. The phase's "PorePresCalcType"
// chooses the kind. The four base and six extended flow parameters are shown or
// hidden per kind and thermal type.
#pragma once

#include <string>
#include <vector>

#include "model/QvxPhaseStates.h"
#include "model/QvxThermalStates.h"
#include "objects/QvxIPEnumerationTyped.h"

namespace qvx {

class TPSPorePres : public TPSGeneral {
  QVX_METACLASS(TPSPorePres, TPSGeneral)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Flow"; }
  // After the general state's: "ThermalCalcType" and the six extended parameters
  // (their declarations hidden).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static const std::vector<std::string>& BaseFlowParams();
  static const std::vector<std::string>& ExtendedFlowParams();

  TIPEnumerationTyped<TThermalCalcType>* ThermalCalcTypeIP() const;
  TThermalCalcType ThermalCalcType() const;
  void SetThermalCalcType(TThermalCalcType AValue);
  double FirstTimeStep() const { return GetDouble("FirstTimeStep"); }
  std::int32_t MaxIterations() const { return GetInteger("MaxIterations"); }
  std::int32_t DesiredMinIterations() const { return GetInteger("DesiredMinIterations"); }
  std::int32_t DesiredMaxIterations() const { return GetInteger("DesiredMaxIterations"); }

  // Thermal type "Ignore temperature", the only value enabled, and hidden; then
  // DisableTransientThermalFlow.
  void DisableThermal();
  // Disables "Transient thermal flow".
  void DisableTransientThermalFlow();
  // Shown: published, "UseDefaultIterationParams" locked while off and the three
  // iteration parameters locked while it is on. Hidden: not published, not editable.
  void SetBaseFlowParamsVisibility(bool AIsVisible);
  // Shown: published, each locked while "UseDefaultIterationParams" is on.
  void SetExtendedFlowParamsVisibility(bool AIsVisible);

  bool AllowTime() const override { return false; }
  // Nothing at all for no property or "PorePresCalcType"; otherwise the general
  // handling, then a published thermal type is locked when it offers no alternative.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  void ForceIPValues() override;

protected:
  // Inherited, then both parameter groups hidden.
  void _InitializeIntrinsicPropsWithoutRevert() override;
  // Maximum 60 and desired 6 to 15 iterations.
  void ForceIterationDefaults();
};
using TPSPorePresClass = TUFStateClass;

// "Phreatic": flow parameters shown only for steady or transient thermal flow.
class TPSPPPhreatic : public TPSPorePres {
  QVX_METACLASS(TPSPPPhreatic, TPSPorePres)

public:
  bool AllowTime() const override { return ThermalCalcType() == iptcTransient; }
  void ForceIPValues() override;
  void StatePropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
  void applyThermalVisibility();
};

// "Use pressures from previous phase".
class TPSPPUsePrevious : public TPSPPPhreatic {
  QVX_METACLASS(TPSPPUsePrevious, TPSPPPhreatic)
};

// "Steady state groundwater flow": no transient thermal flow.
class TPSPPSteadyState : public TPSPorePres {
  QVX_METACLASS(TPSPPSteadyState, TPSPorePres)

public:
  void ForceIPValues() override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Fully coupled flow-deformation": as steady state, with a time interval.
class TPSPPSteadyStateWithTime : public TPSPPSteadyState {
  QVX_METACLASS(TPSPPSteadyStateWithTime, TPSPPSteadyState)

public:
  bool AllowTime() const override { return true; }
};

// "Transient groundwater flow": no steady-state thermal flow; all parameters shown.
class TPSPPTransient : public TPSPorePres {
  QVX_METACLASS(TPSPPTransient, TPSPorePres)

public:
  bool AllowTime() const override { return true; }
  void ForceIPValues() override;
  void StatePropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// The choices of a phase's "PorePresCalcType" in value order, and their texts.
const std::vector<TUFStateClass>& PorePressureStateClasses();
const std::vector<std::string>& PorePressureStateStrings();

}  // namespace qvx
