// Registration of the material classes for storage: the object class registry
// recreates stored materials by their object type names ("SoilMat",
// "PlateMat", ...). The structural base is never instantiated and is not
// registered.
#pragma once

namespace qvx {

// Unless "USE_LEGACY_MATERIALS" is on, registers the eight concrete material
// classes in the order anchor, beam, cable, discontinuity, embedded beam,
// geogrid, plate, soil (classes registered already stay). Whatever the switch,
// the older stored type name "CableBoltMat" is made a name of "CableMat".
// Registration is never undone.
void RegisterMaterialXClassesForStorage();

}  // namespace qvx
