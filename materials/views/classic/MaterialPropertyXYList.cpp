/*
 * Edits a material's X-Y diagram as a table of points. The control's constructor loads the
 * property's flat value list into a TXYListTableModel and then asks the installed frame factory
 * for a frame. The editing methods check the read-only state, change the model and refresh the
 * frame; the property itself is written only in Exit(). The registration at the end ties each
 * diagram property to its headers and quantities. SetXYListFrameFactory() has to run before a
 * control is made, or that control has no frame.
 */
#include "materials/views/classic/MaterialPropertyXYList.h"

#include <cmath>
#include <utility>

#include "core/SystemColors.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxIPObjects.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kGrey = 0x808080;
constexpr TColor kNavy = 0x800000;
// The absolute distance in X up to which Insert() takes two points as having the same X.
constexpr double kSameX = 1e-10;

TXYListFrameFactory& frameFactory() {
  // Created on first use, so it can be set during static initialisation; an empty factory means
  // controls without a frame.
  static TXYListFrameFactory factory;
  return factory;
}

// Empty when the material, its unit system or the unit is missing; CellText() then shows "[]".
std::string unitSymbol(const TQvxMaterial* AMaterial, TQuantityType AQuantityType) {
  const TSystemOfUnits* units = AMaterial ? AMaterial->PresentationSystemOfUnits() : nullptr;
  const TUnit_Abstract* unit = units ? units->GetUnit(AQuantityType) : nullptr;
  return unit ? unit->SymbolicPresentationUnit() : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// The table model

TXYListTableModel::TXYListTableModel(std::string AXHeader, std::string AYHeader, std::string AXUnit, std::string AYUnit)
    : FXHeader(std::move(AXHeader)),
      FYHeader(std::move(AYHeader)),
      FXUnit(std::move(AXUnit)),
      FYUnit(std::move(AYUnit)) {}

void TXYListTableModel::Load(const std::vector<double>& AValues) {
  FPoints.clear();
  // The list runs X, Y, X, Y: {1, 10, 2, 30, 5} gives (1,10) and (2,30), and the unpaired 5 is
  // dropped.
  for (std::size_t i = 0; i + 1 < AValues.size(); i += 2) FPoints.push_back({AValues[i], AValues[i + 1]});
}

std::vector<double> TXYListTableModel::Values() const {
  std::vector<double> values;
  values.reserve(FPoints.size() * 2);
  for (const TXYPoint& point : FPoints) {
    values.push_back(point.X);
    values.push_back(point.Y);
  }
  return values;
}

bool TXYListTableModel::isDataCell(int ACol, int ARow) const {
  return ACol >= 1 && ACol < kColumnCount && ARow >= kFixedRows && ARow < RowCount();
}

// Fixed cells start with two digits, the right and the bottom border: "211" means 2 at the right,
// 1 at the bottom and the text "1". Data cells carry no such code, so their text must not go
// through SplitStyleCode(): "12.5" would lose its "12".
std::string TXYListTableModel::CellText(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= kColumnCount || ARow < 0 || ARow >= RowCount()) return {};
  if (ARow == 0) return ACol == 0 ? "10" : "10" + (ACol == 1 ? FXHeader : FYHeader);
  if (ARow == 1) return ACol == 0 ? "11" : "12[" + (ACol == 1 ? FXUnit : FYUnit) + "]";
  const int k = ARow - kFixedRows;
  if (ACol == 0) return "21" + std::to_string(k + 1);
  const TXYPoint& point = FPoints[static_cast<std::size_t>(k)];
  return FormatMaterialValue(ACol == 1 ? point.X : point.Y);
}

bool TXYListTableModel::SetCellText(int ACol, int ARow, std::string_view AText) {
  if (!isDataCell(ACol, ARow)) return false;
  double value = 0.0;
  // Parsed into a local first, so a text that is no number, or an infinite or NaN value, leaves
  // the point as it was.
  if (!TryStrToFloat(AText, value, UserFormatSettings()) || !std::isfinite(value)) return false;
  TXYPoint& point = FPoints[static_cast<std::size_t>(ARow - kFixedRows)];
  (ACol == 1 ? point.X : point.Y) = value;
  return true;
}

