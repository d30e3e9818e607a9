// The model explorer's widgets: TModelExplorerItemModel shows any explorer
// tree (ui/views/ModelExplorer.h) to Qt's item views, and TModelExplorerView is
// the QTreeView that paints its rows (check image, activity image, colour box,
// text), toggles an item on a click on its check image, and steps through the
// filter's matches with F3 (upward with Shift), beeping at the end.
//
//   TModelExplorer explorer;                    // or any TBaseModelExplorer<T>
//   auto* view = new TModelExplorerView(explorer, parent);
//   explorer.SetRootEntity(model->Root());      // the view follows
//
// The view listens to the tree (OnBeforeReset, OnReset, OnRepaint, OnSelect,
// OnBeep); the tree must outlive it.
#pragma once

#include <QAbstractItemModel>
#include <QPixmap>
#include <QTreeView>

#include <cstdint>

namespace qvx {

class TExplorerNode;
class TExplorerTree;

class TModelExplorerItemModel final : public QAbstractItemModel {
public:
  // Roles beside Qt's: the check image index (NodeCheckImageIndex), the node
  // image index (NodeImageIndex) and the colour box (a QColor; none without).
  enum TRole : int { CheckImageRole = Qt::UserRole + 1, NodeImageRole, ColorBoxRole };

  explicit TModelExplorerItemModel(TExplorerTree& ATree, QObject* AParent = nullptr);

  TExplorerTree& Tree() const { return FTree; }
  TExplorerNode* Node(const QModelIndex& AIndex) const;
  // The index of a shown node; invalid for the root and filtered-out nodes.
  QModelIndex IndexOf(const TExplorerNode* ANode) const;
  // Calls the tree's reset brackets.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  // Every row's data may have changed.
  void Repaint();

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  // Qt::CheckStateRole clicks the node's check box (the value is ignored: the
  // tree decides the new state).
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
  TExplorerTree& FTree;
};

class TModelExplorerView final : public QTreeView {
public:
  TModelExplorerView(TExplorerTree& ATree, QWidget* AParent = nullptr);
  ~TModelExplorerView() override;

  TModelExplorerItemModel* ItemModel() const { return FModel; }
  // Where the node's check image is drawn, in viewport coordinates (empty
  // when the node is not shown or has no check box).
  QRect CheckImageRect(const TExplorerNode* ANode) const;

  // The pictures of the check images 0 to 5 (unchecked, mixed, checked; the
  // same with the automatic mark) and of the activity images, at ASize pixels.
  static QPixmap CheckImage(std::int32_t AIndex, int ASize);
  static QPixmap ActivityImage(std::int32_t AImageIndex, int ASize);

protected:
  void keyPressEvent(QKeyEvent* AEvent) override;

private:
  void showSelected();

  TExplorerTree& FTree;
  TModelExplorerItemModel* FModel = nullptr;
  bool FSyncing = false;
};

}  // namespace qvx
