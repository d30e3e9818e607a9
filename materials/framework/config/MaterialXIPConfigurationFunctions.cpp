/*
 * Builds the rule functions that decide whether a material parameter is shown and whether it can
 * be edited. Each factory returns a closure that is run later with the material being configured,
 * so a wrong parameter name shows up when the rule is asked and not when it is built. The
 * visibility and mutability halves mirror each other, hidden matching read-only. Rules that wrap
 * other rules test their own condition first and ask the inner rule only if it holds, which keeps
 * the inner rule from reading parameters that the material may lack.
 */
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"

#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// The names the rules read are made once (static): a rule runs on every
// reconfiguration of a material, and a literal became a new string each time.

// Undrained (C) and non-porous soils have neither of the parameters these rules guard.
bool isUndrainedCOrNonPorous(TQvxMaterialX* AMaterialX) {
  static const std::string name("DrainageType");
  const TMXSoil_DrainageType drainage =
      TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_DrainageType>(AMaterialX, name);
  return drainage == mxsdtUndrainedC || drainage == mxsdtNonPorous;
}

// The declaration of the derived property of the name; the tools' "cannot be found" without one.
TQvxIntrinsicPropertyDeclaration* derivedDeclarationOf(TQvxMaterialX* AMaterialX, const std::string& AIPName) {
  // Callers get a declaration or an exception, so a misspelt name is not mistaken for a hidden or
  // read-only property.
  TQvxIntrinsicPropertyDeclaration* declaration = TMaterialXTools::GetUserPropertyDeclarationFrom(AMaterialX, AIPName);
  if (!declaration) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {AIPName}));
  return declaration;
}

// Reads the derived parameter, whereas the drainage test above reads a stored one; the two kinds
// are looked up by different tools.
TMXCommon_ClientGeometry clientGeometryOf(TQvxMaterialX* AMaterialX) {
  static const std::string name("ClientGeometry");
  return TMaterialXTools::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(AMaterialX, name);
}

}  // namespace

// The order of the list matters: a rule that guards against a missing parameter has to stand
// before the rules that read it. With the answers visible, hidden, visible the second one ends the
// loop and the third function is not called.
TVisibilityFunction ComposeVisibilityFunctions(std::vector<TVisibilityFunction> AVisibilityFunctions) {
  return [functions = std::move(AVisibilityFunctions)](TQvxMaterialX* AMaterialX) {
    TMXVisibility answer = mxvVisible;
    for (const TVisibilityFunction& function : functions) {
      // Each answer replaces the one before, they are not combined. The loop gets past a function
      // only if it did not answer hidden, so one hidden answer is enough to hide the property.
      answer = function(AMaterialX);
      if (answer == mxvHidden) break;
    }
    return answer;
  };
}

// Works as the visibility version does, with read-only as the answer that ends the loop: mutable,
// read-only, mutable gives read-only after two calls.
TMutabilityFunction ComposeMutabilityFunctions(std::vector<TMutabilityFunction> AMutabilityFunctions) {
  return [functions = std::move(AMutabilityFunctions)](TQvxMaterialX* AMaterialX) {
    TMXMutability answer = mxmMutable;
    for (const TMutabilityFunction& function : functions) {
      answer = function(AMaterialX);
      if (answer == mxmReadOnly) break;
    }
    return answer;
  };
}

// ---------------------------------------------------------------------------
// Visibility

TVisibilityFunction TMXIPConfigurationFunctions::GetConstantVisibilityGetter(TMXVisibility AVisibility) {
  // The material is not looked at, so this rule can stand in any list without needing a parameter.
  return [AVisibility](TQvxMaterialX*) { return AVisibility; };
}

// Passing false gives the opposite rule: with "UseAlternatives" and false, the property is shown
// while the option is off and hidden while it is on.
TVisibilityFunction TMXIPConfigurationFunctions::GetBooleanVisibilityGetter(const std::string& ABooleanIP,
                                                                            bool AValueIfVisible) {
  return [ABooleanIP, AValueIfVisible](TQvxMaterialX* AMaterialX) {
    return TMaterialXTools::GetUserBooleanValueFrom(AMaterialX, ABooleanIP) == AValueIfVisible ? mxvVisible : mxvHidden;
  };
}

