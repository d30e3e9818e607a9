/*
 * Turns flat tables of path and property name into nested groups, and uses this to set up the tree
 * controllers of the structural materials. AddTreeDefinitionRows is the shared engine: the
 * constructors here pass it their table, and the soil controllers do the same with theirs. A macro
 * pairs each table with the material class its controller supports, while the thermal controllers
 * are written out, partly as a template over the material. RegisterStructuralTreeControllers
 * builds the finished controllers and moves them into the registry.
 */
#include "materials/views/classic/StructuralTreeControllers.h"

#include "materials/classic/MaterialsStructural.h"

namespace qvx {

void AddTreeDefinitionRows(TTreeDefinitionGroup* ARoot, std::span<const TTreeDefinitionRow> ARows) {
  for (const TTreeDefinitionRow& row : ARows) {
    // Back to the root for each row, so a path is always complete in itself and never relative to
    // the row before.
    TTreeDefinitionGroup* group = ARoot;
    std::string_view path = row.Path;
    // An empty path skips the loop and puts the property directly on ARoot.
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      // With no slash left, the position is npos and substr returns the whole rest, which makes
      // this the last segment. A leading or doubled slash would give a level with an empty
      // caption.
      std::string_view caption = path.substr(0, slash);
      // The npos case needs its own branch: npos + 1 wraps round to 0, so substr would return the
      // same text again and the loop would not end.
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      // The star is a mark in the table and not part of the caption. It has to go before the
      // lookup, or "Advanced*" would not match the group stored as "Advanced". Only the local view
      // is shortened; the table is untouched.
      const bool advanced = caption.ends_with('*');
      if (advanced) caption.remove_suffix(1);
      TTreeDefinitionGroup* child = group->GetGroup(std::string(caption));
      // The star counts only when the group is created. If an earlier row has made the group
      // without one, a later starred row reuses it as it is, so the first row that names a group
      // decides its kind.
      if (!child)
        child = advanced ? group->AddAdvancedGroup(std::string(caption)) : group->AddGroup(std::string(caption));
      group = child;
    }
    // A row with an empty name only makes sure that the groups of its path exist. The name is
    // copied into a string, and the identification goes along unchanged.
    if (!row.Name.empty()) group->AddIntrinsicProperty(std::string(row.Name), row.Identification);
  }
}

namespace {

// Captions that the table macros put in the path column. They must not contain a slash or end in a
// star, since AddTreeDefinitionRows would read either as syntax.
constexpr std::string_view kMaterialSet = "Material set";
constexpr std::string_view kProperties = "Properties";

// clang-format off
#define QVX_MATERIAL_SET_ROWS {kMaterialSet, "MaterialName"}, {kMaterialSet, "Comments"}, {kMaterialSet, "Colour"}
// Adds Elasticity to the common rows. The ground anchor and spring tables use the shorter list:
// the first has Elasticity under Anchor properties, the second does not list it.
#define QVX_MATERIAL_SET_WITH_ELASTICITY QVX_MATERIAL_SET_ROWS, {kMaterialSet, "Elasticity"}
// Both macros expand to one braced row. With such short names they would replace any later token P
// or G followed by a parenthesis, so they are undefined again right after the tables.
#define P(Name) {kProperties, Name}
#define G(Group, Name) {Group, Name}
// clang-format on

constexpr TTreeDefinitionRow kAnchor2DRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                                P("EA"),
                                                P("Lspacing"),
                                                P("FMaxTens"),
                                                P("FMaxComp"),
                                                P("FResidualTens"),
                                                P("FResidualComp")};
// The 2D anchor table without Lspacing; the other rows are the same and in the same order, so a
// change to one table usually concerns both.
constexpr TTreeDefinitionRow kAnchor3DRows[] = {
    QVX_MATERIAL_SET_WITH_ELASTICITY, P("EA"), P("FMaxTens"), P("FMaxComp"), P("FResidualTens"), P("FResidualComp")};
// Listed whatever the elasticity or isotropy of a material may be. The table is fixed at compile
// time and cannot depend on the value of IsIsotropic or Elasticity.
constexpr TTreeDefinitionRow kGeoGridRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                               P("IsIsotropic"),
                                               P("EA1"),
                                               P("EA2"),
                                               P("GA"),
                                               P("EA1Short"),
                                               P("EA2Short"),
                                               P("GAShort"),
                                               P("EA1Long"),
                                               P("EA2Long"),
                                               P("Np1"),
                                               P("Np2"),
                                               P("N1Eps1"),
                                               P("N2Eps2"),
                                               P("RetardationTime")};
constexpr TTreeDefinitionRow kPlateRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                             P("IsIsotropic"),
                                             P("EA"),
                                             P("EA2"),
                                             P("EI"),
                                             P("d"),
                                             P("w"),
                                             P("nu"),
                                             P("Mp"),
                                             P("Np"),
                                             P("Np2"),
                                             P("ElastoplasticMK"),
                                             P("RayleighAlpha"),
                                             P("RayleighBeta"),
                                             P("PreventPunching")};
