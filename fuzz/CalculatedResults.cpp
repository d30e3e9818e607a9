// The file of user-defined calculated results (an XML document): loaded,
// written and loaded again.
#include <string>

#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/CalcModelInit.h"
#include "model/CalculatedResults.h"

QVX_FUZZ_TARGET(CalculatedResults, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] {
    initializeCalcModel();
    SetHiddenSetting("FORMULA_EDITOR", true);
  });
  const std::string file = fuzz::WriteTemporaryFile("calculated.xml", AData, ASize);
  TCalculatedResults results;
  results.LoadFromFile(file);
  const std::string copy = fuzz::TemporaryFolder() + "copy.xml";
  if (!results.SaveToFile(copy)) __builtin_trap();
  TCalculatedResults loaded;
  loaded.LoadFromFile(copy);
  // What was read is written whole and reads back as many results and variables.
  if (loaded.Count() != results.Count()) __builtin_trap();
  for (int i = 0; i < results.Count(); ++i)
    if (loaded.Items(i)->Variables().Count() != results.Items(i)->Variables().Count()) __builtin_trap();
  return 0;
}
