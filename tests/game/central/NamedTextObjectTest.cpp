/*
 * Creates the object, checks the text and flag it starts with, then destroys and collects it.
 */
#include "game/central/NamedTextObject.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"

namespace {

TEST(NamedTextObjectTest, CarriesItsFixedTextAndFlag) {
  auto* object = CreateObject<NamedTextObject>();
  EXPECT_EQ(object->Text.View(), u"Overlay label");
  // Thirteen characters and the terminator make 14.
  EXPECT_EQ(object->Text.Count(), 14);
  EXPECT_EQ(object->Text.Capacity(), 14);
  EXPECT_TRUE(object->HasAnyObjectFlags(NamedTextObject::NamedTextFlag));
  Destroy(object);
  CollectDestroyedObjects();
}

}  // namespace
