#include "ui/commandline/TabulateTools.h"

#include <algorithm>
#include <utility>

#include "commands/OAQvxIntrinsicProperty.h"
#include "commands/QvxExtraPropertySuppliers.h"
#include "commands/QvxObjectFilters.h"
#include "commands/QvxObjectToListConverters.h"
#include "core/Translate.h"
#include "model/QvxPhases.h"
#include "model/SIPsStates.h"
#include "model/StagedUserFeatures.h"
#include "objects/IPAliases.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObservableObject.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/SortedDictionary.h"

namespace qvx {

namespace tabulate_tools {

const TCommandName& TabulateName() {
  static const TCommandName name{"tabulate", "&Tabulate", "tbl"};
  return name;
}
const TCommandName& FilterName() {
  static const TCommandName name{"filter", "", "fi"};
  return name;
}
const TCommandName& CountName() {
  static const TCommandName name{"count", "", ""};
  return name;
}

std::string ColumnText(std::string AText) {
  std::replace(AText.begin(), AText.end(), '\t', ' ');
  return AText;
}

std::string MasterName(TQvxIntrinsicProperty* AProperty) {
  return TIPAliases::HasMaster(AProperty) ? TIPAliases::GetMaster(AProperty) : AProperty->GetName();
}

void AddColumn(const std::string& AName, std::unordered_set<std::string>& ASeen, std::vector<std::string>& AColumns) {
  if (ASeen.insert(AsciiLowerCase(AName)).second) AColumns.push_back(AName);
}

using TPairs = TTabulateTool_Virtual::TPairs;

// The pairs of a property through its accessor. ETabulateError when that is no
// property accessor.
TPairs PropertyPairs(TQvxIntrinsicProperty* AProperty, const TQvxObject* AOwner) {
  TPairs pairs;
  TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AProperty);
  auto* propertyAccessor = dynamic_cast<TOAQvxIntrinsicProperty*>(accessor);
  if (!propertyAccessor)
    throw ETabulateError(Format("Unexpected accessor class for property \"%s\" (type \"%s\") of object type %s",
                                {AProperty->GetName(), AProperty->ClassName(), AOwner->ClassName()}));
  TSimpleSortedDictionaryStrings values;
  propertyAccessor->ValueToTextPairs(AProperty, values);
  for (int i = 0; i < values.Count(); ++i) pairs.emplace_back(values.GetKeyByIndex(i), values.GetValueByIndex(i));
  return pairs;
}

// The phases of the model a staged feature belongs to, in list order: the list
// of any phase that holds values of the feature. None while no phase does.
std::vector<TQvxBasePhase*> PhasesOf(TStagedUserFeature* AFeature) {
  std::vector<TQvxBasePhase*> phases;
  TSIPsStateInPhaseList_Read* states = AFeature->SIPsStateInPhaseList();
  if (!states) return phases;
  auto entries = states->EnumerateExplicitlyDefined();
  while (entries.MoveNext()) {
    TSIPsStateInPhase_Read* entry = entries.Current();
    TQvxBasePhase* phase = entry ? entry->Phase() : nullptr;
    if (!phase) continue;
    if (TQvxPhaseList* list = phase->OwnerList()) {
      for (int i = 0; i < list->Count(); ++i) phases.push_back(list->GetPhase(i));
      return phases;
    }
    phases.push_back(phase);
  }
  return phases;
}

// The feature's values in the phase, explicit or inherited, without making any.
TSIPsStateInPhase_Read* ValuesIn(TStagedUserFeature* AFeature, TQvxBasePhase* APhase) {
  TSIPsStateInPhase_Read* read = AFeature->GetExplicitOrInheritedSIPs_Read(APhase, true);
  return read && read->HasState() ? read : nullptr;
}

const std::string* TextFor(const TPairs& APairs, const std::string& AKey) {
  for (const auto& [key, text] : APairs)
    if (key == AKey) return &text;
  return nullptr;
}

bool AllCompatible(const std::vector<TQvxObject*>& AObjects) {
  return std::all_of(AObjects.begin(), AObjects.end(),
                     [&](TQvxObject* AObject) { return AObjects.front()->IsCompatibleObject(AObject); });
}

}  // namespace tabulate_tools

namespace tt = tabulate_tools;

// --- the table -------------------------------------------------------------------------------------------

