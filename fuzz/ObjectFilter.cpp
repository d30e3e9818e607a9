// A filter text (user text) made into the filters of every kind that accepts
// it and applied to the objects of a small model (items with a property of
// each kind and metadata, a list, a group, a property and a referenceable
// object), without and with a system of units. Whatever the bytes, nothing
// raises, a text that parses names a valid path, and "any filter matches"
// agrees with the count of matching filters.
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandsInit.h"
#include "commands/QvxObjectFilters.h"
#include "fuzz/support/FuzzSupport.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/CommandFixtures.h"

namespace object_filter_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

struct Model {
  test::CommandFixture F;
  TSystemOfUnits Millimetres;
  std::vector<TObject*> Objects;
  Model() {
    TQvxObjectClassRegistry::RegisterClassIfAbsent(&test::TCommandFixtureItem::StaticClassType());
    TQvxObjectClassRegistry::RegisterClassIfAbsent(&test::TCommandFixturePlate::StaticClassType());
    Millimetres.Length->SetPresentationUnit("mm");
    F.Soil->Depth()->SetValue(0.3);
    F.Soil->Count()->SetValue(5);
    F.Soil->Flag()->SetValue(true);
    F.Soil->Label()->SetValue("Clay");
    F.Soil->Mode()->SetIntValue(1);
    F.Soil->Ref()->SetValue(F.Plate(1));
    F.Soil->SetMetadata(R"({"Origin":"import","Note":" x "})");
    Objects = {F.Soil.get(), F.Plate(1), F.Plate(2), F.List.get(), F.Group.get(), F.Extra.get(), F.Soil->Depth()};
  }
};

Model& TheModel() {
  static Model model;
  return model;
}

}  // namespace object_filter_fuzz

QVX_FUZZ_TARGET(ObjectFilter, AData, ASize) {
  using namespace qvx;
  using namespace object_filter_fuzz;
  fuzz::InitializeOnce([] {
    initializeCommands();
    (void)TheModel();
  });
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  const TParsedFilter parsed = ParseObjectFilter(text);
  Check(!parsed.PathValid || !parsed.Identifiers.empty());
  const auto filters = TQvxObjectFilterRegistry::MakeAndGetMatchingFilters(text);
  Check(filters->Count() <= TQvxObjectFilterRegistry::Count());
  Model& model = TheModel();
  for (const TSystemOfUnits* units :
       {static_cast<const TSystemOfUnits*>(nullptr), static_cast<const TSystemOfUnits*>(&model.Millimetres)})
    for (TObject* object : model.Objects) {
      const bool any = filters->AnyFilterMatches(units, object, nullptr);
      Check(any == (filters->CountFilterMatches(units, object, nullptr) > 0));
    }
  return 0;
}
