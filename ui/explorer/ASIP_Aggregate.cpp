#include "ui/explorer/ASIP_Aggregate.h"

#include "runtime/AsciiText.h"
#include "core/Translate.h"
#include "model/QvxInterpreter_Virtual.h"
#include "model/QvxPhases.h"
#include "objects/QvxIPObjects.h"
#include "model/StagedUserFeatures.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Format.h"
#include "model/StagedUserFeatureTools.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/UserFeatureAggregatedAccessStrategy.h"

namespace qvx {

namespace asip_aggregate {

// What the source values of a shared property come to in a phase.
struct TCommonSource {
  TQvxIntrinsicProperty* Candidate = nullptr;  // the first source when all agree
  int Count = 0;
  bool HasEmptyEntry = false;
  // Differing values, or a member without the property.
  bool Various() const { return !Candidate && (Count >= 2 || HasEmptyEntry); }
};

bool sameValue(const TVarRec& ALeft, const TVarRec& ARight) {
  return ALeft.VType() == ARight.VType() && ALeft.Value() == ARight.Value();
}

TCommonSource findCommonSourceProperty(const std::vector<TQvxIntrinsicProperty*>& ASources, TQvxBasePhase* APhase) {
  TCommonSource result;
  result.Count = static_cast<int>(ASources.size());
  TVarRec reference(nullptr);
  TQvxIntrinsicProperty* candidate = nullptr;
  for (std::size_t i = 0; i < ASources.size(); ++i) {
    TQvxIntrinsicProperty* source = ASources[i];
    if (!source) {
      result.HasEmptyEntry = true;
      return result;
    }
    const TVarRec value = TASIP_Model::GetASIP_Model_ForIP(source).GetValue(source, APhase);
    if (sameValue(value, reference)) {
      if (i == 0) candidate = source;
      continue;
    }
    if (i != 0) return result;
    reference = value;
    candidate = source;
  }
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(candidate)) candidate = wrapper->GetPropForPhase_Read(APhase);
  result.Candidate = candidate;
  return result;
}

std::string valueTextOf(TQvxIntrinsicProperty* ASource, TQvxBasePhase* APhase) {
  return TASIP_Model::GetASIP_Model_ForIP(ASource).GetValueText(ASource, APhase);
}

bool readableInPhase(const std::vector<TQvxIntrinsicProperty*>& ASources, TQvxBasePhase* APhase) {
  if (ASources.empty()) return true;
  if (!ASources.front()) return false;
  const std::string first = valueTextOf(ASources.front(), APhase);
  for (std::size_t i = 1; i < ASources.size(); ++i)
    if (!ASources[i] || valueTextOf(ASources[i], APhase) != first) return false;
  return true;
}

bool writable(const std::vector<TQvxIntrinsicProperty*>& ASources) {
  if (ASources.empty()) return false;
  for (TQvxIntrinsicProperty* source : ASources)
    if (!source || source->ReadOnly()) return false;
  return true;
}

std::string commandParam(const std::vector<TQvxIntrinsicProperty*>& ASources) {
  std::string text;
  int count = 0;
  for (TQvxIntrinsicProperty* source : ASources) {
    if (!source) continue;
    text = Format("%s %s", {text, TASIP_Default::StaticClassType().DoGetAsCommandParam(source)});
    ++count;
  }
  text = std::string(Trim(text));
  return count > 1 ? "(" + text + ")" : text;
}

std::string valueText(const std::vector<TQvxIntrinsicProperty*>& ASources, TQvxBasePhase* APhase,
                      TQuantityType& AQuantityType) {
  AQuantityType = qtDummy;
  const TCommonSource common = findCommonSourceProperty(ASources, APhase);
  if (common.Candidate)
    return TASIP_Model::GetASIP_Model_ForIP(common.Candidate).GetValueText(common.Candidate, APhase, AQuantityType);
  return common.Various() ? VariousValuesCaption() : std::string();
}

// The aggregate list a property belongs to: up from the property to its
// owner, from a user feature to its parent; null when none is reached.
TAggregateList* aggregateAbove(TQvxIntrinsicProperty* AProperty) {
  TQvxObservableObject* object = AProperty ? AProperty->Owner() : nullptr;
  while (object) {
    if (auto* aggregate = dynamic_cast<TAggregateList*>(object)) return aggregate;
    auto* feature = dynamic_cast<TQvxUserFeature*>(object);
    object = feature ? feature->GetParent() : nullptr;
  }
  return nullptr;
}

// The aggregated feature that owns the property and the aggregate above it.
TQvxUserFeature* ownerFeature(TQvxIntrinsicProperty* AProperty) {
  return AProperty ? dynamic_cast<TQvxUserFeature*>(AProperty->Owner()) : nullptr;
}

TAggregateList* rootAggregateOf(TQvxIntrinsicProperty* AProperty) {
  TQvxUserFeature* feature = ownerFeature(AProperty);
  return feature ? dynamic_cast<TAggregateList*>(feature->GetParent()) : nullptr;
}

// Every property has the value of the first present one (absent ones skipped).
bool allSameAsFirst(const std::vector<TQvxIntrinsicProperty*>& ASources, TQvxBasePhase* APhase, bool AStaged) {
  TQvxIntrinsicProperty* reference = nullptr;
  for (TQvxIntrinsicProperty* source : ASources) {
    if (!source) continue;
    if (!reference) {
      reference = source;
      continue;
    }
    const bool same = AStaged ? TStagedUserFeatureHelper::IntrinsicPropertiesHaveSameValue(reference, source, APhase)
                              : reference->HasSameValueAs(source);
    if (!same) return false;
  }
  return true;
}

}  // namespace asip_aggregate