int TXYListTableModel::Add() {
  TXYPoint point;
  // Continues the last step: after (1,10) and (2,30) comes (3,50). With fewer than two points
  // there is no step to continue and a default point is added.
  if (FPoints.size() >= 2) {
    const TXYPoint& last = FPoints.back();
    const TXYPoint& previous = FPoints[FPoints.size() - 2];
    point = {last.X + (last.X - previous.X), last.Y + (last.Y - previous.Y)};
  }
  FPoints.push_back(point);
  return RowCount() - 1;
}

// Puts a midpoint at the given row and moves the row's own point down: between (2,10) and (4,30)
// comes (3,20). The first row has no point above it, so a default TXYPoint takes that place.
// Neighbours with the same X are refused, as the midpoint would only repeat that X.
bool TXYListTableModel::Insert(int ARow) {
  const int k = ARow - kFixedRows;
  if (k < 0 || k >= PointCount()) return false;
  const TXYPoint previous = k == 0 ? TXYPoint{} : FPoints[static_cast<std::size_t>(k - 1)];
  const TXYPoint& current = FPoints[static_cast<std::size_t>(k)];
  if (std::fabs(current.X - previous.X) <= kSameX) return false;
  // A copy, made before insert() can move the storage that current refers to.
  const TXYPoint middle{(previous.X + current.X) / 2.0, (previous.Y + current.Y) / 2.0};
  FPoints.insert(FPoints.begin() + k, middle);
  return true;
}

bool TXYListTableModel::Delete(int ARow) {
  const int k = ARow - kFixedRows;
  // With two points or fewer nothing is deleted, which also keeps the step that Add() continues.
  if (PointCount() <= 2 || k < 0 || k >= PointCount()) return false;
  FPoints.erase(FPoints.begin() + k);
  return true;
}

void TXYListTableModel::SplitStyleCode(std::string_view ACellText, int& ARight, int& ABottom, std::string& AText) {
  ARight = 0;
  ABottom = 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Without two leading digits both borders stay 0 and the text is kept whole.
  if (ACellText.size() >= 2 && digit(ACellText[0]) && digit(ACellText[1])) {
    ARight = ACellText[0] - '0';
    ABottom = ACellText[1] - '0';
    ACellText.remove_prefix(2);
  }
  AText.assign(ACellText);
}

// ---------------------------------------------------------------------------
// The factory and the control

TMPXYListFactory::TMPXYListFactory(const TQvxMaterialClass* AMaterialClass, std::string AIntrinsicPropertyName,
                                   const TMaterialPropertyControlClass* AControlClass, std::string AXHeader,
                                   std::string AYHeader, TQuantityType AXQuantityType, TQuantityType AYQuantityType)
    : TMaterialPropertyControlFactory(AMaterialClass, std::move(AIntrinsicPropertyName), AControlClass),
      FXHeader(std::move(AXHeader)),
      FYHeader(std::move(AYHeader)),
      FXQuantityType(AXQuantityType),
      FYQuantityType(AYQuantityType) {}

void SetXYListFrameFactory(TXYListFrameFactory AFactory) { frameFactory() = std::move(AFactory); }

const TMaterialPropertyControlClass& TMaterialPropertyXYList::StaticClassType() {
  static const TMaterialPropertyControlClassOf<TMaterialPropertyXYList> type("TMaterialPropertyXYList", nullptr);
  return type;
}

TMatPropKinds TMaterialPropertyXYList::SupportedMatPropKinds() {
  return {ppXYListNu,           ppXYListNEpsilon,     ppXYListMYYKappa,   ppXYListMZZKappa,
          ppXYListNXXEpsilonXX, ppXYListNYYEpsilonYY, ppXYListQXYGammaXX, ppXYListQXZPsiXX,
          ppXYListQYZPsiYX,     ppXYListMXXKappaXX,   ppXYListMYYKappaYY, ppXYListMXYKappaXY};
}

