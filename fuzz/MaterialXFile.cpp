// Material files of the material-model framework: the first byte chooses the
// form (a material file, or a ".qvxml" file holding the list as child
// "model"), the rest is the file. The list is read through the framework's
// persisters over the test family, every property of every material read is
// read, and the list is saved again. Whatever the bytes, a read
// either succeeds or raises one of the program's own exceptions, and the
// materials read before stay usable.
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialXFiles.h"

namespace {

using namespace qvx;

// Reads every property of the material's own and of its collections.
void ReadEveryProperty(TQvxMaterialX* AMaterial) {
  AMaterial->GetDescriptiveCaption();
  AMaterial->GetColor();
  TMaterialXTools::EnumeratePropertiesInCollection(
      AMaterial,
      [](TQvxIntrinsicProperty* AProperty) {
        TVarRec value;
        AProperty->SaveValue(value);
        AProperty->IsEmpty();
        return false;
      },
      TGetPropertyFilterRec{true, true}, false);
}

}  // namespace

QVX_FUZZ_TARGET(MaterialXFile, AData, ASize) {
  using namespace qvx;
  // The family's registries stay for the life of the process.
  fuzz::InitializeOnce([] {
    initializeMaterialFramework();
    static test::mxfiles::MaterialXFilesFixture family;
  });
  if (ASize == 0) return 0;
  const bool model = (AData[0] & 1) != 0;
  const std::string file = fuzz::WriteTemporaryFile(model ? "project.qvxml" : "materials.mx", AData + 1, ASize - 1);
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&manager, true);
  THPReadErrorList errors;
  try {
    if (model) LoadMaterialXListFromModelFile(*list, file, &errors);
    else LoadMaterialXListFromFile(*list, file, &errors);
  } catch (const Exception&) {  // a file the persisters refuse, with a message
  }
  for (int i = 0; i < list->Count(); ++i) {
    TQvxMaterialX* material = list->GetMaterialX(i);
    try {
      ReadEveryProperty(material);
    } catch (const Exception&) {  // a derived value that cannot be computed for these values
    }
  }
  const std::string again = fuzz::WriteTemporaryFile("again.mx", nullptr, 0);
  SaveMaterialXListToFile(*list, again);
  return 0;
}