// The only structural table that has nothing under Properties. Its last two rows make an inner
// group, Axial skin resistance, inside Grout body properties; the pile tables have a top-level
// group with the same caption.
constexpr TTreeDefinitionRow kGroundAnchorRows[] = {QVX_MATERIAL_SET_ROWS,
                                                    G("Anchor properties", "Elasticity"),
                                                    G("Anchor properties", "EA"),
                                                    G("Anchor properties", "Fmax"),
                                                    G("Grout body properties", "E"),
                                                    G("Grout body properties", "d"),
                                                    G("Grout body properties/Axial skin resistance", "Tstart"),
                                                    G("Grout body properties/Axial skin resistance", "Tend")};
// The cross-section rows match those of kBeamRows except that Height and Iyz are missing here. The
// groups for skin and base resistance follow after the Properties rows and so are created last.
constexpr TTreeDefinitionRow kEmbeddedPileRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                                    P("E"),
                                                    P("w"),
                                                    P("BeamType"),
                                                    P("PredefinedBeamType"),
                                                    P("Diameter"),
                                                    P("Width"),
                                                    P("Thickness"),
                                                    P("A"),
                                                    P("Izz"),
                                                    P("Iyy"),
                                                    P("sigy"),
                                                    P("CriticalDirection"),
                                                    P("W2"),
                                                    P("W3"),
                                                    P("RayleighAlpha"),
                                                    P("RayleighBeta"),
                                                    G("Axial skin resistance", "SkinResistance"),
                                                    G("Axial skin resistance", "Tstart"),
                                                    G("Axial skin resistance", "Tend"),
                                                    G("Axial skin resistance", "SkinResistanceMultiLinear"),
                                                    G("Axial skin resistance", "Tmax"),
                                                    G("Base resistance", "Fmax")};
constexpr TTreeDefinitionRow kSpringRows[] = {QVX_MATERIAL_SET_ROWS, P("IsLinear"), P("EA"), P("XYListNu")};
constexpr TTreeDefinitionRow kPlate3DRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                               P("d"),
                                               P("w"),
                                               P("IsIsotropic"),
                                               P("E1"),
                                               P("E2"),
                                               P("Nu12"),
                                               P("G12"),
                                               P("G13"),
                                               P("G23"),
                                               P("sigy11"),
                                               P("sigy22"),
                                               P("W11"),
                                               P("W22"),
                                               P("RayleighAlpha"),
                                               P("RayleighBeta"),
                                               P("PreventPunching")};
// No table is shared between beams and piles, so a change to a common cross-section property has
// to be made in kEmbeddedPileRows and kEmbeddedPile2DRows as well.
constexpr TTreeDefinitionRow kBeamRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                            P("E"),
                                            P("w"),
                                            P("BeamType"),
                                            P("PredefinedBeamType"),
                                            P("Diameter"),
                                            P("Height"),
                                            P("Width"),
                                            P("Thickness"),
                                            P("A"),
                                            P("Izz"),
                                            P("Iyy"),
                                            P("Iyz"),
                                            P("sigy"),
                                            P("CriticalDirection"),
                                            P("W2"),
                                            P("W3"),
                                            P("RayleighAlpha"),
                                            P("RayleighBeta")};
constexpr TTreeDefinitionRow kEmbeddedPile2DRows[] = {QVX_MATERIAL_SET_WITH_ELASTICITY,
                                                      P("E"),
                                                      P("w"),
                                                      P("BeamType"),
                                                      P("PredefinedBeamType"),
                                                      P("Diameter"),
                                                      P("Width"),
                                                      P("Thickness"),
                                                      P("A"),
                                                      P("I"),
                                                      P("Lspacing"),
                                                      P("MpPerPile"),
                                                      P("NpPerPile"),
                                                      P("ElastoplasticMK"),
                                                      P("RayleighAlpha"),
                                                      P("RayleighBeta"),
                                                      G("Axial skin resistance", "SkinResistance"),
                                                      G("Axial skin resistance", "Tstart"),
                                                      G("Axial skin resistance", "Tend"),
                                                      G("Axial skin resistance", "SkinResistanceMultiLinear"),
                                                      G("Axial skin resistance", "Tmax"),
                                                      G("Lateral resistance", "LateralResistance"),
                                                      G("Lateral resistance", "TLateralStart"),
                                                      G("Lateral resistance", "TLateralEnd"),
                                                      G("Lateral resistance", "LateralResistanceMultiLinear"),
                                                      G("Base resistance", "Fmax"),
                                                      G("Interface stiffness factor", "DefaultStiffnessFactors"),
                                                      G("Interface stiffness factor", "AxialSkinStiffnessFactor"),
                                                      G("Interface stiffness factor", "LateralSkinStiffnessFactor"),
                                                      G("Interface stiffness factor", "PileBaseStiffnessFactor")};
constexpr TTreeDefinitionRow kThermalRows[] = {G("Parameters", "NonSoilSpecificHeatCapacity"),
                                               G("Parameters", "ThermalConductivity"), G("Parameters", "Density"),
                                               G("Parameters", "ThermalExpansion")};