std::vector<std::string> TTabulateTool_Virtual::Columns() const {
  std::vector<std::string> columns;
  std::unordered_set<std::string> seen;
  std::size_t start = 0;
  while (start < FSubObjectsFilter.size()) {
    std::size_t end = FSubObjectsFilter.find(' ', start);
    if (end == std::string::npos) end = FSubObjectsFilter.size();
    const std::string name(Trim(std::string_view(FSubObjectsFilter).substr(start, end - start)));
    if (!name.empty()) columns.push_back(name);
    start = end + 1;
  }
  if (!columns.empty()) return columns;
  for (TQvxObject* object : FObjects) AddWantedSubObjects(object, seen, columns);
  return columns;
}

TTabulateTool_Virtual::TPairs TTabulateTool_Virtual::ColumnPairs(TQvxObject* AObject,
                                                                 const std::string& AColumn) const {
  TPairs pairs;
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  if (!observable) return pairs;
  TQvxObject* sub = observable->GetSubObjectByIdentifier(AColumn);
  if (!sub) {
    pairs.emplace_back(std::string(), TranslateText("N/A"));
    return pairs;
  }
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(sub)) return tt::PropertyPairs(property, AObject);
  pairs.emplace_back(std::string(), sub->GetName());
  return pairs;
}

std::string TTabulateTool_Virtual::RowText(TQvxObject* AObject, const std::vector<std::string>& AColumns) const {
  std::vector<tt::TPairs> columns;
  columns.reserve(AColumns.size());
  std::vector<std::string> keys;
  for (const std::string& column : AColumns) {
    columns.push_back(ColumnPairs(AObject, column));
    for (const auto& pair : columns.back())
      if (std::find(keys.begin(), keys.end(), pair.first) == keys.end()) keys.push_back(pair.first);
  }
  const bool hasEmptyKey = std::find(keys.begin(), keys.end(), std::string()) != keys.end();
  const bool multiLine = AllowMultiLineRows() && !(keys.size() == 1 && keys.front().empty());
  std::string text;
  bool first = true;
  for (const std::string& key : keys) {
    if (multiLine && key.empty()) continue;
    if (multiLine || !first) text += "\r\n";
    first = false;
    if (multiLine) text += "  " + key + ":";
    for (const tt::TPairs& pairs : columns) {
      text += '\t';
      const std::string* value = tt::TextFor(pairs, key);
      if (!value && hasEmptyKey) value = tt::TextFor(pairs, std::string());
      if (value) text += tt::ColumnText(*value);
    }
  }
  if (multiLine && keys.empty()) text += "\r\n";
  return text;
}

std::string TTabulateTool_Virtual::Tabulate() const {
  const std::string none = TranslateText("<<none>>");
  if (FObjects.empty()) return none;
  const std::vector<std::string> columns = Columns();
  std::string text = TranslateText("Object");
  for (const std::string& column : columns) text += "\t" + column;
  for (TQvxObject* object : FObjects) {
    text += "\r\n";
    text += object->GetName();
    text += RowText(object, columns);
  }
  return text.empty() ? none : text;
}

void TTabulateTool::AddWantedSubObjects(TQvxObject* AObject, std::unordered_set<std::string>& ASeen,
                                        std::vector<std::string>& AColumns) const {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  if (!observable) return;
  for (int i = 0; i < observable->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
    if (property->IsPublished()) tt::AddColumn(tt::MasterName(property), ASeen, AColumns);
  }
  if (const TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(AObject))
    supplier->EnumerateExtraProperties(
        AObject,
        [&](TQvxIntrinsicProperty* AProperty) {
          tt::AddColumn(tt::MasterName(AProperty), ASeen, AColumns);
          return false;
        },
        nullptr);
}

void TStagedTabulateTool::AddWantedSubObjects(TQvxObject* AObject, std::unordered_set<std::string>& ASeen,
                                              std::vector<std::string>& AColumns) const {
  auto* staged = dynamic_cast<TStagedUserFeature*>(AObject);
  TSIPsStateInPhase_Read* values = nullptr;
  if (staged)
    for (TQvxBasePhase* phase : tt::PhasesOf(staged))
      if ((values = tt::ValuesIn(staged, phase))) break;
  if (!values) return TTabulateTool::AddWantedSubObjects(AObject, ASeen, AColumns);
  for (int i = 0; i < values->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = values->GetIntrinsicPropertyByIndex(i);
    if (property->IsPublished()) tt::AddColumn(tt::MasterName(property), ASeen, AColumns);
  }
}

