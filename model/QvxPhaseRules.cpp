// The calculation-type rules of the initial phase and of the other phases.
#include "core/Translate.h"
#include "runtime/TryFinally.h"
#include "model/DesignApproaches.h"
#include "model/IPConfigurationModifier.h"
#include "model/QvxDeformStates.h"
#include "model/QvxPhases.h"
#include "model/QvxPorePresStates.h"
#include "model/QvxReachedStates.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

namespace qvx_phase_rules_detail {

template <class T>
TUFStateClass C() {
  return &T::StaticClassType();
}

constexpr int EarthGradient = static_cast<int>(iptcEarthGradient);
constexpr int UsePreviousThermal = static_cast<int>(iptcUsePrevious);
constexpr int SteadyStateThermal = static_cast<int>(iptcSteadyState);
constexpr int TransientThermal = static_cast<int>(iptcTransient);

}  // namespace qvx_phase_rules_detail

using namespace qvx_phase_rules_detail;

// ---------------------------------------------------------------------------
// The initial phase

TQvxIntrinsicPropertyDeclarationList* TQvxInitialPhase::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TIPConfigurationModifier::HideIPDeclaration("PreviousPhase", list);
  return list;
}

void TQvxInitialPhase::_InitializeIntrinsicPropsWithoutRevert() {
  // 1.
  DeformCalcTypeIP()->EnableUFSClassesExclusively(
      {C<TPSDK0>(), C<TPSDFieldStress>(), C<TPSDGravityLoading>(), C<TPSDNoDeformation>()});
  DeformCalcTypeIP()->SetUFSValue(C<TPSDK0>());
  // 2.
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // 3.
  SetPhaseIdentification(TranslateText("Initial phase"));
  // 4.
  if (TPSDeformation* deform = DeformState())
    for (const char* name : {"IgnoreUndrainedBehaviour", "ForceFullyDrainedOnActivation"})
      if (auto* property = deform->BooleanIP(name)) {
        property->SetValue(true);
        property->SetReadOnly(true);
      }
  // 5.
  if (TQvxObjectManager* manager = ObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) {
      TQvxUserFeature* states[] = {DeformState(), LoadingState(), PorePresState(), ReachedState()};
      for (TQvxUserFeature* state : states)
        if (state) state->SetName(registry->GetUniqueName(state->ClassType().GetObjectTypeName(), -1));
    }
  // 6.
  if (FIsThermalFlowEnabled) {
    SetThermalStringEnabled(UsePreviousThermal, false);
    SetThermalStringEnabled(TransientThermal, false);
  } else if (FIsTransientThermalFlowEnabled) {
    SetThermalStringEnabled(TransientThermal, false);
  }
}

void TQvxInitialPhase::IPChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IPChanged(AProperty);
  if (!AProperty) return;
  if (IsIP(AProperty, TIP::DeformCalcType)) deformCalcTypeChanged();
  else if (IsIP(AProperty, TIP::PorePresCalcType)) porePresCalcTypeChanged();
}

