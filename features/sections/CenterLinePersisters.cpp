/*
 * Saves and loads centre lines and the table of where they came from in hierarchic storage. For a
 * line the inherited persister handles the intrinsic properties except the points, which go in as
 * an additional object under their own name. The table is written as one child per line, and
 * loading reads those children back by name, skipping incomplete ones. Both persisters are
 * registered and removed as a pair.
 */
#include "features/sections/CenterLinePersisters.h"

#include <vector>

#include "core/Translate.h"
#include "features/sections/CenterLine.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

const ClassInfo* THPCenterLine::SupportedClass() const { return &TCenterLine::StaticClassType(); }

std::string THPCenterLine::PointsStorageName() { return "ObservablePoints"; }

// "Points" is left out because AddAdditionalPersistObjects already stores the same list as
// "ObservablePoints"; otherwise it would be written twice.
bool THPCenterLine::IsIntrinsicPropertyPersisted(TQvxIntrinsicProperty* AProperty) {
  return THPQvxObservableObject::IsIntrinsicPropertyPersisted(AProperty) && AProperty->CleanName() != "Points";
}

void THPCenterLine::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPQvxObservableObject::AddAdditionalPersistObjects(AObject, AList);
  // The unchecked cast relies on this persister being used just for the class that SupportedClass
  // names.
  auto* line = static_cast<TCenterLine*>(AObject);
  if (TQvxObservableObjectList* points = line->ObservablePoints()) AList.Add(PointsStorageName(), points);
}

const ClassInfo* THPCenterLinesInfos::SupportedClass() const { return &TCenterLinesInfos::StaticClassType(); }

void THPCenterLinesInfos::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  for (const auto& [id, info] : *static_cast<TCenterLinesInfos*>(AObject)) {
    THierarchicStorage* entry = AStorage.AddChild("CenterLineInfo");
    entry->AddChild("CenterLineUID")->SetValueAsString(id.AsText());
    entry->AddChild("PhaseID")->SetValueAsInt32(info.PhaseID);
    entry->AddChild("CriteriaUID")->SetValueAsString(info.CriteriaUID.AsText());
  }
}

void THPCenterLinesInfos::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  auto* infos = static_cast<TCenterLinesInfos*>(AObject);
  // The table is not cleared first: loaded entries join those present, and a repeated identifier
  // replaces the earlier information.
  for (int i = 0; i < AStorage.GetChildCount(); ++i) {
    THierarchicStorage& entry = *AStorage.GetChildByIndex(i);
    THierarchicStorage* lineID = entry.GetChildByName("CenterLineUID");
    THierarchicStorage* criteriaID = entry.GetChildByName("CriteriaUID");
    // Both identifiers are required. A missing one drops this entry alone, reported if there is an
    // error list, and loading goes on with the next.
    if (!lineID || !criteriaID) {
      if (AErrors)
        AErrors->AddError(hresInfo, TranslateText("Incomplete center line information skipped."), entry.GetName(),
                          AObject, nullptr);
      continue;
    }
    TCenterLineInfo info;
    // The phase is optional: without it PhaseID keeps its default 0.
    if (THierarchicStorage* phase = entry.GetChildByName("PhaseID")) info.PhaseID = phase->GetValueAsInt32(0);
    info.CriteriaUID = TUniqueID::FromText(criteriaID->GetValueAsString(std::string()));
    infos->SetCenterLineInfo(TUniqueID::FromText(lineID->GetValueAsString(std::string())), info);
  }
}

void RegisterCenterLinePersisters() {
  // Once, however often the unit starts.
  if (dynamic_cast<THPCenterLine*>(THierarchicPersisters::GetPersisterFor(&TCenterLine::StaticClassType()))) return;
  THierarchicPersisters::RegisterPersister(std::make_unique<THPCenterLine>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPCenterLinesInfos>());
}

void UnregisterCenterLinePersisters() {
  THierarchicPersisters::UnregisterPersister(&THPCenterLinesInfos::StaticClassType());
  THierarchicPersisters::UnregisterPersister(&THPCenterLine::StaticClassType());
}

}  // namespace qvx
