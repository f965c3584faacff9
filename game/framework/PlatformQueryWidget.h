#pragma once
// PlatformQueryWidget: a widget that asks the platform's identity service about a local user and
// keeps the answer. The query's completion reaches the widget weakly, so a widget destroyed while
// the query runs is simply not told. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class PlatformQueryWidget : public GameWidgetBase {
  GW_CLASS(PlatformQueryWidget, GameWidgetBase)

 public:
  // The first local user's query; nothing without a local user.
  void StartQuery();
  // The query for one local user; nothing for an index outside 0 .. local users - 1, without the
  // service or its identity interface, or for a user without a platform id.
  void StartQueryFor(int32_t index);
  // The completion: the user's number and the service's code (0 success, else a failure).
  void OnQueryDone(int32_t userNumber, int32_t code);

  int32_t StartedQueries = 0;
  int32_t LastQueriedUser = -1;
  int32_t LastQueryCode = -1;  // -1 until a query answered
};