void TQvxInitialPhase::deformCalcTypeChanged() {
  TIPUFStateEnum* porePres = PorePresCalcTypeIP();
  if (IsNoDeformation()) {
    if (FIsThermalFlowEnabled) porePres->EnableUFSClassesExclusively({C<TPSPPPhreatic>(), C<TPSPPSteadyState>()});
    else porePres->EnableUFSClassesExclusively({C<TPSPPSteadyState>()});
    SetClassValueIfEnabled(porePres, C<TPSPPSteadyState>());
    SetSolver(TPhaseSolverType::stKelvo);
    SetMaxCores(256);
  } else {
    if (FIsTransientThermalFlowEnabled && PorePresState()) {
      SetThermalStringEnabled(TransientThermal, false);
      ResetThermalTypeIfOneOf({TransientThermal});
    }
    if (IsK0() || IsFieldStress() || IsGravityLoading()) {
      porePres->EnableUFSClassesExclusively({C<TPSPPPhreatic>(), C<TPSPPSteadyState>()});
      if (!FIsSteadyStateFlowEnabled) {
        SetClassValueIfEnabled(porePres, C<TPSPPPhreatic>());
        porePres->DisableUFSClass(C<TPSPPSteadyState>());
      }
      if (IsGravityLoading()) {
        SetSolver(TPhaseSolverType::stKelvo);
        SetMaxCores(256);
      } else {
        SetSolver(TPhaseSolverType::stStandardIndirect);
        SetMaxCores(1);
        if (IsFieldStress() && DeformCalcTypeIP()->IsEnabledUFSClass(C<TPSDFieldStress>()))
          if (TPSDeformation* deform = DeformState()) deform->SetSumMWeight(0.0);
      }
    }
  }
  porePres->SetReadOnly(!porePres->GetAlternativesArePossible());
  if (TQvxPhaseList* list = OwnerList()) {
    // Every phase changes, none of them its parent: the tree is looked up from
    // the cache meanwhile (the modified flags walk it for every phase).
    const bool flowOnly = IsNoDeformation();
    const auto followAll = [&] {
      for (int i = 0; i < list->Count(); ++i)
        if (auto* other = dynamic_cast<TQvxNonInitialPhase*>(list->GetPhase(i)))
          other->ApplyFlowOnlyParentRule(flowOnly);
      for (int i = 0; i < list->Count(); ++i)
        if (TQvxBasePhase* phase = list->GetPhase(i)) phase->SetMarkedForCalculation(true);
    };
    bool cached = false;
    try {
      list->BeginHighPerformanceQueryMode();
      cached = true;
    } catch (const EQvxPhaseException&) {
      // A phase holds a cache of its own just now: the walk goes without.
    }
    if (cached) TryFinally(followAll, [&] { list->EndHighPerformanceQueryMode(); });
    else followAll();
  }
}

void TQvxInitialPhase::porePresCalcTypeChanged() {
  if (!FIsTransientThermalFlowEnabled || !PorePresState()) return;
  if (IsNoDeformation() && IsPorePresPhreatic()) {
    SetThermalStringEnabled(TransientThermal, true);
  } else if (!IsNoDeformation()) {
    SetThermalStringEnabled(TransientThermal, false);
    ResetThermalTypeIfOneOf({TransientThermal});
  }
  SetThermalStringEnabled(UsePreviousThermal, false);
  ResetThermalTypeIfOneOf({UsePreviousThermal});
}

void TQvxInitialPhase::UpdateIPAvailability(TQvxIntrinsicProperty* AProperty) {
  inherited::UpdateIPAvailability(AProperty);
  const bool initialStress = IsK0() || IsFieldStress();
  for (TIP which : {TIP::Solver, TIP::MaxStepsStored, TIP::MaxCores}) IP(which)->SetIsPublished(!initialStress);
  IP(TIP::MaxCores)->SetReadOnly(initialStress || Solver() == TPhaseSolverType::stStandardIndirect);
  if (IsIP(AProperty, TIP::DeformCalcType) && IsFieldStress())
    if (TPSDeformation* deform = DeformState())
      if (TQvxIntrinsicProperty* weight = deform->GetIntrinsicPropertyByName("SumMweight"))
        weight->SetPublishedAndEditable(false);
}

void TQvxInitialPhase::DisableTransientFlow() {
  InPhaseSnapshot([this] { DeformCalcTypeIP()->DisableUFSClass(C<TPSDNoDeformation>()); });
}

void TQvxInitialPhase::DisableSteadyStateFlow() {
  InPhaseSnapshot([this] {
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDNoDeformation>());
    PorePresCalcTypeIP()->DisableUFSClass(C<TPSPPSteadyState>());
  });
  FIsSteadyStateFlowEnabled = false;
  if (!PorePresCalcTypeIP()->GetAlternativesArePossible()) PorePresCalcTypeIP()->SetReadOnly(true);
}

