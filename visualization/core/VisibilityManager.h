// The record one view keeps of which model entities it shows: the entity
// model's state manager, with an event that tells listeners when it goes, and
// the saving and loading of the view's visibility states as XML.
//
// The XML is one "VisibilityManager" element with an "Entity" per entity of the
// model ("uid": its name, "state": its visibility tri-state 0, 1 or 2). Only
// leaves are restored by name; a group's state follows from its leaves. The
// older layout of stored views (a "SoilElements" element holding one 0/1 per
// soil element in mesh order after a leading count, and a "Structures" element
// holding one Boolean per structure in list order) is read too.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/MulticastEvent.h"
#include "model/datamodel/EntityStates.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TDataModel;
class TEntity;

class TVisibilityManager : public TStateManager {
public:
  using TLeafEntityDictionary = std::unordered_map<std::string, TEntity*>;

  TVisibilityManager() = default;
  // Tells OnDestroyed first.
  ~TVisibilityManager() override;
  std::string ClassName() const override { return "TVisibilityManager"; }

  // A new manager with all of this one's states.
  std::unique_ptr<TVisibilityManager> Clone() const;

  // Appends "VisibilityManager" to ARoot.
  void SaveToXML(pugi::xml_node& ARoot) const;
  // From the first "VisibilityManager" below AElement; nothing without one. The
  // states change in one update bracket (closed also on an error, keeping what
  // was set). A "state" that is no integer raises EConvertError naming it; an
  // "uid" that names no leaf is skipped.
  void LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);
  // Every leaf entity of the model by name (the first of a name wins).
  std::unique_ptr<TLeafEntityDictionary> CreateLeafEntityDictionary() const;

  TMulticastEventNoArgs& OnDestroyed() { return FOnDestroyed; }

private:
  void loadOlderLayout(const pugi::xml_node& AElement, TDataModel* ADataModel);

  TMulticastEventNoArgs FOnDestroyed{this};
};

}  // namespace qvx
