// Values objects (series of numbers) are listable with no items: scripting
// clients see them as lists, whose numbers they read as values.
#pragma once

#include "commands/QvxObjectToListConverters.h"

namespace qvx {

class TOLCQvxValues : public TObjectToListConverter {
  QVX_ASSOCIATION_CLASS(TOLCQvxValues, TObjectToListConverter)

public:
  const ClassInfo& SupportedClass() const override;
  void ConvertTo(TQvxObject*, TQvxObjectList*) const override {}
  TQvxObject* GetItem(TQvxObject*, std::int32_t) const override { return nullptr; }
  std::int32_t GetCount(TQvxObject*) const override { return 0; }
};

}  // namespace qvx