TTabulateTool_Virtual::TPairs TStagedTabulateTool::ColumnPairs(TQvxObject* AObject, const std::string& AColumn) const {
  auto* staged = dynamic_cast<TStagedUserFeature*>(AObject);
  const std::vector<TQvxBasePhase*> phases = staged ? tt::PhasesOf(staged) : std::vector<TQvxBasePhase*>();
  if (phases.empty()) return TTabulateTool::ColumnPairs(AObject, AColumn);
  TPairs pairs;
  for (TQvxBasePhase* phase : phases) {
    TSIPsStateInPhase_Read* values = tt::ValuesIn(staged, phase);
    TQvxIntrinsicProperty* property = values ? values->GetIntrinsicPropertyByName(AColumn) : nullptr;
    if (!property) {
      // Not known in this phase (no values yet, or no such property).
      pairs.emplace_back(phase->Name(), values ? TranslateText("N/A") : std::string());
      continue;
    }
    // A property's keyed pairs are written as "<phase> <key>".
    for (auto& [key, text] : tt::PropertyPairs(property, AObject))
      pairs.emplace_back(key.empty() ? phase->Name() : phase->Name() + " " + key, std::move(text));
  }
  return pairs;
}

// --- parameter kinds -------------------------------------------------------------------------------------

bool TComParTabulateObject::IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject) {
  if (!TComParOrIPQvxObject::IsAcceptableObject(Self, AObject)) return false;
  if (dynamic_cast<const IStagedTabulateObject*>(AObject)) return false;
  return !TComParStagedTabulateListable::StaticClassType().IsAcceptableObject(AObject);
}

bool TComParStagedTabulateListable::IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject) {
  if (!TComParOrIPListlike::IsAcceptableObject(Self, AObject)) return false;
  try {
    QvxPtr<TQvxObjectList> list = TObjectToListConverters::ConvertToNewList(const_cast<TQvxObject*>(AObject));
    for (int i = 0; i < list->Count(); ++i)
      if (dynamic_cast<const IStagedTabulateObject*>(list->GetItem(i))) return true;
  } catch (const EConvertToListException&) {}
  return false;
}

