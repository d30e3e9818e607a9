// The explorer's side of the window. The views' side (ModelExplorerTreeOpen.cpp)
// is apart: both layers have a class named TVisibilityManager.
#include "ui/views/qt/ModelExplorerTreeForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/MessageBoxes.h"
#include "core/Observers.h"
#include "model/datamodel/EntityModel.h"
#include "core/Translate.h"
#include "model/AccessStrategyIP_Model.h"
#include "model/QvxInterpreter_Virtual.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Format.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/CutVolume.h"
#include "ui/explorer/ProjectModelExplorer.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace model_explorer_tree_form {

// The eye icons (0 to 10) and the check boxes (9 to 20) of the explorer's tree.
const TTreeImageList& EyeImages() {
  // Made on first use and kept until the program ends, so the address the constructor hands to
  // FTree->SetImageList stays valid however many of these windows come and go.
  static const TTreeImageList images{"ModelExplorerEyes", 16, 16};
  return images;
}
const TTreeImageList& CheckImages() {
  // The name is more than a label: TExplorerTreeView tells the two lists apart by it when it
  // chooses which picture to paint.
  static const TTreeImageList images{"ModelExplorerChecks", 16, 16};
  return images;
}

// An eye: 0 mixed, 1 opaque, 2 70%, 3 30%, 4 wireframe, 5 invisible; 6 to 10
// the looks 1 to 5 chosen automatically (drawn lighter, with a dot).
QImage EyePicture(int AIndex) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before the range check below: an index
  // outside 0 to 10 then gives an empty picture instead of noise.
  image.fill(Qt::transparent);
  if (AIndex < 0 || AIndex > 10) return image;
  const bool automatic = AIndex >= 6;
  // Index 8, for example, is automatic and becomes look 3, the 30% pupil. The mixed look has no
  // automatic form, as the lowest automatic index, 6, maps to look 1.
  const int look = automatic ? AIndex - 5 : AIndex;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = automatic ? QColor(110, 120, 135) : QColor(30, 60, 110);
  QPainterPath eye;
  eye.moveTo(1.5, 8);
  eye.quadTo(8, 1.5, 14.5, 8);
  eye.quadTo(8, 14.5, 1.5, 8);
  painter.setPen(QPen(ink, 1.2));
  // The opacity of the pupil. Look 1 keeps the full 1.0; looks 4 and 5 set 0, which skips the
  // filled pupil below, so that wireframe gets a dotted ring and invisible gets none.
  double fill = 1.0;
  switch (look) {
    case 0: fill = 0.5; break;
    case 2: fill = 0.7; break;
    case 3: fill = 0.3; break;
    case 4:
    case 5: fill = 0.0; break;
    default: break;
  }
  QColor white = Qt::white;
  painter.setBrush(white);
  painter.drawPath(eye);
  if (fill > 0) {
    QColor pupil = ink;
    pupil.setAlphaF(fill);
    painter.setBrush(pupil);
    painter.setPen(Qt::NoPen);
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock: a
    // start of 90 and a span of 180 fill the left half of the pupil, which marks the mixed look.
    if (look == 0) painter.drawPie(QRectF(5, 5, 6, 6), 90 * 16, 180 * 16);
    else painter.drawEllipse(QRectF(5, 5, 6, 6));
  } else if (look == 4) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.0, Qt::DotLine));
    painter.drawEllipse(QRectF(5, 5, 6, 6));
  }
  // Drawn after the eye, so that the stroke lies over its outline and white.
  if (look == 5) {
    painter.setPen(QPen(QColor(190, 40, 40), 1.6));
    painter.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
  }
  if (automatic) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 150, 60));
    painter.drawEllipse(QRectF(11.5, 11.5, 4, 4));
  }
  return image;
}

// A check box: 9 unchecked, 11 pressed; 13 checked, 15 pressed; 17 mixed, 19
// pressed; 20 none.
QImage CheckPicture(int AIndex) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Index 20, the row without a check box, ends here too and gives a transparent picture.
  if (AIndex < 9 || AIndex > 19) return image;
  // Pressed changes only the fill of the box. The mark is chosen separately below, so 15 is a
  // tinted box with a tick and 19 a tinted box with a square.
  const bool pressed = AIndex == 11 || AIndex == 15 || AIndex == 19;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(90, 100, 115), 1.0));
  painter.setBrush(pressed ? QColor(214, 224, 238) : QColor(Qt::white));
  painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
  if (AIndex == 13 || AIndex == 15) {
    painter.setPen(QPen(QColor(30, 60, 110), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath mark;
    mark.moveTo(4.8, 8.2);
    mark.lineTo(7.0, 10.6);
    mark.lineTo(11.4, 5.2);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);
  } else if (AIndex == 17 || AIndex == 19) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 60, 110));
    painter.drawRect(QRectF(5, 5, 6, 6));
  }
  return image;
}