TMaterialPropertyXYList::TMaterialPropertyXYList(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                                                 TMaterialPropertyControlFactory* AFactory,
                                                 IPropertyControlPanel* AParent, bool AReadOnly)
    : TMaterialPropertyControl(AMaterial, AMaterialProperty, AFactory, AParent, AReadOnly) {
  // A read-only material's diagram is shown, never edited or selected.
  if (AMaterial && AMaterial->ReadOnly()) FReadOnly = true;
  // Without a TMPXYListFactory the headers and units stay empty. The unit symbols are read here
  // once and handed over as texts, so they do not follow a later change of units.
  auto* factory = dynamic_cast<TMPXYListFactory*>(AFactory);
  FModel = std::make_unique<TXYListTableModel>(
      factory ? factory->XHeader() : std::string(), factory ? factory->YHeader() : std::string(),
      factory ? unitSymbol(AMaterial, factory->XQuantityType()) : std::string(),
      factory ? unitSymbol(AMaterial, factory->YQuantityType()) : std::string());
  if (auto* list = dynamic_cast<TIPXYList*>(AMaterialProperty)) FModel->Load(list->GetValues());
  if (AParent) AParent->SetPanelWidth(kXYListFrameWidth);
  // Comes last, so the model is already loaded when the frame factory receives this control.
  if (frameFactory()) FXYListFrame = frameFactory()(*this, AParent);
}

// The frame factory was given a reference to this control, so the frame goes first, while the
// model still exists.
TMaterialPropertyXYList::~TMaterialPropertyXYList() { FXYListFrame.reset(); }

// A control without a property still counts as editable unless it is read-only itself; Exit() then
// finds no list and stores nothing.
bool TMaterialPropertyXYList::Editable() const {
  return !ReadOnly() && !(MaterialProperty() && MaterialProperty()->ReadOnly());
}

void TMaterialPropertyXYList::refresh() {
  if (FXYListFrame) FXYListFrame->Refresh();
}

bool TMaterialPropertyXYList::CellTextSet(int ACol, int ARow, std::string_view AText) {
  const bool taken = Editable() && FModel->SetCellText(ACol, ARow, AText);
  // A refused text: the cell shows the stored value again.
  refresh();
  return taken;
}

void TMaterialPropertyXYList::Exit() {
  if (!Editable()) return;
  auto* list = dynamic_cast<TIPXYList*>(MaterialProperty());
  if (!list) return;
  const std::vector<double> values = FModel->Values();
  // Skips SetValues() when the property already holds these values.
  if (list->GetValues() != values) list->SetValues(values);
}

void TMaterialPropertyXYList::AddClick() {
  if (!ButtonsEnabled()) return;
  const int row = FModel->Add();
  refresh();
  if (FXYListFrame) FXYListFrame->SelectRow(row);
}

void TMaterialPropertyXYList::InsertClick(int ACurrentRow) {
  if (!ButtonsEnabled()) return;
  // A refused insertion leaves the table as it was, so the frame is not refreshed.
  if (FModel->Insert(ACurrentRow)) refresh();
}

void TMaterialPropertyXYList::DeleteClick(int ACurrentRow) {
  if (!ButtonsEnabled() || !DeleteEnabled()) return;
  if (FModel->Delete(ACurrentRow)) refresh();
}

TXYCellPaint TMaterialPropertyXYList::CellPaint(int ACol, int ARow, bool ASelected, bool AFocused) const {
  TXYCellPaint paint;
  if (ACol < 0 || ACol >= TXYListTableModel::kColumnCount || ARow < 0) {
    paint.Empty = true;
    return paint;
  }
  if (ARow < TXYListTableModel::kFixedRows || ACol == 0) {
    paint.Fixed = true;
    paint.Background = clBtnFace;
    paint.TextColor = kBlack;
    // Below the last point the number column keeps its button-face colour, while data cells there
    // are merely marked empty.
    if (ARow >= FModel->RowCount()) {
      paint.Empty = true;
      return paint;
    }
    TXYListTableModel::SplitStyleCode(FModel->CellText(ACol, ARow), paint.RightBorder, paint.BottomBorder, paint.Text);
    return paint;
  }
  const int k = ARow - TXYListTableModel::kFixedRows;
  if (k >= FModel->PointCount()) {
    paint.Empty = true;
    return paint;
  }
  const bool propertyReadOnly = MaterialProperty() && MaterialProperty()->ReadOnly();
  paint.Background = kWhite;
  // Grey depends on the property alone: when just the control is read-only the text stays black.
  paint.TextColor = propertyReadOnly ? kGrey : kBlack;
  if (ASelected) {
    // Selection is tested before focus. A read-only cell shows it by a white frame only; the navy
    // fill is kept for cells that can be edited.
    if (propertyReadOnly || ReadOnly()) {
      paint.Frame = TXYCellFrame::cfWhite;
    } else {
      paint.Background = kNavy;
      paint.TextColor = kWhite;
    }
  } else if (AFocused && !propertyReadOnly) {
    paint.Frame = TXYCellFrame::cfDotted;
  } else {
    paint.Frame = TXYCellFrame::cfWhiteInside;
  }
  // The value always comes from the series, the first row included.
  const TXYPoint& point = FModel->Points()[static_cast<std::size_t>(k)];
  paint.Text = FormatMaterialValue(ACol == 1 ? point.X : point.Y);
  return paint;
}

