/*
 * Registers the point's menu class, move factor, key and start transform with reflection under
 * their member names; the constructor adds nothing beyond one named root component.
 */
#include "game/screens/MenuCameraPoint.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"

// A place only: a plain root gives it its transform.
MenuCameraPoint::MenuCameraPoint() { AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("PointRoot"))); }

GW_DESCRIBE_CLASS(MenuCameraPoint, d) {
  d.Member("MenuClass", &MenuCameraPoint::MenuClass)
      .Member("MoveSpeed", &MenuCameraPoint::MoveSpeed)
      .Member("Key", &MenuCameraPoint::Key)
      .Member("StartTransform", &MenuCameraPoint::StartTransform);
}
