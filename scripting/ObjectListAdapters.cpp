/*
 * Adapts an object's list, or one member of each of its items, to the view that list requests
 * walk. Two factory functions at the end look up the object's converter and wrap it in an adapter;
 * the converter then supplies the count and the items. Narrowing a plain list only moves its
 * bounds, while narrowing a member list looks up the properties of the range at once and hands
 * them to a second adapter. The adapters hold plain pointers to the object, converter, representer
 * and properties without owning them, so these must outlive every adapter and sub-list made from
 * them.
 */
#include "scripting/ObjectListAdapters.h"

#include <algorithm>
#include <string>
#include <utility>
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

  // A stop below the start, as from a negative converter count, reads as empty. CreateSubList
  // relies on this, since std::clamp needs an upper bound that is not below its lower one.
  std::int32_t Count() const override { return std::max(0, FStop - FStart); }
  std::unique_ptr<TListQueryAdapter> CreateSubList(std::int32_t AStart, std::int32_t AStop) const override {
    // Both indexes count from this range's start, not the object's list. Over items [10, 20), a
    // request for (3, 25) clamps to 3 and 10 and so gives [13, 20), seven items.
    const std::int32_t start = FStart + std::clamp(AStart, 0, Count());
    const std::int32_t stop = FStart + std::clamp(AStop, 0, Count());
    // A stop before the start gives an empty range at the start.
    return std::make_unique<TConverterListAdapter>(FObject, FConverter, FRepresenter, start, std::max(start, stop));
  }
  std::unique_ptr<TQASContentData> CreateResponseObject(std::int32_t AIndex) const override {
    // AIndex is not checked against Count(); an index past the range would ask the converter for
    // an item outside it.
    TQvxObject* item = FConverter->GetItem(FObject, FStart + AIndex);
    // A missing item still yields a reply value, so the caller never gets null.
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

// The member's property of each item of a range, found once: the sub-list of a member list.
class TMemberListAdapter : public TListQueryAdapter {
public:
  TMemberListAdapter(std::shared_ptr<const std::vector<TQvxIntrinsicProperty*>> AProperties,
                     IQASObjectRepresenter* ARepresenter, std::int32_t AStart, std::int32_t AStop)
      : FProperties(std::move(AProperties)), FRepresenter(ARepresenter), FStart(AStart), FStop(AStop) {}

  std::int32_t Count() const override { return std::max(0, FStop - FStart); }
  std::unique_ptr<TListQueryAdapter> CreateSubList(std::int32_t AStart, std::int32_t AStop) const override {
    const std::int32_t start = FStart + std::clamp(AStart, 0, Count());
    const std::int32_t stop = FStart + std::clamp(AStop, 0, Count());
    // The vector is shared rather than copied, so narrowing again repeats no lookup.
    return std::make_unique<TMemberListAdapter>(FProperties, FRepresenter, start, std::max(start, stop));
  }
  std::unique_ptr<TQASContentData> CreateResponseObject(std::int32_t AIndex) const override {
    return ValueContent((*FProperties)[static_cast<std::size_t>(FStart + AIndex)], FRepresenter);
  }

  static std::unique_ptr<TQASContentData> ValueContent(TQvxIntrinsicProperty* AProperty,
                                                       IQASObjectRepresenter* ARepresenter) {
    TVarRec value;
    // The representer is optional here: with none, the property writes its own value.
    if (ARepresenter) ARepresenter->GetPropertyValue(AProperty, value);
    else AProperty->SaveValue(value);
    return TRHCustom::CreateValueContent(value, ARepresenter);
  }

private:
  std::shared_ptr<const std::vector<TQvxIntrinsicProperty*>> FProperties;
  IQASObjectRepresenter* FRepresenter;
  std::int32_t FStart, FStop;
};

// The member of every item of the object's list, looked up only for the items asked for: a query of a few items of
// a long list costs those items, not a walk of the whole list for each member name. A sub-list of a range in which
// an item lacks the member has no items.
class TLazyMemberListAdapter : public TListQueryAdapter {
public:
  TLazyMemberListAdapter(TQvxObject* AObject, const TObjectToListConverter* AConverter, std::string AMemberName,
                         IQASObjectRepresenter* ARepresenter)
      : FObject(AObject),
        FConverter(AConverter),
        FMemberName(std::move(AMemberName)),
        FRepresenter(ARepresenter),
        FCount(std::max(0, AConverter->GetCount(AObject))) {}

  std::int32_t Count() const override { return FCount; }
  std::unique_ptr<TListQueryAdapter> CreateSubList(std::int32_t AStart, std::int32_t AStop) const override {
    const std::int32_t start = std::clamp(AStart, 0, FCount);
    // Keeping stop at or above start also keeps the size passed to reserve from going negative.
    const std::int32_t stop = std::max(start, std::clamp(AStop, 0, FCount));
    auto properties = std::make_shared<std::vector<TQvxIntrinsicProperty*>>();
    properties->reserve(static_cast<std::size_t>(stop - start));
    for (std::int32_t i = start; i < stop; ++i) {
      TQvxIntrinsicProperty* property = PropertyOf(i);
      if (!property) {
        // If item 2 of five lacks the member, (0, 5) stops there and yields no items, while (3, 5)
        // still yields two.
        properties->clear();
        break;
      }
      properties->push_back(property);
    }
    // Read before the pointer is moved away; it is 0 after a clear, whatever the range asked for.
    const auto size = static_cast<std::int32_t>(properties->size());
    return std::make_unique<TMemberListAdapter>(std::move(properties), FRepresenter, 0, size);
  }
  std::unique_ptr<TQASContentData> CreateResponseObject(std::int32_t AIndex) const override {
    TQvxIntrinsicProperty* property = PropertyOf(AIndex);
    // Unlike in a sub-list, an item without the member affects only its own reply.
    if (!property) return std::make_unique<TCDObject>(true);
    return TMemberListAdapter::ValueContent(property, FRepresenter);
  }

private:
  TQvxIntrinsicProperty* PropertyOf(std::int32_t AIndex) const {
    // A null item and one that is not observable both end as nullptr, just like an unknown member
    // name.
    auto* item = dynamic_cast<TQvxObservableObject*>(FConverter->GetItem(FObject, AIndex));
    return item ? item->GetIntrinsicPropertyByName(FMemberName) : nullptr;
  }

  TQvxObject* FObject;
  const TObjectToListConverter* FConverter;
  std::string FMemberName;
  IQASObjectRepresenter* FRepresenter;
  std::int32_t FCount;
};

}  // namespace object_list_adapters_detail

using namespace object_list_adapters_detail;

std::unique_ptr<TListQueryAdapter> CreateObjectListAdapter(TQvxObject* AObject, IQASObjectRepresenter* ARepresenter) {
  const TObjectToListConverter* converter = AObject ? TObjectToListConverters::GetConverterFor(AObject) : nullptr;
  // Null tells the caller that the object cannot be listed, as distinct from an adapter whose
  // count is 0.
  if (!converter) return nullptr;
  return std::make_unique<TConverterListAdapter>(AObject, converter, ARepresenter, 0, converter->GetCount(AObject));
}

std::unique_ptr<TListQueryAdapter> CreateMemberListAdapter(TQvxObject* AObject, const std::string& AMemberName,
                                                           IQASObjectRepresenter* ARepresenter) {
  const TObjectToListConverter* converter = AObject ? TObjectToListConverters::GetConverterFor(AObject) : nullptr;
  if (!converter) return nullptr;
  // The member name is not checked here; an unknown one shows only once items are asked for.
  return std::make_unique<TLazyMemberListAdapter>(AObject, converter, AMemberName, ARepresenter);
}

}  // namespace qvx