// Filters single characters and not whole numbers: "1e-" passes here, and SetCellText() judges the
// finished text. While no editor is open everything passes; in an open one the control characters
// below 32, such as Enter, pass as well.
bool TMaterialPropertyXYList::AcceptsChar(char32_t AChar, bool AEditorOpen, char32_t ADecimalSeparator) {
  if (AChar == 8 || AChar == 127) return true;
  if (!AEditorOpen) return true;
  if ((AChar >= U'0' && AChar <= U'9') || AChar == U'+' || AChar == U'-' || AChar == U'E' || AChar == U'e' ||
      AChar == ADecimalSeparator)
    return true;
  return AChar < 32;
}

// Moves right, then to column 1 of the next row, skipping the point numbers in column 0. In the
// last cell it returns false and leaves both arguments alone.
bool TMaterialPropertyXYList::NextCellAfterEnter(int& ACol, int& ARow) const {
  if (ACol < TXYListTableModel::kColumnCount - 1) {
    ++ACol;
    return true;
  }
  if (ARow < FModel->RowCount() - 1) {
    ACol = 1;
    ++ARow;
    return true;
  }
  return false;
}

void RegisterMaterialPropertyXYListFactories() {
  struct TRow {
    const TQvxMaterialClass* MaterialClass;
    TMatPropKind Kind;
    const char* XHeader;
    const char* YHeader;
    TQuantityType XQuantity;
    TQuantityType YQuantity;
  };
  // These are the same twelve kinds as in SupportedMatPropKinds(), so a new diagram needs an entry
  // in both places.
  const TRow rows[] = {
      {&TMatSpring::StaticClassType(), ppXYListNu, "u", "F", qtLength, qtForce},
      {&TMatBeam::StaticClassType(), ppXYListNEpsilon, "ε", "N", qtDummy, qtForce},
      {&TMatBeam::StaticClassType(), ppXYListMYYKappa, "κ_2#", "M_2#", qtPerLength, qtMomentOfForce},
      {&TMatBeam::StaticClassType(), ppXYListMZZKappa, "κ_3#", "M_3#", qtPerLength, qtMomentOfForce},
      {&TMatPlate3D::StaticClassType(), ppXYListNXXEpsilonXX, "ε_1#", "N_1#", qtDummy, qtLinload},
      {&TMatPlate3D::StaticClassType(), ppXYListNYYEpsilonYY, "ε_2#", "N_2#", qtDummy, qtLinload},
      {&TMatPlate3D::StaticClassType(), ppXYListQXYGammaXX, "γ_12#", "Q_12#", qtLength, qtLinload},
      {&TMatPlate3D::StaticClassType(), ppXYListQXZPsiXX, "γ_13#", "Q_13#", qtLength, qtLinload},
      {&TMatPlate3D::StaticClassType(), ppXYListQYZPsiYX, "γ_23#", "Q_23#", qtLength, qtLinload},
      {&TMatPlate3D::StaticClassType(), ppXYListMXXKappaXX, "κ_11#", "M_11#", qtLength, qtBendingMomentPerLength},
      {&TMatPlate3D::StaticClassType(), ppXYListMYYKappaYY, "κ_22#", "M_22#", qtLength, qtBendingMomentPerLength},
      {&TMatPlate3D::StaticClassType(), ppXYListMXYKappaXY, "κ_12#", "M_12#", qtLength, qtBendingMomentPerLength}};
  // Each factory is given the property's name, taken from ParameterInfoArray by kind, and its own
  // copies of the header texts, so this table can be local.
  for (const TRow& row : rows)
    TMaterialPropertyControls::RegisterFactory(std::make_unique<TMPXYListFactory>(
        row.MaterialClass, std::string(ParameterInfoArray[row.Kind].Description),
        &TMaterialPropertyXYList::StaticClassType(), row.XHeader, row.YHeader, row.XQuantity, row.YQuantity));
}

}  // namespace qvx
