// Node viewers of the classic material trees for tests and benchmarks, until
// the program's own: a property row gives its row name, unit "u" and, as its
// value, the material's identification (or, with ValueTexts, the property's
// value through its value renderer); a group row gives its caption. They are
// registered while a ScopedTestViewers lives.
//
//   ScopedTestViewers viewers;
//   tree.SetMaterials(&materials);
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "materials/classic/MaterialIntrinsicProperties.h"
#include "materials/classic/QvxMaterials.h"
#include "materials/views/classic/ClassicNodeViewers.h"
#include "materials/views/classic/MaterialTreeDefinition.h"
#include "objects/QvxIntrinsicProperty.h"
#include "ui/explorer/IPValueRenderer.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx::test {

// Supplies the row texts of a classic material tree from two viewers, one for property rows and
// one for group rows, each tied to its rows by the class it names in SupportedClass. Draw lets the
// base class paint the cell first and then writes what GetText answers, so a test can check the
// text without a canvas. The property viewer's settings are static, so they hold for all its
// instances at once. ScopedTestViewers sets them back to their defaults when it is constructed, so
// a test changes them after creating the scope.
class TTestPropertyViewer : public TTreeNodeViewer {
  QVX_ASSOCIATION_CLASS(TTestPropertyViewer, TTreeNodeViewer)

public:
  static inline bool AllowEditor = true;
  static inline double Factor = 1.0;
  static inline bool ValueTexts = false;
  const ClassInfo* SupportedClass() const override { return &TQvxIntrinsicProperty::StaticClassType(); }
  double GetCellHeightFactor() const override { return Factor; }
  bool AllowInlineEditor() override { return AllowEditor; }
  std::string GetText(TMaterialColumnType AColumnType) override {
    // The cast is unchecked: it relies on this viewer being given property rows only.
    auto* row = static_cast<TTreeDefinitionIntrinsicProperty*>(FTreeDefinitionNode);
    switch (AColumnType) {
      case mcCaption: return row->IntrinsicPropertyName();
      case mcUnit: return "u";
      case mcValue: {
        // Without a material only the value is empty; caption and unit are still answered.
        if (!FMaterial) return {};
        if (!ValueTexts) return FMaterial->GetIdentification();
        TQvxIntrinsicProperty* property = row->PropertyOf(FMaterial);
        // A parameter's number is read from the material by type and indexer, bypassing the
        // renderer. The stream keeps its default six significant digits, so a double 0.12345678
        // would read "0.123457".
        if (auto* parameter = dynamic_cast<TIPMatParameter*>(property)) {
          if (!parameter->GetParameter()) return {};
          std::ostringstream text;
          text << FMaterial->GetParameterWithIdValue(parameter->GetParameter()->ParameterType(),
                                                     parameter->GetParameter()->Indexer());
          return text.str();
        }
        // Also catches a null property, which the dynamic_cast above passes on as null. A property
        // with no registered renderer gives an empty text.
        if (!property || !TIPValueRenderersRegistry::HasAssociationClassFor(property)) return {};
        return TIPValueRenderersRegistry::CreateIPRendererFor(property)->GetTextFromIP(
            property, const_cast<TSystemOfUnits*>(FMaterial->PresentationSystemOfUnits()), TValue());
      }
      default: return {};
    }
  }
  void Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) override {
    TTreeNodeViewer::Draw(ACanvas, AColumn, ARect);
    DrawCellText(ACanvas, ARect, GetText(AColumn.ColumnType), true, true);
  }
};

class TTestGroupViewer : public TTreeNodeViewer {
  QVX_ASSOCIATION_CLASS(TTestGroupViewer, TTreeNodeViewer)

public:
  const ClassInfo* SupportedClass() const override { return &TTreeDefinitionGroup::StaticClassType(); }
  bool AllowInlineEditor() override { return false; }
  std::string GetText(TMaterialColumnType AColumnType) override {
    return AColumnType == mcCaption ? static_cast<TTreeDefinitionGroup*>(FTreeDefinitionNode)->Caption()
                                    : std::string();
  }
  void Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) override {
    TTreeNodeViewer::Draw(ACanvas, AColumn, ARect);
    // Other columns keep just the base class's drawing, matching the empty text GetText gives for
    // them.
    if (AColumn.ColumnType != mcCaption) return;
    ACanvas.SetFontStyle(TFontStyles{TFontStyle::fsBold});
    DrawCellText(ACanvas, ARect, GetText(mcCaption), true, true);
  }
};

// The viewers are registered while a test runs.
class ScopedTestViewers {
public:
  // The program's viewers step aside while the scope lasts.
  ScopedTestViewers() : FHadViewers(TTreeNodeViewers::Count() > 0) {
    // FHadViewers is initialised before this body runs, so it holds the state from before the
    // registry is emptied.
    TTreeNodeViewers::FreeContainer();
    TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TTestPropertyViewer>());
    TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TTestGroupViewer>());
    TTestPropertyViewer::AllowEditor = true;
    TTestPropertyViewer::Factor = 1.0;
    TTestPropertyViewer::ValueTexts = false;
  }
  ~ScopedTestViewers() {
    // The test viewers go first, so that none stays registered beside the program's own.
    TTreeNodeViewers::FreeContainer();
    // The earlier viewer objects are gone, so the program's set is registered anew; a registry
    // that was empty before the scope stays empty. Scopes must not be nested, since the end of an
    // inner one removes the outer one's viewers too.
    if (FHadViewers) RegisterClassicTreeNodeViewers();
  }
  // A copy would empty and refill the shared registry a second time on its destruction.
  ScopedTestViewers(const ScopedTestViewers&) = delete;
  ScopedTestViewers& operator=(const ScopedTestViewers&) = delete;

private:
  bool FHadViewers;
};

}  // namespace qvx::test
