/*
 * Fills, sorts and draws the rows of a materials tree. SetViewCriteria picks a manager for the
 * grouping order, and Rebuild makes a new filter and hands the manager to the row store, which
 * asks it for root rows and their children. The grouping managers collect their groups in
 * GetRootNodeCount, so that call has to come before DoOnInitNode and DoOnInitChildren. The
 * renderers then read the finished row records. The folder pictures come from one state shared by
 * all trees, which must be initialized before a renderer is built, as its constructor looks the
 * indexes up.
 */
#include "materials/views/classic/MaterialsTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxIPEnumerations.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

constexpr TColor kMaterialsTreeSelectedText = 0xFFFFFF;

// The bytes of the first code point of a UTF-8 text (one byte of a malformed lead).
std::size_t firstCodePointLength(const std::string& AText) {
  // The cast matters: with a signed char, bytes from 0x80 up would be negative and fail the
  // comparisons below.
  const auto lead = static_cast<unsigned char>(AText[0]);
  std::size_t length = 1;
  // The lead byte tells the length: 0x43 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. A
  // stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up counts as one byte.
  if (lead >= 0xF0 && lead < 0xF8) length = 4;
  else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
  else if (lead >= 0xC0) length = 2;
  // A text that ends inside a character, such as the two bytes 0xE2 0x82, falls back to one byte,
  // which keeps the loop below inside the text.
  if (length > AText.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(AText[i]) & 0xC0) != 0x80) return 1;
  return length;
}

// ---- the stock pictures

struct TSystemImageState {
  std::vector<TSystemImageType> Types;  // per index, the type it holds
  TTreeImageList Small{"SystemImagesSmall", 16, 16};
  TTreeImageList Large{"SystemImagesLarge", 32, 32};
};

// Built at the first call, so it can be used during static initialisation too. One list of types
// serves both sizes: an index means the same picture in Small and in Large.
TSystemImageState& imageState() {
  static TSystemImageState state;
  return state;
}

}  // namespace

int TSystemImageList::StockIconId(TSystemImageType AType) {
  // Indexed by the enumeration's value, so the order must follow the list in the header:
  // sitFolder, value 6, gives 3. The assertion below checks the count only; two swapped entries
  // would still compile.
  static constexpr int kIds[] = {0,  1,  72, 73, 105, 2,   3,  4,  7,  8,  9,  10, 11, 12, 13, 17, 104, 103, 15, 51,
                                 16, 50, 94, 95, 100, 101, 99, 22, 83, 84, 23, 78, 79, 80, 31, 32, 96,  77,  47, 81};
  static_assert(std::size(kIds) == EnumCount<TSystemImageType>());
  return kIds[static_cast<std::size_t>(AType)];
}

// Collects into a local list and stores it at the end, so when the probe or the check throws, the
// types from an earlier call stay in place. A probe that has just sitFolder and sitFolderOpen
// gives them the indexes 0 and 1; an empty probe leaves no pictures at all.
void TSystemImageList::Initialize(const TIconProbe& AProbe) {
  std::vector<TSystemImageType> types;
  if (AProbe)
    for (std::size_t i = 0; i < EnumCount<TSystemImageType>(); ++i) {
      const auto type = static_cast<TSystemImageType>(i);
      if (!AProbe(type, false)) continue;
      if (!AProbe(type, true))
        throw Exception(Format("Did not expect icon with system ID = %d to be present as small, but not as large",
                               {StockIconId(type)}));
      types.push_back(type);
    }
  imageState().Types = std::move(types);
}

// Lookups answer -1 from here on, but a renderer built earlier keeps the indexes it read in its
// constructor.
void TSystemImageList::Finalize() { imageState().Types.clear(); }

int TSystemImageList::GetImageIndex(TSystemImageType AType) {
  const auto& types = imageState().Types;
  const auto it = std::find(types.begin(), types.end(), AType);
  return it == types.end() ? -1 : static_cast<int>(it - types.begin());
}