TVisibilityFunction TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(
    TMXCommon_ClientGeometry AGeometryType) {
  return [AGeometryType](TQvxMaterialX* AMaterialX) {
    return clientGeometryOf(AMaterialX) == AGeometryType ? mxvVisible : mxvHidden;
  };
}

// In a 2D material a rule made for mxccg3D answers hidden at once. The inner function may
// therefore read parameters that exist in 3D only, which would raise an error if it were asked
// first.
TVisibilityFunction TMXIPConfigurationFunctions::GetGeometrySpecificVisibilityFunction(
    TMXCommon_ClientGeometry AGeometryType, TVisibilityFunction AVisibilityFunction) {
  return [AGeometryType, AVisibilityFunction](TQvxMaterialX* AMaterialX) {
    if (clientGeometryOf(AMaterialX) != AGeometryType) return mxvHidden;
    return AVisibilityFunction(AMaterialX);
  };
}

TVisibilityFunction TMXIPConfigurationFunctions::Get2DSpecificVisibilityFunction(
    TVisibilityFunction AVisibilityFunction) {
  return GetGeometrySpecificVisibilityFunction(mxccg2D, std::move(AVisibilityFunction));
}

TVisibilityFunction TMXIPConfigurationFunctions::Get3DSpecificVisibilityFunction(
    TVisibilityFunction AVisibilityFunction) {
  return GetGeometrySpecificVisibilityFunction(mxccg3D, std::move(AVisibilityFunction));
}

// The set is copied into the rule, so later changes to the caller's set have no effect. An empty
// set hides the property for every soil model.
TVisibilityFunction TMXIPConfigurationFunctions::GetSoilModelSpecificVisibilityGetter(
    TMXSoil_MaterialModel_Set ASoilModelsWhereVisible) {
  return [ASoilModelsWhereVisible](TQvxMaterialX* AMaterialX) {
    // The name can be static because it is the same for every rule made here; names that differ
    // from rule to rule are captured instead.
    static const std::string name("SoilModel");
    return ASoilModelsWhereVisible.Contains(
               TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterialX, name))
               ? mxvVisible
               : mxvHidden;
  };
}

// Takes the answer from the property's declaration, not from its value, so editing the value does
// not change the visibility.
TVisibilityFunction TMXIPConfigurationFunctions::GetHiddenInSpecificDrainageTypesGetter(const std::string& AIPName) {
  return [AIPName](TQvxMaterialX* AMaterialX) {
    // Has to come before the lookup: these drainage types lack the property, and looking up its
    // declaration would raise an error instead of hiding it.
    if (isUndrainedCOrNonPorous(AMaterialX)) return mxvHidden;
    TQvxIntrinsicPropertyDeclaration* declaration = derivedDeclarationOf(AMaterialX, AIPName);
    return declaration && declaration->GetIsPublished() ? mxvVisible : mxvHidden;
  };
}

TVisibilityFunction TMXIPConfigurationFunctions::GetUndrainedBehaviourCheckerForVisibility(
    const std::string& AUndrainedPropName, TMXSoil_UndrainedBehaviourMethod AVisibleIf) {
  return [AUndrainedPropName, AVisibleIf](TQvxMaterialX* AMaterialX) {
    // The undrained method is read only after this test, since the parameter named by
    // AUndrainedPropName does not exist for these drainage types.
    if (isUndrainedCOrNonPorous(AMaterialX)) return mxvHidden;
    return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(AMaterialX,
                                                                                       AUndrainedPropName) == AVisibleIf
               ? mxvVisible
               : mxvHidden;
  };
}

TVisibilityFunction TMXIPConfigurationFunctions::GetPredefinedCrossSectionVisibilityGetter(
    std::vector<TMXStructural_PredefinedCrossSectionType> APredefinedCrossSectionTypesForVisible) {
  return [types = std::move(APredefinedCrossSectionTypesForVisible)](TQvxMaterialX* AMaterialX) {
    static const std::string crossSection("CrossSectionType");
    static const std::string predefined("PredefinedCrossSectionType");
    // The stored predefined type is not consulted for a user-defined section. Without this test a
    // type from the list that is still stored would keep the property visible.
    if (TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(AMaterialX, crossSection) ==
        mxscstUserDefined)
      return mxvHidden;
    // An empty list matches nothing and hides the property for every section.
    return isOneOf(TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AMaterialX,
                                                                                                       predefined),
                   types)
               ? mxvVisible
               : mxvHidden;
  };
}