// Repeats the four rows of kThermalRows and adds A. The controllers that use it do not derive from
// TNonSoilThermalParametersTreeController, so they inherit none of its rows and need the full
// list.
constexpr TTreeDefinitionRow kThermalWithAreaRows[] = {
    G("Parameters", "NonSoilSpecificHeatCapacity"), G("Parameters", "ThermalConductivity"), G("Parameters", "Density"),
    G("Parameters", "ThermalExpansion"), G("Parameters", "A")};

#undef G
#undef P
#undef QVX_MATERIAL_SET_WITH_ELASTICITY
#undef QVX_MATERIAL_SET_ROWS

}  // namespace

// Defines the constructor and the supported class together, so a table cannot be attached without
// naming its material. The constructor leaves the base to its default constructor and only adds
// rows. SupportedMaterialClass returns the address of the class info, which the caller does not
// own.
#define QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(Name, Rows, Supported) \
  Name::Name() { AddTreeDefinitionRows(TreeDefinition(), Rows); }    \
  const ClassInfo* Name::SupportedMaterialClass() const { return &Supported::StaticClassType(); }
// The third argument decides the pairing, and the names do not always match: TPlateTreeController
// goes with TMatPlate2D, while TMatPlate3DTreeController goes with TMatPlate3D.
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TAnchor2DTreeController, kAnchor2DRows, TMatAnchor2D)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TAnchor3DTreeController, kAnchor3DRows, TMatAnchor3D)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TGeoGridTreeController, kGeoGridRows, TMatGeoGrid)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TPlateTreeController, kPlateRows, TMatPlate2D)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TGroundAnchorTreeController, kGroundAnchorRows, TMatGroundAnchor)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TEmbeddedPileTreeController, kEmbeddedPileRows, TMatEmbeddedPile)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TSpringTreeController, kSpringRows, TMatSpring)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TMatPlate3DTreeController, kPlate3DRows, TMatPlate3D)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TBeamTreeController, kBeamRows, TMatBeam)
QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER(TEmbeddedPile2DTreeController, kEmbeddedPile2DRows, TMatEmbeddedPile2D)
#undef QVX_DEFINE_STRUCTURAL_TREE_CONTROLLER

TNonSoilThermalParametersTreeController::TNonSoilThermalParametersTreeController()
    : TNonSoilThermalParametersTreeController("Thermal") {
  // Runs after the delegated constructor has set the caption "Thermal". A constructor that passes
  // its own caption does not come through here and gets no rows from this line.
  AddTreeDefinitionRows(TreeDefinition(), kThermalRows);
}

// One layout for several materials: T does not affect the caption or the rows, so the trees of all
// instantiations are alike. The base is TNonSoilTreeController, to which the caption is passed
// directly.
template <class T>
TNonSoilThermalParametersWithAreaTreeController<T>::TNonSoilThermalParametersWithAreaTreeController()
    : TNonSoilTreeController("Thermal") {
  AddTreeDefinitionRows(TreeDefinition(), kThermalWithAreaRows);
}
// The constructor is defined in this source file, so other translation units cannot instantiate it
// themselves and link against these three. Another material needs a line here, and one in
// RegisterStructuralTreeControllers to take effect.
template class TNonSoilThermalParametersWithAreaTreeController<TMatGeoGrid>;
template class TNonSoilThermalParametersWithAreaTreeController<TMatAnchor>;
template class TNonSoilThermalParametersWithAreaTreeController<TMatAnchor2D>;

// Creates 14 controllers, ten from the macro and four thermal ones. Every call builds a fresh set,
// so a second call would hand the registry another 14.
void RegisterStructuralTreeControllers() {
  // Ownership passes through the by-value parameter into the registry. Each tree is complete
  // before the handover, because the rows are added in the constructors.
  auto add = [](std::unique_ptr<TMaterialTreeController> AController) {
    TMaterialTreeControllers::RegisterMaterialTreeController(std::move(AController));
  };
  add(std::make_unique<TAnchor2DTreeController>());
  add(std::make_unique<TAnchor3DTreeController>());
  add(std::make_unique<TGeoGridTreeController>());
  add(std::make_unique<TPlateTreeController>());
  add(std::make_unique<TGroundAnchorTreeController>());
  add(std::make_unique<TEmbeddedPileTreeController>());
  add(std::make_unique<TSpringTreeController>());
  add(std::make_unique<TMatPlate3DTreeController>());
  add(std::make_unique<TBeamTreeController>());
  add(std::make_unique<TEmbeddedPile2DTreeController>());
  // The general thermal controller goes in ahead of the variants that also list A. Keep this order
  // in mind when adding one, since the registry receives the controllers in exactly this sequence.
  add(std::make_unique<TNonSoilThermalParametersTreeController>());
  add(std::make_unique<TNonSoilThermalParametersWithAreaTreeController<TMatGeoGrid>>());
  // TMatAnchor and TMatAnchor2D are registered as two separate controllers, although their trees
  // have the same content.
  add(std::make_unique<TNonSoilThermalParametersWithAreaTreeController<TMatAnchor>>());
  add(std::make_unique<TNonSoilThermalParametersWithAreaTreeController<TMatAnchor2D>>());
}

}  // namespace qvx
