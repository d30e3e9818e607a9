// Answers the next file dialog that opens (a non-native QFileDialog, as the
// program's folder pickers are) with a folder, from the event loop: call it
// before the click that opens the dialog.
//
//   test::AnswerFolderDialog("/tmp/out");
//   QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);  // the picker says "/tmp/out"
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <string>

namespace qvx::test {

inline void AnswerFolderDialog(const std::string& AFolder) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, AFolder] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
        timer->stop();
        timer->deleteLater();
        dialog->setDirectory(QString::fromStdString(AFolder));
        static_cast<QDialog*>(dialog)->accept();
        return;
      }
  });
  timer->start();
}

}  // namespace qvx::test
