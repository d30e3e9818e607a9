// Material block files (.MAT): read by the material file reader into a new
// list of classic materials. Whatever the bytes, the read either succeeds or
// raises one of the program's own exceptions, and the list stays usable.
#include <memory>
#include <string>

#include "core/UniqueID.h"
#include "fuzz/support/FuzzSupport.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/MaterialFileReader.h"
#include "materials/classic/QvxMaterialList.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"

QVX_FUZZ_TARGET(MaterialFile, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeClassicMaterials(); });
  const std::string file = fuzz::WriteTemporaryFile("project.MAT", AData, ASize);
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  TMaterialFileReader reader(file, nullptr);
  try {
    reader.Read(*list, true, {});
  } catch (const Exception&) {  // a file the reader refuses, with a message
  }
  for (std::int32_t i = 0; i < list->Count(); ++i) list->GetMaterial(i)->GetNumber();
  return 0;
}
