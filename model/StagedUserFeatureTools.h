// Regeneration of staged values and small tools over staged features.
//
// When the values of a staged feature in one phase are reset or changed, the
// child phases that had simply carried those values along follow, while child
// phases with values of their own keep them: before the reset, the regenerator
// records per child which properties still equal the target phase's values
// (children that share the target's set join its operation and follow
// wholesale); after the reset it carries the target's new values to exactly
// those properties. It can also fill empty object references from ancestors
// or, failing those, from the source features.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/StagedUserFeatures.h"

namespace qvx {

class TSUFRegenerator : public TObject {
public:
  // One commit: the first read state is the one modified, the others share
  // its result; the names are the properties carried.
  class TRegenerationOp : public TObject {
  public:
    TRegenerationOp(TSIPsStateInPhase_Read* ASIPs, std::vector<std::string> ARegenIPsNames);
    std::string ClassName() const override { return "TSUFRegenerator.TRegenerationOp"; }
    void AddSIPs(TSIPsStateInPhase_Read* AValue) { FSIPsWithIdenticalState.push_back(AValue); }
    const std::vector<TSIPsStateInPhase_Read*>& SIPsWithIdenticalState() const { return FSIPsWithIdenticalState; }
    const std::vector<std::string>& RegenIPsNames() const { return FRegenIPsNames; }

  private:
    std::vector<TSIPsStateInPhase_Read*> FSIPsWithIdenticalState;
    std::vector<std::string> FRegenIPsNames;
  };
  using TRegenerationOpList = std::vector<std::unique_ptr<TRegenerationOp>>;

  // APhase none: the phaseless set.
  TSUFRegenerator(TStagedUserFeature* ASUF, TQvxBasePhase* APhase, TStageRegenerationOptions AOptions);
  std::string ClassName() const override { return "TSUFRegenerator"; }

  // The child operations are recorded before the reset and applied after it.
  void Execute();
  const TRegenerationOpList* RegenerationOps() const { return FRegenerationOps.get(); }

private:
  void PrepareChildOps();
  void CollectChildOps(TQvxBasePhase* APhase, TSIPsStateInPhase_Read* ASIPs, TRegenerationOp* AOp);
  TRegenerationOp* OpForChild(TQvxBasePhase* AChild, TSIPsStateInPhase_Read* AParentSIPs,
                              TSIPsStateInPhase_Read* AChildSIPs, TRegenerationOp* AOp);
  void ResetTargetPhase();
  void ApplyChildOps();
  void FillNilObjectProps(TQvxBasePhase* APhase);
  void FillNilObjectPropsInPhase(TQvxBasePhase* APhase, const std::vector<std::string>& ANames);
  TQvxObject* FindInheritedObjectValue(TQvxBasePhase* APhase, const std::string& AName);
  void FillFromSources(TQvxBasePhase* APhase, const std::string& AName);
  // The child phases in order; for none, only the first explicitly defined
  // initial phase.
  std::vector<TQvxBasePhase*> ChildrenOf(TQvxBasePhase* APhase);
  // The phase's explicit read state (the phaseless set for none).
  TSIPsStateInPhase_Read* ExplicitSIPs(TQvxBasePhase* APhase);

  TStagedUserFeature* FSUF;
  TQvxBasePhase* FPhase;
  TStageRegenerationOptions FOptions;
  std::unique_ptr<TRegenerationOpList> FRegenerationOps;
};

// The phases of a staged feature's explicitly defined entries, in order of
// their identifiers (phases that no longer exist are left out).
class TStagedUserFeatureDefinedPhasesIterator : public TObject {
public:
  explicit TStagedUserFeatureDefinedPhasesIterator(TStagedUserFeature* AStagedUserFeature);
  std::string ClassName() const override { return "TStagedUserFeatureDefinedPhasesIterator"; }
  int GetDefinedPhasesCount() const { return static_cast<int>(FPhases.size()); }
  int DefinedPhasesCount() const { return GetDefinedPhasesCount(); }
  // ERangeError "Range check error" outside 0..count-1.
  TQvxBasePhase* GetPhase(int AIndex) const;

private:
  TStagedUserFeature* FStagedUF;
  std::vector<TQvxBasePhase*> FPhases;
};

// Tools that treat staged and unstaged features alike.
class TStagedUserFeatureHelper {
public:
  // The first staged feature of the object whose unstaged feature is of the class or a descendant.
  static TStagedUserFeature* GetFirstStagedFeatureOfType(TQvxObservableObject* AObservableObject,
                                                         const TQvxUserFeatureClass* AUserFeatureClass);
  // With a phase, the property in the phase's set; without, the feature's own (wrapper) property.
  static TQvxIntrinsicProperty* GetIntrinsicPropertyByName_Read(TStagedUserFeature* AStagedUserFeature,
                                                                const std::string& AName, TQvxBasePhase* APhase);
  static bool IntrinsicPropertiesHaveSameValue(TQvxIntrinsicProperty* AIntrinsicProperty1,
                                               TQvxIntrinsicProperty* AIntrinsicProperty2, TQvxBasePhase* APhase);
  // Delete, from the last to the first, the feature's properties that support
  // stages (that are advanced in staged mode).
  static void RemoveStageSupportedIntrinsicProperties(TQvxUserFeature* AUserFeature);
  static void RemoveIntrinsicPropertiesAdvancedInStaged(TQvxUserFeature* AUserFeature);
  // A staged feature's parent feature; any other feature itself.
  static TQvxUserFeature* UnstagedUserFeature(TQvxUserFeature* AUserFeature);
  static const TQvxUserFeatureClass* UnstagedUserFeatureClass(TQvxUserFeature* AUserFeature);
};

}  // namespace qvx
