#include "runtime/world/GameWideObjectBase.h"

World* GameWideObjectBase::GetWorld() const {
  ObjectBase* world = world_.Get();
  return world ? world->GetWorld() : nullptr;
}

void GameWideObjectBase::Initialize(const WideText&, const WideText&, WideText&) { initialized_ = true; }
bool GameWideObjectBase::OnRuntimeStart() { return true; }
void GameWideObjectBase::StartPlay() { startedPlay_ = true; }
void GameWideObjectBase::Shutdown() { shutDown_ = true; }
