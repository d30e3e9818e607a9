// The registries of this program: the base one offers the phase lists (and the
// material lists, which their own targets register), the viewer's one adds the
// plot list and the viewer's phase list.
#pragma once

#include "ui/commandline/AutoCompleteObjectRegistry_Virtual.h"

namespace qvx {

class TAutoCompleteObjectRegistry : public TAutoCompleteObjectRegistry_Virtual {
public:
  static const TAutoCompleteObjectRegistry& Class();
  std::string_view ClassName() const override { return "TAutoCompleteObjectRegistry"; }
  // Adds nothing.
  void RegisterObjectClasses() const override {}
  // The phase list. The material lists (TQvxMaterialList, TQvxMaterialXList)
  // belong to higher targets, whose initialize functions register them.
  void RegisterListClasses() const override;
};

class TAutoCompleteObjectRegistryVistar : public TAutoCompleteObjectRegistry {
public:
  static const TAutoCompleteObjectRegistryVistar& Class();
  std::string_view ClassName() const override { return "TAutoCompleteObjectRegistryVistar"; }
  void RegisterObjectClasses() const override { TAutoCompleteObjectRegistry::RegisterObjectClasses(); }
  // The inherited ones, then the plot list and the viewer's phase list (which
  // does not descend from the phase list). The curve-point list registers itself.
  void RegisterListClasses() const override;
};

}  // namespace qvx