// The tree view with the explorer's check boxes.
class TExplorerTreeView final : public TQtVirtualTreeView {
public:
  // The view asks for each picture through ImageLookup. A list whose name is not that of the check
  // boxes is taken for the eyes, so a third list would need a case of its own here.
  explicit TExplorerTreeView(QWidget* AParent) : TQtVirtualTreeView(AParent) {
    ImageLookup = [](const TTreeImageList& AImages, int AIndex) {
      return AImages.Name == model_explorer_tree_form::CheckImages().Name ? CheckPicture(AIndex) : EyePicture(AIndex);
    };
  }
  // The qualified name is needed: inside the class a plain CheckImages() finds this member, which
  // would call itself instead of the function that owns the list.
  const TTreeImageList* CheckImages() override { return &model_explorer_tree_form::CheckImages(); }
};

// Place markers such as %1 must survive the translation, as callers fill them in with arg()
// afterwards.
QString Translated(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

}  // namespace model_explorer_tree_form

using namespace model_explorer_tree_form;

// The order of the steps matters: the widgets come first, then the explorer gets its callbacks and
// its project, then the tree is built over both, and only then are the selection, the view and the
// model watched. The first Refresh comes last, when everything it reads is in place.
TFrmModelExplorerTree::TFrmModelExplorerTree(QWidget* AParent, const TModelExplorerTreeSource& ASource)
    : QWidget(AParent, Qt::Tool),
      FView(ASource.View),
      FExplorer(std::make_unique<TProjectModelExplorer>()),
      FRedraw(ASource.Redraw),
      FObjectManager(ASource.ObjectManager),
      FInterpreter(ASource.Interpreter) {
  // Runs for each window made. The explorer object exists by now, from the initialiser list, but
  // it gets its project only further down, after this registration.
  RegisterProjectModelExplorer();
  setObjectName("FrmModelExplorerTree");
  // Closing the window also frees it, by a deferred deletion, so a pointer kept to it elsewhere
  // does not outlive the close.
  setAttribute(Qt::WA_DeleteOnClose);
  QString title = Translated("Model explorer");
  if (!ASource.ProjectName.isEmpty()) title += QStringLiteral(" - ") + ASource.ProjectName;
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  // A child of the window, so Qt frees it only after the body of the destructor has run. The
  // destructor therefore has to unhook it from FTree by hand.
  FTreeView = new TExplorerTreeView(this);
  FTreeView->setObjectName("tvModelTree");
  // A right click then arrives as customContextMenuRequested, which is connected to ShowPopupAt
  // below.
  FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FTreeView, 1);

  // The selection: what the selected objects share.
  auto* selection = new QGroupBox(Translated("Selection"), this);
  selection->setObjectName("gbSelection");
  auto* selectionLayout = new QVBoxLayout(selection);
  selectionLayout->setContentsMargins(6, 4, 6, 6);
  FSelectionCaption = new QLabel(selection);
  FSelectionCaption->setObjectName("lblSelection");
  FSelectionCaption->setWordWrap(true);
  selectionLayout->addWidget(FSelectionCaption);
  // Holds just the rows that refreshSelection removes and builds again; the caption above it stays
  // and only changes its text.
  FSelectionBox = new QWidget(selection);
  FSelectionRows = new QFormLayout(FSelectionBox);
  FSelectionRows->setContentsMargins(0, 0, 0, 0);
  selectionLayout->addWidget(FSelectionBox);
  layout->addWidget(selection);

  auto* bottom = new QHBoxLayout;
  // Shows what the view is cut to, and also the message of a cut that failed, which stands until
  // the next refreshSelection writes over it.
  FCutLine = new QLabel(this);
  FCutLine->setObjectName("lblCut");
  FCutLine->setWordWrap(true);
  bottom->addWidget(FCutLine, 1);
  FUndo = new QPushButton(Translated("&Undo"), this);
  FUndo->setObjectName("btnUndo");
  bottom->addWidget(FUndo);
  layout->addLayout(bottom);
  connect(FUndo, &QPushButton::clicked, this, [this] { undo(); });
  auto* undoKey = new QShortcut(QKeySequence::Undo, this);
  // The key works wherever the focus is in this window. Unlike the button it is not disabled when
  // there is nothing to undo, so undo() checks for itself.
  undoKey->setContext(Qt::WindowShortcut);
  connect(undoKey, &QShortcut::activated, this, [this] { undo(); });
  CloseOnEscape(*this);

  FExplorer->IsCurrentPhase = ASource.IsCurrentPhase;
  // The callback is copied into the lambda, since ASource is a reference that need not outlive the
  // constructor. Without a callback the explorer's own handler is left as it is.
  if (ASource.SwitchPhase)
    FExplorer->OnSwitchPhase = [this, switchPhase = ASource.SwitchPhase](TQvxObservableObject* AStage) {
      // A refused switch leaves the tree as it stands and passes the refusal on.
      if (!switchPhase(AStage)) return false;
      // The tree of the new phase's model, once the click that asked for it has ended.
      QTimer::singleShot(0, this, [this] { Refresh(); });
      return true;
    };
  // The phase callbacks are set before this call, so they are in place as soon as the explorer has
  // a project to ask about.
  FExplorer->SetProject(ASource.Model, ASource.Phases, ASource.ViewStates, ASource.ObjectManager);
  if (!ASource.AppIdentifier.empty()) FExplorer->LoadAutoMapping(ASource.AppIdentifier);
  // Hooked up only after the project and the mapping are loaded, so that nothing reported while
  // loading asks the view to redraw.
  FExplorer->OnViewStatesChanged = [this] { viewChanged(); };

  // FTree works on both the view and the explorer, so it is made after them and has to go before
  // them; the destructor resets it explicitly.
  FTree = std::make_unique<TProjectModelTree>(FTreeView, *FExplorer);
  FTreeView->SetTree(FTree.get());
  FTreeView->SetColumns({{Translated("Model").toStdString(), 280}});
  FTree->SetImageList(&EyeImages());
  // The tree decides what a press means (on an eye, a check box or a caption) and receives the
  // view's own handling as AInherited, to call it where it applies.
  FTreeView->SetOnMouseDown([this](bool ACtrl, int X, int Y, const THitInfo& AHitInfo,
                                   const std::function<void(const THitInfo&)>& AInherited) {
    FTree->MouseDown(ACtrl, X, Y, AHitInfo, AInherited);
  });
  FTreeView->SetOnMouseUp(
      [this](bool, int X, int Y, const THitInfo& AHitInfo, const std::function<void(const THitInfo&)>& AInherited) {
        FTree->MouseUp(X, Y, AHitInfo, AInherited);
      });
  connect(FTreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& APoint) { ShowPopupAt(APoint); });
  FTree->Attach();
  FSelectionObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject*) { selectionChanged(); }));
  if (TObservable* selected = FExplorer->Controllers()->SelectedStateObservable())
    selected->AttachObserver(FSelectionObserver.get());
  // The window goes with its view, and lets go of the project's objects at once: the project goes next.
  if (ASource.View)
    connect(ASource.View, &QObject::destroyed, this, [this] {
      // The view is already being destroyed here, and close() only schedules the deletion of this
      // window, which TModalDialogsAbove may hold back further while a modal loop runs. The
      // destructor can thus run after the project is gone, so everything that leads to it is
      // dropped first. With FRedraw empty the destructor asks no dead view to redraw; with
      // FObjectManager and FInterpreter null nothing can be undone or edited meanwhile.
      releaseModel();
      FExplorer->SetProject(nullptr, nullptr, nullptr, nullptr);
      FObjectManager = nullptr;
      FInterpreter = nullptr;
      FRedraw = nullptr;
      close();
    });
  if (ASource.Model) {
    FModel = ASource.Model;
    auto handler = TMulticastEvent<TModel*>::MakeAnonymousHandler([this](TModel*) { modelChanged(); });
    FModel->OnModelChanged().AddHandler(handler);
    // Kept because the same handler must be given back to RemoveHandler in releaseModel; a new one
    // made from the same lambda would not be the one registered.
    FModelChanged = handler;
  }
  resize(360, 600);
  Refresh();
  // Wholly on the main window's screen (at most as tall as it), at the size the user gave it when there is one.
  PlaceTopLevelWindow(this);
}

