// Input block files (.inp): written by the sample projects' writers
// (tools/sample_project/), which the tests share.
#pragma once

#include "tools/sample_project/InputFiles.h"

namespace qvx::test {

using namespace qvx::sample;

}  // namespace qvx::test
