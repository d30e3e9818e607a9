// A view factory for the main form's tests: each model view it is asked for is
// a plain widget in a view window of the form, so the project keeps a view and
// survives the form's refresh. Installed for the guard's life.
//
//   TZirVstMainForm form(services);
//   FakeVistarViewFactory views(form);
//   form.OpenSelectedProject(file, -1, TCallType::cltProjectFile);   // views.Added == 1
#pragma once

#include <QLabel>

#include <memory>
#include <string>
#include <utility>

#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx::test {

class FakeVistarViewFactory {
public:
  explicit FakeVistarViewFactory(TZirVstMainForm& AForm)
      : FFactory(std::make_shared<TFactory>(AForm, this)), FPrevious(SetVistarViewFactory(FFactory)) {}
  ~FakeVistarViewFactory() { SetVistarViewFactory(std::move(FPrevious)); }
  FakeVistarViewFactory(const FakeVistarViewFactory&) = delete;
  FakeVistarViewFactory& operator=(const FakeVistarViewFactory&) = delete;

  // Model views made.
  int Added = 0;
  // Make no view (the project then goes with the next refresh).
  bool AddNothing = false;

private:
  struct TFactory : IVistarViewFactory {
    TFactory(TZirVstMainForm& AForm, FakeVistarViewFactory* AOwner) : Form(AForm), Owner(AOwner) {}
    void AddModelView(TVistarProjectManager& AProject) override {
      if (Owner->AddNothing) return;
      ++Owner->Added;
      const std::string caption = "Model view - " + AProject.ProjectName();
      auto* content = new QLabel(QString::fromStdString(caption + "\n" + AProject.CallTypeName()));
      content->setAlignment(Qt::AlignCenter);
      content->setAutoFillBackground(true);
      Form.AddViewWindow(AProject, content, caption);
    }
    void AddForcesView(TVistarProjectManager&) override {}
    void AddStructuresView(TVistarProjectManager&) override {}
    void AddCrossSectionView(TVistarProjectManager&, const TCrossSectionPoints_Virtual&, bool) override {}
    TZirVstMainForm& Form;
    FakeVistarViewFactory* Owner;
  };

  std::shared_ptr<TFactory> FFactory;
  std::shared_ptr<IVistarViewFactory> FPrevious;
};

}  // namespace qvx::test
