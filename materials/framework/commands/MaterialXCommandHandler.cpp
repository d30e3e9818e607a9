/*
 * Translates materials into command parameters and clipboard text back into materials. Both
 * directions go through TMaterialXValuesConverter: ConvertMaterial takes the values of one
 * material, IntersectMaterials relates a reference to a template, and its last argument decides
 * whether the template itself is changed. The two clipboard entry points share
 * materialFromClipboard, which reads, checks and reports errors; they then differ only in
 * producing a command text or changing the material directly.
 */
#include "materials/framework/commands/MaterialXCommandHandler.h"

#include <memory>
#include <utility>

#include "commands/QvxCommandText.h"
#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "core/VarRecUtils.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/commands/MaterialXValues.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/commands/MaterialXValuesToCommandGenerator.h"
#include "materials/framework/core/MaterialXTools.h"
#include "runtime/Format.h"

namespace qvx {

namespace material_command_names {
// clang-format off
const TCommandName& SoilMat() { static const TCommandName n{"soilmat", "Add &soil material", "msm"}; return n; }
const TCommandName& GeogridMat() { static const TCommandName n{"geogridmat", "Add &geogrid material", "mgm"}; return n; }
const TCommandName& EmbeddedBeamMat() {
  static const TCommandName n{"embeddedbeammat", "Add &embedded beam material", "mem"};
  return n;
}
const TCommandName& CableMat() { static const TCommandName n{"cablemat", "Add &cable material", "mcm"}; return n; }
const TCommandName& AnchorMat() { static const TCommandName n{"anchormat", "Add &anchor material", "mam"}; return n; }
const TCommandName& BeamMat() { static const TCommandName n{"beammat", "Add &beam material", "mbm"}; return n; }
const TCommandName& PlateMat() { static const TCommandName n{"platemat", "Add &plate material", "mpm"}; return n; }
const TCommandName& DiscontinuityMat() {
  static const TCommandName n{"discontinuitymat", "Add &discontinuity material", "mdm"};
  return n;
}
// clang-format on
}  // namespace material_command_names

// The text reader in MaterialXDefinitionText.cpp calls this for the classes in its own list while
// matching a command word. A class added to that list without a row here makes the reader throw
// instead of finding no match.
std::string TMaterialXMaterialCommandHandler::GetCreateCommandName(const TQvxMaterialXClass* AMaterialClass) {
  using namespace material_command_names;
  // The rows hold addresses of the command names, which stay valid because each accessor returns a
  // function-local static.
  const std::pair<const TQvxMaterialXClass*, const TCommandName*> rows[] = {
      {&TQvxSoilMaterialX::StaticClassType(), &SoilMat()},
      {&TQvxGeogridMaterialX::StaticClassType(), &GeogridMat()},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), &EmbeddedBeamMat()},
      {&TQvxCableMaterialX::StaticClassType(), &CableMat()},
      {&TQvxAnchorMaterialX::StaticClassType(), &AnchorMat()},
      {&TQvxBeamMaterialX::StaticClassType(), &BeamMat()},
      {&TQvxPlateMaterialX::StaticClassType(), &PlateMat()},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), &DiscontinuityMat()}};
  // Exactly the class: a descendant is not served by its ancestor's row.
  for (const auto& [kind, name] : rows)
    if (kind == AMaterialClass) return name->Name;
  // A null class matches no row and ends up here as well, reported as "nil".
  throw EMaterialXCommandHandler(
      Format("Unknown command for creating a %s", {AMaterialClass ? AMaterialClass->ClassName() : std::string("nil")}));
}

// Values come out in the units in force during the call. MaterialXDefinitionText relies on this by
// registering internal units around it.
void TMaterialXMaterialCommandHandler::SaveAsParameters(TQvxMaterialX* AMaterialX, TConstArray& AParameterArray) {
  AParameterArray.clear();
  const std::unique_ptr<TMaterialXValues> values = TMaterialXValuesConverter::ConvertMaterial(AMaterialX);
  values->ParameterValuePairList().ConvertToOrderedParameterArray(AMaterialX, AParameterArray);
}

// Unlike SaveAsParameters, this does not order the parameters by the material's own presentation.
void TMaterialXMaterialCommandHandler::PopulateParameterArray(TQvxMaterialX* AReferenceMaterialX,
                                                              TQvxMaterialX* ATemplateMaterialX,
                                                              TConstArray& AParameterArray) {
  AParameterArray.clear();
  const std::unique_ptr<TMaterialXValues> values =
      TMaterialXValuesConverter::IntersectMaterials(AReferenceMaterialX, ATemplateMaterialX, false);
  values->ParameterValuePairList().ConvertToParameterArray(AParameterArray);
}