// Takes the window out of everything that could still call it: the cut first, while the explorer
// and the redraw callback are intact, then the model's event and the selection observer, and last
// the tree view, which lives on until the base class frees its children.
TFrmModelExplorerTree::~TFrmModelExplorerTree() {
  // The cut is the window's: the view shows the whole model again.
  if (FExplorer->Cut()) {
    // The cut goes before the redraw, as the view would otherwise paint the cut model once more.
    FExplorer->RemoveCut();
    if (FRedraw) FRedraw();
  }
  releaseModel();
  FSelectionObserver->DetachFromAll();
  // These handlers use FTree, so they are taken off, and the view lets go of the tree, before
  // FTree is freed.
  FTreeView->SetOnMouseDown(nullptr);
  FTreeView->SetOnMouseUp(nullptr);
  FTreeView->SetTree(nullptr);
  FTree.reset();
}

// Brings tree and selection panel up to date at once, without the delay of selectionChanged. It
// opens every category that has children, so one the user had closed opens again. RunBeforePaint
// runs before the walk, which reads the nodes, and again after the expanding, so that neither
// waits for the next paint.
void TFrmModelExplorerTree::Refresh() {
  FTreeView->RunBeforePaint();
  // The categories open: their objects are what the user looks for.
  for (TVirtualNode* node = FTreeView->FirstChild(FTreeView->RootNode()); node; node = FTreeView->NextSibling(node))
    if (FTreeView->ChildCount(node) > 0 && !FTreeView->IsExpanded(node)) FTreeView->SetExpanded(node, true);
  FTreeView->RunBeforePaint();
  FTreeView->viewport()->update();
  refreshSelection();
}

