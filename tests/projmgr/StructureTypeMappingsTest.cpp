/*
 * Checks the translation between the database's mesh structure types and the data model's
 * structure types, both ways, for single values and for sets. The way to the data model also takes
 * the mesh dimension and the element type, because one database type covers several data model
 * types. The way back takes the type alone, so detail is lost and the two ways are not inverse. A
 * combination without a counterpart gives the none value, or no member in a set, while an unknown
 * element type raises. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "project/manager/StructureTypeMappings.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace structure_type_mappings_test {

using namespace TProjectDB;
using enum TStructureType;
using TMappings = TStructureTypeMappings;

// What decides depends on the type. A plate needs dimension and element to agree: a line in 2D
// gives fsPlate2D, a triangle in 3D gives fsPlate, and the swapped pairs give fsNone. In the
// geogrid rows the element decides even against the dimension, and for an embedded beam of lines
// the dimension does.
TEST(StructureTypeMappings, DatabaseTypesTranslateByElementAndMeshDimension) {
  struct TCase {
    TMeshStructureType Type;
    std::int32_t Dimension;
    TMeshElementType Element;
    TStructureType Expected;
  };
  // metNoElement is not refused as such: a beam and a fixed-end anchor still translate with it,
  // while a load gives fsNone because its result follows the element's shape.
  const TCase cases[] = {
      {mstPlate, 2, metLineOrder2, fsPlate2D},
      {mstPlate, 3, metTriangleOrder2, fsPlate},
      {mstPlate, 2, metTriangleOrder2, fsNone},
      {mstPlate, 3, metLineOrder2, fsNone},
      {mstFixedEndAnchor, 2, metNodeOrder0, fsFixedAnchor},
      {mstFixedEndAnchor, 3, metLineOrder2, fsPointSupport},
      {mstFixedEndAnchor, 3, metNoElement, fsPointSupport},
      {mstBeam, 3, metNoElement, fsBeam},
      {mstBeam, 2, metNone, fsBeam},
      {mstBeam, 1, metLineOrder2, fsNone},
      {mstBeam, 4, metLineOrder2, fsNone},
      {mstLoad, 2, metNodeOrder0, fsPointLoad},
      {mstLoad, 3, metLineOrder2, fsLineLoad},
      {mstLoad, 3, metTriangleOrder2, fsDistLoad},
      {mstLoad, 3, metTetrahedronOrder1, fsNone},
      {mstLoad, 3, metNoElement, fsNone},
      {mstGeogrid, 3, metLineOrder2, fsGeoGrid2D},
      {mstGeogrid, 2, metTriangleOrder2, fsGeoGrid},
      {mstDrain, 2, metLineOrder2, fsDrain},
      {mstDrain, 3, metTriangleOrder2, fsSurfaceDrain},
      {mstDrain, 3, metNodeOrder0, fsNone},
      {mstEmbeddedBeam, 3, metLineOrder2, fsEmbeddedPile},
      {mstEmbeddedBeam, 2, metLineOrder2, fsEmbeddedPileRow},
      {mstDiscontinuity, 2, metLineInterfaceOrder2, fsDiscontinuity2D},
      {mstDiscontinuity, 3, metTriangleInterfaceOrder2, fsDiscontinuity3D},
      {mstDiscontinuity, 3, metLineInterfaceOrder2, fsNone},
      {mstCable, 2, metLineOrder1, fsCable2D},
      {mstCable, 3, metLineOrder1, fsCable3D},
      {mstFixity, 3, metNodeOrder0, fsPrediscDispl},
      {mstRotationFixity, 2, metNodeOrder0, fsNodeRotationFixity},
      {mstConnectionOnStructure, 2, metLineInterfaceOrder2, fsHingePoint},
      {mstExternalWaterLoadBoundary, 2, metLineOrder1, fsWDistLoad},
      {mstRigidBody, 3, metNodeOrder0, fsRigidBody},
      {mstSoil, 3, metTetrahedronOrder2, fsSoil},
      {mstNone, 3, metNodeOrder0, fsNone},
      {mstContraction, 2, metNodeOrder0, fsNone},
      {mstFreeFieldBoundary, 3, metTriangleOrder2, fsNone},
  };
  // The row's inputs are printed, the enums as ordinals, since nothing else tells which row
  // failed.
  for (const TCase& c : cases)
    EXPECT_EQ(TMappings::NDMStructureTypeToLegacyStructureType(c.Type, c.Dimension, c.Element), c.Expected)
        << int(Ord(c.Type)) << " " << c.Dimension << " " << int(Ord(c.Element));
}

TEST(StructureTypeMappings, DataModelTypesTranslateToTheCoarserDatabaseTypes) {
  // fsWall and fsVolumePile give the same mstNone as fsNone itself, so the result alone does not
  // tell a type without an entry from no type.
  const std::pair<TStructureType, TMeshStructureType> cases[] = {
      {fsPlate, mstPlate},
      {fsPlate2D, mstPlate},
      {fsWall, mstNone},
      {fsVolumePile, mstNone},
      {fsNodeFixity, mstFixity},
      {fsPrediscDispl, mstFixity},
      {fsPointSupport, mstFixedEndAnchor},
      {fsHingePoint, mstConnectionOnStructure},
      {fsNone, mstNone},
      {fsCable3D, mstCable},
      {fsWDistLoad, mstExternalWaterLoadBoundary},
  };
  for (const auto& [legacy, expected] : cases)
    EXPECT_EQ(TMappings::LegacyStructureTypeToMeshStructureType(legacy), expected) << int(Ord(legacy));
  // Not inverse: a node fixity comes back as a prescribed displacement.
  EXPECT_EQ(TMappings::NDMStructureTypeToLegacyStructureType(
                TMappings::LegacyStructureTypeToMeshStructureType(fsNodeFixity), 2, metNodeOrder0),
            fsPrediscDispl);
}

// One dimension and one element type apply to the whole set.
TEST(StructureTypeMappings, SetsTranslateTheirMembersThatHaveAnEntry) {
  // Four members become two: both plate types fall together on mstPlate, and fsWall adds nothing,
  // not even mstNone.
  EXPECT_EQ(TMappings::LegacyStructureTypesToMeshStructureTypes({fsPlate, fsPlate2D, fsWall, fsBeam}),
            (TMeshStructureTypeSet{mstPlate, mstBeam}));
  EXPECT_TRUE(TMappings::LegacyStructureTypesToMeshStructureTypes({fsWall, fsFloor}).Empty());
  EXPECT_EQ(TMappings::NDMStructureTypesToLegacyStructureTypes({mstPlate, mstLoad, mstBeam, mstContraction}, 3,
                                                               metTriangleOrder2),
            (TStructureTypeSet{fsPlate, fsDistLoad, fsBeam}));
  // mstPlate, which gave fsPlate above, gives fsPlate2D here because the set is now read with
  // lines in 2D.
  EXPECT_EQ(TMappings::NDMStructureTypesToLegacyStructureTypes({mstPlate, mstEmbeddedBeam}, 2, metLineOrder2),
            (TStructureTypeSet{fsPlate2D, fsEmbeddedPileRow}));
}

// The beam rows above give fsBeam even without an element, yet an unknown element type raises for
// a beam too.
TEST(StructureTypeMappings, AnElementTypeTheTopologyLibraryDoesNotKnowRaisesItsWrappersError) {
  const auto unknown = static_cast<TMeshElementType>(200);
  EXPECT_EQ(test::MessageOf([&] { TMappings::NDMStructureTypeToLegacyStructureType(mstBeam, 3, unknown); }),
            "Unknown MeshElementType encountered: 200");
  // The set form raises as well; it does not drop the member as it does one without an entry.
  EXPECT_EQ(test::MessageOf([&] { TMappings::NDMStructureTypesToLegacyStructureTypes({mstBeam}, 3, unknown); }),
            "Unknown MeshElementType encountered: 200");
  // The set lookup asks the library even for the element types without dimension.
  EXPECT_NO_THROW(TMappings::NDMStructureTypeToLegacyStructureType(mstBeam, 3, metNoElement));
}

}  // namespace structure_type_mappings_test
}  // namespace qvx
