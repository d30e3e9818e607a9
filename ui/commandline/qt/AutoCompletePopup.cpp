/*
 * Shows the matches in a frameless tool window and reports the chosen one through handlers.
 * SetMatches stores the texts and gives the model their count, the delegate paints each row
 * straight from those lists, and eventFilter turns keys and mouse events on the list into a
 * selection, a close or both. Tab takes another path: a filter on the application looks for a
 * visible pop-up with a current row and queues the selection. Painting and sizing share the same
 * row fonts, measure and row height, so the computed size fits what is drawn.
 */
#include "ui/commandline/qt/AutoCompletePopup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QAbstractListModel>
#include <QApplication>
#include <QPointer>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/qt/QtTexts.h"

namespace qvx {

namespace auto_complete_popup {

const QColor kListBackground(0xFA, 0xFA, 0xFA);
const QColor kTailColour(0x00, 0x00, 0x80);  // navy
const QColor kTagColour(0xB0, 0xB0, 0xB0);
constexpr int kRowPointSize = 8;

// The rows' face: the command-line editors', at 8 points.
QFont RowFont(bool ABold) {
  QFont font(ToQString(TCommandLineEditor_Virtual::GetCommandLineFontName()));
  font.setPointSize(kRowPointSize);
  font.setBold(ABold);
  return font;
}

// The digits 1 to 9 are compared with 0 in the plain font, and the result is handed to the layout
// as a flag. Both lambdas hold their own copy of the metrics, because the returned measure
// outlives the local ones.
TAutoCompleteMeasure MeasureOf(const QFont& APlain, const QFont& ABold) {
  const QFontMetrics plain(APlain), bold(ABold);
  bool digitsShareWidth = true;
  for (char digit = '1'; digit <= '9'; ++digit)
    digitsShareWidth = digitsShareWidth && plain.horizontalAdvance(QLatin1Char(digit)) == plain.horizontalAdvance('0');
  return {[plain](const std::string& AText) { return plain.horizontalAdvance(ToQString(AText)); },
          [bold](const std::string& AText) { return bold.horizontalAdvance(ToQString(AText)); }, digitsShareWidth};
}

// Draws the pop-up's rows from its lists (the items carry no text).
class TRowDelegate : public QStyledItemDelegate {
public:
  // The pop-up is also the delegate's QObject parent and deletes it, so the reference does not
  // outlive its target.
  explicit TRowDelegate(TFrmAutoComplete& APopup) : QStyledItemDelegate(&APopup), FPopup(APopup) {}

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const int row = AIndex.row();
    if (row < 0 || row >= static_cast<int>(FPopup.Matches().size())) return;
    const bool selected = AOption.state & QStyle::State_Selected;
    APainter->save();
    APainter->fillRect(AOption.rect, selected ? AOption.palette.highlight() : QBrush(kListBackground));
    const QFont plain = RowFont(false), bold = RowFont(true);
    // Infos is indexed with a row checked against Matches alone; this holds because SetMatches
    // gives both lists the same length.
    const TAutoCompleteRowLayout layout = LayoutAutoCompleteRow(
        AOption.rect.left(), AOption.rect.right(), FPopup.Matches()[static_cast<std::size_t>(row)],
        FPopup.Infos()[static_cast<std::size_t>(row)], FPopup.FixedText(), MeasureOf(plain, bold));
    // Centres the plain font's ascent and descent in the row: top 20, height 16, ascent 11 and
    // descent 3 give 20 + (16 + 11 - 3) / 2 = 32. The bold head uses the same baseline, so both
    // parts stand on one line.
    const int baseline =
        AOption.rect.top() + (AOption.rect.height() + QFontMetrics(plain).ascent() - QFontMetrics(plain).descent()) / 2;
    if (!layout.Head.empty()) {
      APainter->setFont(bold);
      APainter->setPen(Qt::black);
      APainter->drawText(layout.HeadX, baseline, ToQString(layout.Head));
    }
    APainter->setFont(plain);
    APainter->setPen(kTailColour);
    if (!layout.Tail.empty()) APainter->drawText(layout.TailX, baseline, ToQString(layout.Tail));
    if (!layout.Tag.empty()) {
      APainter->setPen(kTagColour);
      APainter->drawText(layout.TagX, baseline, ToQString(layout.Tag));
    }
    APainter->restore();
  }

