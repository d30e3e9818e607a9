#include "scripting/ObjectListAdapters.h"

#include <algorithm>
#include <vector>

#include "commands/QvxObjectToListConverters.h"
#include "objects/IPAliases.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "project/QASContentData.h"
#include "scripting/AppServerInterface.h"
#include "scripting/ServerInterfaces.h"

namespace qvx {

namespace object_list_adapters_detail {

// Items [FStart, FStop) of the converter's list of the object.
class TConverterListAdapter : public TListQueryAdapter {
public:
  TConverterListAdapter(TQvxObject* AObject, const TObjectToListConverter* AConverter,
                        IQASObjectRepresenter* ARepresenter, std::int32_t AStart, std::int32_t AStop)
      : FObject(AObject), FConverter(AConverter), FRepresenter(ARepresenter), FStart(AStart), FStop(AStop) {}

  std::int32_t Count() const override { return std::max(0, FStop - FStart); }
  std::unique_ptr<TListQueryAdapter> CreateSubList(std::int32_t AStart, std::int32_t AStop) const override {
    const std::int32_t start = FStart + std::clamp(AStart, 0, Count());
    const std::int32_t stop = FStart + std::clamp(AStop, 0, Count());
    return std::make_unique<TConverterListAdapter>(FObject, FConverter, FRepresenter, start, std::max(start, stop));
  }
  std::unique_ptr<TQASContentData> CreateResponseObject(std::int32_t AIndex) const override {
    TQvxObject* item = FConverter->GetItem(FObject, FStart + AIndex);
    if (!item) return std::make_unique<TCDObject>(true);
    auto description = std::make_unique<TCDObject>(true);
    TRHCustom::FillResponseObjectFromQvxObject(item, FRepresenter, description.get());
    return description;
  }

private:
  TQvxObject* FObject;
  const TObjectToListConverter* FConverter;
  IQASObjectRepresenter* FRepresenter;
  std::int32_t FStart, FStop;
};

// The member's property of each item, found once.
class TMemberListAdapter : public TListQueryAdapter {
public:
  TMemberListAdapter(std::shared_ptr<const std::vector<TQvxIntrinsicProperty*>> AProperties,
                     IQASObjectRepresenter* ARepresenter, std::int32_t AStart, std::int32_t AStop)
      : FProperties(std::move(AProperties)), FRepresenter(ARepresenter), FStart(AStart), FStop(AStop) {}

  std::int32_t Count() const override { return std::max(0, FStop - FStart); }
  std::unique_ptr<TListQueryAdapter> CreateSubList(std::int32_t AStart, std::int32_t AStop) const override {
    const std::int32_t start = FStart + std::clamp(AStart, 0, Count());
    const std::int32_t stop = FStart + std::clamp(AStop, 0, Count());
    return std::make_unique<TMemberListAdapter>(FProperties, FRepresenter, start, std::max(start, stop));
  }
  std::unique_ptr<TQASContentData> CreateResponseObject(std::int32_t AIndex) const override {
    TQvxIntrinsicProperty* property = (*FProperties)[static_cast<std::size_t>(FStart + AIndex)];
    TVarRec value;
    if (FRepresenter) FRepresenter->GetPropertyValue(property, value);
    else property->SaveValue(value);
    return TRHCustom::CreateValueContent(value, FRepresenter);
  }

private:
  std::shared_ptr<const std::vector<TQvxIntrinsicProperty*>> FProperties;
  IQASObjectRepresenter* FRepresenter;
  std::int32_t FStart, FStop;
};

}  // namespace object_list_adapters_detail

using namespace object_list_adapters_detail;

std::unique_ptr<TListQueryAdapter> CreateObjectListAdapter(TQvxObject* AObject, IQASObjectRepresenter* ARepresenter) {
  const TObjectToListConverter* converter = AObject ? TObjectToListConverters::GetConverterFor(AObject) : nullptr;
  if (!converter) return nullptr;
  return std::make_unique<TConverterListAdapter>(AObject, converter, ARepresenter, 0, converter->GetCount(AObject));
}

std::unique_ptr<TListQueryAdapter> CreateMemberListAdapter(TQvxObject* AObject, const std::string& AMemberName,
                                                           IQASObjectRepresenter* ARepresenter) {
  const TObjectToListConverter* converter = AObject ? TObjectToListConverters::GetConverterFor(AObject) : nullptr;
  if (!converter) return nullptr;
  auto properties = std::make_shared<std::vector<TQvxIntrinsicProperty*>>();
  const std::int32_t count = converter->GetCount(AObject);
  properties->reserve(static_cast<std::size_t>(std::max(0, count)));
  for (std::int32_t i = 0; i < count; ++i) {
    auto* item = dynamic_cast<TQvxObservableObject*>(converter->GetItem(AObject, i));
    TQvxIntrinsicProperty* property = item ? item->GetIntrinsicPropertyByName(AMemberName) : nullptr;
    if (!property) {
      properties->clear();
      break;
    }
    properties->push_back(property);
  }
  const auto size = static_cast<std::int32_t>(properties->size());
  return std::make_unique<TMemberListAdapter>(std::move(properties), ARepresenter, 0, size);
}

}  // namespace qvx