const std::string& VariousValuesText() {
  static const std::string text = "<Various>";
  return text;
}

std::string VariousValuesCaption() { return TranslateText(VariousValuesText()); }

// ---------------------------------------------------------------------------
// TASIP_Aggregate

std::vector<TQvxIntrinsicProperty*> TASIP_Aggregate::CreateSourceIntrinsicPropertyList(
    TQvxIntrinsicProperty* AIntrinsicProperty, bool) const {
  std::vector<TQvxIntrinsicProperty*> sources;
  auto* aggregate = AIntrinsicProperty ? dynamic_cast<TAggregateList*>(AIntrinsicProperty->Owner()) : nullptr;
  if (!aggregate) return sources;
  const std::string name = AIntrinsicProperty->GetName();
  sources.reserve(static_cast<std::size_t>(aggregate->Count()));
  for (int i = 0; i < aggregate->Count(); ++i) {
    TQvxObservableObject* item = aggregate->UncontrolledItems(i);
    sources.push_back(item ? item->GetIntrinsicPropertyByName(name) : nullptr);
  }
  return sources;
}

bool TASIP_Aggregate::HasVariousValues(TObject* AIntrinsicProperty, TObject* APhase) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  if (!property) return false;
  TQvxBasePhase* phase = PhaseOf(APhase);
  return asip_aggregate::findCommonSourceProperty(CreateSourceIntrinsicPropertyList(property, true), phase).Various();
}

bool TASIP_Aggregate::DoGetIsValidForReadingInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  return asip_aggregate::readableInPhase(CreateSourceIntrinsicPropertyList(AIP, true), APhase);
}

bool TASIP_Aggregate::DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return asip_aggregate::writable(CreateSourceIntrinsicPropertyList(AIntrinsicProperty, true));
}

bool TASIP_Aggregate::DoGetChildrenArePublished(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  const bool inherited = TASIP_Model::DoGetChildrenArePublished(AIntrinsicProperty);
  if (!dynamic_cast<TIPQvxObject*>(AIntrinsicProperty)) return inherited;
  TAggregateList* aggregate = asip_aggregate::aggregateAbove(AIntrinsicProperty);
  return aggregate ? inherited && aggregate->AllowChildrenOfIPObjects() : inherited;
}

std::string TASIP_Aggregate::DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return asip_aggregate::commandParam(CreateSourceIntrinsicPropertyList(AIntrinsicProperty, false));
}

TVarRec TASIP_Aggregate::DoGetValueInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  if (!AIP) return TVarRec(nullptr);
  const asip_aggregate::TCommonSource common =
      asip_aggregate::findCommonSourceProperty(CreateSourceIntrinsicPropertyList(AIP, true), APhase);
  if (common.Candidate) return TASIP_Model::DoGetValueInPhase(common.Candidate, APhase);
  if (common.Various()) return TVarRec(VariousValuesText());
  TVarRec own;
  AIP->SaveValue(own);
  return own;
}

