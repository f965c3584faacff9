// The small widget classes of the screens that have no operations of their own yet.
#include "game/screens/MenuOverlayWidget.h"
#include "game/screens/NoticeScreenWidget.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(MenuOverlayWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(NoticeScreenWidget, d) { d.Member("MenuMode", &NoticeScreenWidget::MenuMode); }
