#pragma once
// tool=layout -row=N [-count=K] [-seed=S] [-picture=FILE.png]: what the layout makes of a rules
// row. Seeds the program's rand with S (default 0) and lays out K (default 1) consecutive levels
// of row N, the first as a run's first level and each following one as a next-level request
// makes it. Only the layout runs: the pieces are not streamed and the level is not populated.
// Prints per level "layout <k> height <h> extra <0|1> pieces <n>", then one line per placement
// in the walk's order, "<piece name> <cell text> <x> <y> <z>" (one decimal). -picture draws the
// grid of the last layout with each piece's cells and label as a PNG. A row outside 1 to 4,
// a bad number or a picture that cannot be written is an error and exit code 1.
#include <string_view>

#include "runtime/engine/UtilityCommand.h"

class LevelCellGrid;

class LayoutUtilityCmd : public UtilityCommand {
  GW_CLASS(LayoutUtilityCmd, UtilityCommand)

 public:
  LayoutUtilityCmd() { commandFlags_ = UtilityCommandFlag_Client | UtilityCommandFlag_FailOnErrors; }
  int Run(std::u16string_view parameters) override;
};

// Draws the grid's cells (each labelled cell coloured by its piece kind, each piece outlined) and
// the name of each placement into a PNG file with the widget toolkit's painter; false when the
// file cannot be written.
bool DrawLayoutPicture(const LevelCellGrid& grid, const char* file);
