// The loading state of a deformation state: how the phase applies its load
// (staged construction, until a minimum excess pore pressure or a degree of
// consolidation is reached, or by the multipliers of a safety analysis). The
// deformation state's "LoadingType" chooses the kind; the kinds differ only in
// their one property and its initial value.
#pragma once

#include "model/QvxPhaseStates.h"

namespace qvx {

class TPSLoading : public TQvxPhaseState {
  QVX_METACLASS(TPSLoading, TQvxPhaseState)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Loading"; }

  // The value of the kind's own property (0 when the kind has no such property).
  double DoubleValue(const std::string& AName) const;
  void SetDoubleValue(const std::string& AName, double AValue);
};
using TPSLoadingClass = TUFStateClass;

// "<not assigned>": no property of its own.
class TLSDummy : public TPSLoading {
  QVX_METACLASS(TLSDummy, TPSLoading)
};

// "Staged construction": "SumMstage", 0.001 to 1, initially 1.
class TLSStageConstruction : public TPSLoading {
  QVX_METACLASS(TLSStageConstruction, TPSLoading)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double SumMStage() const { return DoubleValue("SumMstage"); }
  void SetSumMStage(double AValue) { SetDoubleValue("SumMstage", AValue); }

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Minimum excess pore pressure": "PStop" (a pressure), forced to 1000.
class TLSMinPorePressure : public TPSLoading {
  QVX_METACLASS(TLSMinPorePressure, TPSLoading)

public:
  static constexpr double DefaultPStop = 1000.0;
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double PStop() const { return DoubleValue("PStop"); }
  void SetPStop(double AValue) { SetDoubleValue("PStop", AValue); }
  void ForceIPValues() override;
};

// "Degree of consolidation": "ConsolidDegree" (a percentage), initially 90.
class TLSDegreeOfConsolid : public TPSLoading {
  QVX_METACLASS(TLSDegreeOfConsolid, TPSLoading)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double DegreeOfConsolidation() const { return DoubleValue("ConsolidDegree"); }
  void SetDegreeOfConsolidation(double AValue) { SetDoubleValue("ConsolidDegree", AValue); }

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Target SumMsf": "SumMsf", initially 1.
class TLSTotalMsf : public TPSLoading {
  QVX_METACLASS(TLSTotalMsf, TPSLoading)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double SumMSF() const { return DoubleValue("SumMsf"); }
  void SetSumMSF(double AValue) { SetDoubleValue("SumMsf", AValue); }

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// "Incremental multipliers": "Msf", initially 0.1.
class TLSIncrementalMsf : public TPSLoading {
  QVX_METACLASS(TLSIncrementalMsf, TPSLoading)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  double Msf() const { return DoubleValue("Msf"); }
  void SetMsf(double AValue) { SetDoubleValue("Msf", AValue); }

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// The kinds in the order of the values of "LoadingType", and their texts.
const std::vector<TUFStateClass>& LoadingStateClasses();
const std::vector<std::string>& LoadingStateStrings();

}  // namespace qvx
