// Material factor labels and their list (object name "MaterialFactorLabels"), whose
// null label "NoMaterialFactorLabel" stands for no label and is captioned "(None)".
#pragma once

#include "model/BaseFactorLabels.h"

namespace qvx {

class TMaterialFactorLabel : public TBaseFactorLabel {
  QVX_METACLASS(TMaterialFactorLabel, TBaseFactorLabel)
};

class TNullMaterialFactorLabel : public TMaterialFactorLabel {
  QVX_METACLASS(TNullMaterialFactorLabel, TMaterialFactorLabel)

public:
  bool IsNull() const override { return true; }
  // The translated "(None)".
  std::string GetCaption() const override;
};

class TMaterialFactorLabels : public TBaseFactorLabels {
  QVX_METACLASS(TMaterialFactorLabels, TBaseFactorLabels)

public:
  // Item AIndex (EInvalidCast for another kind of item).
  TMaterialFactorLabel* GetMaterialFactorLabel(int AIndex) { return GetFactorLabelAs<TMaterialFactorLabel>(AIndex); }
  TNullMaterialFactorLabel* NullMaterialFactorLabel() const {
    return static_cast<TNullMaterialFactorLabel*>(NullFactorLabel());
  }

protected:
  const TQvxObservableObjectClass* LabelClass() const override { return &TMaterialFactorLabel::StaticClassType(); }
  const TQvxObservableObjectClass* NullLabelClass() const override {
    return &TNullMaterialFactorLabel::StaticClassType();
  }
  std::string ListName() const override { return "MaterialFactorLabels"; }
  std::string NullLabelName() const override { return "NoMaterialFactorLabel"; }
};

}  // namespace qvx
