// Load factor labels and their list (object name "LoadFactorLabels"), whose
// null label "NoLoadFactorLabel" stands for no label and is captioned "(None)".
#pragma once

#include "model/BaseFactorLabels.h"

namespace qvx {

class TLoadFactorLabel : public TBaseFactorLabel {
  QVX_METACLASS(TLoadFactorLabel, TBaseFactorLabel)
};

class TNullLoadFactorLabel : public TLoadFactorLabel {
  QVX_METACLASS(TNullLoadFactorLabel, TLoadFactorLabel)

public:
  bool IsNull() const override { return true; }
  // The translated "(None)".
  std::string GetCaption() const override;
};

class TLoadFactorLabels : public TBaseFactorLabels {
  QVX_METACLASS(TLoadFactorLabels, TBaseFactorLabels)

public:
  // Item AIndex (EInvalidCast for another kind of item).
  TLoadFactorLabel* GetLoadFactorLabel(int AIndex) { return GetFactorLabelAs<TLoadFactorLabel>(AIndex); }
  TNullLoadFactorLabel* NullLoadFactorLabel() const { return static_cast<TNullLoadFactorLabel*>(NullFactorLabel()); }

protected:
  const TQvxObservableObjectClass* LabelClass() const override { return &TLoadFactorLabel::StaticClassType(); }
  const TQvxObservableObjectClass* NullLabelClass() const override { return &TNullLoadFactorLabel::StaticClassType(); }
  std::string ListName() const override { return "LoadFactorLabels"; }
  std::string NullLabelName() const override { return "NoLoadFactorLabel"; }
};

}  // namespace qvx