void TQvxInitialPhase::DisableFieldStress() {
  InPhaseSnapshot([this] { DeformCalcTypeIP()->DisableUFSClass(C<TPSDFieldStress>()); });
}

// ---------------------------------------------------------------------------
// The other phases

void TQvxNonInitialPhase::_InitializeIntrinsicPropsWithoutRevert() {
  // 1.
  TIPUFStateEnum* deform = DeformCalcTypeIP();
  deform->EnableUFSClassesExclusively({C<TPSDPlastic>(), C<TPSDConsolidation>(), C<TPSDCoupled>(), C<TPSDMPMStatic>(),
                                       C<TPSDDynamic>(), C<TPSDDynamicWithConsolidation>(), C<TPSDSafety>()});
  if (deform->GetUFSValue() == C<TPSDDummy>()) deform->SetUFSValue(C<TPSDPlastic>());
  // 2.
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // 3.
  TQvxBasePhase* parent = GetParentPhase();
  if (TPSDeformation* state = DeformState())
    state->SetResetDisplacements(dynamic_cast<TQvxInitialPhase*>(parent) != nullptr);
  // 4.
  if (parent) {
    if (!parent->IsCoupledFlowDeform()) {
      SetClassValueIfEnabled(PorePresCalcTypeIP(), parent->PorePresCalcType());
      SetIsIgnoredSuction(parent->IsIgnoredSuction());
    }
    SetIsUpdatedMesh(parent->IsUpdatedMesh());
    SetIsUpdatedWaterPressure(parent->IsUpdatedWaterPressure());
    SetGlobalPhreaticLevel(parent->GlobalPhreaticLevel());
    if (parent->IsK0()) {
      SetSolver(TPhaseSolverType::stKelvo);
      SetMaxCores(256);
    } else {
      SetSolver(parent->Solver());
      SetMaxCores(parent->MaxCores());
    }
    if (TPSDeformation* state = DeformState())
      if (TPSDeformation* parentState = parent->DeformState()) state->SetSumMWeight(parentState->SumMWeight());
  }
  // 5.
  if (FIsTransientThermalFlowEnabled) applyTransientThermalRule();
}

void TQvxNonInitialPhase::applyTransientThermalRule() {
  if (!PorePresState()) return;
  if (IsNoDeformation()) {
    if (IsPorePresPhreatic() || IsPorePresUsePrevious()) SetThermalStringEnabled(TransientThermal, true);
  } else {
    SetThermalStringEnabled(TransientThermal, false);
    ResetThermalTypeIfOneOf({TransientThermal});
  }
}

void TQvxNonInitialPhase::applyThermalStringsRule(bool AIncludeTransient) {
  if (!PorePresState()) return;
  if (IsSafety() || IsDynamic() || IsCoupledFlowDeform()) {
    SetThermalStringEnabled(EarthGradient, false);
    SetThermalStringEnabled(SteadyStateThermal, false);
    if (AIncludeTransient) {
      SetThermalStringEnabled(TransientThermal, false);
      ResetThermalTypeIfOneOf({EarthGradient, SteadyStateThermal, TransientThermal});
    } else {
      ResetThermalTypeIfOneOf({EarthGradient, SteadyStateThermal});
    }
  } else {
    SetThermalStringEnabled(EarthGradient, true);
    SetThermalStringEnabled(SteadyStateThermal, true);
    if (AIncludeTransient) {
      SetThermalStringEnabled(TransientThermal, false);
      ResetThermalTypeIfOneOf({TransientThermal});
    }
  }
}