// AType is left untouched when the index is out of range.
bool TSystemImageList::TypeAt(int AIndex, TSystemImageType& AType) {
  const auto& types = imageState().Types;
  if (AIndex < 0 || AIndex >= static_cast<int>(types.size())) return false;
  AType = types[static_cast<std::size_t>(AIndex)];
  return true;
}

const TTreeImageList& TSystemImageList::SmallImages() { return imageState().Small; }
const TTreeImageList& TSystemImageList::LargeImages() { return imageState().Large; }

// ---------------------------------------------------------------------------
// Managers

int TMaterialsTreeManager::GetRootNodeCount() {
  // There is no filter before the first Rebuild or for a tree without a material list; both count
  // as no rows.
  const TQvxMaterialListFilter* filter = FMaterialsTree->MaterialsFilter();
  return filter ? filter->Count() : 0;
}

// The filter is used unchecked: an index is valid only below the count from GetRootNodeCount,
// which is 0 without a filter. The result is false because a material row has no children.
bool TMaterialsTreeManager::DoOnInitNode(const TMaterialsTreeNodeData*, int AIndex, TMaterialsTreeNodeData& AData) {
  AData.Material = FMaterialsTree->MaterialsFilter()->GetMaterial(AIndex);
  AData.Text = AData.Material->GetIdentification();
  return false;
}

TKeyBasedMaterialsTreeManager::TKeyBasedMaterialsTreeManager(TMaterialsTree* AMaterialsTree)
    : TMaterialsTreeManager(AMaterialsTree) {
  FIsMultiLevel = true;
}

// The keys are read once per material when the root rows are counted.
int TKeyBasedMaterialsTreeManager::GetRootNodeCount() {
  // FKeys and FMembers run in parallel and are always refilled together.
  FKeys.clear();
  FMembers.clear();
  const TQvxMaterialListFilter* filter = FMaterialsTree->MaterialsFilter();
  if (!filter) return 0;
  // The map both groups and sorts: materials with the keys 2, 0, 2 give FKeys {0, 2}, with one
  // member under 0 and two under 2, and the result 2.
  std::map<std::uint8_t, std::vector<TQvxMaterial*>> groups;
  for (int i = 0; i < filter->Count(); ++i) {
    TQvxMaterial* material = filter->GetMaterial(i);
    groups[KeyOf(material)].push_back(material);
  }
  for (auto& [key, members] : groups) {
    FKeys.push_back(key);
    FMembers.push_back(std::move(members));
  }
  return static_cast<int>(FKeys.size());
}

// The pointer goes into FMembers, so it holds only until the next GetRootNodeCount.
const std::vector<TQvxMaterial*>* TKeyBasedMaterialsTreeManager::membersOf(std::uint8_t AKey) const {
  const auto it = std::find(FKeys.begin(), FKeys.end(), AKey);
  return it == FKeys.end() ? nullptr : &FMembers[static_cast<std::size_t>(it - FKeys.begin())];
}

bool TKeyBasedMaterialsTreeManager::DoOnInitNode(const TMaterialsTreeNodeData* AParent, int AIndex,
                                                 TMaterialsTreeNodeData& AData) {
  if (!AParent) {
    const std::uint8_t key = FKeys.at(static_cast<std::size_t>(AIndex));
    // The key goes into the record because the children find their group through it. Rows are
    // ordered by text, so a group's place in the tree need not be its place in FKeys.
    StoreKey(AData, key);
    AData.Text = TextOfKey(key);
    return true;
  }
  const std::vector<TQvxMaterial*>* members = membersOf(StoredKey(*AParent));
  // The record then keeps its null material and empty text.
  if (!members || AIndex < 0 || AIndex >= static_cast<int>(members->size())) return false;
  AData.Material = (*members)[static_cast<std::size_t>(AIndex)];
  AData.Text = AData.Material->GetIdentification();
  return false;
}

