// The OpenGL properties window of the developer menu ("OpenGL properties"): a
// small tool window that stays on top and lists the last frame's rendering
// statistics and camera as rows of a name and a value.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "visualization/rendering/OpenGLProp.h"

class QTableWidget;

namespace qvx {

class TQtOpenGLPropWindow final : public QWidget, public IOpenGLPropWindow {
public:
  TQtOpenGLPropWindow();

  void SetRows(const std::vector<TOpenGLPropRow>& ARows) override;
  void ShowWithoutActivating() override;
  bool RestoreFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) override;
  bool SaveFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) override;

  QTableWidget* Table() const { return FTable; }

private:
  QTableWidget* FTable = nullptr;
};

// The window the OpenGL properties take (TFormOpenGLProp::SetWindowFactory), and back.
void InstallOpenGLPropWindow();
void UninstallOpenGLPropWindow();

}  // namespace qvx
