// A double whose value -1 (the initial value), or any value of 0 or less,
// stands for "not set": the factors of factor tables.
#pragma once

#include "objects/QvxIPScalars.h"

namespace qvx {

class TIPDoubleWithNotSet : public TIPDouble {
  QVX_METACLASS(TIPDoubleWithNotSet, TIPDouble)

public:
  static constexpr double NotSetValue = -1.0;

  // The value is at most 0 (so a factor of 0 counts as not set too).
  bool IsNotSet() const { return GetValue() <= 0.0; }

protected:
  void InitializeValue() override;
};

}  // namespace qvx
