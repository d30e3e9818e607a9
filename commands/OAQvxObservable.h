// The accessors of observable model objects, observable lists and
// referenceable objects: the structure questions the model explorer and the
// autocompletion ask (caption, subgroups, properties filtered by kind), the
// commands "__observers", "setproperties", "getmetadata" and "setmetadata",
// "set" and "multiply" for observable objects, and the object text with
// properties and user features.
//
//   auto* accessor = dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(soil));
//   accessor->IntrinsicPropertyCount(soil, TQvxIntrinsicPropertyConfig{ipkNotPublished});   // published only
#pragma once

#include <memory>
#include <string>

#include "commands/OAQvxBase.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

class TQvxObservableObject;
class TComSetPropertiesHandler;

namespace oa_command_names {
const TCommandName& Observers();
const TCommandName& SetProperties();
const TCommandName& GetMetadata();
const TCommandName& SetMetadata();
}  // namespace oa_command_names

#define QVX_STATE_INFLUENCING_CHILDREN_MODE(X) X(sicmMix) X(sicmAND) X(sicmOR)
QVX_ENUM(TStateInfluencingChildrenMode, std::uint8_t, QVX_STATE_INFLUENCING_CHILDREN_MODE)
#undef QVX_STATE_INFLUENCING_CHILDREN_MODE
using enum TStateInfluencingChildrenMode;

#define QVX_CHILDREN_SORT_ORDER_TYPE(X) X(csotIPsBeforeUFs) X(csotUFsBeforeIPs) X(csotIPsBeforeSortedUFs)
QVX_ENUM(TChildrenSortOrderType, std::uint8_t, QVX_CHILDREN_SORT_ORDER_TYPE)
#undef QVX_CHILDREN_SORT_ORDER_TYPE
using enum TChildrenSortOrderType;

class TOAQvxObservableObject : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAQvxObservableObject, TOAQvxObject)

