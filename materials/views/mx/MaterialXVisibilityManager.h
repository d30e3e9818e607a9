// The visibility manager every model tree gets from the material views: it
// hides the internal parts of MaterialX materials (the persistent collections,
// the derived collection that only mirrors the soil's intrinsic values) and
// every property collection with nothing published to show. Objects outside
// materials are never hidden here.
//
//   TMaterialXVisibilityManager manager;
//   manager.IsObjectVisible(soil->GetUserFeature(0));   // false for the "Internal" collection
#pragma once

#include <map>
#include <set>
#include <string>

#include "ui/explorer/ControllerTranslators.h"

namespace qvx {

class TQvxObject;

// Names of hidden objects, each with the names of the parents under which it is hidden.
class THiddenNameAndParents {
public:
  void AddNameAndParent(const std::string& AName, const std::string& AParent) { FSets[AName].insert(AParent); }
  bool IsHidden(const std::string& AName, const std::string& AParent) const {
    const auto it = FSets.find(AName);
    return it != FSets.end() && it->second.count(AParent) > 0;
  }

private:
  std::map<std::string, std::set<std::string>> FSets;
};

class TMaterialXVisibilityManager : public TVisibilityManager {
public:
  // Registers the internal collections of the soil and structural materials (the cable's excepted).
  TMaterialXVisibilityManager();
  bool IsObjectVisible(TQvxObject* AObject) override;

  // The name an object is known by here: a user feature's object type name,
  // a property's name, a material's MaterialX type name; else empty.
  static std::string NameOf(TQvxObject* AObject);
  // The owner of a property, the parent of a user feature; else null.
  static TQvxObject* ParentOf(TQvxObject* AObject);

private:
  THiddenNameAndParents FHiddenNameAndParent;
};

}  // namespace qvx
