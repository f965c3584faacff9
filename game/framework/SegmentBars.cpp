#include "game/framework/SegmentBars.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(SegmentBarBase, d) {
  d.Member("FadeTimePerUnit", &SegmentBarBase::FadeTimePerUnit)
      .Member("Shown", &SegmentBarBase::Shown)
      .Member("AutoHideDelay", &SegmentBarBase::AutoHideDelay);
}
GW_DESCRIBE_CLASS(SegmentBar, d) {
  d.Member("CurrentValue", &SegmentBar::CurrentValue)
      .Member("SegmentDelay", &SegmentBar::SegmentDelay)
      .Member("SecondDelay", &SegmentBar::SecondDelay);
}
GW_DESCRIBE_CLASS(SegmentBarVariant, d) { (void)d; }