void TQvxNonInitialPhase::IPChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IPChanged(AProperty);
  if (!AProperty) return;
  const bool previous = IsIP(AProperty, TIP::PreviousPhase);
  const bool deformType = IsIP(AProperty, TIP::DeformCalcType);
  TQvxBasePhase* parent = GetParentPhase();
  // 1.
  if (FIsTransientFlowEnabled && previous) ApplyFlowOnlyParentRule(parent && parent->IsNoDeformation());
  // 2.
  if (IsDynamic() || !HasOwnStageSettings()) {
    SetClassValueIfEnabled(PorePresCalcTypeIP(), C<TPSPPUsePrevious>());
    if (parent && GlobalPhreaticLevel()) SetGlobalPhreaticLevel(parent->GlobalPhreaticLevel());
  }
  TIPUFStateEnum* porePres = PorePresCalcTypeIP();
  if (!deformType) {
    // 3.
    if (FIsTransientThermalFlowEnabled && IsIP(AProperty, TIP::PorePresCalcType)) applyTransientThermalRule();
  } else if (IsNoDeformation()) {
    // 4.
    if (FIsThermalFlowEnabled)
      porePres->EnableUFSClassesExclusively({C<TPSPPPhreatic>(), C<TPSPPSteadyState>(), C<TPSPPUsePrevious>()});
    else porePres->EnableUFSClassesExclusively({C<TPSPPSteadyState>()});
    if (FIsTransientFlowEnabled) {
      porePres->EnableUFSClass(C<TPSPPTransient>());
      if (!IsSteadyStateGWFlow() && !IsTransientGWFlow()) SetClassValueIfEnabled(porePres, C<TPSPPSteadyState>());
    } else if (!IsSteadyStateGWFlow()) {
      SetClassValueIfEnabled(porePres, C<TPSPPSteadyState>());
    }
  } else {
    // 5.
    porePres->EnableUFSClassesExclusively({C<TPSPPPhreatic>(), C<TPSPPSteadyState>(), C<TPSPPUsePrevious>()});
    if (IsTransientGWFlow()) SetClassValueIfEnabled(porePres, C<TPSPPSteadyState>());
    ApplyCoupledFlowRule(IsCoupledFlowDeform());
    applyThermalStringsRule(false);
    if (!FIsSteadyStateFlowEnabled) {
      if (IsSteadyStateGWFlow()) SetClassValueIfEnabled(porePres, C<TPSPPPhreatic>());
      porePres->DisableUFSClass(C<TPSPPSteadyState>());
    }
  }
  // 6.
  if ((deformType || previous) && parent && (IsSafety() || IsConsolidation()))
    SetDesignApproach(parent->DesignApproach());
  // 7.
  if (previous && parent && parent->IsFieldStress())
    if (TPSDeformation* state = DeformState()) state->SetSumMWeight(0.0);
}

void TQvxNonInitialPhase::ApplyFlowOnlyParentRule(bool AParentIsFlowOnly) {
  TIPUFStateEnum* deform = DeformCalcTypeIP();
  if (AParentIsFlowOnly) {
    deform->EnableUFSClass(C<TPSDNoDeformation>());
    if (!IsNoDeformation()) deform->SetUFSValue(C<TPSDNoDeformation>());
    return;
  }
  if (!IsNoDeformation()) return;
  std::vector<TUFStateClass> kinds{
      C<TPSDPlastic>(), C<TPSDConsolidation>(), C<TPSDMPMStatic>(), C<TPSDDynamic>(), C<TPSDDynamicWithConsolidation>(),
      C<TPSDSafety>()};
  if (FIsTransientFlowEnabled) kinds.push_back(C<TPSDCoupled>());
  deform->EnableUFSClassesExclusively(kinds);
  deform->SetUFSValue(C<TPSDPlastic>());
  TIPUFStateEnum* porePres = PorePresCalcTypeIP();
  porePres->EnableUFSClassesExclusively({C<TPSPPPhreatic>(), C<TPSPPSteadyState>(), C<TPSPPUsePrevious>()});
  if (IsTransientGWFlow()) SetClassValueIfEnabled(porePres, C<TPSPPSteadyState>());
  ApplyCoupledFlowRule(IsCoupledFlowDeform());
  applyThermalStringsRule(FIsTransientThermalFlowEnabled);
}