int TKeyBasedMaterialsTreeManager::DoOnInitChildren(const TMaterialsTreeNodeData& ANode) {
  const std::vector<TQvxMaterial*>* members = membersOf(StoredKey(ANode));
  return members ? static_cast<int>(members->size()) : 0;
}

std::uint8_t TModelBasedMaterialsTreeManager::KeyOf(TQvxMaterial* AMaterial) const { return AMaterial->GetSoilModel(); }

std::string TModelBasedMaterialsTreeManager::TextOfKey(std::uint8_t AKey) const {
  return TranslateText(GetSoilModelName(AKey));
}

std::uint8_t TDrainageBasedMaterialsTreeManager::KeyOf(TQvxMaterial* AMaterial) const {
  // A material without the property, or with one that is no enumeration, gets key 0 and so stands
  // in the "Drained" group.
  auto* property = dynamic_cast<TIPEnumeration*>(AMaterial->GetIntrinsicPropertyByEnum(ppDrainage));
  return property ? static_cast<std::uint8_t>(property->GetIntValue()) : 0;
}

std::string TDrainageBasedMaterialsTreeManager::TextOfKey(std::uint8_t AKey) const {
  static constexpr const char* kTexts[] = {"Drained", "Undrained (A)", "Undrained (B)", "Undrained (C)", "Non-porous"};
  // A key of 5 or more has no entry and gives an empty text.
  return AKey < std::size(kTexts) ? TranslateText(kTexts[AKey]) : std::string();
}

TNameBasedMaterialsTreeManager::TNameBasedMaterialsTreeManager(TMaterialsTree* AMaterialsTree)
    : TMaterialsTreeManager(AMaterialsTree) {
  FIsMultiLevel = true;
}

// "clay" gives "C"; a name starting with a two-byte letter gives both bytes, so the group text is
// never half a character. A name that itself starts with "#" shares the group of the unnamed
// materials.
std::string TNameBasedMaterialsTreeManager::KeyOf(TQvxMaterial* AMaterial) {
  const std::string identification = AMaterial->GetIdentification();
  if (identification.empty()) return "#";
  return AsciiUpperCase(identification.substr(0, firstCodePointLength(identification)));
}

int TNameBasedMaterialsTreeManager::GetRootNodeCount() {
  FStringList.clear();
  FMembers.clear();
  const TQvxMaterialListFilter* filter = FMaterialsTree->MaterialsFilter();
  if (!filter) return 0;
  // Keys sort by their bytes: "Sand", "clay" and "Chalk" give "C" with clay and Chalk, then "S"
  // with Sand.
  std::map<std::string, std::vector<TQvxMaterial*>> groups;
  for (int i = 0; i < filter->Count(); ++i) {
    TQvxMaterial* material = filter->GetMaterial(i);
    groups[KeyOf(material)].push_back(material);
  }
  for (auto& [key, members] : groups) {
    FStringList.push_back(key);
    FMembers.push_back(std::move(members));
  }
  return static_cast<int>(FStringList.size());
}

const std::vector<TQvxMaterial*>* TNameBasedMaterialsTreeManager::membersOf(const std::string& AKey) const {
  const auto it = std::find(FStringList.begin(), FStringList.end(), AKey);
  return it == FStringList.end() ? nullptr : &FMembers[static_cast<std::size_t>(it - FStringList.begin())];
}

bool TNameBasedMaterialsTreeManager::DoOnInitNode(const TMaterialsTreeNodeData* AParent, int AIndex,
                                                  TMaterialsTreeNodeData& AData) {
  if (!AParent) {
    // The text doubles as the key by which membersOf finds the children, so it must stay exactly
    // as it is in FStringList; translating or decorating it would leave the group empty.
    AData.Text = FStringList.at(static_cast<std::size_t>(AIndex));
    return true;
  }
  const std::vector<TQvxMaterial*>* members = membersOf(AParent->Text);
  if (!members || AIndex < 0 || AIndex >= static_cast<int>(members->size())) return false;
  AData.Material = (*members)[static_cast<std::size_t>(AIndex)];
  AData.Text = AData.Material->GetIdentification();
  return false;
}