// May be called twice, first when the view is destroyed and then from the destructor: both fields
// are cleared, so the second call finds nothing to remove.
void TFrmModelExplorerTree::releaseModel() {
  if (FModel && FModelChanged) FModel->OnModelChanged().RemoveHandler(FModelChanged);
  FModel = nullptr;
  FModelChanged.reset();
}

void TFrmModelExplorerTree::modelChanged() {
  // The model was built for another step or phase (while it is read): the explorer follows once that is done.
  QTimer::singleShot(0, this, [this] {
    // Asked when the timer fires, not when the model reports. A load that reports several times
    // queues several timers; once the first has rebuilt the explorer, the others find it up to
    // date and leave.
    if (!FExplorer->IsStale()) return;
    FExplorer->Rebuild();
    Refresh();
  });
}

void TFrmModelExplorerTree::viewChanged() {
  if (FRedraw) FRedraw();
  // The nodes stay the same and only their eyes and check boxes may look different, so a repaint
  // is enough and the user's open and closed nodes are kept.
  FTreeView->viewport()->update();
  selectionChanged();
}

void TFrmModelExplorerTree::selectionChanged() {
  // After the click (or the command) that changed it has run to its end.
  if (FSelectionPending) return;
  // Joins a burst of changes into one rebuild: five notices before the event loop runs again queue
  // one timer. The delay also matters for edits, since refreshSelection deletes the editors while
  // a commit arrives from within an editor's own signal.
  FSelectionPending = true;
  // With the window as its context the timer is dropped when the window is freed first.
  QTimer::singleShot(0, this, [this] {
    FSelectionPending = false;
    refreshSelection();
  });
}

// Rebuilds the panel from nothing: the undo button, the cut line, then the caption and the editors
// for what is selected now. Pointers to earlier editors are invalid afterwards.
void TFrmModelExplorerTree::refreshSelection() {
  // Also cleared for direct calls, such as the one from Refresh. A timer queued earlier still
  // fires and merely rebuilds the panel once more.
  FSelectionPending = false;
  const bool undoable = canUndo();
  FUndo->setEnabled(undoable);
  // undoable implies that FObjectManager is set, which is why the name can be read without a check
  // of its own.
  FUndo->setToolTip(undoable
                        ? Translated("Undo %1 (Ctrl+Z)").arg(QString::fromStdString(FObjectManager->GetUndoName(0)))
                        : Translated("Nothing to undo"));
  if (FExplorer->Cut()) {
    QStringList sources;
    for (const std::string& caption : FExplorer->CutSources()) sources << QString::fromStdString(caption);
    FCutLine->setText(Translated("View cut to: %1").arg(sources.join(", ")));
  } else {
    FCutLine->clear();
  }
  for (auto& [name, editor] : FEditors) {
    (void)name;
    // removeRow deletes the label and the editor of the row, not just their places in the layout,
    // so FEditors holds dangling pointers until it is cleared right after the loop.
    FSelectionRows->removeRow(editor);
  }
  FEditors.clear();
  const std::vector<TProjectModelObject*> objects = FExplorer->SelectedObjects();
  if (objects.empty()) {
    FSelectionCaption->setText(Translated("No object selected. Click an object to select it, Ctrl+click to add one."));
    return;
  }
  QStringList captions;
  for (TProjectModelObject* object : objects) captions << QString::fromStdString(object->Caption());
  FSelectionCaption->setText(objects.size() == 1
                                 ? captions.front()
                                 : Translated("%1 objects: %2").arg(objects.size()).arg(captions.join(", ")));
  TAggregateList* aggregate = FExplorer->Controllers()->AsAggregateList();
  if (!aggregate) return;
  // Properties of the objects themselves get their bare name as key. A key without a dot is how
  // selectionProperty recognises them.
  for (int i = 0; i < aggregate->GetIntrinsicPropertiesCount(); ++i) {
    TQvxIntrinsicProperty* property = aggregate->GetIntrinsicProperty(i);
    if (property && property->GetName() != "Name") addSelectionEditor(*property, property->GetName(), 0);
  }
  // The user features the selected objects share (a shared material, the staged "active" feature, features nested
  // in features), each under its caption with its shared properties; an edit reaches every selected object.
  std::function<void(TQvxUserFeature&, const std::string&, int)> addFeature =
      [&](TQvxUserFeature& AFeature, const std::string& APath, int ADepth) {
        // Adds a feature depth first: its header, its own properties, then its nested features one
        // level further in. The path grows with each level, so property C of feature B inside
        // feature A has the key "A.B.C" and is indented by 8 spaces.
        auto* header = new QLabel(FSelectionBox);
        header->setText(QString(ADepth * 4, QChar(' ')) + QString::fromStdString(AFeature.GetCaption()));
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header->setObjectName(QString::fromStdString("lbl" + APath));
        FSelectionRows->addRow(header);
        // The header is listed among the editors only so that the next rebuild removes its row.
        // The "#" keeps its key apart from those of the properties, so a lookup by a feature's
        // path does not return a label.
        FEditors.emplace_back("#" + APath, header);
        for (int i = 0; i < AFeature.GetIntrinsicPropertiesCount(); ++i)
          if (TQvxIntrinsicProperty* property = AFeature.GetIntrinsicProperty(i))
            addSelectionEditor(*property, APath + "." + property->GetName(), ADepth + 1);
        for (int i = 0; i < AFeature.GetUserFeaturesCount(); ++i)
          if (TQvxUserFeature* nested = AFeature.GetUserFeature(i))
            addFeature(*nested, APath + "." + nested->GetName(), ADepth + 1);
      };
  for (int i = 0; i < aggregate->AggregateUserFeatureCount(); ++i)
    if (TQvxUserFeature* feature = aggregate->GetAggregateUserFeature(i)) addFeature(*feature, feature->GetName(), 0);
}

