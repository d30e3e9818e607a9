// Parameter files of user-defined soil models (.udsmoutput, text in any
// encoding) read into a model's state-parameter declarations: one declaration
// per line, numbered by the line's position, whatever the bytes.
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/resultfiles/UDSMParamFileReader.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(UdsmParameterFile, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  // One model serves every input: the reader empties the declarations first.
  static const auto model = test::CreateDataModel();
  TUDSMParamFileReader::ReadDeclarations(std::string_view(reinterpret_cast<const char*>(AData), ASize), *model);
  const TStateParameterDeclarations& declarations = model->AllStateParameterDeclarations();
  for (std::int32_t i = 0; i < declarations.Count(); ++i)
    if (declarations.Wrapper(i).StateParameterRec().Index != i) __builtin_trap();
  return 0;
}
