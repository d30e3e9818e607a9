// The bundled sample projects (box and strip, either stored form): written by
// the sample projects' writer (tools/sample_project/), which the tests share.
#pragma once

#include "tools/sample_project/SampleMaterialsX.h"
#include "tools/sample_project/SampleProject.h"

namespace qvx::test {

using namespace qvx::sample;

}  // namespace qvx::test
