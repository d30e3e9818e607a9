// Materials and the command language: the create command of each material
// class, a material as the parameters of such a command (where it differs
// from a default material of its structure), the parameters that turn one
// material into another, and a material definition pasted from the clipboard
// turned into a "setproperties" command for an existing material.
//
//   TMaterialXMaterialCommandHandler::GetCreateCommandName(&TQvxSoilMaterialX::StaticClassType())   // "soilmat"
#pragma once

#include <string>

#include "core/QvxOLStringConstants.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Exceptions.h"
#include "runtime/VarRec.h"

namespace qvx {

class TCommandTextBuilder;

QVX_DECLARE_EXCEPTION(EMaterialXCommandHandler, Exception);

// The create commands of the material classes.
namespace material_command_names {
const TCommandName& SoilMat();
const TCommandName& GeogridMat();
const TCommandName& EmbeddedBeamMat();
const TCommandName& CableMat();
const TCommandName& AnchorMat();
const TCommandName& BeamMat();
const TCommandName& PlateMat();
const TCommandName& DiscontinuityMat();
}  // namespace material_command_names

class TMaterialXMaterialCommandHandler {
public:
  TMaterialXMaterialCommandHandler() = delete;

  // The create command of exactly that class; EMaterialXCommandHandler
  // "Unknown command for creating a %s" for any other class.
  static std::string GetCreateCommandName(const TQvxMaterialXClass* AMaterialClass);
  // The material's snapshot against a default one, ordered as the material presents its properties.
  static void SaveAsParameters(TQvxMaterialX* AMaterialX, TConstArray& AParameterArray);
  // The parameters that turn the template into the reference (the template is not changed).
  static void PopulateParameterArray(TQvxMaterialX* AReferenceMaterialX, TQvxMaterialX* ATemplateMaterialX,
                                     TConstArray& AParameterArray);
  // Nothing when both give the same parameters; else PopulateParameterArray.
  static void GenerateCommandParameters(TQvxMaterialX* AReferenceMaterial, TQvxMaterialX* ATemplateMaterial,
                                        TConstArray& AParameterArray);
  // The clipboard's material definition as "setproperties" for AInitialMaterial
  // (keeping its colour, identification and comments); empty, after an error
  // box, when no reader takes the text or the material is of another class.
  static std::string GenerateCommandFromClipboard(TQvxMaterialX* AInitialMaterial);
  static std::string GenerateCommandFromClipboard(TQvxMaterialX* AInitialMaterial,
                                                  const TCommandTextBuilder& AInterpreter);
  // The clipboard's material definition carried onto AInitialMaterial itself (its colour, identification
  // and comments kept), for a material no command reaches; false, after the same error boxes, when nothing
  // was pasted.
  static bool PasteFromClipboard(TQvxMaterialX* AInitialMaterial);

private:
  // The material the clipboard's text defines, of AInitialMaterial's class; null after an error box.
  static QvxPtr<TQvxMaterialX> materialFromClipboard(TQvxMaterialX* AInitialMaterial);
};

}  // namespace qvx
