// The program's shared image lists and the manipulators' mouse cursors.
//
// TVistarImageResources hands out the images of the menus, tool bars and
// buttons as QIcons by list and index. The images are our own SVG pictures
// (a Qt resource under :/qvx/images) or icons of the desktop's theme (breeze)
// where one fits; an index without a picture gives a null icon. One instance
// lives for the whole run, made before the main form (GetVistarImageResources).
//
// BuildManipulatorCursors composes one cursor for each manipulator icon from
// index 1 on: the arrow in the top-left corner with its hot spot on the
// corner pixel, the manipulator's icon below and to the right of it. The
// cursors are kept in TScreenCursors under 401, 402, ... (400 + the icon's
// index), where the manipulators find them by number.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "visualization/core/Manipulators.h"

// Registers the pictures of :/qvx/images (done by the image resources and the splitter).
void QvxInitViewImages();

namespace qvx {

// The image lists, in their declared order.
enum class TVistarImageList : std::uint8_t {
  imlPhaseCalculation,
  SavedViewsImages,
  CurveMenuImages,
  TableMenuImagesDEV,
  TableMenuImages,
  VisualizationMenuImages,
  VisualizationMenuImagesDEV,
  ReportGenBtnImages,
  TreeImages,
  ManipulationImages,
  MainMenuImages,
  MainMenuImagesDEV,
  ManipulatorIcons,
  LockImages,
  ModelExplorerImages,
};

struct TVistarImageListInfo {
  const char* Name = "";
  std::int32_t Count = 0;
  std::int32_t Size = 0;
  // Disabled images are drawn blended and in grey scale.
  bool GreyWhenDisabled = false;
};

// The custom cursors of the program by number (the application's cursor table).
class TScreenCursors {
public:
  // Registers (or replaces) the cursor under the number.
  void Set(std::int32_t ANumber, const QCursor& ACursor) { FCursors[ANumber] = ACursor; }
  bool Has(std::int32_t ANumber) const { return FCursors.count(ANumber) != 0; }
  // The cursor of the number: a registered one, else the standard shape the
  // number stands for (0 default, -2 arrow, -3 cross, -4 I-beam, -6 size
  // north-east to south-west, -7 size north-south, -8 size north-west to
  // south-east, -9 size west-east, -11 hour glass, -13 no drop, -14 horizontal
  // split, -15 vertical split, -18 no, -19 application start, -20 help, -21
  // hand point, -22 size all), else the arrow.
  QCursor Cursor(std::int32_t ANumber) const;
  std::size_t Count() const { return FCursors.size(); }
  void Clear() { FCursors.clear(); }

private:
  std::map<std::int32_t, QCursor> FCursors;
};

class TVistarImageResources {
public:
  static constexpr std::int32_t kFirstCursorNumber = 400;

  TVistarImageResources();

  static const TVistarImageListInfo& ListInfo(TVistarImageList AList);
  // The icon of the list's image; a null icon outside the list or for an image without a picture.
  QIcon Icon(TVistarImageList AList, std::int32_t AIndex) const;
  // The image at the list's size, with its alpha; null like Icon.
  QImage Image(TVistarImageList AList, std::int32_t AIndex) const;

  // Builds the manipulator cursors into Cursors (see the head of the file).
  void BuildManipulatorCursors();
  // The composed picture of one cursor from the base image and a manipulator image.
  static QImage ComposeCursorImage(const QImage& ABase, const QImage& AManipulator);
  // The arrow drawn into the top-left 32 x 32 pixels of every cursor (hot spot at the corner).
  static QImage ArrowImage();
  std::int32_t CursorCount() const { return FCursorCount; }
  TScreenCursors& Cursors() { return FCursors; }
  const TScreenCursors& Cursors() const { return FCursors; }

private:
  std::int32_t FCursorCount = 0;
  TScreenCursors FCursors;
};

// The one instance (made on first use).
TVistarImageResources& GetVistarImageResources();

// The desktop's icon theme, else the one the program installs with (breeze),
// looked for in the system's icon folders as well.
void UseProgramIconTheme();

// The manipulators' screen over Qt: the cursor shown on the target widget (the
// plot of the active view) by number through the image resources' cursors,
// and Shift and Ctrl read from the keyboard at the moment of asking.
class TQtManipulatorScreen final : public TManipulatorScreen_Abstract {
public:
  std::int16_t GetCursor() const override { return FCursor; }
  void SetCursor(std::int16_t ACursor) override;
  bool IsShiftKeyDown() const override;
  bool IsControlKeyDown() const override;
  // The widget whose cursor changes (none: the number is only kept).
  void SetTarget(QWidget* AWidget);
  QWidget* Target() const { return FTarget; }

private:
  std::int16_t FCursor = 0;
  QPointer<QWidget> FTarget;
};

// Installs the Qt screen for the manipulators (and removes it again).
TQtManipulatorScreen& InstallQtManipulatorScreen();
void UninstallQtManipulatorScreen();

}  // namespace qvx
