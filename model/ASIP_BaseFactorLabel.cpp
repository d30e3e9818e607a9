/*
 * Lets a property that refers to a base factor label be compared, read and written as if it were
 * the label's "Identification" property. The four accessors first resolve that property through
 * one helper, and each has its own answer when it finds none.
 */
#include "model/ASIP_BaseFactorLabel.h"

#include "runtime/Exceptions.h"
#include "model/BaseFactorLabels.h"
#include "model/IPBaseFactorLabels.h"
#include "model/QvxInterpreter_Virtual.h"

namespace qvx {

namespace asip_base_factor_label_detail {

// The "Identification" property of the referenced label, or none.
TQvxIntrinsicProperty* IdentificationOf(TQvxIntrinsicProperty* AProperty) {
  // The cast gives null for a null property or one of another class, so a wrong property, a
  // reference without a label and a label without the property all end in the same null.
  auto* reference = dynamic_cast<TIPBaseFactorLabel*>(AProperty);
  TBaseFactorLabel* label = reference ? reference->FactorLabel() : nullptr;
  return label ? label->GetIntrinsicPropertyByName("Identification") : nullptr;
}

}  // namespace asip_base_factor_label_detail

// Without an identification the comparison falls back to the inherited one, on the reference
// property itself.
int TASIP_BaseFactorLabel::DoCompareValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AVarRec) const {
  TQvxIntrinsicProperty* identification = asip_base_factor_label_detail::IdentificationOf(AIntrinsicProperty);
  return identification ? identification->CompareValue(AVarRec)
                        : inherited::DoCompareValue(AIntrinsicProperty, AVarRec);
}

TVarRec TASIP_BaseFactorLabel::DoGetValue(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* identification = asip_base_factor_label_detail::IdentificationOf(AIntrinsicProperty);
  if (!identification) return TVarRec(std::string());
  TVarRec result;
  // A missing label reads as an empty string, but an identification that cannot deliver its value
  // is an error and throws.
  if (!identification->SaveValue(result)) throw Exception(ClassName() + ".DoGetValue called with wrong var type");
  return result;
}

std::string TASIP_BaseFactorLabel::DoGetValueText(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* identification = asip_base_factor_label_detail::IdentificationOf(AIntrinsicProperty);
  // The inherited formatting is applied to the identification, not to the reference passed in.
  return identification ? inherited::DoGetValueText(identification) : std::string();
}

bool TASIP_BaseFactorLabel::DoSetValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AValue,
                                       TQvxInterpreter_Virtual* AInterpreter) const {
  TQvxIntrinsicProperty* identification = asip_base_factor_label_detail::IdentificationOf(AIntrinsicProperty);
  if (!identification) return false;
  // The value goes through the interpreter's set command instead of being written directly. Its
  // target is the label's own property, so the label changes while the reference keeps pointing at
  // it.
  return RunCommand(AInterpreter, TQvxInterpreter_Virtual::CommandSet().Name,
                    TConstArray{TVarRec(static_cast<TObject*>(identification)), AValue}, false);
}

}  // namespace qvx