  // Takes the height from RowHeight, as ResizePopup does, so that rows and window size agree.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, FPopup.RowHeight()}; }

private:
  TFrmAutoComplete& FPopup;
};

// Tab reaches a shown pop-up with a chosen row before Qt's focus chain moves
// the focus: the pop-up takes that row (after the key's own handling is done).
class TTabForwarder : public QObject {
public:
  using QObject::QObject;
  // Installed on the application, this sees the events of all its objects, hence the cheap type
  // check first. Tab with a modifier passes through untouched.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier) return false;
    // The pop-up has a parent but is found here all the same, because Qt::Tool makes it a window
    // of its own.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* popup = dynamic_cast<TFrmAutoComplete*>(window);
          popup && popup->isVisible() && popup->CurrentRow() >= 0) {
        // The row is read when the queued call runs, not now. The guarded pointer turns the call
        // into nothing if the pop-up has been destroyed by then. This path selects without
        // closing; any closing is up to the select handler.
        QMetaObject::invokeMethod(
            popup,
            [guard = QPointer<TFrmAutoComplete>(popup)] {
              if (guard) guard->SelectCurrentMatch();
            },
            Qt::QueuedConnection);
        // Consumes the key, so that the focus does not move as well.
        return true;
      }
    return false;
  }
};

// One forwarder per application, made with the first pop-up (found by its name:
// the class has no meta object of its own to search by).
void EnsureTabForwarder() {
  QCoreApplication* application = QCoreApplication::instance();
  const QString name = QStringLiteral("AutoCompleteTabForwarder");
  // The name is what keeps a second pop-up from installing a second filter, so it must match the
  // one set below. The application is the forwarder's parent, which lets it outlive any single
  // pop-up.
  if (!application || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* forwarder = new TTabForwarder(application);
  forwarder->setObjectName(name);
  application->installEventFilter(forwarder);
}

}  // namespace auto_complete_popup

// The rows as a count only: the delegate draws them from the pop-up's lists,
// so that thousands of matches cost no items.
class TFrmAutoComplete::TRowModel : public QAbstractListModel {
public:
  explicit TRowModel(QObject* AParent) : QAbstractListModel(AParent) {}
  // Rows exist under the invalid root index alone, which makes this a flat list.
  int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : FCount; }
  QVariant data(const QModelIndex&, int) const override { return {}; }
  void SetCount(int ACount) {
    // A model reset makes the view drop its current index and selection, so after new matches no
    // row is current until one is set again.
    beginResetModel();
    FCount = ACount;
    endResetModel();
  }

private:
  int FCount = 0;
};

namespace acp = auto_complete_popup;

TFrmAutoComplete::TFrmAutoComplete(QWidget* AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FrmAutoComplete"));
  acp::EnsureTabForwarder();
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  QFont font(ToQString(TCommandLineEditor_Virtual::GetCommandLineFontName()));
  // This font belongs to the window; the rows are drawn with RowFont, which sets its own size.
  font.setPixelSize(11);
  setFont(font);
  resize(315, 152);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FMatchesList = new QListView(this);
  FRows = new TRowModel(this);
  FMatchesList->setModel(FRows);
  FMatchesList->setObjectName(QStringLiteral("lbMatches"));
  FMatchesList->setItemDelegate(new acp::TRowDelegate(*this));
  // Lets the view take one row's size for all of them instead of asking for each of thousands.
  FMatchesList->setUniformItemSizes(true);
  // Without tracking, move events would arrive only while a button is held, and the row under the
  // pointer would not become current on hovering.
  FMatchesList->setMouseTracking(true);
  FMatchesList->setSelectionMode(QAbstractItemView::SingleSelection);
  FMatchesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = FMatchesList->palette();
  // The same colour as the unselected rows, so that the area below the last row does not stand
  // out.
  palette.setColor(QPalette::Base, acp::kListBackground);
  FMatchesList->setPalette(palette);
  // Two filters are needed: key presses go to the list itself, mouse events to its viewport. The
  // eventFilter method tells them apart by the watched object.
  FMatchesList->installEventFilter(this);
  FMatchesList->viewport()->installEventFilter(this);
  layout->addWidget(FMatchesList);
}

TFrmAutoComplete::~TFrmAutoComplete() = default;

TAutoCompleteMeasure TFrmAutoComplete::Measure() const {
  return acp::MeasureOf(acp::RowFont(false), acp::RowFont(true));
}

int TFrmAutoComplete::RowHeight() const { return QFontMetrics(acp::RowFont(false)).height() + 2; }

