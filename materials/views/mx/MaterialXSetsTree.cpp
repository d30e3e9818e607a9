/*
 * Fills, groups, draws and drags the rows of a tree of material sets. SetViewCriteria picks a
 * manager for the group order, a renderer and a filter on the material class; rebuild then empties
 * the view and has the rows filled through the manager. In the grouping managers, counting the
 * root rows collects the groups and their members, and the later node and child calls read what
 * that count stored. A row's data has a material for a set and none for a group, and drawing and
 * dragging branch on that. The selection is kept in FRows, apart from the view's focus, and
 * FocusChanged makes it follow.
 */
#include "materials/views/mx/MaterialXSetsTree.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// The derived "Identification" shows the material's own one: read there, without a walk over the tree.
std::string identificationOf(TQvxMaterialX* AMaterial) {
  // A missing property, or one that is not a text, fails the cast and leaves the answer to the
  // general lookup.
  if (auto* own = dynamic_cast<TIPText*>(AMaterial->GetIntrinsicPropertyByName("Identification")))
    return own->GetValue();
  return TMaterialXTools::GetUserTextValueFrom(AMaterial, "Identification");
}

// The bytes of the first code point of a UTF-8 text (one byte of a malformed lead).
std::size_t firstCodePointLength(const std::string& AText) {
  const auto lead = static_cast<unsigned char>(AText[0]);
  std::size_t length = 1;
  // Leads from 0xF8 up fail this test but meet the next, which gives them 1; a stray continuation
  // byte, 0x80 to 0xBF, keeps the initial 1. The lead 0xC3 gives 2, 0xE2 gives 3.
  if (lead >= 0xF0 && lead < 0xF8) length = 4;
  else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
  else if (lead >= 0xC0) length = 2;
  // A sequence cut off by the end of the text counts as one byte, which also keeps the loop below
  // within the text.
  if (length > AText.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(AText[i]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

// ---------------------------------------------------------------------------
// Managers

int TMaterialXSetsTreeManager::GetRootNodeCount() {
  const TQvxMaterialXListFilter* filter = FTree->MaterialsFilter();
  // There is no filter until SetViewCriteria has run; the tree then has no rows.
  return filter ? filter->GetCount() : 0;
}

bool TMaterialXSetsTreeManager::DoOnInitNode(const TMaterialXSetsNodeData*, int AIndex, TMaterialXSetsNodeData& AData) {
  // The filter is not tested here: root rows are asked for only when GetRootNodeCount found one.
  AData.Material = FTree->MaterialsFilter()->GetMaterial(AIndex);
  // Ungrouped rows show the identification, while the material rows below a group show GetName.
  AData.Caption = identificationOf(AData.Material);
  // Rows of a material return false, group rows true.
  return false;
}

int TMaterialXSetsTreeManager::DoOnInitChildren(const TMaterialXSetsNodeData&) { return 0; }

TKeyBasedMaterialXSetsTreeManager::TKeyBasedMaterialXSetsTreeManager(TMaterialXSetsTree* AMaterialsTree)
    : TMaterialXSetsTreeManager(AMaterialsTree) {
  FIsMultiLevel = true;
}

// The keys are read once per material when the root rows are counted.
int TKeyBasedMaterialXSetsTreeManager::GetRootNodeCount() {
  // Cleared before the filter is tested, so that no groups of an earlier fill remain when there is
  // none.
  FKeys.clear();
  FMembers.clear();
  const TQvxMaterialXListFilter* filter = FTree->MaterialsFilter();
  if (!filter) return 0;
  std::vector<std::pair<std::uint8_t, TQvxMaterialX*>> keyed;
  for (int i = 0; i < filter->GetCount(); ++i) {
    TQvxMaterialX* material = filter->GetMaterial(i);
    keyed.emplace_back(KeyOf(material), material);
  }
  // Brings equal keys together for the loop below; being stable, it keeps the filter's order
  // within a group.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (const auto& [key, material] : keyed) {
    // A new group starts where the key changes, so FKeys is ascending without duplicates and
    // FMembers runs parallel to it. Keys 2, 0, 2 give FKeys 0, 2 with one and two members, and a
    // count of 2.
    if (FKeys.empty() || FKeys.back() != key) {
      FKeys.push_back(key);
      FMembers.emplace_back();
    }
    FMembers.back().push_back(material);
  }
  return static_cast<int>(FKeys.size());
}

bool TKeyBasedMaterialXSetsTreeManager::DoOnInitNode(const TMaterialXSetsNodeData* AParent, int AIndex,
                                                     TMaterialXSetsNodeData& AData) {
  if (!AParent) {
    // AIndex has to be below the last root count; it is not checked here, unlike the member index
    // below.
    AData.GroupKey = FKeys[static_cast<std::size_t>(AIndex)];
    AData.Caption = CaptionOfKey(AData.GroupKey);
    return true;
  }
  // Only the parent's data is given, not its position, so the group is found again by its key.
  const auto group = std::find(FKeys.begin(), FKeys.end(), AParent->GroupKey);
  // For an unknown group or an index out of range the row data stays as it came, without a
  // material.
  if (group == FKeys.end()) return false;
  const auto& members = FMembers[static_cast<std::size_t>(group - FKeys.begin())];
  if (AIndex < 0 || AIndex >= static_cast<int>(members.size())) return false;
  AData.Material = members[static_cast<std::size_t>(AIndex)];
  AData.Caption = AData.Material->GetName();
  return false;
}

int TKeyBasedMaterialXSetsTreeManager::DoOnInitChildren(const TMaterialXSetsNodeData& ANode) {
  // Has to agree with DoOnInitNode, which takes the same member list and refuses indexes beyond
  // it.
  const auto group = std::find(FKeys.begin(), FKeys.end(), ANode.GroupKey);
  return group == FKeys.end() ? 0 : static_cast<int>(FMembers[static_cast<std::size_t>(group - FKeys.begin())].size());
}

std::uint8_t TModelBasedMaterialXSetsTreeManager::KeyOf(TQvxMaterialX* AMaterial) const {
  // A key is one byte: enum values above 255 would wrap and fall into another model's group.
  return static_cast<std::uint8_t>(
      TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterial, "SoilModel"));
}

std::string TModelBasedMaterialXSetsTreeManager::CaptionOfKey(std::uint8_t AKey) const {
  return TranslateText(SoilMaterialModelToText(AKey));
}

std::uint8_t TDrainageBasedMaterialXSetsTreeManager::KeyOf(TQvxMaterialX* AMaterial) const {
  return static_cast<std::uint8_t>(
      TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_DrainageType>(AMaterial, "DrainageType"));
}

std::string TDrainageBasedMaterialXSetsTreeManager::CaptionOfKey(std::uint8_t AKey) const {
  // Indexed by the drainage type's number, so the order must follow TMXSoil_DrainageType: key 1
  // shows "Undrained A", key 5 or more an empty caption.
  static constexpr const char* kCaptions[] = {"Drained", "Undrained A", "Undrained B", "Undrained C", "Non-porous"};
  return AKey < std::size(kCaptions) ? TranslateText(kCaptions[AKey]) : std::string();
}

TNameBasedMaterialXSetsTreeManager::TNameBasedMaterialXSetsTreeManager(TMaterialXSetsTree* AMaterialsTree)
    : TMaterialXSetsTreeManager(AMaterialsTree) {
  FIsMultiLevel = true;
}

std::string TNameBasedMaterialXSetsTreeManager::KeyOf(TQvxMaterialX* AMaterial) {
  const std::string identification = identificationOf(AMaterial);
  // Unnamed materials share the "#" group with those whose identification begins with that sign.
  if (identification.empty()) return "#";
  // A whole code point is taken, so that a multi-byte letter is not cut into invalid text. "clay"
  // and "Clay" both give "C".
  return AsciiUpperCase(identification.substr(0, firstCodePointLength(identification)));
}

// The keys are read once per material when the root rows are counted; a
// material belongs to the row whose caption is its key exactly.
int TNameBasedMaterialXSetsTreeManager::GetRootNodeCount() {
  FKeys.clear();
  FMembers.clear();
  const TQvxMaterialXListFilter* filter = FTree->MaterialsFilter();
  if (!filter) return 0;
  std::map<std::string, std::vector<TQvxMaterialX*>> groups;
  for (int i = 0; i < filter->GetCount(); ++i) {
    TQvxMaterialX* material = filter->GetMaterial(i);
    groups[KeyOf(material)].push_back(material);
  }
  // The keys are copied, not moved: the map still needs them for the lookups below.
  for (auto& [key, members] : groups) FKeys.push_back(key);
  // The map is ordered by bytes; the rows follow the text comparison instead, and keys it finds
  // equal keep their byte order.
  std::stable_sort(FKeys.begin(), FKeys.end(),
                   [](const std::string& A, const std::string& B) { return CompareTextAscii(A, B) < 0; });
  // Members are moved out only once FKeys has its final order, so that the same index fits both
  // vectors.
  for (const std::string& key : FKeys) FMembers.push_back(std::move(groups[key]));
  return static_cast<int>(FKeys.size());
}

bool TNameBasedMaterialXSetsTreeManager::DoOnInitNode(const TMaterialXSetsNodeData* AParent, int AIndex,
                                                      TMaterialXSetsNodeData& AData) {
  if (!AParent) {
    // The caption is the key itself, and the child rows look their group up by it; translating or
    // decorating it here would leave the groups without children.
    AData.Caption = FKeys[static_cast<std::size_t>(AIndex)];
    return true;
  }
  const auto group = std::find(FKeys.begin(), FKeys.end(), AParent->Caption);
  // An unknown caption leaves the row without a material, as in the key-based manager.
  if (group == FKeys.end()) return false;
  const auto& members = FMembers[static_cast<std::size_t>(group - FKeys.begin())];
  if (AIndex < 0 || AIndex >= static_cast<int>(members.size())) return false;
  AData.Material = members[static_cast<std::size_t>(AIndex)];
  AData.Caption = AData.Material->GetName();
  return false;
}

int TNameBasedMaterialXSetsTreeManager::DoOnInitChildren(const TMaterialXSetsNodeData& ANode) {
  // Compares exactly, case included; this works because the root caption was copied from FKeys
  // unchanged.
  const auto group = std::find(FKeys.begin(), FKeys.end(), ANode.Caption);
  return group == FKeys.end() ? 0 : static_cast<int>(FMembers[static_cast<std::size_t>(group - FKeys.begin())].size());
}

// ---------------------------------------------------------------------------
// Renderers

TMaterialXSetsTreeRenderer::TMaterialXSetsTreeRenderer(TMaterialXSetsTree* ATree)
    : TQvxVirtualTreeRenderer_Virtual(ATree) {}

// The constructor accepts no other kind of tree, which is what the unchecked cast relies on.
TMaterialXSetsTree* TMaterialXSetsTreeRenderer::SetsTree() const { return static_cast<TMaterialXSetsTree*>(Tree()); }

bool TMaterialXSetsTreeRenderer::SelectedAndFocused(TVirtualNode* ANode) const {
  // In a view without the focus a selected row is drawn like any other, error background included.
  return SetsTree()->IsSelected(ANode) && SetsTree()->View()->HasFocus();
}

int TMaterialXSetsTreeRenderer::TextTop(ITreeCanvas& ACanvas, const TRect& ARect) {
  // Measured on a fixed text, so captions line up whatever letters they have. A row top of 100 and
  // a text height of 16 give 100 + 8 - 1 = 107.
  return ARect.Top + ACanvas.TextHeight("Wg") / 2 - 1;
}

void TMaterialXSetsTreeRenderer::DrawNode(const TTreePaintInfo& APaintInfo) {
  TMaterialXSetsNodeData* data = SetsTree()->NodeData(APaintInfo.Node);
  if (!data) return;
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  // A clear brush keeps the text from painting over the row's background.
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetFontColor(SelectedAndFocused(APaintInfo.Node) ? kSetsTreeSelectedText : clBtnText);
  canvas.DrawFormattedText(APaintInfo.ContentRect.Left + 3, TextTop(canvas, APaintInfo.ContentRect), data->Caption,
                           true);
}

std::string TMaterialXSetsTreeRenderer::GetText(TVirtualNode* ANode, int AColumn) {
  // Text exists for column 0 only; another column or a null node gives an empty one.
  TMaterialXSetsNodeData* data = AColumn == 0 && ANode ? SetsTree()->NodeData(ANode) : nullptr;
  return data ? data->Caption : std::string();
}

void TMaterialXSetsTreeRendererWithColor::DrawNode(const TTreePaintInfo& APaintInfo) {
  TMaterialXSetsNodeData* data = SetsTree()->NodeData(APaintInfo.Node);
  if (!data) return;
  // Group rows have neither state nor colour, so the plain drawing serves them.
  if (!data->Material) {
    TMaterialXSetsTreeRenderer::DrawNode(APaintInfo);
    return;
  }
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  const TRect& content = APaintInfo.ContentRect;
  const bool selected = SelectedAndFocused(APaintInfo.Node);
  const TMaterialXState state = OnGetState ? OnGetState(data->Material) : TMaterialXState::CreateOK();
  const TColor text = selected ? kSetsTreeSelectedText : clBtnText;
  // clNone stands for no fill. A selected and focused row keeps it even with an error, so that its
  // text colour stays readable; the error message is still drawn.
  TColor background = clNone;
  if (!selected && state.Validity == TMaterialXValidity::mxvValidationError)
    background = kSetsTreeValidationErrorColour;
  if (!selected && state.Validity == TMaterialXValidity::mxvDAValidationError)
    background = kSetsTreeDAValidationErrorColour;
  if (background != clNone) {
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(background);
    canvas.FillRect(content);
  }
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetFontColor(text);
  const int top = TextTop(canvas, content);
  if (state.Validity != TMaterialXValidity::mxvOK) {
    // Set before measuring, because the width has to be that of the italic text; reset afterwards
    // so that the caption is upright.
    canvas.SetFontStyle(TFontStyles{TFontStyle::fsItalic});
    const int width = canvas.TextWidth(state.ShortMessage);
    // Right-aligned with a margin of 16: a right edge of 300 and a width of 80 start the message
    // at 204 and end it at 284.
    canvas.DrawFormattedText(content.Right - 16 - width, top, state.ShortMessage, true);
    canvas.SetFontStyle(TFontStyles{});
  }
  // 18 leaves room for the swatch of 14 and a gap of 4. Drawn after the message, a long caption
  // goes over it.
  canvas.DrawFormattedText(content.Left + 18, top, data->Caption, true);
  // Centres the swatch: a row 20 high puts it (20 - 14) / 2 = 3 below the top.
  const int swatchTop = content.Top + ((content.Bottom - content.Top) - 14) / 2;
  canvas.SetPenColor(text);
  // Solid again, since the texts above needed a clear brush and the swatch is to be filled.
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetBrushColor(static_cast<TColor>(TMaterialXTools::GetUserColorValueFrom(data->Material, "Colour")));
  canvas.Rectangle({content.Left, swatchTop, content.Left + 14, swatchTop + 14});
}

// ---------------------------------------------------------------------------
// Dragging

void TMaterialXSetsTreeDragStrategy::StartDrag() {
  // The material comes from DragAllowed, so a drag without one changes no drop modes.
  if (FMaterial && OnInitializeDropModes) OnInitializeDropModes(FMaterial);
}

void TMaterialXSetsTreeDragStrategy::EndDrag() {
  if (!FMaterial) return;
  // Forgotten before the handler runs, which gets null to end the drop modes; a second EndDrag
  // then does nothing.
  FMaterial = nullptr;
  if (OnInitializeDropModes) OnInitializeDropModes(nullptr);
}

// ---------------------------------------------------------------------------
// The tree

TMaterialXSetsTree::TMaterialXSetsTree(IModelTreeView* AView, TQvxMaterialXList* AMaterials,
                                       TDragDropHandler ADoOnDragDrop, TDblClickHandler ADoOnDblClick)
    : TQvxVirtualTree(AView),
      FMaterials(AMaterials),
      FDragStrategy(std::make_unique<TMaterialXSetsTreeDragStrategy>()),
      FDoOnDragDrop(std::move(ADoOnDragDrop)),
      FDoOnDblClick(std::move(ADoOnDblClick)) {}

TMaterialXSetsTree::~TMaterialXSetsTree() = default;

void TMaterialXSetsTree::SetViewCriteria(const TQvxMaterialXClass* AMaterialClass, TGroupOrder AGroupOrder) {
  // Without a class the present rows, manager and filter all stay.
  if (!AMaterialClass) return;
  // The manager is made first: an order without one leaves the tree as it was.
  std::unique_ptr<TMaterialXSetsTreeManager> manager;
  switch (AGroupOrder) {
    case TGroupOrder::goModelType: manager = std::make_unique<TModelBasedMaterialXSetsTreeManager>(this); break;
    case TGroupOrder::goMaterialType: manager = std::make_unique<TDrainageBasedMaterialXSetsTreeManager>(this); break;
    case TGroupOrder::goMaterialName: manager = std::make_unique<TNameBasedMaterialXSetsTreeManager>(this); break;
    case TGroupOrder::goNone: manager = std::make_unique<TMaterialXSetsTreeManager>(this); break;
    default:
      throw Exception(Format("Group order type is not implemented: %d", {static_cast<std::int32_t>(AGroupOrder)}));
  }
  // Reached only for a known order, so the exception above leaves the order unchanged too.
  FGroupOrder = AGroupOrder;
  auto renderer = std::make_unique<TMaterialXSetsTreeRendererWithColor>(this);
  // Asks through StateOf at drawing time, so OnGetMaterialState may be set or removed later
  // without a new renderer.
  renderer->OnGetState = [this](TQvxMaterialX* AMaterial) { return StateOf(AMaterial); };
  SetRenderer(std::move(renderer));
  FTreeManager = std::move(manager);
  // Has to be in place before rebuild, because the managers read the filter through the tree when
  // they count their rows.
  FMaterialsFilter = std::make_unique<TQvxMaterialXListFilter>(
      FMaterials, false, TQvxMaterialXListFilter::TMaterialClasses{AMaterialClass});
  rebuild();
}

TMaterialXState TMaterialXSetsTree::StateOf(TQvxMaterialX* AMaterial) const {
  return OnGetMaterialState ? OnGetMaterialState(AMaterial) : TMaterialXState::CreateOK();
}

void TMaterialXSetsTree::rebuild() {
  IModelTreeView* view = View();
  view->BeginUpdate();
  // The selection and the mouse-down node refer to rows of the view, so they are dropped before it
  // is cleared. Every rebuild thus loses the selection, and callers have to select anew.
  FRows.Selection.Clear();
  FMouseDownNode = nullptr;
  view->Clear();
  FRows.Nodes.clear();
  const TTreeNodeComparer comparer = [this](TVirtualNode* A, TVirtualNode* B) { return CompareNodes(A, B); };
  // Before the first SetViewCriteria there is no manager, and the tree stays empty.
  if (FTreeManager) FRows.Fill(*view, *FTreeManager, comparer);
  view->EndUpdate();
  view->Invalidate();
}

int TMaterialXSetsTree::CompareNodes(TVirtualNode* ANode1, TVirtualNode* ANode2) {
  const TMaterialXSetsNodeData* a = NodeData(ANode1);
  const TMaterialXSetsNodeData* b = NodeData(ANode2);
  // Case is folded first, so "clay" and "Clay" compare as 0. A row without data counts as an empty
  // caption and comes before the named ones.
  const std::string x = a ? AsciiUpperCase(a->Caption) : std::string();
  const std::string y = b ? AsciiUpperCase(b->Caption) : std::string();
  return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

TMaterialXSetsNodeData* TMaterialXSetsTree::NodeData(TVirtualNode* ANode) { return FRows.Data(ANode); }

std::vector<TVirtualNode*> TMaterialXSetsTree::RowsInTreeOrder() { return TTreeRowSelection::RowsInTreeOrder(*View()); }

TVirtualNode* TMaterialXSetsTree::FindMaterialNode(const TQvxMaterialX* AMaterial) {
  // Compares addresses, whereas SelectMaterial goes by the unique ID.
  for (TVirtualNode* node : RowsInTreeOrder())
    if (const TMaterialXSetsNodeData* data = NodeData(node); data && data->Material == AMaterial) return node;
  return nullptr;
}

bool TMaterialXSetsTree::SelectMaterial(const TUniqueID& AUniqueID) { return FRows.SelectMaterial(*View(), AUniqueID); }

void TMaterialXSetsTree::ClearSelection() { FRows.ClearSelection(*View()); }

void TMaterialXSetsTree::SetSelected(TVirtualNode* ANode, bool AValue) { FRows.SetSelected(*View(), ANode, AValue); }

bool TMaterialXSetsTree::IsSelected(TVirtualNode* ANode) const { return FRows.Selection.Has(ANode); }

void TMaterialXSetsTree::FocusNode(TVirtualNode* ANode) { TTreeRowSelection::FocusRow(*View(), ANode); }

// Goes by the focused row, so it gives a single material even when several rows are selected.
TQvxMaterialX* TMaterialXSetsTree::SelectedMaterial() { return FRows.FocusedMaterial(*View()); }

std::vector<TQvxMaterialX*> TMaterialXSetsTree::SelectedMaterials() { return FRows.SelectedMaterials(*View()); }

TQvxMaterialX* TMaterialXSetsTree::GetUnselectedMaterialNearFocusedNode() {
  return FRows.UnselectedMaterialNearFocus(*View());
}

void TMaterialXSetsTree::SetDragStrategy(std::unique_ptr<TMaterialXSetsTreeDragStrategy> AStrategy) {
  // Null is accepted as well: the drag methods test for it, and rows can still be dragged, just
  // without drop modes being set.
  if (AStrategy.get() != FDragStrategy.get()) FDragStrategy = std::move(AStrategy);
}

bool TMaterialXSetsTree::DragAllowed(TVirtualNode* ANode) {
  const TMaterialXSetsNodeData* data = NodeData(ANode);
  // Group rows cannot be dragged.
  if (!data || !data->Material) return false;
  // Asking already hands over the material, so this call has to come before StartDrag.
  if (FDragStrategy) FDragStrategy->SetMaterialToDrag(data->Material);
  return true;
}

bool TMaterialXSetsTree::DragOver(const TObject* ASource) const {
  // Accepts rows of another sets tree only; this tree itself, other objects and null give false.
  return ASource != this && dynamic_cast<const TMaterialXSetsTree*>(ASource) != nullptr;
}

void TMaterialXSetsTree::DragDrop(TMaterialXSetsTree* ASource) {
  // The source is tested again, so a drop that DragOver would refuse never reaches the handler.
  if (DragOver(ASource) && FDoOnDragDrop) FDoOnDragDrop(ASource, this);
}

void TMaterialXSetsTree::StartDrag() {
  if (FDragStrategy) FDragStrategy->StartDrag();
}

void TMaterialXSetsTree::EndDrag() {
  if (FDragStrategy) FDragStrategy->EndDrag();
}

void TMaterialXSetsTree::FocusChanged(TVirtualNode* ANode, int) {
  // A row already selected is left alone: moving the focus within a multiple selection keeps it,
  // and code that selects before focusing causes no extra notice.
  if (!ANode || IsSelected(ANode)) return;
  // The selection is changed before the handler runs, so that the handler finds the new state.
  FRows.Selection.SelectOnly(ANode);
  View()->Invalidate();
  if (OnFocusChangedTo) OnFocusChangedTo();
}

void TMaterialXSetsTree::DblClick() {
  if (FDoOnDblClick) FDoOnDblClick(this);
}

}  // namespace qvx