// Gives one property its row: a check box for a boolean, greyed when it cannot be edited, a line
// edit for any other editable property, and a plain label for the rest. Unpublished properties get
// no row.
void TFrmModelExplorerTree::addSelectionEditor(TQvxIntrinsicProperty& AProperty, const std::string& AKey, int ADepth) {
  if (!AProperty.IsPublished()) return;
  TQvxIntrinsicProperty* property = &AProperty;
  const TASIP_Model& strategy = TASIP_Model::GetASIP_Model_ForIP(property);
  // Edits run through the interpreter, so without one every property is shown for reading only.
  const bool editable = FInterpreter && !property->ReadOnly() && strategy.GetIsValidForWriting(property, nullptr);
  const std::string& name = property->GetName();
  const QString label =
      QString(ADepth * 4, QChar(' ')) +
      QString::fromStdString(TranslateText(property->PropertyCaption().empty() ? name : property->PropertyCaption()));
  QWidget* editor = nullptr;
  if (auto* flag = dynamic_cast<TIPBoolean*>(property)) {
    auto* box = new QCheckBox(FSelectionBox);
    if (strategy.HasVariousValues(property, nullptr)) {
      // Where the objects differ the box starts half checked. Qt steps a three-state box from half
      // checked to checked, so the first click sends true and sets the property on all of them.
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      box->setChecked(flag->GetValue());
    }
    box->setEnabled(editable);
    // The key is captured and not the property, which is looked up again at the commit, as the
    // selection may have changed by then. The clicked signal answers only to the user, so the
    // states set above commit nothing.
    connect(box, &QCheckBox::clicked, this, [this, AKey](bool AChecked) { commit(AKey, AChecked); });
    editor = box;
  } else if (editable) {
    auto* line = new QLineEdit(QString::fromStdString(strategy.GetValueText(property, nullptr)), FSelectionBox);
    // Sent on Enter and also when the field merely loses the focus, so commitText has to recognise
    // text that was not changed.
    connect(line, &QLineEdit::editingFinished, this, [this, AKey, line] { commitText(AKey, line->text()); });
    editor = line;
  } else {
    editor = new QLabel(QString::fromStdString(strategy.GetValueText(property, nullptr)), FSelectionBox);
  }
  editor->setObjectName(QString::fromStdString("edt" + AKey));
  FSelectionRows->addRow(label + ":", editor);
  FEditors.emplace_back(AKey, editor);
}

