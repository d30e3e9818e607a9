/*
 * Binds the empty list conversion to TQvxValues by naming its class.
 */
#include "scripting/ValuesListConverter.h"

#include "results/QvxValues.h"

namespace qvx {

const ClassInfo& TOLCQvxValues::SupportedClass() const { return TQvxValues::StaticClassType(); }

}  // namespace qvx
