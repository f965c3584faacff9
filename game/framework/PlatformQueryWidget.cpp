#include "game/framework/PlatformQueryWidget.h"

#include "runtime/modules/ModuleRegistry.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/Describe.h"
#include "runtime/save/PlatformUserModule.h"
#include "runtime/save/PlatformUserService.h"

namespace {
// The identity interface of the platform service module, found by its fixed name.
PlatformIdentityHolder FindIdentity() {
  static const NameValue moduleName(kPlatformUserModuleName);
  auto* module = dynamic_cast<PlatformUserModule*>(&ModuleRegistry::Instance().FindOrLoadChecked(moduleName));
  PlatformService* service = module ? module->GetService() : nullptr;
  return service ? service->GetIdentity() : PlatformIdentityHolder();
}
}  // namespace

void PlatformQueryWidget::StartQuery() { StartQueryFor(0); }

void PlatformQueryWidget::StartQueryFor(int32_t index) {
  // The local users the platform knows are the ones a query can be for; a negative index is
  // refused like one past the end.
  if (index < 0) return;
  PlatformIdentityHolder identity = FindIdentity();
  if (!identity || index >= identity->GetLocalUserCount()) return;
  PlatformUserIdHolder id = identity->GetUniqueUserId(index);
  if (!id) return;
  ++StartedQueries;
  identity->QueryUser(id, 0, [self = WeakObjectPtr<PlatformQueryWidget>(this), index](int32_t code) {
    if (PlatformQueryWidget* widget = self.Get()) widget->OnQueryDone(index, code);
  });
}

void PlatformQueryWidget::OnQueryDone(int32_t userNumber, int32_t code) {
  LastQueriedUser = userNumber;
  LastQueryCode = code;
}

GW_DESCRIBE_CLASS(PlatformQueryWidget, d) {
  d.Function("StartQuery", &PlatformQueryWidget::StartQuery)
      .Function("StartQueryFor", &PlatformQueryWidget::StartQueryFor, {"Index"});
  d.Member("LastQueriedUser", &PlatformQueryWidget::LastQueriedUser)
      .Member("LastQueryCode", &PlatformQueryWidget::LastQueryCode);
}