// Finds the property for a key made by refreshSelection, or null when the selection no longer has
// it. In "A.B.C", A is sought among the aggregated features, the loop takes B from the nested ones
// of A, and C, the rest after the last dot, is the property. The dot separates the parts, so a
// name that contains one cannot be found this way.
TQvxIntrinsicProperty* TFrmModelExplorerTree::selectionProperty(const std::string& AKey) const {
  TAggregateList* aggregate = FExplorer->Controllers()->AsAggregateList();
  if (!aggregate) return nullptr;
  const std::size_t dot = AKey.find('.');
  if (dot == std::string::npos) return aggregate->GetIntrinsicPropertyByName(AKey);
  // "Feature.Nested.Property": the aggregated feature of that name, its nested ones, then the property.
  TQvxUserFeature* feature = nullptr;
  const std::string root = AKey.substr(0, dot);
  for (int i = 0; i < aggregate->AggregateUserFeatureCount() && !feature; ++i)
    if (TQvxUserFeature* candidate = aggregate->GetAggregateUserFeature(i); candidate && candidate->GetName() == root)
      feature = candidate;
  std::size_t from = dot + 1;
  // Ends at the last part, which has no dot after it, or as soon as a nested feature is missing;
  // feature is then null and so is the result.
  for (std::size_t next = AKey.find('.', from); feature && next != std::string::npos; next = AKey.find('.', from)) {
    const std::string part = AKey.substr(from, next - from);
    TQvxUserFeature* nested = nullptr;
    for (int i = 0; i < feature->GetUserFeaturesCount() && !nested; ++i)
      if (TQvxUserFeature* candidate = feature->GetUserFeature(i); candidate && candidate->GetName() == part)
        nested = candidate;
    feature = nested;
    from = next + 1;
  }
  return feature ? feature->GetIntrinsicPropertyByName(AKey.substr(from)) : nullptr;
}

// The pointer holds only until the next refreshSelection, which deletes the editors.
QWidget* TFrmModelExplorerTree::SelectionEditor(const std::string& APropertyName) const {
  for (const auto& [name, editor] : FEditors)
    if (name == APropertyName) return editor;
  return nullptr;
}

void TFrmModelExplorerTree::commit(const std::string& APropertyName, bool AValue) {
  commitValue(APropertyName, TVarRec(AValue));
}

void TFrmModelExplorerTree::commitText(const std::string& APropertyName, const QString& AText) {
  TQvxIntrinsicProperty* property = selectionProperty(APropertyName);
  // The selection may have changed since the editor was made, leaving the key without a property.
  if (!property) return;
  const std::string text = AText.trimmed().toStdString();
  // The text as shown (a value, or "<Various>" where the objects differ) left as it was changes nothing.
  if (text == TASIP_Model::GetASIP_Model_ForIP(property).GetValueText(property, nullptr)) return;
  // A number goes to the command as a number, read as the user writes numbers; anything else is refused.
  if (dynamic_cast<TIPDouble*>(property) || dynamic_cast<TIPInteger*>(property)) {
    double value = 0;
    const bool integer = dynamic_cast<TIPInteger*>(property) != nullptr;
    // For an integer property 2.5 is refused because its whole part is 2, and 3000000000 because
    // it exceeds 2147483647. The limit is on the absolute value, so -2147483648 is refused as
    // well. The test has to come before the cast below, since converting a double out of range to
    // int32 is undefined.
    if (!TryStrToFloat(text, value) || (integer && (value != std::trunc(value) || std::fabs(value) > 2147483647.0))) {
      ShowErrorMessage(Format(TranslateText("'%s' is not a valid value of %s"), {text, property->GetName()}),
                       TranslateText("Selection"));
      // Builds the editor again from the stored value, which replaces the refused text.
      selectionChanged();
      return;
    }
    commitValue(APropertyName, integer ? TVarRec(static_cast<std::int32_t>(value)) : TVarRec(value));
    return;
  }
  commitValue(APropertyName, TVarRec(text));
}

void TFrmModelExplorerTree::commitValue(const std::string& APropertyName, const TVarRec& AValue) {
  // The objects of a model built before a step change are gone: the window shows the new model instead.
  if (FExplorer->IsStale()) {
    FExplorer->Rebuild();
    Refresh();
    return;
  }
  TQvxIntrinsicProperty* property = selectionProperty(APropertyName);
  if (property && FInterpreter) {
    // Read before the edit: noteEdit learns from the difference whether the edit left a step to
    // undo.
    const int before = FObjectManager ? FObjectManager->UndoCount() : 0;
    TASIP_Model::GetASIP_Model_ForIP(property).SetValue(property, AValue, FInterpreter, nullptr);
    noteEdit(before);
  }
  // Reached also when the property is gone or the value was not taken, so that the editors return
  // to what the objects really hold.
  selectionChanged();
}

// FOwnEdits keeps the undo count reached after each edit made here. From a count of 5, two edits
// give 6 and 7. If the project then adds a step of its own (8) and the window edits again (9), the
// last entry 7 differs from the 8 before that edit, so the list is emptied and holds just 9.
void TFrmModelExplorerTree::noteEdit(int AUndoCountBefore) {
  if (!FObjectManager) return;
  const int after = FObjectManager->UndoCount();
  // The count did not grow, so the edit recorded no step and there is nothing here to take back.
  if (after <= AUndoCountBefore) return;
  // An edit of the project since the window's last one makes the earlier ones the project's.
  if (!FOwnEdits.empty() && FOwnEdits.back() != AUndoCountBefore) FOwnEdits.clear();
  FOwnEdits.push_back(after);
}