// ---------------------------------------------------------------------------
// Mutability

TMutabilityFunction TMXIPConfigurationFunctions::GetConstantMutabilityGetter(TMXMutability AMutability) {
  return [AMutability](TQvxMaterialX*) { return AMutability; };
}

// With AValueIfMutable false the property can be edited only while the option is off.
TMutabilityFunction TMXIPConfigurationFunctions::GetBooleanMutabilityGetter(const std::string& ABooleanIP,
                                                                            bool AValueIfMutable) {
  return [ABooleanIP, AValueIfMutable](TQvxMaterialX* AMaterialX) {
    return TMaterialXTools::GetUserBooleanValueFrom(AMaterialX, ABooleanIP) == AValueIfMutable ? mxmMutable
                                                                                               : mxmReadOnly;
  };
}

TMutabilityFunction TMXIPConfigurationFunctions::GetGeometryTypeMutabilityGetter(
    TMXCommon_ClientGeometry AGeometryTypeForMutable) {
  return [AGeometryTypeForMutable](TQvxMaterialX* AMaterialX) {
    return clientGeometryOf(AMaterialX) == AGeometryTypeForMutable ? mxmMutable : mxmReadOnly;
  };
}

// Outside the geometry the inner function is not asked, and whatever it would answer, the property
// is read-only.
TMutabilityFunction TMXIPConfigurationFunctions::GetGeometrySpecificMutabilityFunction(
    TMXCommon_ClientGeometry AGeometryType, TMutabilityFunction AMutabilityFunction) {
  return [AGeometryType, AMutabilityFunction](TQvxMaterialX* AMaterialX) {
    if (clientGeometryOf(AMaterialX) != AGeometryType) return mxmReadOnly;
    return AMutabilityFunction(AMaterialX);
  };
}

TMutabilityFunction TMXIPConfigurationFunctions::Get2DSpecificMutabilityFunction(
    TMutabilityFunction AMutabilityFunction) {
  return GetGeometrySpecificMutabilityFunction(mxccg2D, std::move(AMutabilityFunction));
}

TMutabilityFunction TMXIPConfigurationFunctions::Get3DSpecificMutabilityFunction(
    TMutabilityFunction AMutabilityFunction) {
  return GetGeometrySpecificMutabilityFunction(mxccg3D, std::move(AMutabilityFunction));
}

// The read-only counterpart of the published check: here a true flag of the declaration restricts
// the property, while a true published flag shows it.
TMutabilityFunction TMXIPConfigurationFunctions::GetReadOnlyInSpecificDrainageTypesGetter(const std::string& AIPName) {
  return [AIPName](TQvxMaterialX* AMaterialX) {
    // Answers before the declaration is looked up, which would fail for these drainage types.
    if (isUndrainedCOrNonPorous(AMaterialX)) return mxmReadOnly;
    TQvxIntrinsicPropertyDeclaration* declaration = derivedDeclarationOf(AMaterialX, AIPName);
    return !declaration || declaration->GetReadOnly() ? mxmReadOnly : mxmMutable;
  };
}

TMutabilityFunction TMXIPConfigurationFunctions::GetUndrainedBehaviourCheckerForMutability(
    const std::string& AUndrainedPropName, TMXSoil_UndrainedBehaviourMethod AMutableIf) {
  return [AUndrainedPropName, AMutableIf](TQvxMaterialX* AMaterialX) {
    // Keeps the rule from reading an undrained method that the material does not have.
    if (isUndrainedCOrNonPorous(AMaterialX)) return mxmReadOnly;
    return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(AMaterialX,
                                                                                       AUndrainedPropName) == AMutableIf
               ? mxmMutable
               : mxmReadOnly;
  };
}

}  // namespace qvx
