// Sets the material-point mode for the life of the guard and puts the former
// mode back afterwards. Declarations built while the guard is on keep its mode,
// so tests use it only for rules read at run time.
#pragma once

#include "model/MPMMode.h"

namespace qvx::test {

class ScopedMPMMode {
public:
  explicit ScopedMPMMode(bool AValue) : FSaved(IsMPMMode()) { SetMPMMode(AValue); }
  ~ScopedMPMMode() { SetMPMMode(FSaved); }
  ScopedMPMMode(const ScopedMPMMode&) = delete;
  ScopedMPMMode& operator=(const ScopedMPMMode&) = delete;

private:
  bool FSaved;
};

}  // namespace qvx::test