std::string TASIP_Aggregate::DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                                   TQuantityType& AQuantityType) const {
  return asip_aggregate::valueText(CreateSourceIntrinsicPropertyList(AIP, true), APhase, AQuantityType);
}

bool TASIP_Aggregate::DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue,
                                 TQvxInterpreter_Virtual* AInterpreter, TQvxBasePhase* APhase) const {
  auto* aggregate = dynamic_cast<TAggregateList*>(AIP->Owner());
  if (aggregate) aggregate->Lock();
  bool result = false;
  try {
    result = TASIP_Model::DoSetValue(AIP, AValue, AInterpreter, APhase);
    if (result) AIP->LoadValue(AValue);
  } catch (...) {
    if (aggregate) aggregate->Unlock();
    throw;
  }
  if (aggregate) aggregate->Unlock();
  return result;
}

// ---------------------------------------------------------------------------
// The properties of aggregated features

std::vector<TQvxIntrinsicProperty*> TASIP_AggregateUF::CreateSourceIntrinsicPropertyList(
    TQvxIntrinsicProperty* AIntrinsicProperty, bool) const {
  std::vector<TQvxIntrinsicProperty*> sources;
  TQvxUserFeature* owner = asip_aggregate::ownerFeature(AIntrinsicProperty);
  TAggregateList* aggregate = asip_aggregate::rootAggregateOf(AIntrinsicProperty);
  if (!owner || !aggregate) return sources;
  const std::string name = AIntrinsicProperty->GetName();
  for (int i = 0; i < aggregate->Count(); ++i) {
    TQvxObservableObject* item = aggregate->UncontrolledItems(i);
    if (!item || item->IsFreedOrBeingDestroyed()) continue;
    TQvxUserFeature* feature = item->GetFirstFeatureOfType(&owner->ClassType(), false, 0);
    if (feature) sources.push_back(feature->GetIntrinsicPropertyByName(name));
  }
  return sources;
}

bool TASIP_AggregateUF::DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return asip_aggregate::allSameAsFirst(CreateSourceIntrinsicPropertyList(AIntrinsicProperty, false), nullptr, false);
}

std::vector<TQvxIntrinsicProperty*> TASIP_AggregateStagedUF::CreateSourceIntrinsicPropertyList(
    TQvxIntrinsicProperty* AIntrinsicProperty, bool AResolvePhase) const {
  std::vector<TQvxIntrinsicProperty*> sources;
  TQvxUserFeature* owner = asip_aggregate::ownerFeature(AIntrinsicProperty);
  TAggregateList* aggregate = asip_aggregate::rootAggregateOf(AIntrinsicProperty);
  if (!owner || !aggregate) return sources;
  const std::string name = AIntrinsicProperty->GetName();
  const auto* featureClass = &static_cast<const TQvxUserFeatureClass&>(owner->ClassType());
  for (int i = 0; i < aggregate->Count(); ++i) {
    TQvxObservableObject* item = aggregate->UncontrolledItems(i);
    TStagedUserFeature* staged =
        item ? TStagedUserFeatureHelper::GetFirstStagedFeatureOfType(item, featureClass) : nullptr;
    if (!staged) continue;
    TQvxIntrinsicProperty* property = AResolvePhase ? TStagedUserFeatureHelper::GetIntrinsicPropertyByName_Read(
                                                          staged, name, aggregate->CurrentPhase())
                                                    : staged->GetIntrinsicPropertyByName(name);
    if (!property)
      if (TQvxUserFeature* parent = staged->GetParentFeature()) property = parent->GetIntrinsicPropertyByName(name);
    if (property) sources.push_back(property);
  }
  return sources;
}

bool TASIP_AggregateStagedUF::DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  TAggregateList* aggregate = asip_aggregate::rootAggregateOf(AIntrinsicProperty);
  return asip_aggregate::allSameAsFirst(CreateSourceIntrinsicPropertyList(AIntrinsicProperty, true),
                                        aggregate ? aggregate->CurrentPhase() : nullptr, true);
}

bool TASIP_AggregateStagedUF::DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  TAggregateList* aggregate = asip_aggregate::rootAggregateOf(AIntrinsicProperty);
  return TASIP_AggregateUF::DoGetIsValidForWriting(AIntrinsicProperty) && aggregate && aggregate->CurrentPhase() &&
         AIntrinsicProperty->GetSupportsStages();
}