int TNameBasedMaterialsTreeManager::DoOnInitChildren(const TMaterialsTreeNodeData& ANode) {
  const std::vector<TQvxMaterial*>* members = membersOf(ANode.Text);
  return members ? static_cast<int>(members->size()) : 0;
}

// ---------------------------------------------------------------------------
// Renderers

TMaterialsTreeRenderer::TMaterialsTreeRenderer(TMaterialsTree* ATree) : TQvxVirtualTreeRenderer_Virtual(ATree) {}

// The cast holds because the constructor accepts nothing but a TMaterialsTree.
TMaterialsTree* TMaterialsTreeRenderer::MaterialsTree() const { return static_cast<TMaterialsTree*>(Tree()); }

TColor TMaterialsTreeRenderer::FontColorOf(TVirtualNode* ANode) const {
  return MaterialsTree()->IsSelected(ANode) && MaterialsTree()->View()->HasFocus() ? kMaterialsTreeSelectedText
                                                                                   : clBtnText;
}

// Together with DefaultNodeHeightFor this centres the text: a text height of 15 gives a row of 27,
// and the text starts 15 / 2 - 1 = 6 below the top, leaving 6 beneath.
int TMaterialsTreeRenderer::TextTop(ITreeCanvas& ACanvas, const TRect& ARect) {
  return ARect.Top + ACanvas.TextHeight("Wg") / 2 - 1;
}

std::string TMaterialsTreeRenderer::GetText(TVirtualNode* ANode, int AColumn) {
  const TMaterialsTreeNodeData* data = AColumn == 0 ? MaterialsTree()->NodeData(ANode) : nullptr;
  return data ? data->Text : std::string();
}

void TMaterialsTreeRenderer::DrawNode(const TTreePaintInfo& APaintInfo) {
  const TMaterialsTreeNodeData* data = MaterialsTree()->NodeData(APaintInfo.Node);
  if (!data) return;
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetFontColor(FontColorOf(APaintInfo.Node));
  canvas.DrawFormattedText(APaintInfo.ContentRect.Left + 3, TextTop(canvas, APaintInfo.ContentRect), data->Text, true);
}

TMatTreeRendererWithColor::TMatTreeRendererWithColor(TMaterialsTree* ATree)
    : TMaterialsTreeRenderer(ATree),
      FOpenImageIndex(TSystemImageList::GetImageIndex(TSystemImageType::sitFolderOpen)),
      FClosedImageIndex(TSystemImageList::GetImageIndex(TSystemImageType::sitFolder)) {}

// Gives -1 for no picture, which also happens when the platform had no folder picture at the time
// the renderer was built.
int TMatTreeRendererWithColor::GetImageIndex(TVirtualNode* ANode, int AKind) const {
  TMaterialsTree* tree = MaterialsTree();
  if (AKind != 0 && AKind != 1) return -1;
  // Tested before the parent, since in a flat tree the material rows are themselves children of
  // the root.
  if (tree->GroupingOrder() == TGroupingOrder::goNone) return -1;
  if (!ANode || tree->View()->NodeParent(ANode) != tree->View()->RootNode()) return -1;
  return tree->View()->IsExpanded(ANode) ? FOpenImageIndex : FClosedImageIndex;
}

