#pragma once
// LevelCellGrid: the layout of the current level on a square grid of cells. The run's rules
// object owns it and lays each level out on it: the walk labels the cells it fills and records
// one level piece per filled cell or block in the piece map; Rebuild then names each piece's
// level file from its open sides and streams the pieces in one after another. The grid's layout
// record holds its cells in one row-major array, made again by every Reset.
#include <cstdint>
#include <string_view>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "game/state/LevelCell.h"
#include "game/state/LevelTileRecord.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "game/state/PendingTileSpawn.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/TimerHandle.h"

class DataTable;
class RunRules;

// Our choices of the grid's fixed texts and numbers.
namespace LevelGridText {
inline constexpr char16_t Separator[] = u"_";      // between a label's name and its cell, and in piece names
inline constexpr char16_t CentrePrefix[] = u"O";   // the start cell's label name
inline constexpr char16_t SingleCellKind[] = u"C"; // piece-table rows: one cell, 2 x 2 block, 3 x 3 block
inline constexpr char16_t SmallBlockKind[] = u"B";
inline constexpr char16_t LargeBlockKind[] = u"H";
inline constexpr char16_t StartPiece[] = u"C";     // the start piece is a single cell
inline constexpr char16_t NextToLastPiece[] = u"C";
inline constexpr char16_t LastPiece[] = u"C";
inline constexpr char16_t CentredKind[] = u"C";    // recorded at its cell's centre, not its corner
inline constexpr char16_t AssetFolderPrefix[] = u"/Data/";  // + a piece's folder: where its level files are
inline constexpr char16_t PieceTablePath[] = u"/Data/tables/LevelTiles.LevelTiles";
// Level-file name markers (the first two characters of a name, case ignored): drafts are
// skipped; C, B and H sort the files to the three kinds; names with ExtraMarker (anywhere) are
// the extra last pieces.
inline constexpr char16_t DraftMarker[] = u"_";
inline constexpr char16_t ExtraMarker[] = u"Xtra";
// A name with this marker gets the spawn transform; the first side token it lacks turns it.
inline constexpr char16_t SpawnMarker[] = u"Exit";
}  // namespace LevelGridText

// Our choices of the grid's numbers.
inline constexpr float kLevelCellSize = 1000.0f;
inline constexpr int32_t kLevelGridColumns = 60;
inline constexpr int32_t kLevelGridRows = 60;
inline constexpr float kNearestCellMaxDistance = 15000.0f;  // the row-2 walk stays within 15 cells of its start
inline constexpr float kRowTwoSecondThreshold = 0.1f;  // row 2: second name for 0.1 <= f < 0.2, third below
inline constexpr float kVariantLowThreshold = 0.1f;    // below: any row from the second on
inline constexpr float kVariantHighThreshold = 0.3f;   // from here: the first or second row
inline constexpr float kStartHeightOffset = 150.0f;    // the start position above the start cell's floor
inline constexpr float kSpawnForwardDistance = 300.0f; // the spawn transform's step from the piece centre
inline constexpr float kPieceFinishDelay = 0.5f;       // after the last piece has loaded
// The walk gives up after this many attempts that placed nothing in one layout: a full grid
// cannot take the rest, and each attempt is cheap, so this ends a hopeless walk well within a
// second while leaving any walk that can finish room to do so.
inline constexpr int32_t kMaxFailedLayoutAttempts = 20000;
// A row's names yield to the variants after this many failed attempts in a row that drew one:
// far more than a name that has any legal place needs, far fewer than the bound above.
inline constexpr int32_t kMaxNamedFailedAttemptsInRow = 1000;

// One placement as the walk asked for it, before the piece map merges equal labels or drops
// names it does not know.
struct LayoutSpawnRequest {
  WideText PieceName;
  WideText CellText;
  int32_t Column = 0;  // the cell the piece was filed under
  int32_t Row = 0;
  Vector3 Position;
};

class LevelCellGrid : public ActorComponent {
  GW_CLASS(LevelCellGrid, ActorComponent)

 public:
  using PieceMap = KeyedMap<WideText, LevelTileRecord, TextNoCaseKeyTraits>;
  using CellList = DynamicArray<LevelCell*>;

  LevelCellGrid();
  ~LevelCellGrid() override;
  // The owner rules while they are usable, else null.
  RunRules* OwnerRules() const;

  Vector3 StartLocation;
  Vector3 SpawnLocation;       // the spawn transform: location, yaw (degrees) and scale
  float SpawnYaw = 0.0f;
  Vector3 SpawnScale{1.0f, 1.0f, 1.0f};
  // The level counter display's place as the level gave it (RunRules::SetCounterDisplayTransform),
  // used while TransformSet is set; every piece the rebuild names clears that byte.
  Transform DisplayTransform;
  uint8_t TransformSet = 1;
  TimerHandle FinishTimer;
  WeakObjectPtr<Actor> Owner;  // the rules (a central class: held by its base)
  Vector3 Origin;
  LevelCellLayout Layout;  // cell size, columns, rows and the row-major cells
  PieceMap Pieces;
  uint8_t LayoutBusy = 0;
  // Pieces stay listed while they are being unloaded: read with GetEvenIfDestroying.
  DynamicArray<WeakObjectPtr<ObjectBase>> Spawned;
  DynamicArray<WeakObjectPtr<ObjectBase>> Loading;
  DynamicArray<WeakObjectPtr<ObjectBase>> Released;
  DynamicArray<PendingTileSpawn> SpawnQueue;
  WeakObjectPtr<ObjectBase> CurrentPiece;
  int32_t PlacedPieceCount = 0;
  DynamicArray<LevelTileRecord> PieceList;
  int32_t PassCount = 0;

