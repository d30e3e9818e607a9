// The structures view of one kind, opened from the model view's "Structures..." as the user does: the picker lists
// the model's kinds and its "View" button opens the chosen one.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/MainWindowFixture.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "ui/views/qt/SelectStructureForm.h"

namespace qvx::test {

// The view of AKind opened from the model view's Tools (the picker's "View"); null when the picker does not offer
// the kind. AOffered gets the kinds the picker lists (fsNone as AKind only lists them); AOnDialog sees the
// information window a kind of points answers with before it is closed.
inline TFrmVisualizationStructures* OpenStructuresFromTools(MainWindowFixture& AFixture, TStructureType AKind,
                                                            std::vector<TStructureType>* AOffered = nullptr,
                                                            const std::function<void(QDialog&)>& AOnDialog = {}) {
  QMdiSubWindow* modelTab = AFixture.Form().CurrentViewWindow();
  QAction* item = AFixture.View().MenuAction(kStructuresItem);
  if (!item || !item->isEnabled()) return nullptr;
  InstallSelectStructureForm();
  bool chosen = false;
  // The poll ends with the call: a picker that never came leaves no timer behind.
  auto ended = std::make_shared<bool>(false);
  std::function<void()> poll = [&, ended] {
    if (*ended) return;
    auto* form = dynamic_cast<TSelectStructureForm*>(QApplication::activeModalWidget());
    if (!form) {
      QTimer::singleShot(20, [&, ended] {
        if (!*ended) poll();
      });
      return;
    }
    QListWidget* list = form->StructureList();
    for (int row = 0; row < list->count(); ++row) {
      const auto kind = static_cast<TStructureType>(list->item(row)->data(Qt::UserRole).toInt());
      if (AOffered) AOffered->push_back(kind);
      if (kind == AKind) {
        list->setCurrentRow(row);
        chosen = true;
      }
    }
    if (chosen) QTest::mouseClick(form->ViewButton(), Qt::LeftButton);
    else form->reject();
  };
  QTimer::singleShot(0, poll);
  // A kind whose view is an information window (a point) answers with that window: it is closed.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&AOnDialog] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(top);
          dialog && dialog->isVisible() && dialog->isModal() && !dynamic_cast<TSelectStructureForm*>(dialog)) {
        if (AOnDialog) AOnDialog(*dialog);
        dialog->reject();
      }
  });
  closer.start(50);
  item->trigger();
  AFixture.RunEvents();
  *ended = true;
  closer.stop();
  QMdiSubWindow* tab = AFixture.Form().CurrentViewWindow();
  if (!chosen || tab == modelTab || !tab) return nullptr;
  return dynamic_cast<TFrmVisualizationStructures*>(tab->widget());
}

}  // namespace qvx::test