void TMatTreeRendererWithColor::DrawNode(const TTreePaintInfo& APaintInfo) {
  const TMaterialsTreeNodeData* data = MaterialsTree()->NodeData(APaintInfo.Node);
  if (!data) return;
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  const TRect& content = APaintInfo.ContentRect;
  // A record without a material is a group row.
  if (!data->Material) {
    // The folder stands where the tree puts a node's picture: before the text.
    TTreePaintInfo info = APaintInfo;
    // With a 16-pixel picture the content moves 18 to the right, so the text, drawn 3 further in,
    // starts at 21. Without a picture it starts at 3.
    if (const int image = GetImageIndex(APaintInfo.Node, 0); image >= 0) {
      const TTreeImageList& images = TSystemImageList::SmallImages();
      canvas.DrawImage(images, image, content.Left, content.Top + ((content.Bottom - content.Top) - images.Height) / 2,
                       true);
      info.ContentRect.Left += images.Width + 2;
    }
    TMaterialsTreeRenderer::DrawNode(info);
    return;
  }
  const TColor text = FontColorOf(APaintInfo.Node);
  // The text needs the clear brush and the square the solid one, so each part sets the brush
  // before it draws.
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetFontColor(text);
  canvas.DrawFormattedText(content.Left + 18, TextTop(canvas, content), data->Text, true);
  // Centres the square in the row: a height of 27 gives (27 - 14) / 2 = 6 pixels above it.
  const int squareTop = content.Top + ((content.Bottom - content.Top) - 14) / 2;
  // The outline takes the text colour, so it turns white along with the text on a selected row of
  // a focused tree.
  canvas.SetPenColor(text);
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetBrushColor(static_cast<TColor>(data->Material->GetColor()));
  canvas.Rectangle({content.Left, squareTop, content.Left + 14, squareTop + 14});
}

// ---------------------------------------------------------------------------
// The tree

TMaterialsTree::TMaterialsTree(IModelTreeView* AView, TQvxMaterialList* AMaterials, TDragDropHandler ADoOnDragDrop,
                               TDblClickHandler ADoOnDblClick)
    : TQvxVirtualTree(AView),
      FMaterials(AMaterials),
      FDoOnDragDrop(std::move(ADoOnDragDrop)),
      FDoOnDblClick(std::move(ADoOnDblClick)) {}

// Defined here because the header only declares TQvxMaterialListFilter, and deleting it through
// the unique_ptr needs the full type.
TMaterialsTree::~TMaterialsTree() = default;

int TMaterialsTree::DefaultNodeHeightFor(ITreeCanvas& ACanvas) {
  return static_cast<int>(std::lround(1.8 * ACanvas.TextHeight("Wg")));
}

void TMaterialsTree::SetViewCriteria(const ClassInfo* AMaterialClass, TGroupingOrder AGroupingOrder) {
  if (!AMaterialClass) return;
  FMaterialClass = AMaterialClass;
  FGroupingOrder = AGroupingOrder;
  // A new renderer each time also reads the folder picture indexes again.
  SetRenderer(std::make_unique<TMatTreeRendererWithColor>(this));
  switch (AGroupingOrder) {
    case TGroupingOrder::goModelType: FTreeManager = std::make_unique<TModelBasedMaterialsTreeManager>(this); break;
    case TGroupingOrder::goMaterialType:
      FTreeManager = std::make_unique<TDrainageBasedMaterialsTreeManager>(this);
      break;
    case TGroupingOrder::goMaterialName: FTreeManager = std::make_unique<TNameBasedMaterialsTreeManager>(this); break;
    // goNone and any order not named above get the flat list.
    default: FTreeManager = std::make_unique<TMaterialsTreeManager>(this); break;
  }
  Rebuild();
}

void TMaterialsTree::Rebuild() {
  if (!FMaterialClass || !FTreeManager) return;
  // Has to be in place before Fill, as the managers reach the materials through MaterialsFilter().
  // Each rebuild makes a new filter; without a material list it is null and the tree comes out
  // empty.
  FMaterialsFilter = FMaterials ? FMaterials->CreateFilter({FMaterialClass}) : nullptr;
  IModelTreeView* view = View();
  view->BeginUpdate();
  // The selection and the records refer to the view's nodes, so both are emptied along with the
  // view; otherwise they would still refer to rows of the former tree.
  FRows.Selection.Clear();
  // After SetViewCriteria this is already the new manager, given records the former one filled, so
  // DoOnFreeNode must not rely on the manager's own groups.
  for (auto& [node, data] : FRows.Nodes) FTreeManager->DoOnFreeNode(data);
  view->Clear();
  FRows.Nodes.clear();
  const TTreeNodeComparer comparer = [this](TVirtualNode* A, TVirtualNode* B) { return CompareNodes(A, B); };
  FRows.Fill(*view, *FTreeManager, comparer);
  view->EndUpdate();
  view->Invalidate();
}

