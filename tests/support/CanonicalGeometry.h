// The geometry of the canonical models: written by the sample projects' writers
// (tools/sample_project/), which the tests share.
#pragma once

#include "tools/sample_project/CanonicalGeometry.h"

namespace qvx::test {

using namespace qvx::sample;

}  // namespace qvx::test