// The newest step counts as the window's own while the undo count is still the one noted after its
// last edit. A step the project adds on top disables undo here.
bool TFrmModelExplorerTree::canUndo() const {
  return FObjectManager && !FOwnEdits.empty() && FOwnEdits.back() == FObjectManager->UndoCount();
}

void TFrmModelExplorerTree::undo() {
  // Only the window's own edits: the project's other steps (those of loading it among them) are not its to take back.
  if (!canUndo()) return;
  // Taken off before the step is undone, so the list already fits the lower count: with 6 and 7
  // noted, 6 remains, the count drops to 6, and the earlier edit can be undone next.
  FOwnEdits.pop_back();
  FObjectManager->Undo();
  FTreeView->viewport()->update();
  selectionChanged();
}

void TFrmModelExplorerTree::ShowPopupAt(const QPoint& APoint) {
  TObject* clicked = nullptr;
  // The tree names the clicked object through this callback while RightMouseDown runs. It captures
  // a local variable by reference, so it is removed right after the call.
  FTree->OnSummonPopupMenu = [&clicked](TObject* AObject, TQvxObject*, int, int) { clicked = AObject; };
  FTree->RightMouseDown(APoint.x(), APoint.y(), nullptr);
  FTree->OnSummonPopupMenu = nullptr;
  TProjectModelObject* object = nullptr;
  if (auto* controller = dynamic_cast<TController*>(clicked))
    object = dynamic_cast<TProjectModelObject*>(controller->ModelObject());
  // The popup is for the selection; a click on an object outside it is for that object.
  std::vector<TProjectModelObject*> objects = FExplorer->SelectedObjects();
  // With A and B selected, a right click on A serves both, while one on C serves C alone. A click
  // on empty space or on a row that is no model item, such as a category, keeps the selection.
  if (object && object->IsModelItem() && std::find(objects.begin(), objects.end(), object) == objects.end())
    objects = {object};
  // Deferred, because the old menu may still be handling an event, such as the one that led here.
  if (FPopup) FPopup->deleteLater();
  FPopup = new QMenu(this);
  FPopup->setObjectName("ppmModelExplorer");
  QAction* show = FPopup->addAction(Translated("Show"));
  QAction* hide = FPopup->addAction(Translated("Hide"));
  FPopup->addSeparator();
  QAction* cut = FPopup->addAction(Translated("Cut to selection"));
  QAction* uncut = FPopup->addAction(Translated("Remove cut"));
  show->setObjectName("mnuShow");
  hide->setObjectName("mnuHide");
  cut->setObjectName("mnuCut");
  uncut->setObjectName("mnuRemoveCut");
  show->setEnabled(!objects.empty());
  hide->setEnabled(!objects.empty());
  cut->setEnabled(!objects.empty());
  // Depends on the cut and not on the selection, so a cut can be removed with nothing selected.
  uncut->setEnabled(FExplorer->Cut() != nullptr);
  // The objects are captured by copy: popup() returns at once, and the action is triggered after
  // the local list is gone. The view is told once after the loop, not for each object.
  connect(show, &QAction::triggered, this, [this, objects] {
    for (TProjectModelObject* item : objects) FExplorer->SetChecked(item, true);
    viewChanged();
  });
  connect(hide, &QAction::triggered, this, [this, objects] {
    for (TProjectModelObject* item : objects) FExplorer->SetChecked(item, false);
    viewChanged();
  });
  connect(cut, &QAction::triggered, this, [this, objects] {
    // refreshSelection is left out on failure, since it would clear the message straight away.
    if (!FExplorer->CutTo(objects)) FCutLine->setText(Translated("The objects share no part of the model."));
    else refreshSelection();
  });
  connect(uncut, &QAction::triggered, this, [this] {
    FExplorer->RemoveCut();
    refreshSelection();
  });
  // For a scroll area the requested point is in viewport coordinates, so it is the viewport that
  // maps it to the screen.
  FPopup->popup(FTreeView->viewport()->mapToGlobal(APoint));
}

QWidget* TFrmModelExplorerTree::TreeViewport() const { return FTreeView->viewport(); }

