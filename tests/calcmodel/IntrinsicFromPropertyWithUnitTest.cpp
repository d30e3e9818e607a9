/*
 * Checks how the quantity type given in a property's attribute reaches callers by two routes: by
 * property name through the class's type info, and from the intrinsic property made for it. The
 * sample class registers three double fields and adds their declarations to the inherited list, so
 * what ClassTypeInfo registers decides what both routes find. A null argument, an unknown name and
 * an attribute without a unit all come out as qtdmNone.
 */
#include <gtest/gtest.h>

#include "model/IntrinsicFromPropertyWithUnit.h"
#include "objects/QvxObservableObject.h"
#include "project/TypeInfoRegisters.h"

namespace qvx::intrinsic_with_unit_test {

using enum TQuantityType_DataModel;

class TUnitSample : public TQvxObservableObject {
  QVX_METACLASS(TUnitSample, TQvxObservableObject)

public:
  // Load carries two attributes, so one field gives two intrinsic properties, Load and LoadPlain.
  // Plain has no unit attribute and serves as the qtdmNone case.
  static const TClassTypeInfo& ClassTypeInfo() {
    static const TClassTypeInfo info =
        TClassTypeInfoOf<TUnitSample>("TUnitSample")
            .Field("Depth", &TUnitSample::FDepth, IntrinsicUnitAttribute("Depth", qtdmDistance, {}))
            .Field("Load", &TUnitSample::FLoad, IntrinsicUnitAttribute("Load", qtdmStress, "Surface load", {}, true),
                   IntrinsicAttribute("LoadPlain"))
            .Field("Plain", &TUnitSample::FPlain, IntrinsicAttribute("Plain"));
    return info;
  }
  // The inherited list is made first and extended in place; starting from a new list would lose
  // the declarations of the base class.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    TypeInfoRegisters::CreateDeclarations<TUnitSample>(list);
    return list;
  }
  double FDepth = 0.0;
  double FLoad = 0.0;
  double FPlain = 0.0;
};

TEST(IntrinsicFromPropertyWithUnit, AttributeKeepsKindCaptionAndFlags) {
  const TIntrinsicPropertyWithUnitAttribute named("Gravity", qtdmAcceleration, {ipkReadOnly}, false);
  EXPECT_EQ(named.Caption(), "Gravity");
  EXPECT_EQ(named.QuantityType(), qtdmAcceleration);
  EXPECT_TRUE(named.Config().Contains(ipkReadOnly));
  const TIntrinsicPropertyWithUnitAttribute captioned("Gravity", qtdmAcceleration, "", {}, true);
  EXPECT_EQ(captioned.Caption(), "Gravity");  // an empty caption gives the name
  EXPECT_TRUE(captioned.IsDerived());
}

TEST(IntrinsicFromPropertyWithUnit, QuantityTypeLookups) {
  const TClassTypeInfo* info = &TUnitSample::ClassTypeInfo();
  EXPECT_EQ(GetQuantityTypeFromAttribute(info, "Depth"), qtdmDistance);
  // The field is registered as "Load", so the lower-case name shows that the lookup ignores case.
  EXPECT_EQ(GetQuantityTypeFromAttribute(info, "load"), qtdmStress);
  EXPECT_EQ(GetQuantityTypeFromAttribute(info, "Plain"), qtdmNone);    // only the plain attribute
  EXPECT_EQ(GetQuantityTypeFromAttribute(info, "Missing"), qtdmNone);  // no such property
  EXPECT_EQ(GetQuantityTypeFromAttribute(nullptr, "Depth"), qtdmNone);

  auto sample = TUnitSample::Create(nullptr);
  auto* load = dynamic_cast<TIPDoubleFromProperty*>(sample->GetIntrinsicPropertyByName("Load"));
  auto* loadPlain = dynamic_cast<TIPDoubleFromProperty*>(sample->GetIntrinsicPropertyByName("LoadPlain"));
  auto* plain = dynamic_cast<TIPDoubleFromProperty*>(sample->GetIntrinsicPropertyByName("Plain"));
  // The casts give null for a missing property or one of another class, so the test must stop here
  // before the pointers are used.
  ASSERT_TRUE(load && loadPlain && plain);
  EXPECT_EQ(load->PropertyCaption(), "Surface load");
  EXPECT_TRUE(load->GetIsDerived());
  EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(load), qtdmStress);
  // The kind belongs to the class property, whichever attribute made the property.
  EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(loadPlain), qtdmStress);
  EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(plain), qtdmNone);
  EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(nullptr), qtdmNone);
}

}  // namespace qvx::intrinsic_with_unit_test
