/*
 * Tests damage classes by ancestry: a class must lead up to DamageType before its chain is
 * compared with cls.
 */
#include "runtime/world/DamageType.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(DamageType, d) { (void)d; }

bool IsDamageTypeOf(const ClassRecord* damageTypeClass, const ClassRecord* cls) {
  if (!damageTypeClass || !cls || !ClassRecordChainTest(damageTypeClass, DamageType::StaticClass())) return false;
  return ClassRecordChainTest(damageTypeClass, cls);
}