void TComParTabulateObjectSequenceWithTextFilter::GetPartClasses(const TMultiSelf&,
                                                                 TCommandParameterClassList& AClasses) {
  AClasses.Add(&TComParTabulateObjectSequenceNoFilter::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
}

void TComParTabulateObjectSequenceWithTextFilterAndConditions::GetPartClasses(const TMultiSelf&,
                                                                              TCommandParameterClassList& AClasses) {
  AClasses.Add(&TComParTabulateObjectSequenceNoFilter::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
}

void TComParStagedTabulateListableWithTextFilter::GetPartClasses(const TMultiSelf&,
                                                                 TCommandParameterClassList& AClasses) {
  AClasses.Add(&TComParStagedTabulateListable::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
}

void TComParStagedTabulateListableWithTextFilterAndConditions::GetPartClasses(const TMultiSelf&,
                                                                              TCommandParameterClassList& AClasses) {
  AClasses.Add(&TComParStagedTabulateListable::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
  AClasses.Add(&TComParOrIPText::StaticClassType());
}

void TComParTabulateObjectSequenceWithPosition::GetPartClasses(const TMultiSelf&,
                                                               TCommandParameterClassList& AClasses) {
  AClasses.Add(&TComParTabulateObjectSequenceNoFilter::StaticClassType());
  AClasses.Add(&TComParOrIPInteger::StaticClassType());
}

void TComParTabulateObjectSequenceWithPositionAndLength::GetPartClasses(const TMultiSelf&,
                                                                        TCommandParameterClassList& AClasses) {
  AClasses.Add(&TComParTabulateObjectSequenceNoFilter::StaticClassType());
  AClasses.Add(&TComParOrIPInteger::StaticClassType());
  AClasses.Add(&TComParOrIPInteger::StaticClassType());
}

// --- the accessor ----------------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOATabulateTool_Virtual::CreateCommands() {
  std::unique_ptr<TQvxCommandList> list = TOAQvxObject::CreateCommands();
  for (const TCommandName* name : {&oa_command_names::Set(), &oa_command_names::Rename()})
    if (const int index = list->GetIndexOfName(name->Name); index >= 0) {
      TQvxCommand* command = list->GetItem(index);
      list->Delete(index);
      delete command;
    }
  try {
    const TCommandClassMethodWithPrediction tabulate(this, &TOATabulateTool_Virtual::ComTabulate);
    const TCommandClassMethodWithPrediction filter(this, &TOATabulateTool_Virtual::ComFilter);
    const TCommandClassMethodWithPrediction count(this, &TOATabulateTool_Virtual::ComCount);
    list->Add(new TCommandExternal(tt::TabulateName()));
    AddCommandParametersFromArray(*list, tt::TabulateName().Name,
                                  {&TComParTabulateObjectSequenceNoFilter::StaticClassType(),
                                   &TComParTabulateObjectSequenceWithTextFilter::StaticClassType(),
                                   &TComParTabulateObjectSequenceWithTextFilterAndConditions::StaticClassType(),
                                   &TComParStagedTabulateListable::StaticClassType(),
                                   &TComParStagedTabulateListableWithTextFilter::StaticClassType(),
                                   &TComParStagedTabulateListableWithTextFilterAndConditions::StaticClassType()},
                                  tabulate);
    list->Add(new TCommandExternal(tt::FilterName()));
    AddCommandParametersFromArray(*list, tt::FilterName().Name,
                                  {&TComParTabulateObjectSequenceNoFilter::StaticClassType(),
                                   &TComParTabulateObjectSequenceWithPosition::StaticClassType(),
                                   &TComParTabulateObjectSequenceWithPositionAndLength::StaticClassType(),
                                   &TComParTabulateObjectSequenceWithTextFilter::StaticClassType()},
                                  filter);
    auto* countCommand = new TCommandExternal(tt::CountName());
    list->Add(countCommand);
    countCommand->AddPattern(
        std::make_unique<TPatternClassMethod>(&TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), count));
    const TCommandParameterClassRef withFilter[] = {&TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(),
                                                    &TComParOrIPText::StaticClassType()};
    countCommand->AddPattern(
        std::make_unique<TPatternClassMethod>(std::span<const TCommandParameterClassRef>(withFilter), count));
  } catch (...) {
    for (TQvxCommand* command : *list) delete command;
    list->SetOwnsObjects(false);
    throw;
  }
  return list;
}

void TOATabulateTool_Virtual::AddCommandParametersFromArray(TQvxCommandList& AList, const std::string& ACommandName,
                                                            std::initializer_list<TCommandParameterClassRef> AClasses,
                                                            const TCommandClassMethodWithPrediction& ARunner) const {
  auto* command = dynamic_cast<TCommandExternal*>(AList.GetByName(ACommandName));
  if (!command) throw Exception("Command should have been added before trying to add command signature patterns!");
  for (TCommandParameterClassRef kind : AClasses)
    command->AddPattern(std::make_unique<TPatternClassMethod>(kind, ARunner));
}

std::vector<TQvxObject*> TOATabulateTool_Virtual::GetObjectsFromParameters(const TCommandParameterList* AParameters,
                                                                           int& ANext) {
  ANext = 0;
  TCommandParameterList matched(false);
  if (AParameters)
    TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType().GetMatchedParameters(AParameters, ANext, matched);
  std::vector<TQvxObject*> objects;
  if (matched.Count() == 1) {
    TQvxObject* object = TComParOrIPQvxObject::GetObject(matched.GetItem(0), false);
    if (object && TObjectToListConverters::GetConverterFor(object)) {
      try {
        QvxPtr<TQvxObjectList> list = TObjectToListConverters::ConvertToNewList(object);
        for (int i = 0; i < list->Count(); ++i)
          if (auto* item = dynamic_cast<TQvxObservableObject*>(list->GetItem(i))) objects.push_back(item);
        if (objects.empty() && list->Count() > 0) objects.push_back(object);
        return objects;
      } catch (const EConvertToListException&) {
        // Not listable after all: the object itself.
        objects.clear();
      }
    }
  }
  std::unordered_set<const TQvxObject*> seen;
  for (int i = 0; i < matched.Count(); ++i)
    if (TQvxObject* object = TComParOrIPQvxObject::GetObject(matched.GetItem(i), false);
        object && seen.insert(object).second)
      objects.push_back(object);
  return objects;
}

std::vector<TQvxObject*> TOATabulateTool_Virtual::ComFilter_GetList(const std::vector<TQvxObject*>& AObjects,
                                                                    const TCommandParameterList* AParameters,
                                                                    int AFirst) {
  if (!AParameters || AFirst >= AParameters->Count()) return AObjects;
  const TCommandParameter* first = AParameters->GetItem(AFirst);
  const auto count = static_cast<std::int64_t>(AObjects.size());
  if (TComParOrIPInteger::StaticClassType().Matches(first)) {
    const std::int64_t position = TComParOrIPInteger::GetValue(first);
    const std::int64_t length =
        AFirst + 1 < AParameters->Count() ? TComParOrIPInteger::GetValue(AParameters->GetItem(AFirst + 1)) : 1;
    const std::int64_t start = std::max<std::int64_t>(0, std::min(position, count));
    const std::int64_t end = std::min(start + length - 1, count - 1);
    std::vector<TQvxObject*> selected;
    for (std::int64_t i = start; i <= end; ++i) selected.push_back(AObjects[static_cast<std::size_t>(i)]);
    return selected;
  }
  const std::unique_ptr<TQvxObjectFilterList> filters =
      TQvxObjectFilterRegistry::MakeAndGetMatchingFilters(TComParOrIPText::GetValue(first));
  std::vector<TQvxObject*> selected;
  for (TQvxObject* object : AObjects)
    if (filters->AnyFilterMatches(TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(object), object,
                                  nullptr))
      selected.push_back(object);
  return selected;
}

std::vector<TQvxObject*> TOATabulateTool_Virtual::GetFilteredObjectsFromParameters(
    const TCommandParameterList* AParameters) {
  int next = 0;
  const std::vector<TQvxObject*> objects = GetObjectsFromParameters(AParameters, next);
  return ComFilter_GetList(objects, AParameters, next);
}

void TOATabulateTool_Virtual::ComTabulate(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                          bool APredictionOnly) {
  int next = 0;
  std::vector<TQvxObject*> objects = GetObjectsFromParameters(AParameters, next);
  std::string columns;
  if (AParameters && next < AParameters->Count()) columns = TComParOrIPText::GetValue(AParameters->GetItem(next++));
  // Every further text is a condition the objects must meet.
  for (; AParameters && next < AParameters->Count(); ++next) objects = ComFilter_GetList(objects, AParameters, next);
  if (!objects.empty() && !tt::AllCompatible(objects)) {
    AOutput.AddAdditionalInfoLine(TranslateText("Cannot tabulate objects of different types."));
    if (APredictionOnly) AOutput.ErrorCode = cecCouldNotExecute;
    return;
  }
  if (APredictionOnly) return;
  try {
    const bool staged = std::any_of(objects.begin(), objects.end(), [](TQvxObject* AObject) {
      return dynamic_cast<const IStagedTabulateObject*>(AObject) != nullptr;
    });
    AOutput.AdditionalInfo = staged ? TStagedTabulateTool(std::move(objects), columns).Tabulate()
                                    : TTabulateTool(std::move(objects), columns).Tabulate();
  } catch (const ETabulateError& AError) {
    AOutput.InitializeAsError(AError.Message());
  }
}

void TOATabulateTool_Virtual::ComFilter(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool) {
  const std::vector<TQvxObject*> objects = GetFilteredObjectsFromParameters(AParameters);
  if (!objects.empty() && !tt::AllCompatible(objects)) {
    AOutput.AddAdditionalInfoLine(TranslateText("Cannot filter objects of different types."));
    return;
  }
  std::string names;
  for (TQvxObject* object : objects) {
    if (!names.empty()) names += ' ';
    names += object->GetName();
    AOutput.AddResultObject(object);
  }
  AOutput.AdditionalInfo = "(" + names + ")";
}

void TOATabulateTool_Virtual::ComCount(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool) {
  const auto count = static_cast<std::int32_t>(GetFilteredObjectsFromParameters(AParameters).size());
  AOutput.AdditionalInfo = Format(TranslateText("%d items"), {count});
}

}  // namespace qvx
