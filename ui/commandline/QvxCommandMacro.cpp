/*
 * Declares the macro's two texts as intrinsic properties and reads and writes them by name, so the
 * macro keeps no copy of its own.
 */
#include "ui/commandline/QvxCommandMacro.h"

#include "objects/QvxIPTexts.h"

namespace qvx {

TQvxIntrinsicPropertyDeclarationList* TQvxCommandMacro::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The names added here must match the ones the accessors below look up.
  list->Add("Description", &TIPText::StaticClassType(), {}, "");
  list->Add("Code", &TIPFreeText::StaticClassType(), {}, "");
  return list;
}

std::string TQvxCommandMacro::Description() { return Property<TIPText>("Description")->GetValue(); }
void TQvxCommandMacro::SetDescription(const std::string& AValue) { Property<TIPText>("Description")->SetValue(AValue); }
// Looked up as TIPText although declared as TIPFreeText, so the declared class must remain usable
// as a TIPText.
std::string TQvxCommandMacro::Code() { return Property<TIPText>("Code")->GetValue(); }
void TQvxCommandMacro::SetCode(const std::string& AValue) { Property<TIPText>("Code")->SetValue(AValue); }

void RegisterCommandMacroClass() {
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TQvxCommandMacro::StaticClassType());
}
void UnregisterCommandMacroClass() { TQvxObjectClassRegistry::UnregisterClass(&TQvxCommandMacro::StaticClassType()); }

}  // namespace qvx
