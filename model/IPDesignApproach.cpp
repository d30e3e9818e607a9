/*
 * Resolves both kinds of approach reference. The list reference asks its owner at each call, and
 * the single reference narrows the object it holds.
 */
#include "model/IPDesignApproach.h"

#include "runtime/Exceptions.h"
#include "model/DesignApproachContainer.h"
#include "model/DesignApproaches.h"

namespace qvx {

TQvxObject* TIPDesignApproaches::GetValue() const {
  const auto* container = dynamic_cast<const TDesignApproachContainer*>(Owner());
  return container ? container->DesignApproaches() : nullptr;
}

TDesignApproach* TIPDesignApproach::DesignApproach() const {
  TQvxObject* value = GetValue();
  // Null means an empty reference; the null approach is a real object and is returned as one.
  if (!value) return nullptr;
  auto* approach = dynamic_cast<TDesignApproach*>(value);
  if (!approach) throw EInvalidCast("Invalid class typecast");
  return approach;
}

}  // namespace qvx
