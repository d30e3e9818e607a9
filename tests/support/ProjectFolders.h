// Project folders with their project-information files: written by the sample projects' writers
// (tools/sample_project/), which the tests share.
#pragma once

#include "tools/sample_project/ProjectFolders.h"

namespace qvx::test {

using namespace qvx::sample;

}  // namespace qvx::test