void TMaterialXMaterialCommandHandler::GenerateCommandParameters(TQvxMaterialX* AReferenceMaterial,
                                                                 TQvxMaterialX* ATemplateMaterial,
                                                                 TConstArray& AParameterArray) {
  // Cleared first because the array is left untouched below when both materials give the same
  // parameters; otherwise the caller would see old entries.
  AParameterArray.clear();
  TConstArray reference;
  TConstArray templ;
  SaveAsParameters(AReferenceMaterial, reference);
  SaveAsParameters(ATemplateMaterial, templ);
  // The sizes are compared first, so the loop never indexes past the shorter array: 3 against 4
  // parameters is unequal at once, without comparing a value. With equal sizes, the loop stops at
  // the first differing entry. Position matters, so the comparison needs the ordered arrays that
  // SaveAsParameters gives.
  bool equal = reference.size() == templ.size();
  for (std::size_t i = 0; equal && i < reference.size(); ++i) equal = VarRecEquals(reference[i], templ[i]);
  if (!equal) PopulateParameterArray(AReferenceMaterial, ATemplateMaterial, AParameterArray);
}

std::string TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(TQvxMaterialX* AInitialMaterial) {
  return GenerateCommandFromClipboard(AInitialMaterial, InterpreterCommandText());
}

std::string TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(TQvxMaterialX* AInitialMaterial,
                                                                           const TCommandTextBuilder& AInterpreter) {
  // The pasted material is only a temporary source of values; it is held here until the command
  // has been generated. An empty result means the user has already seen an error box, so callers
  // need not show another.
  const QvxPtr<TQvxMaterialX> pasted = materialFromClipboard(AInitialMaterial);
  if (!pasted) return {};
  // The pasted material is the reference and the existing one the template. Passing false leaves
  // the existing material as it is; the change happens when the returned command is run.
  const std::unique_ptr<TMaterialXValues> values =
      TMaterialXValuesConverter::IntersectMaterials(pasted.get(), AInitialMaterial, false);
  return TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(AInitialMaterial, *values, AInterpreter);
}

bool TMaterialXMaterialCommandHandler::PasteFromClipboard(TQvxMaterialX* AInitialMaterial) {
  // Same reading and checks as for the command, but the call below passes true, so the values go
  // straight into AInitialMaterial and no command text is generated.
  const QvxPtr<TQvxMaterialX> pasted = materialFromClipboard(AInitialMaterial);
  if (!pasted) return false;
  (void)TMaterialXValuesConverter::IntersectMaterials(pasted.get(), AInitialMaterial, true);
  return true;
}

QvxPtr<TQvxMaterialX> TMaterialXMaterialCommandHandler::materialFromClipboard(TQvxMaterialX* AInitialMaterial) {
  const std::string text = GetClipboardText();
  QvxPtr<TQvxMaterialX> pasted;
  if (const TTextToMaterialXValuesConverterClass* kind =
          TTextToMaterialXValuesConverterRegistry::GetConverterClassByText(text)) {
    const std::unique_ptr<TTextToMaterialXValuesConverter> converter = kind->Create();
    // The pasted material keeps the colour, name and comments of the one it is pasted onto.
    const TMaterialModifierProc keep = [AInitialMaterial](TQvxMaterialX* AMaterialX) {
      // These three values are overwritten on the pasted material before it is compared with the
      // initial one, so whatever is carried back for them equals what the initial material already
      // has.
      TMaterialXTools::SetUserColorValueFrom(AMaterialX, "Colour",
                                             TMaterialXTools::GetUserColorValueFrom(AInitialMaterial, "Colour"));
      TMaterialXTools::SetUserTextValueFrom(AMaterialX, "Identification",
                                            TMaterialXTools::GetUserTextValueFrom(AInitialMaterial, "Identification"));
      TMaterialXTools::SetUserTextValueFrom(AMaterialX, "MXComments",
                                            TMaterialXTools::GetUserTextValueFrom(AInitialMaterial, "MXComments"));
    };
    // The initial material's property query function is handed on, so the reader builds the pasted
    // material with the same one.
    pasted = converter->ConvertToMaterialX(text, AInitialMaterial->PropertyQueryFunc(), keep);
  }
  // Two cases meet here: no registered reader accepted the text, or the chosen reader returned
  // null, as TMaterialXDefinitionTextReader does when one of the pairs cannot be applied.
  if (!pasted) {
    ShowErrorMessage(TranslateText("The clipboard does not contain a valid material definition."),
                     TranslateText("Error"));
    return nullptr;
  }
  // Must follow the null test, since it dereferences the pasted material. The class has to be
  // exactly the same: pasting a beam definition onto a plate ends here, before any value is
  // transferred.
  if (&pasted->ClassType() != &AInitialMaterial->ClassType()) {
    ShowErrorMessage(TranslateText("Could not paste material of different type."), TranslateText("Error"));
    return nullptr;
  }
  return pasted;
}

}  // namespace qvx
