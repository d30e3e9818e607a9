// The side control of the classic materials' X-Y diagrams (the force-
// displacement diagram of springs, the normal-force and moment diagrams of
// beams, the membrane, shear and bending diagrams of 3D plates): a table of the
// points under a two-row header (captions, then units), a chart of the diagram
// and buttons to add, insert and delete points.
//
// TXYListTableModel holds the points the chart shows; the table's data cells
// always show those points, and leaving the table stores them in the property
// as shown. A typed text that is not a finite number is refused (the cell shows
// the stored value again); a diagram never drops below 2 points.
//
// The widgets come from the platform layer through SetXYListFrameFactory
// (materials/views/qt/QtMaterialPropertyXYList.h); without one the control
// works on its model alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassesTypes.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

class TIPXYList;

struct TXYPoint {
  double X = 0.0;
  double Y = 0.0;
  bool operator==(const TXYPoint&) const = default;
};

// How a cell is drawn: the header cells' border widths come from the two-digit
// style code in front of their text ("10", "11", "12", "21").
#define QVX_XY_CELL_FRAME(X) X(cfNone) X(cfWhite) X(cfDotted) X(cfWhiteInside)
QVX_ENUM(TXYCellFrame, std::uint8_t, QVX_XY_CELL_FRAME)
#undef QVX_XY_CELL_FRAME

struct TXYCellPaint {
  bool Fixed = false;
  TColor Background = 0;
  TColor TextColor = 0;
  int RightBorder = 0;   // fixed cells: the black line's width at the right
  int BottomBorder = 0;  // and at the bottom
  TXYCellFrame Frame = TXYCellFrame::cfNone;
  std::string Text;    // without style code; data cells: the formatted value
  bool Empty = false;  // a data row without point: nothing drawn
};

class TXYListTableModel {
public:
  static constexpr int kFixedRows = 2;
  static constexpr int kColumnCount = 3;
  static constexpr int kColumnWidth = 81;

  TXYListTableModel(std::string AXHeader, std::string AYHeader, std::string AXUnit, std::string AYUnit);

  // x0, y0, x1, y1, ... (a last odd value is dropped).
  void Load(const std::vector<double>& AValues);
  std::vector<double> Values() const;
  const std::vector<TXYPoint>& Points() const { return FPoints; }
  int PointCount() const { return static_cast<int>(FPoints.size()); }
  int RowCount() const { return PointCount() + kFixedRows; }

  // The cell's text as the grid holds it: header cells with their style code
  // ("10ε", "12[kN]", "213"), data cells the formatted value; "" outside.
  std::string CellText(int ACol, int ARow) const;
  // A typed text for a data cell: a finite number (the user's separators) sets
  // the X (column 1) or Y (column 2) of the row's point; anything else is refused (false).
  bool SetCellText(int ACol, int ARow, std::string_view AText);

  // A new point continuing the last segment ((0, 0) with fewer than 2 points);
  // its row.
  int Add();
  // The midpoint of the row's point and the one before ((0, 0) before the
  // first) when their X differ by more than 1e-10; false when nothing was inserted.
  bool Insert(int ARow);
  // False with 2 points or fewer, or outside the data rows.
  bool Delete(int ARow);
  // At least 3 points and editable.
  static bool DeleteEnabledFor(int APointCount, bool AEditable) { return AEditable && APointCount >= 3; }

  // The style code's widths and the text after it.
  static void SplitStyleCode(std::string_view ACellText, int& ARight, int& ABottom, std::string& AText);

private:
  bool isDataCell(int ACol, int ARow) const;

  std::string FXHeader;
  std::string FYHeader;
  std::string FXUnit;
  std::string FYUnit;
  std::vector<TXYPoint> FPoints;
};