std::vector<TQvxIntrinsicProperty*> TASIP_AggregateNestedUF::CreateSourceIntrinsicPropertyList(
    TQvxIntrinsicProperty* AIntrinsicProperty, bool) const {
  std::vector<TQvxIntrinsicProperty*> sources;
  if (!AIntrinsicProperty) return sources;
  const std::string name = AIntrinsicProperty->GetName();
  for (TQvxUserFeature* feature : TSUFSharedHelper::CreateSharedUserFeatureListFromIP(AIntrinsicProperty))
    sources.push_back(feature->GetIntrinsicPropertyByName(name));
  return sources;
}

bool TASIP_AggregateNestedUF::DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  const std::vector<TQvxIntrinsicProperty*> sources = CreateSourceIntrinsicPropertyList(AIntrinsicProperty, false);
  for (TQvxIntrinsicProperty* source : sources)
    if (!source) return false;
  return asip_aggregate::allSameAsFirst(sources, nullptr, false);
}

std::vector<TQvxIntrinsicProperty*> TASIP_AggregateNestedStagedUF::CreateSourceIntrinsicPropertyList(
    TQvxIntrinsicProperty* AIntrinsicProperty, bool AResolvePhase) const {
  std::vector<TQvxIntrinsicProperty*> sources;
  if (!AIntrinsicProperty) return sources;
  const std::string name = AIntrinsicProperty->GetName();
  TQvxBasePhase* phase = TAggregateList::InstanceFromIPofUF(AIntrinsicProperty)->CurrentPhase();
  for (TQvxUserFeature* feature : TSUFSharedHelper::CreateSharedUserFeatureListFromIP(AIntrinsicProperty)) {
    auto* staged = dynamic_cast<TStagedUserFeature*>(feature);
    if (AResolvePhase && staged) {
      if (TQvxIntrinsicProperty* property =
              TStagedUserFeatureHelper::GetIntrinsicPropertyByName_Read(staged, name, phase))
        sources.push_back(property);
    } else {
      sources.push_back(feature->GetIntrinsicPropertyByName(name));
    }
  }
  return sources;
}

bool TASIP_AggregateNestedStagedUF::DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  TQvxBasePhase* phase = TAggregateList::InstanceFromIPofUF(AIntrinsicProperty)->CurrentPhase();
  return asip_aggregate::allSameAsFirst(CreateSourceIntrinsicPropertyList(AIntrinsicProperty, true), phase, true);
}

bool TASIP_AggregateNestedStagedUF::DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return TASIP_AggregateNestedUF::DoGetIsValidForWriting(AIntrinsicProperty) &&
         TAggregateList::InstanceFromIPofUF(AIntrinsicProperty)->CurrentPhase();
}

// ---------------------------------------------------------------------------
// TASIP_AggregatePhaselessInStaged

bool TASIP_AggregatePhaselessInStaged::HasVariousValues(TObject* AIntrinsicProperty, TObject* APhase) const {
  return TASIP_Aggregate::StaticClassType().HasVariousValues(AIntrinsicProperty, APhase);
}

bool TASIP_AggregatePhaselessInStaged::DoGetIsValidForReading(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return TASIP_Aggregate::StaticClassType().DoGetIsValidForReading(AIntrinsicProperty);
}

bool TASIP_AggregatePhaselessInStaged::DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return TASIP_Aggregate::StaticClassType().DoGetIsValidForWriting(AIntrinsicProperty);
}

std::string TASIP_AggregatePhaselessInStaged::DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return TASIP_Aggregate::StaticClassType().DoGetAsCommandParam(AIntrinsicProperty);
}

std::string TASIP_AggregatePhaselessInStaged::DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                                                    TQuantityType& AQuantityType) const {
  return TASIP_Aggregate::StaticClassType().DoGetValueTextInPhase(AIP, APhase, AQuantityType);
}

bool TASIP_AggregatePhaselessInStaged::DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue,
                                                  TQvxInterpreter_Virtual* AInterpreter, TQvxBasePhase* APhase) const {
  const bool result = TASIP_Model_PhaselessInStaged::DoSetValue(AIP, AValue, AInterpreter, APhase);
  AIP->LoadValue(AValue);
  return result;
}

}  // namespace qvx
