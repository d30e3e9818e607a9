// The addressing of classic binary material data that the conversion and
// provider registries share: a block (TMX_DataProviderDataType) and a position
// in it (TMX_DataProviderIndex, mxdpIndex1 to mxdpIndex200); and the
// sub-identifier that tells materials of one class apart (a soil model or a
// structural material type), compared by enumeration type and ordinal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Enum.h"

namespace qvx {

class TQvxMaterialX;
class TQvxMaterialXClass;

// clang-format off
#define QVX_MX_DATA_PROVIDER_DATA_TYPE(X) \
  X(mxdpdtProlaysR) X(mxdpdtProlaysI) X(mxdpdtProlayDI) X(mxdpdtDLLNAME_B) X(mxdpdtDLLNAME_T) \
  X(mxdpdtSMODNAM_B) X(mxdpdtSMODNAM_T) X(mxdpdtPROLAYN_B) X(mxdpdtPROLAYN_T) X(mxdpdtPROLAYU_B) \
  X(mxdpdtPROLAYU_T) X(mxdpdtXVL_R) X(mxdpdtXVL_I) X(mxdpdtAnchorType) X(mxdpdtAnchorParametersI) \
  X(mxdpdtAnchorParametersR) X(mxdpdtAnchorExtraIndexT) X(mxdpdtAnchorExtraValuesR) X(mxdpdtBeamBEAMXID_T) \
  X(mxdpdtBeamBEAMXVL_R) X(mxdpdtBeamFSBEAMP_I) X(mxdpdtBeamFSBEAMP_R) X(mxdpdtCableCABLIPR_I) \
  X(mxdpdtCableCABLRPR_R) X(mxdpdtEmbeddedBeamEMBEAMN_I) X(mxdpdtEmbeddedBeamEMBEAMP_R) X(mxdpdtEmbeddedBeamEMBEXID_T) \
  X(mxdpdtEmbeddedBeamEMBEXVL_R) X(mxdpdtEmbeddedBeamFSEPILP_I) X(mxdpdtEmbeddedBeamFSEPILP_R) \
  X(mxdpdtEmbeddedBeamFSEPXVL_R) X(mxdpdtGeogridExtraValuesR) X(mxdpdtGeogridParametersR) X(mxdpdtPlateFSPLATP_I) \
  X(mxdpdtPlateFSPLATP_R) X(mxdpdtPlateMINDLIN_R) X(mxdpdtPlatePLATXID_T) X(mxdpdtPlatePLATXVL_R) \
  X(mxdpdtDiscontinuityDISCIPR_I) X(mxdpdtDiscontinuityDISCRPR_R)
#define QVX_MX_DATA_PROVIDER_INDEX(X) \
  X(mxdpIndex1) X(mxdpIndex2) X(mxdpIndex3) X(mxdpIndex4) X(mxdpIndex5) X(mxdpIndex6) X(mxdpIndex7) X(mxdpIndex8) X(mxdpIndex9) X(mxdpIndex10) \
  X(mxdpIndex11) X(mxdpIndex12) X(mxdpIndex13) X(mxdpIndex14) X(mxdpIndex15) X(mxdpIndex16) X(mxdpIndex17) X(mxdpIndex18) X(mxdpIndex19) X(mxdpIndex20) \
  X(mxdpIndex21) X(mxdpIndex22) X(mxdpIndex23) X(mxdpIndex24) X(mxdpIndex25) X(mxdpIndex26) X(mxdpIndex27) X(mxdpIndex28) X(mxdpIndex29) X(mxdpIndex30) \
  X(mxdpIndex31) X(mxdpIndex32) X(mxdpIndex33) X(mxdpIndex34) X(mxdpIndex35) X(mxdpIndex36) X(mxdpIndex37) X(mxdpIndex38) X(mxdpIndex39) X(mxdpIndex40) \
  X(mxdpIndex41) X(mxdpIndex42) X(mxdpIndex43) X(mxdpIndex44) X(mxdpIndex45) X(mxdpIndex46) X(mxdpIndex47) X(mxdpIndex48) X(mxdpIndex49) X(mxdpIndex50) \
  X(mxdpIndex51) X(mxdpIndex52) X(mxdpIndex53) X(mxdpIndex54) X(mxdpIndex55) X(mxdpIndex56) X(mxdpIndex57) X(mxdpIndex58) X(mxdpIndex59) X(mxdpIndex60) \
  X(mxdpIndex61) X(mxdpIndex62) X(mxdpIndex63) X(mxdpIndex64) X(mxdpIndex65) X(mxdpIndex66) X(mxdpIndex67) X(mxdpIndex68) X(mxdpIndex69) X(mxdpIndex70) \
  X(mxdpIndex71) X(mxdpIndex72) X(mxdpIndex73) X(mxdpIndex74) X(mxdpIndex75) X(mxdpIndex76) X(mxdpIndex77) X(mxdpIndex78) X(mxdpIndex79) X(mxdpIndex80) \
  X(mxdpIndex81) X(mxdpIndex82) X(mxdpIndex83) X(mxdpIndex84) X(mxdpIndex85) X(mxdpIndex86) X(mxdpIndex87) X(mxdpIndex88) X(mxdpIndex89) X(mxdpIndex90) \
  X(mxdpIndex91) X(mxdpIndex92) X(mxdpIndex93) X(mxdpIndex94) X(mxdpIndex95) X(mxdpIndex96) X(mxdpIndex97) X(mxdpIndex98) X(mxdpIndex99) X(mxdpIndex100) \
  X(mxdpIndex101) X(mxdpIndex102) X(mxdpIndex103) X(mxdpIndex104) X(mxdpIndex105) X(mxdpIndex106) X(mxdpIndex107) X(mxdpIndex108) X(mxdpIndex109) X(mxdpIndex110) \
  X(mxdpIndex111) X(mxdpIndex112) X(mxdpIndex113) X(mxdpIndex114) X(mxdpIndex115) X(mxdpIndex116) X(mxdpIndex117) X(mxdpIndex118) X(mxdpIndex119) X(mxdpIndex120) \
  X(mxdpIndex121) X(mxdpIndex122) X(mxdpIndex123) X(mxdpIndex124) X(mxdpIndex125) X(mxdpIndex126) X(mxdpIndex127) X(mxdpIndex128) X(mxdpIndex129) X(mxdpIndex130) \
  X(mxdpIndex131) X(mxdpIndex132) X(mxdpIndex133) X(mxdpIndex134) X(mxdpIndex135) X(mxdpIndex136) X(mxdpIndex137) X(mxdpIndex138) X(mxdpIndex139) X(mxdpIndex140) \
  X(mxdpIndex141) X(mxdpIndex142) X(mxdpIndex143) X(mxdpIndex144) X(mxdpIndex145) X(mxdpIndex146) X(mxdpIndex147) X(mxdpIndex148) X(mxdpIndex149) X(mxdpIndex150) \
  X(mxdpIndex151) X(mxdpIndex152) X(mxdpIndex153) X(mxdpIndex154) X(mxdpIndex155) X(mxdpIndex156) X(mxdpIndex157) X(mxdpIndex158) X(mxdpIndex159) X(mxdpIndex160) \
  X(mxdpIndex161) X(mxdpIndex162) X(mxdpIndex163) X(mxdpIndex164) X(mxdpIndex165) X(mxdpIndex166) X(mxdpIndex167) X(mxdpIndex168) X(mxdpIndex169) X(mxdpIndex170) \
  X(mxdpIndex171) X(mxdpIndex172) X(mxdpIndex173) X(mxdpIndex174) X(mxdpIndex175) X(mxdpIndex176) X(mxdpIndex177) X(mxdpIndex178) X(mxdpIndex179) X(mxdpIndex180) \
  X(mxdpIndex181) X(mxdpIndex182) X(mxdpIndex183) X(mxdpIndex184) X(mxdpIndex185) X(mxdpIndex186) X(mxdpIndex187) X(mxdpIndex188) X(mxdpIndex189) X(mxdpIndex190) \
  X(mxdpIndex191) X(mxdpIndex192) X(mxdpIndex193) X(mxdpIndex194) X(mxdpIndex195) X(mxdpIndex196) X(mxdpIndex197) X(mxdpIndex198) X(mxdpIndex199) X(mxdpIndex200)
// clang-format on
QVX_ENUM(TMX_DataProviderDataType, std::uint8_t, QVX_MX_DATA_PROVIDER_DATA_TYPE)
QVX_ENUM(TMX_DataProviderIndex, std::uint8_t, QVX_MX_DATA_PROVIDER_INDEX)
#undef QVX_MX_DATA_PROVIDER_DATA_TYPE
#undef QVX_MX_DATA_PROVIDER_INDEX
using enum TMX_DataProviderDataType;
using enum TMX_DataProviderIndex;

// An enumeration value with its type: empty, or the type's name and the ordinal.
// Two are equal when both type and ordinal are.
class TMaterialXSubIdentifier {
public:
  TMaterialXSubIdentifier() = default;
  template <QvxEnum E>
  static TMaterialXSubIdentifier Of(E AValue) {
    return TMaterialXSubIdentifier(qvxEnumDescriptor(E{}), static_cast<int>(AValue));
  }