  // Every placement of the last walk, in the order the walk made them.
  DynamicArray<LayoutSpawnRequest> LayoutRequests;
  // The walk ends without rebuilding the level (a designer's look at the layout only).
  bool LayoutOnly = false;

  // Empties the cell array and makes 60 x 60 free cells of 1000 units, row by row.
  void Reset();
  LevelCell* CellAt(int32_t column, int32_t row);
  // The orthogonal neighbours inside the grid (only free ones with onlyFree), then with
  // diagonals the four diagonal neighbours inside the grid, free or not.
  CellList GetCellItems(const LevelCell* cell, bool onlyFree, bool withDiagonals);
  // The free orthogonal neighbour nearest to the point, when nearer than the maximum distance.
  LevelCell* FindNearestInCell(const LevelCell* cell, const Vector3& point);
  // The cell furthest in the direction (ties keep the earlier); the list must not be empty.
  static LevelCell* PickExtremeEntry(CellList cells, float dx, float dy);
  // The square block of extent + 1 cells a side from `to`, growing away from `from`; empty when
  // a cell of it lies outside the grid.
  CellList TracePath(const LevelCell* from, const LevelCell* to, int32_t extent);
  // The mean of the cells' centres; the zero vector for an empty list.
  Vector3 AveragePosition(CellList cells) const;
  // A piece-table row name drawn at random (fixed names on row index 2).
  NameValue PickRandomVariant();
  // Label := name + separator + column + row; answers a copy of the new label.
  WideText DescribeEntry(LevelCell* cell, WideText name);
  // Records the piece-table row of that name under the label, at the position.
  void SpawnNamedObject(NameValue rowName, WideText label, const Vector3& position);
  // The last cell of a run of equally labelled cells from cell, in steps of (dx, dy).
  LevelCell* WalkSameLabel(LevelCell* cell, float dx, float dy);
  // The first piece of the piece list whose instance text is exactly text.
  LevelTileRecord* FindNamedRecord(const WideText& text);

  // The layout walk of the owner's current row (see RunRules::LayOutLevel).
  void RunLayoutWalk();

  // The piece table of the owner's current row, loaded on first use; null when it does not load.
  DataTable* GetPieceTable();

  // Names the pieces' level files and queues their spawns, then starts streaming.
  void Rebuild();
  void CollectOpenSides();
  void SetPieceTransform(const WideText& name, const Vector3& position);
  // Releases spawned pieces (see the source); true while released pieces wait to unload.
  bool ResetSpawnedPools(bool full, bool currentOnly);
  // Spawns the last queued piece as a sub-level instance; null when none is left.
  ObjectBase* SpawnNextPiece();
  // (live pieces - pieces still queued) / live pieces; 0 without pieces.
  float GetMakeProgress() const;
  bool HasMadePieces() const;
  // The finish step after the last piece: the layout is done and the level can start.
  void OnPiecesReady();
  // The current piece's level has loaded: place it, then spawn the next one.
  void OnPieceLoaded();
  // Drains the released pieces one by one; a deferred layout runs when the last has gone.
  void TickComponent(float deltaSeconds) override;

 private:
  // Two pieces of one kind are never placed within these cells of each other.
  bool PassesSameKindTest(const LevelCell* from, LevelCell* target, const WideText& text);
  // The last piece's cell one step in (dx, dy) beyond from, or null when it is outside the grid,
  // taken, or touches the centre or the mark (diagonals count).
  LevelCell* LastPieceCellBeyond(const LevelCell* from, int32_t dx, int32_t dy, const LevelCell* centre,
                                 const LevelCell* mark);
  // The last piece's target in a direction: beyond the level's extreme cell. When that rule
  // refuses every direction (a level that lies along the centre's row or column, say), the walk
  // could never place its last piece; then the furthest level cell whose next cell in the
  // direction is allowed is taken instead (the earlier on ties), so the level still gets its
  // last piece beside it.
  LevelCell* PickLastPieceTarget(const CellList& visited, int32_t dx, int32_t dy, const LevelCell* centre,
                                 const LevelCell* mark);
  // After the last piece has loaded.
  void FinishStreaming();
  // What the grid asks of a spawned piece (a sub-level instance).
  void PlaceLoadedPiece(ObjectBase* piece);
  void BindPieceLoaded(ObjectBase* piece);
  static void ClearPieceHandlers(ObjectBase* piece);
  static void MarkPieceForUnload(ObjectBase* piece);
  // Drops the world's record of a piece that is unloaded and that no list of the grid holds any
  // more, so a run's streamed-out pieces do not pile up in the world.
  void ForgetPieceWhenUnused(ObjectBase* piece);
  static bool IsPieceUnloaded(const ObjectBase* piece);
  static const ObjectBase* PieceLevelScript(const ObjectBase* piece);
  void AddLayoutRequest(const WideText& pieceName, const LevelCell& cell, const Vector3& position);
  void ReportUnknownPiece(NameValue rowName) const;
};

// "<column><row>" in decimal, the text the layout files its pieces under.
WideText MakeCellText(const LevelCell& cell);
// The level-file name of the last piece: its base text and a separator before each of its side
// tokens; with candidates, one of those whose side tokens are exactly these (case ignored), at
// random.
WideText BuildPieceName(const LevelTileRecord& record, const DynamicArray<WideText>* candidates);
