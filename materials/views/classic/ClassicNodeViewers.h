// The node viewers of the classic material trees: one for group rows and one
// per intrinsic-property kind, each giving a cell's text per column kind and
// drawing it (captions translated, values in the classic material format,
// Booleans as check-box pictures known by name, colours as swatches). The
// start-up also extends the registered soil and structural controllers with
// a "Material set" header group and a "MaterialNumber" row.
//
//   RegisterClassicTreeNodeViewers();          // once, after the controllers
//   ExtendClassicTreeControllers(!UseLegacyMaterials());
#pragma once

#include <string>

#include "materials/views/classic/MaterialTreeDefinition.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx {

class TQvxIntrinsicProperty;

// The check-box pictures by name (13 x 13); the widgets hold the pictures.
const TTreeImageList& FalseCheckBox();
const TTreeImageList& FalseCheckBoxDisabled();
const TTreeImageList& TrueCheckBox();
const TTreeImageList& TrueCheckBoxDisabled();

class TGroupNodeViewer : public TTreeNodeViewer {
  QVX_ASSOCIATION_CLASS(TGroupNodeViewer, TTreeNodeViewer)

public:
  const ClassInfo* SupportedClass() const override;
  // The caption, bold, in the caption column.
  void Draw(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn, const TRect& AContentRect) override;
  // The caption translated in the caption column.
  std::string GetText(TMaterialColumnType AColumnType) override;
};

// The viewers of property rows: the property's caption in the caption
// column; value columns in grey unless the property can be changed.
class TNodeViewerIntrinsicProperty : public TTreeNodeViewer {
  QVX_ASSOCIATION_CLASS(TNodeViewerIntrinsicProperty, TTreeNodeViewer)

public:
  // The material's property of the row's name; null without one.
  TQvxIntrinsicProperty* IntrinsicProperty() const;
  void Draw(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn, const TRect& AContentRect) override;
  std::string GetText(TMaterialColumnType AColumnType) override;

protected:
  static bool IsValueColumn(TMaterialColumnType AColumnType) {
    return AColumnType == mcValue || AColumnType == mcDesignApproachValue;
  }
  // The value text left-aligned with markup in value columns.
  void drawValueText(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn, const TRect& AContentRect);
};

#define QVX_PROPERTY_NODE_VIEWER(Name, Parent)                                                               \
  class Name : public Parent {                                                                               \
    QVX_ASSOCIATION_CLASS(Name, Parent)                                                                      \
                                                                                                             \
  public:                                                                                                    \
    const ClassInfo* SupportedClass() const override;                                                        \
    void Draw(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn, const TRect& AContentRect) override; \
    std::string GetText(TMaterialColumnType AColumnType) override;
QVX_PROPERTY_NODE_VIEWER(TIPIntegerNodeViewer, TNodeViewerIntrinsicProperty)
};
QVX_PROPERTY_NODE_VIEWER(TIPBooleanNodeViewer, TNodeViewerIntrinsicProperty)
// The picture drawn for the cell: true or false, disabled for a read-only material or property.
const TTreeImageList& CheckBoxPicture() const;
}
;
QVX_PROPERTY_NODE_VIEWER(TIPTextNodeViewer, TNodeViewerIntrinsicProperty)
}
;
QVX_PROPERTY_NODE_VIEWER(TIPIdentificationNodeViewer, TIPTextNodeViewer)
}
;
QVX_PROPERTY_NODE_VIEWER(TIPLargeTextNodeViewer, TNodeViewerIntrinsicProperty)
double GetCellHeightFactor() const override { return 2.0; }
}
;
QVX_PROPERTY_NODE_VIEWER(TIPColorNodeViewer, TNodeViewerIntrinsicProperty)
}
;
QVX_PROPERTY_NODE_VIEWER(TIPEnumerationNodeViewer, TNodeViewerIntrinsicProperty)
}
;
QVX_PROPERTY_NODE_VIEWER(TIPObjectNodeViewer, TNodeViewerIntrinsicProperty)
TIPObjectNodeViewer() { FCanRightAlign = true; }
}
;
QVX_PROPERTY_NODE_VIEWER(TIPXYListNodeViewer, TNodeViewerIntrinsicProperty)
// "(x,y)" per point in the material format, one per line; empty when read-only.
std::string GetMultiLineText();
}
;
#undef QVX_PROPERTY_NODE_VIEWER

// The ten viewers, groups first.
void RegisterClassicTreeNodeViewers();
// Once: a header group "Material set" at the top of the soil parameters,
// interfaces, initial and groundwater definitions and a "MaterialNumber" row
// at the top of every first group; with AFrameworkRows the framework's own
// "Material set" group ("Identification" first) before them.
void ExtendClassicTreeControllers(bool AFrameworkRows);
// The controllers were freed (unit finalisation): the next ones are extended again.
void ResetClassicTreeControllersExtension();

}  // namespace qvx
