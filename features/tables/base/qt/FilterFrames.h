// The widgets of the filter dialog's settings pages over their models
// (features/tables/base/FilterPageModels.h): the value, column and coordinates
// pages share one Designer form; the enumeration page (a check list) has its own. Each
// page owns its widget; the dialog borrows it while the page's tab is shown.
//
//   InstallQtFilterFrames();          // once, before the first dialog opens
//   TFramedFilter filter(std::move(columnFilter), apply);
//   auto& page = static_cast<TQtFilterFrame&>(filter.FilterFrame());
#pragma once

#include <memory>

#include "features/tables/base/FilterPageModels.h"

class QWidget;

namespace qvx {

class TQtFilterFrame : public TFilterBaseFrame {
public:
  // The page's widget, owned by the page.
  virtual QWidget* Widget() const = 0;
  // The page's model (the state behind the widgets).
  virtual TFilterBaseFrame& Model() const = 0;
};

// The value page's widgets over a value, column or coordinates page model.
std::unique_ptr<TQtFilterFrame> MakeQtFilterValueFrame(std::unique_ptr<TFilterValuePage> AModel);
std::unique_ptr<TQtFilterFrame> MakeQtFilterEnumFrame(std::unique_ptr<TFilterEnumPage> AModel);

// Installs the page maker of the table engine (SetFilterFrameFactory) that makes these pages; answers the maker
// before.
TFilterFrameFactory InstallQtFilterFrames();

}  // namespace qvx