  bool IsEmpty() const { return FTypeName.empty(); }
  std::string_view TypeName() const { return FTypeName; }
  int Ordinal() const { return FOrdinal; }
  template <QvxEnum E>
  bool Is() const {
    return FTypeName == qvxEnumDescriptor(E{}).typeName;
  }
  // The value when the sub-identifier holds an E, else none.
  template <QvxEnum E>
  std::optional<E> As() const {
    if (!Is<E>()) return std::nullopt;
    return static_cast<E>(FOrdinal);
  }
  // The value's identifier ("mxsmmMohrCoulomb"); "" when empty, the ordinal
  // when it lies outside its type.
  std::string Identifier() const;

  bool operator==(const TMaterialXSubIdentifier& AOther) const = default;

private:
  TMaterialXSubIdentifier(const EnumDescriptor& ADescriptor, int AOrdinal)
      : FTypeName(ADescriptor.typeName), FNames(ADescriptor.names), FCount(ADescriptor.count), FOrdinal(AOrdinal) {}

  std::string_view FTypeName;
  const std::string_view* FNames = nullptr;
  std::size_t FCount = 0;
  int FOrdinal = 0;
};

struct TMaterialXSubIdentifierHash {
  std::size_t operator()(const TMaterialXSubIdentifier& AValue) const noexcept {
    return std::hash<std::string_view>()(AValue.TypeName()) * 31u + static_cast<std::size_t>(AValue.Ordinal());
  }
};

// The enumeration identifiers that messages show ("mxdpdtProlaysR", "mxdpIndex12").
std::string DataTypeIdentifier(TMX_DataProviderDataType ADataType);
std::string DataIndexIdentifier(TMX_DataProviderIndex AIndex);

// How the conversion registries and the property-name map tell a material's
// class and sub-identifier. The class is the first of soil, anchor, beam,
// embedded beam, geogrid and plate that the material is an instance of; the
// sub-identifier is a soil's "SoilModel" or a structural material's
// "MaterialType". Each failure calls ARaise with its text, which must throw:
// "Unable to determine the material class for material of type %s" (class
// name), "Unable to determine the material sub-identifier for no material
// model!" (model None, type "No material"), "Unable to determine the material
// sub-identifier for material class of type %s!" (not structural).
using TMaterialXRaiseProc = std::function<void(const std::string& AMessage)>;
const TQvxMaterialXClass* GetConversionMaterialXClassOf(TQvxMaterialX* AMaterial, const TMaterialXRaiseProc& ARaise);
TMaterialXSubIdentifier GetConversionMaterialXSubIdentifierOf(TQvxMaterialX* AMaterial,
                                                              const TMaterialXRaiseProc& ARaise);

}  // namespace qvx
