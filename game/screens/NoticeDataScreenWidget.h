#pragma once
// NoticeDataScreenWidget: the notice screen that tells about one value (a level that cannot be
// travelled to, say); a notice screen, so closing the notice closes it too.
#include "game/screens/NoticeScreenWidget.h"
#include "runtime/object/NameValue.h"

class NoticeDataScreenWidget : public NoticeScreenWidget {
  GW_CLASS(NoticeDataScreenWidget, NoticeScreenWidget)

 public:
  NameValue Data;
};
