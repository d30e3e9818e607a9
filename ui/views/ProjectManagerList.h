// TProjectManagerList: the open projects of the main form, in the order they
// were added. The list owns its project managers: removing one, clearing the
// list or freeing it frees them. Every Add tells OnUpdate (the main form's
// refresh) afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Object.h"

namespace qvx {

class TProjectManager;

class TProjectManagerList : public TObject {
public:
  using TUpdateEvent = std::function<void(TProjectManagerList* ASender)>;

  TProjectManagerList() = default;
  ~TProjectManagerList() override;
  TProjectManagerList(const TProjectManagerList&) = delete;
  TProjectManagerList& operator=(const TProjectManagerList&) = delete;

  std::string ClassName() const override { return "TProjectManagerList"; }

  // Appends and owns the manager; answers its index, then raises OnUpdate.
  std::int32_t Add(std::unique_ptr<TProjectManager> AProjectManager);
  // Frees the manager when the list holds it; false otherwise.
  bool Remove(const TProjectManager* AProjectManager);
  // Takes the manager out of the list without freeing it (null when the list does not hold it); no OnUpdate.
  std::unique_ptr<TProjectManager> Take(const TProjectManager* AProjectManager);
  // Frees every manager, the last first.
  void Clear();

  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  // The manager at AIndex; EListError outside 0..Count-1.
  TProjectManager* Items(std::int32_t AIndex) const;
  std::int32_t IndexOf(const TProjectManager* AProjectManager) const;

  const TUpdateEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TUpdateEvent AHandler) { FOnUpdate = std::move(AHandler); }

private:
  std::vector<std::unique_ptr<TProjectManager>> FItems;
  TUpdateEvent FOnUpdate;
};

}  // namespace qvx