void TQvxNonInitialPhase::ApplyCoupledFlowRule(bool ACoupled) {
  TIPUFStateEnum* porePres = PorePresCalcTypeIP();
  TUFStateClass coupled = C<TPSPPSteadyStateWithTime>();
  if (ACoupled) {
    porePres->EnableUFSClass(coupled);
    porePres->SetUFSValue(coupled);
    return;
  }
  porePres->DisableUFSClass(coupled);
  if (porePres->GetUFSValue() != coupled) return;
  if (!SetClassValueIfEnabled(porePres, C<TPSPPSteadyState>())) SetClassValueIfEnabled(porePres, C<TPSPPUsePrevious>());
}

void TQvxNonInitialPhase::updatePorePresReadOnly() {
  TIPUFStateEnum* porePres = PorePresCalcTypeIP();
  const TPSDeformation* deform = DeformState();
  const bool consolidationByTarget = IsConsolidation() && deform && !deform->IsLoadingStagedConstruction();
  porePres->SetReadOnly(FIsMPMMode || IsSafety() || IsDynamic() || IsCoupledFlowDeform() || consolidationByTarget ||
                        !porePres->GetAlternativesArePossible());
  porePres->SetIsPublished(!FIsMPMMode && !IsCoupledFlowDeform());
}

void TQvxNonInitialPhase::UpdateIPAvailability(TQvxIntrinsicProperty* AProperty) {
  inherited::UpdateIPAvailability(AProperty);
  updatePorePresReadOnly();
  if (IsIP(AProperty, TIP::DeformCalcType)) {
    DeformCalcTypeIP()->SetReadOnly(IsNoDeformation());
    TIPUFStateEnum* porePres = PorePresCalcTypeIP();
    const bool transient = IsNoDeformation() && FIsTransientFlowEnabled;
    if (transient != porePres->IsEnabledUFSClass(C<TPSPPTransient>())) {
      if (transient) porePres->EnableUFSClass(C<TPSPPTransient>());
      else porePres->DisableUFSClass(C<TPSPPTransient>());
    }
  }
  if (TPSDeformation* deform = DeformState())
    if (TQvxIntrinsicProperty* resetTime = deform->GetIntrinsicPropertyByName("ResetTime"))
      resetTime->SetPublishedAndEditable(!IsSafety());
}

void TQvxNonInitialPhase::DisableTransientFlow() {
  FIsTransientFlowEnabled = false;
  InPhaseSnapshot([this] {
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDNoDeformation>());
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDCoupled>());
    PorePresCalcTypeIP()->DisableUFSClass(C<TPSPPTransient>());
  });
}

void TQvxNonInitialPhase::DisableSteadyStateFlow() {
  FIsSteadyStateFlowEnabled = false;
  InPhaseSnapshot([this] {
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDNoDeformation>());
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDCoupled>());
    PorePresCalcTypeIP()->DisableUFSClass(C<TPSPPSteadyState>());
  });
  updatePorePresReadOnly();
}

void TQvxNonInitialPhase::DisableDynamics() {
  InPhaseSnapshot([this] {
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDDynamic>());
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDDynamicWithConsolidation>());
  });
}

void TQvxNonInitialPhase::DisableConsolidation() {
  InPhaseSnapshot([this] {
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDConsolidation>());
    DeformCalcTypeIP()->DisableUFSClass(C<TPSDDynamicWithConsolidation>());
  });
}

void TQvxNonInitialPhase::DisableMPM() {
  InPhaseSnapshot([this] { DeformCalcTypeIP()->DisableUFSClass(C<TPSDMPMStatic>()); });
}

void TQvxNonInitialPhase::EnableMPM() {
  inherited::EnableMPM();
  InPhaseSnapshot([this] {
    TIPUFStateEnum* deform = DeformCalcTypeIP();
    for (TUFStateClass kind : {C<TPSDPlastic>(), C<TPSDConsolidation>(), C<TPSDCoupled>(), C<TPSDSafety>()})
      deform->DisableUFSClass(kind);
    if (!IsMPMStatic() && !IsDynamic()) SetClassValueIfEnabled(deform, C<TPSDDynamic>());
  });
  UpdateIPAvailability(nullptr);
}

}  // namespace qvx