// A row without a record compares as an empty text and comes first. Digits compare as characters:
// "Clay 10" stands before "Clay 2". Texts that differ only in ASCII case are equal.
int TMaterialsTree::CompareNodes(TVirtualNode* ANode1, TVirtualNode* ANode2) {
  const TMaterialsTreeNodeData* a = NodeData(ANode1);
  const TMaterialsTreeNodeData* b = NodeData(ANode2);
  const std::string x = a ? AsciiUpperCase(a->Text) : std::string();
  const std::string y = b ? AsciiUpperCase(b->Text) : std::string();
  const int order = x.compare(y);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TMaterialsTreeNodeData* TMaterialsTree::NodeData(TVirtualNode* ANode) { return FRows.Data(ANode); }

std::vector<TVirtualNode*> TMaterialsTree::RowsInTreeOrder() { return TTreeRowSelection::RowsInTreeOrder(*View()); }

bool TMaterialsTree::SelectMaterial(const TUniqueID& AUniqueID) { return FRows.SelectMaterial(*View(), AUniqueID); }

void TMaterialsTree::ClearSelection() { FRows.ClearSelection(*View()); }

void TMaterialsTree::SetSelected(TVirtualNode* ANode, bool AValue) { FRows.SetSelected(*View(), ANode, AValue); }

bool TMaterialsTree::IsSelected(TVirtualNode* ANode) const { return FRows.Selection.Has(ANode); }

void TMaterialsTree::FocusNode(TVirtualNode* ANode) { TTreeRowSelection::FocusRow(*View(), ANode); }

TQvxMaterial* TMaterialsTree::GetSelectedMaterial() { return FRows.FocusedMaterial(*View()); }

std::vector<TQvxMaterial*> TMaterialsTree::GetSelectedMaterials() { return FRows.SelectedMaterials(*View()); }

TQvxMaterial* TMaterialsTree::GetUnselectedMaterialNearFocusedNode() {
  return FRows.UnselectedMaterialNearFocus(*View());
}

void TMaterialsTree::FocusChanged(TVirtualNode* ANode, int) {
  // When no row has the focus the selection stays as it is, but the listener is still told.
  if (ANode) {
    FRows.Selection.SelectOnly(ANode);
    View()->Invalidate();
  }
  if (OnFocusChanged) OnFocusChanged();
}

bool TMaterialsTree::DragAllowed(TVirtualNode* ANode) {
  const TMaterialsTreeNodeData* data = NodeData(ANode);
  // Group rows are refused before the strategy is asked, so it is never handed a null material.
  if (!data || !data->Material) return false;
  return !FMaterialsTreeDragStrategy || FMaterialsTreeDragStrategy->IsDragAllowed(data->Material);
}

// A null source fails the cast and is refused as well.
bool TMaterialsTree::DragOver(const TObject* ASource) const {
  return ASource != this && dynamic_cast<const TMaterialsTree*>(ASource) != nullptr;
}

void TMaterialsTree::DragDrop(TMaterialsTree* ASource) {
  // Checks the source again, so a drop from the tree itself or from null does not reach the
  // handler.
  if (DragOver(ASource) && FDoOnDragDrop) FDoOnDragDrop(ASource, this);
}

void TMaterialsTree::StartDrag() {
  if (FMaterialsTreeDragStrategy) FMaterialsTreeDragStrategy->StartDrag();
}

void TMaterialsTree::EndDrag() {
  if (FMaterialsTreeDragStrategy) FMaterialsTreeDragStrategy->EndDrag();
}

void TMaterialsTree::DblClick() {
  if (FDoOnDblClick) FDoOnDblClick(this);
}

}  // namespace qvx