void TFrmAutoComplete::SetMatches(const std::vector<std::string>& AMatches, const std::vector<std::string>& AInfos) {
  FMatches = AMatches;
  FInfos = AInfos;
  // Pads missing infos with empty texts and cuts surplus ones, which keeps both lists indexable by
  // the same row.
  FInfos.resize(FMatches.size());
  // Comes after the lists are stored, since the rows announced here are painted from them.
  FRows->SetCount(static_cast<int>(FMatches.size()));
}

// An invalid current index has row -1, which is the value for no selection.
int TFrmAutoComplete::CurrentRow() const { return FMatchesList->currentIndex().row(); }

void TFrmAutoComplete::SetCurrentRow(int ARow) {
  if (ARow < 0 || ARow >= FRows->rowCount(QModelIndex())) {
    FMatchesList->setCurrentIndex(QModelIndex());
    FMatchesList->clearSelection();
    return;
  }
  FMatchesList->setCurrentIndex(FRows->index(ARow));
}

QRect TFrmAutoComplete::RowRect(int ARow) const { return FMatchesList->visualRect(FRows->index(ARow)); }

void TFrmAutoComplete::UpdatePopupData(const TAutoCompleteResults& AResults) {
  FFixedText = AResults.FixedText;
  // Without matches the previous rows stay in the lists, and the close handler is called even if
  // the pop-up was already hidden.
  if (AResults.Count() > 0) SetMatches(AResults.Matches, AResults.Infos);
  else CloseAndNotify();
}

void TFrmAutoComplete::FocusDefaultControl() {
  FMatchesList->setFocus();
  // Set explicitly because the model reset in SetMatches leaves no current row.
  SetCurrentRow(FMatches.empty() ? -1 : 0);
}

void TFrmAutoComplete::ResizePopup() {
  const TAutoCompletePopupSize size = AutoCompletePopupSize(FMatches, FInfos, RowHeight(), Measure());
  resize(size.Width, size.Height);
}

void TFrmAutoComplete::ShowAndResize(const QPoint& APosition) {
  QWidget* parent = parentWidget();
  const int parentWidth = parent ? parent->width() : APosition.x() + width();
  // With a parent 800 wide, the pop-up 315 wide and x at 700, left becomes min(700, 485) = 485.
  // Without a parent, parentWidth is chosen so that left is simply x.
  const int left = std::min(APosition.x(), parentWidth - width());
  // Must precede the next line, which needs the new height to put the lower edge at the position:
  // y 400 and height 152 give a top of 248.
  ResizePopup();
  const QPoint inParent(left, APosition.y() - height());
  // A window of its own is moved in screen coordinates, so the position inside the parent has to
  // be mapped first.
  move(parent ? parent->mapToGlobal(inParent) : inParent);
  show();
}

void TFrmAutoComplete::PopupAt(const QPoint& APosition) {
  if (!isVisible()) ShowAndResize(APosition);
}

void TFrmAutoComplete::SelectCurrentMatch() {
  const int row = CurrentRow();
  if (FMatches.empty() || row < 0 || row >= static_cast<int>(FMatches.size())) return;
  // The name is copied before the handler runs, so the reference passed on stays valid even if the
  // handler replaces the matches.
  FSelectedMatch = FMatches[static_cast<std::size_t>(row)];
  if (FOnSelectMatchHandler) FOnSelectMatchHandler(FSelectedMatch);
}

void TFrmAutoComplete::CloseAndNotify() {
  // Hidden first, so that a handler asking isVisible already gets false.
  hide();
  if (FOnCloseHandler) FOnCloseHandler();
}

bool TFrmAutoComplete::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FMatchesList && AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) return false;  // the list moves the selection
    // The choice must be reported before the close, so the select handler runs ahead of the close
    // handler.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) SelectCurrentMatch();
    CloseAndNotify();
    // The key is consumed: a letter pressed while the list has the focus closes the pop-up and
    // goes no further.
    return true;
  }
  if (AWatched == FMatchesList->viewport()) {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      // Other buttons are swallowed, so the view does not change the selection on a right or
      // middle click.
      if (static_cast<QMouseEvent*>(AEvent)->button() != Qt::LeftButton) return true;
      const int row = FMatchesList->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint()).row();
      // A click below the last row has row -1 and leaves the current row as it is.
      if (row >= 0) SetCurrentRow(row);
      SelectCurrentMatch();
      CloseAndNotify();
      return true;
    }
    if (AEvent->type() == QEvent::MouseMove) {
      const int row = FMatchesList->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint()).row();
      // The row under the pointer becomes current; off the rows indexAt gives -1, which clears the
      // selection. The event still goes on to the view.
      SetCurrentRow(row);
      return false;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

}  // namespace qvx