class TMPXYListFactory : public TMaterialPropertyControlFactory {
public:
  TMPXYListFactory(const TQvxMaterialClass* AMaterialClass, std::string AIntrinsicPropertyName,
                   const TMaterialPropertyControlClass* AControlClass, std::string AXHeader, std::string AYHeader,
                   TQuantityType AXQuantityType, TQuantityType AYQuantityType);
  std::string ClassName() const override { return "TMPXYListFactory"; }
  const std::string& XHeader() const { return FXHeader; }
  const std::string& YHeader() const { return FYHeader; }
  TQuantityType XQuantityType() const { return FXQuantityType; }
  TQuantityType YQuantityType() const { return FYQuantityType; }

private:
  std::string FXHeader;
  std::string FYHeader;
  TQuantityType FXQuantityType;
  TQuantityType FYQuantityType;
};

class TMaterialPropertyXYList;

// The widgets of one control: they show the control's model and report the
// user's actions to it (CellTextSet, Exit, the buttons); Refresh shows the model again.
class IXYListFrame {
public:
  virtual ~IXYListFrame() = default;
  virtual void Refresh() = 0;
  // Selects a data row (after Add).
  virtual void SelectRow(int ARow) = 0;
};
using TXYListFrameFactory =
    std::function<std::unique_ptr<IXYListFrame>(TMaterialPropertyXYList& AControl, IPropertyControlPanel* AParent)>;
void SetXYListFrameFactory(TXYListFrameFactory AFactory);

class TMaterialPropertyXYList : public TMaterialPropertyControl {
public:
  // The side panel's width for the frame: three columns, the scroll bar and the margins.
  static constexpr int kXYListFrameWidth = 3 * TXYListTableModel::kColumnWidth + 8 + 2 * 8 + 20;
  // Loads the property's points; the frame is made when a frame factory is set.
  // A read-only material makes the control read-only.
  TMaterialPropertyXYList(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                          TMaterialPropertyControlFactory* AFactory, IPropertyControlPanel* AParent, bool AReadOnly);
  ~TMaterialPropertyXYList() override;
  static const TMaterialPropertyControlClass& StaticClassType();
  const TMaterialPropertyControlClass& ControlClass() const override { return StaticClassType(); }
  static TMatPropKinds SupportedMatPropKinds();

  TXYListTableModel& Model() { return *FModel; }
  const TXYListTableModel& Model() const { return *FModel; }
  IXYListFrame* Frame() const { return FXYListFrame.get(); }

  // The buttons work unless the control was made read-only; the grid edits
  // unless the control or the property is read-only, and selects unless the control is.
  bool ButtonsEnabled() const { return !ReadOnly(); }
  bool Editable() const;
  bool CellSelectable() const { return !ReadOnly(); }
  bool DeleteEnabled() const { return TXYListTableModel::DeleteEnabledFor(FModel->PointCount(), Editable()); }

  // ---- the user's actions (the row is the grid's current row)
  // Refused texts and read-only grids change nothing (false).
  bool CellTextSet(int ACol, int ARow, std::string_view AText);
  // Leaving the grid: the points as shown go to the property (when editable).
  void Exit();
  void AddClick();
  void InsertClick(int ACurrentRow);
  void DeleteClick(int ACurrentRow);

  // How the cell is painted (selected / focused: the grid's state of it).
  TXYCellPaint CellPaint(int ACol, int ARow, bool ASelected, bool AFocused) const;

  // ---- keys
  // Whether a typed character reaches the open cell editor (backspace, 127, digits,
  // "+", "-", "E", "e", the decimal separator and other control characters do).
  static bool AcceptsChar(char32_t AChar, bool AEditorOpen, char32_t ADecimalSeparator);
  // Where Enter moves from (col, row): across, then down; false past the last cell
  // (the focus moves to the next control).
  bool NextCellAfterEnter(int& ACol, int& ARow) const;

private:
  void refresh();

  std::unique_ptr<TXYListTableModel> FModel;
  std::unique_ptr<IXYListFrame> FXYListFrame;
};

// The factories of every classic diagram (springs, beams, 3D plates).
void RegisterMaterialPropertyXYListFactories();

}  // namespace qvx