// Lists the rows in the order they stand on the screen, two spaces for each level, going down into
// expanded nodes only. A hidden node is left out with everything below it, and a node without a
// model object shows as "?".
std::vector<std::string> TFrmModelExplorerTree::RowCaptions() const {
  std::vector<std::string> rows;
  const std::function<void(TVirtualNode*, int)> walk = [&](TVirtualNode* AParent, int ALevel) {
    for (TVirtualNode* node = FTreeView->FirstChild(AParent); node; node = FTreeView->NextSibling(node)) {
      if (!FTreeView->IsVisible(node)) continue;
      TController* controller = GetController(FTreeView->NodeData(node));
      auto* object = controller ? dynamic_cast<TProjectModelObject*>(controller->ModelObject()) : nullptr;
      rows.push_back(std::string(static_cast<std::size_t>(2 * ALevel), ' ') + (object ? object->Caption() : "?"));
      if (FTreeView->IsExpanded(node)) walk(node, ALevel + 1);
    }
  };
  walk(FTreeView->RootNode(), 0);
  return rows;
}

// Gives a point in viewport coordinates on the first row with that caption, searching depth first
// through expanded nodes, or (-1, -1) when there is none. The row must therefore be opened
// beforehand. With an indentation of 20, a row at level 1 and an offset of 12 give x = 2 * 20 + 12
// = 52.
QPoint TFrmModelExplorerTree::rowPoint(const std::string& ACaption, int AOffset) const {
  const std::function<TVirtualNode*(TVirtualNode*)> find = [&](TVirtualNode* AParent) -> TVirtualNode* {
    for (TVirtualNode* node = FTreeView->FirstChild(AParent); node; node = FTreeView->NextSibling(node)) {
      TController* controller = GetController(FTreeView->NodeData(node));
      auto* object = controller ? dynamic_cast<TProjectModelObject*>(controller->ModelObject()) : nullptr;
      if (object && object->Caption() == ACaption) return node;
      if (FTreeView->IsExpanded(node))
        if (TVirtualNode* found = find(node)) return found;
    }
    return nullptr;
  };
  TVirtualNode* node = find(FTreeView->RootNode());
  if (!node) return {-1, -1};
  const QRect cell = FTreeView->visualRect(FTreeView->IndexOf(node));
  const int level = FTreeView->NodeData(node)->Level();
  return {(level + 1) * FTreeView->indentation() + AOffset, cell.center().y()};
}

// The tree draws the eye 4 pixels into the row, 18 wide, and the check box after it.
QPoint TFrmModelExplorerTree::CheckBoxPoint(const std::string& ACaption) const {
  // With an eye 18 wide the offset is 30, the middle of a 16 pixel box that starts at 22.
  return rowPoint(ACaption, 4 + FTree->GetEyeWidth() + 8);
}

QPoint TFrmModelExplorerTree::EyePoint(const std::string& ACaption) const { return rowPoint(ACaption, 4 + 8); }

// Searches the model and not the tree, so objects under closed nodes are found too. An unknown
// caption gives false, just as an unchecked object does.
bool TFrmModelExplorerTree::IsChecked(const std::string& ACaption) const {
  TProjectModel* model = FExplorer->Model();
  if (!model) return false;
  const std::function<TProjectModelObject*(TProjectModelObject*)> find =
      [&](TProjectModelObject* AObject) -> TProjectModelObject* {
    if (AObject->Caption() == ACaption) return AObject;
    // The cast is unchecked: it relies on every child of a project model object being one as well.
    for (TQvxObservableObject* child : AObject->Children())
      if (TProjectModelObject* found = find(static_cast<TProjectModelObject*>(child))) return found;
    return nullptr;
  };
  TProjectModelObject* object = find(model->Root());
  return object && object->Checked();
}

// Cuts to an object named by its caption, whatever is selected. The kinds are tried in the order
// listed and the first match wins, so a soil hides a load with the same caption. The result is
// false when nothing matches or the explorer refuses the cut.
bool TFrmModelExplorerTree::CutTo(const std::string& ACaption) {
  TProjectModel* model = FExplorer->Model();
  TProjectModelObject* object = nullptr;
  for (TProjectModelKind kind : {TProjectModelKind::pmkSoil, TProjectModelKind::pmkStructure,
                                 TProjectModelKind::pmkLoad, TProjectModelKind::pmkBoundaryCondition})
    if (!object && model) object = model->ObjectByCaption(kind, ACaption);
  const bool cut = object && FExplorer->CutTo({object});
  refreshSelection();
  return cut;
}

// False from a change of the model until the timer of modelChanged has rebuilt the explorer.
bool TFrmModelExplorerTree::FollowsItsModel() const { return !FExplorer->IsStale(); }

QPoint TFrmModelExplorerTree::CaptionPoint(const std::string& ACaption) const {
  // Past the eye and 20 pixels for the check box, then 16 into the caption: 58 with an eye 18
  // wide.
  return rowPoint(ACaption, 4 + FTree->GetEyeWidth() + 20 + 16);
}

}  // namespace qvx