public:
  explicit TOAQvxObservableObject(TConstructKey AKey) : TOAQvxObject(AKey) {}

  const TQvxObjectClass& AccessedClass() const override;
  // Both observable, one's class is or descends from the other's.
  bool IsCompatibleSource(TQvxObject* ASource, TQvxObject* ATarget) const override;
  // Copies the source's properties.
  void DoSet(TQvxObject* ATarget, TQvxObject* ASource, TCommandOutput& AOutput, bool APredictionOnly) override;
  // Multiplies the named properties (or all that allow it) by the factor.
  void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                  bool APredictionOnly) override;
  // The head line, then (beyond odlShallow, not for revert copies) the
  // published properties and the user features, one level deeper.
  std::string ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const override;

  std::string GetCaption(TQvxObservableObject* AObject) const { return DoGetCaption(AObject); }
  int SubgroupCount(TObject* AObject) const { return DoGetSubgroupCount(AObject); }
  TObject* Subgroup(TObject* AObject, int AIndex) const { return DoGetSubgroup(AObject, AIndex); }
  int ExtraSubgroupCount(TObject* AObject) const { return DoGetExtraSubgroupCount(AObject); }
  TObject* ExtraSubgroup(TObject* AObject, int AIndex) const { return DoGetExtraSubgroup(AObject, AIndex); }
  int IntrinsicPropertyCount(TQvxObservableObject* AObject, TQvxIntrinsicPropertyConfig AIgnoreMask) const {
    return DoGetIntrinsicPropertyCount(AObject, AIgnoreMask);
  }
  TQvxIntrinsicProperty* IntrinsicProperty(TQvxObservableObject* AObject, int AIndex,
                                           TQvxIntrinsicPropertyConfig AIgnoreMask) const {
    return DoGetIntrinsicProperty(AObject, AIndex, AIgnoreMask);
  }
  int StateInfluencingChildrenCount(TObject* AObject) const { return DoGetStateInfluencingChildrenCount(AObject); }
  TObject* StateInfluencingChild(TObject* AObject, int AIndex) const {
    return DoGetStateInfluencingChild(AObject, AIndex);
  }
  virtual TStateInfluencingChildrenMode StateInfluencingChildrenMode() const { return sicmMix; }

  // Offers the command, with AContext and AObject as its parameters, to ATarget
  // and, where it refuses, to the observable objects its object-reference
  // properties (never "Parent") and subgroups lead to. The number of objects
  // that accepted it; AOnExecute is called for each. Nothing when AObject is
  // missing, is the target, or the target is of its class.
  int ExecuteObjectCommandRecursive(const std::string& ACommandName, TObject* ATarget, TObject* AObject,
                                    TObject* AContext, const TCommandExecuteEvent& AOnExecute);

  virtual bool IncludePropertyInParameters(TQvxObservableObject* AObject, TQvxIntrinsicProperty* AProperty) const;
  virtual bool AllowSortingOfChildren(TObject* AObject) const { return true; }
  virtual bool AllowFormattingOfCaption(TObject* AObject) const { return false; }
  virtual bool AllowCustomCaptionInRelatedObject() const { return false; }
  virtual TChildrenSortOrderType ChildrenSortOrderType() const { return csotIPsBeforeSortedUFs; }

  // Runners.
  void ComObservers(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComSetProperties(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComGetMetadata(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComSetMetadata(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                      bool APredictionOnly);
  // The object's "info", then "Attributes: " and every property name.
  void ComInspectObservable(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
  virtual std::unique_ptr<TComSetPropertiesHandler> CreateSetPropertiesHandler(
      const TCommandParameterList* AParameters) const;

  virtual std::string DoGetCaption(TQvxObservableObject* AObject) const;
  virtual int DoGetSubgroupCount(TObject* AObject) const;
  virtual TObject* DoGetSubgroup(TObject* AObject, int AIndex) const;
  virtual int DoGetExtraSubgroupCount(TObject* AObject) const { return 0; }
  virtual TObject* DoGetExtraSubgroup(TObject* AObject, int AIndex) const { return nullptr; }
  virtual int DoGetIntrinsicPropertyCount(TQvxObservableObject* AObject, TQvxIntrinsicPropertyConfig AIgnoreMask) const;
  virtual TQvxIntrinsicProperty* DoGetIntrinsicProperty(TQvxObservableObject* AObject, int AIndex,
                                                        TQvxIntrinsicPropertyConfig AIgnoreMask) const;
  virtual int DoGetStateInfluencingChildrenCount(TObject* AObject) const { return SubgroupCount(AObject); }
  virtual TObject* DoGetStateInfluencingChild(TObject* AObject, int AIndex) const { return Subgroup(AObject, AIndex); }

  virtual std::string PropertyToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel ADetail, int ADepth) const;
  virtual std::string PropertiesToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail, int ADepth) const;
  virtual std::string FeaturesHeaderToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail, int ADepth) const;
  virtual std::string FeaturesToText(TQvxObservableObject* AObject, TObjectDetailLevel ADetail, int ADepth) const;

  static TQvxObservableObject* AsObservable(TObject* AObject);
};

class TOAReferenceableObservableObject : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAReferenceableObservableObject, TOAQvxObservableObject)

public:
  explicit TOAReferenceableObservableObject(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;
  std::string GetObjectDisplayName(TQvxObject* AObject) const override;
};

class TOAQvxObservableObjectList : public TOAQvxObjectList {
  QVX_ASSOCIATION_CLASS(TOAQvxObservableObjectList, TOAQvxObjectList)

public:
  explicit TOAQvxObservableObjectList(TConstructKey AKey) : TOAQvxObjectList(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;
  int SubgroupCount(TObject* AList) const { return DoGetSubgroupCount(AList); }
  // None for an index outside the list.
  TObject* Subgroup(TObject* AList, int AIndex) const { return DoGetSubgroup(AList, AIndex); }

protected:
  virtual int DoGetSubgroupCount(TObject* AList) const;
  virtual TObject* DoGetSubgroup(TObject* AList, int AIndex) const;
};

// Registration of the three accessors; initializeCommands registers them after
// the base accessors, and finalizeCommands takes them back.
void RegisterObservableObjectAccessors();
void UnregisterObservableObjectAccessors();

}  // namespace qvx
