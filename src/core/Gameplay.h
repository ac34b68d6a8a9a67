// The puzzle controller of the game scene: owns the board (a Rules::Board the tubes show) and
// the pours under way, builds the current level's tubes, turns taps into selecting and
// pouring, keeps the undo history (boards) and the stuck-detection map, checks for a win after
// every pour, adds the extra tube, replaces the level on next and reset, and answers why a
// help is refused now.
#pragma once

#include <string>
#include <vector>

#include "core/IGameScreen.h"
#include "core/water/Collections.h"
#include "levels/table/LevelDataSave.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Resources.h"
#include "rules/Board.h"
#include "rules/SuccessorMap.h"

class FixedTouchField;
class Transform;
namespace Colvane::Gameplay {

class ITutorial;

class Gameplay : public Component {
  public:
    // One snapshot: the board as the pours made so far leave it, in `collections` order.
    using Snapshot = Rules::Board;

    static Gameplay* Instance() { return instance.Get(); }

    // Set by the scene.
    LayerMask layers;
    Ref<FixedTouchField> touchField;
    ObjectTemplate collectionPrefab;
    std::vector<Ref<Transform>> layerPositions;
    std::vector<Ref<Transform>> spawnPositions;

    // The controller's state. Public so that the text driver and tests can read it; only this
    // class changes it, but for the board's layers, which the tubes move one at a time as
    // their animations pour and fill.
    Ref<Camera> m_camera;
    Ref<Water::Collections> currentCollection;
    std::vector<Ref<Water::Collections>> collections;
    // The level's tubes as they stand, in `collections` order (layers still in flight
    // included): every tube shows its share of it, and the win check, stuck detection and the
    // hint read it.
    Rules::Board board;
    bool canMove = true;
    std::vector<std::vector<int>> randColorIds;
    int backStep = 3;
    std::vector<Snapshot> histories;
    // Stuck detection's map, with the hash of the board its last check looked at.
    Rules::SuccessorMap stateDic;
    bool canAction = true;
    bool isWin = false;
    int addedPipe = 0;

    int BackStepCount() const { return backStep; }
    // Pours that moved liquid on this board since it was built, those taken back by an undo
    // left out: what the win card and its stars count.
    int PourCount() const { return pours_; }
    // Stars for winning the current level in PourCount() pours (DataManager::StarsFor).
    int Stars() const;
    bool CanAction() const { return canAction; }

    void CheckWin();
    void NextLevel();
    void ResetLevel();
    void OnReplay();
    void GetNewHistory();
    void ResetBackStep() { backStep = GetNumberStep(); }
    bool BackStep();
    bool AddNewCollections();
    bool CheckAllCollections() const;
    // A pour on its way: from the tap that sends a tube until it is back on its slot and its
    // target filled. Lifting and putting down a tube are not pours.
    bool PourUnderWay() const;
    // No pour in flight and no tube moving; a lifted tube that has finished rising counts as
    // at rest, as for a player looking at the board. What the hint and the sim's settle wait for.
    bool AtRest() const;
    // What the player may ask of the board besides pouring: the screen's buttons.
    enum class Help { Undo, RefillUndos, AddTube, Reset, Settings };
    // Why `help` cannot be had now, "" when it can. The screen's buttons, the text driver and
    // the controller's own operations all go by this answer, so they never disagree.
    std::string WhyRefused(Help help) const;

    // Lifts tube `index` the way a tap on it would, first putting down a tube lifted before;
    // false when such a tap would be ignored (taps off, the level won, the tutorial refusing
    // it, the tube busy or complete). The hint lifts its source through this.
    bool LiftTube(int index);
    // Whether the tutorial lets tube `index` be tapped now (true past the tutorial); false for
    // no such tube.
    bool TutorialAllowsLift(int index) const;

    // The board as it stands.
    const Rules::Board& CurrentBoard() const { return board; }
    // The board once every pour that has reached its target has moved all its layers: what
    // the player has poured so far, whatever is still flowing. Pours are judged on it and undo
    // keeps it, since a board caught half way through a pour is one no pour leads to.
    Rules::Board Poured() const;
    // Layers a pour from `from` into `to` would move now: the rule on the poured board. A
    // tube whose own pour is under way takes none, since its drain pops whatever is on top.
    int PourCountInto(const Water::Collections* from, const Water::Collections* to) const;
    // Layers that pours which have reached `tube` have still to pour into it.
    int IncomingCount(const Water::Collections* tube) const;
    // A pour is on its way to `tube`, or filling it.
    bool Awaits(const Water::Collections* tube) const;
    // `tube` is the source of a pour under way (from its pour tap until it is back on its
    // slot), or awaited by one.
    bool InPour(const Water::Collections* tube) const;
    // The hash stuck detection keeps for the current board.
    int GetCurrentStateHash() const { return board.StateHash(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    int GetNumberStep() const;
    void PointerDownFunc();
    void InHit(const RaycastHit& hit);
    void OutHit();
    Water::Collections* PouringTubeAt(const Ray& ray) const;
    bool Lift(Water::Collections* to);
    void MoveDone(Water::Collections* from, Water::Collections* to, int colorid, int colorCount);
    void LoadCurrentLevel();
    Water::Collections* GetCollection();
    static std::vector<std::vector<int>> GetColorIds(const LevelDataSave& levelConfig);
    void Win();
    void CheckAddCollection(bool loadLast);
    bool CheckNextState(bool loadLast) { return stateDic.Check(board, loadLast); }
    void LoadLastHistory();
    // Tells the screen what a tap did to `tube`.
    void Signal(IGameScreen::TubeTap tap, Water::Collections* tube);

    // Ends every pour, lift and landing of the outgoing board, so that nothing started on it
    // acts on the tubes once they come back from the pool for the next board.
    void ClearBoard();
    void ShowRows(int tubes);
    // Makes the board of the tubes' layers in `collections` order and seats each tube on it.
    void SeatTubes();
    // The registered game screen and its tutorial; both throw std::logic_error when missing.
    IGameScreen& screen() const;
    ITutorial* tutorials() const;

    // A pour from the tap that sends its source off until the source is back on its slot. Its
    // layers count as poured from its arrival: those still to move are the ones the source
    // holds above `drained`.
    struct Flow {
        Ref<Water::Collections> from;
        Ref<Water::Collections> to;
        int color = Rules::kNoColor;
        int drained = -1;      // the source's layer count once drained; -1 until it arrives
        bool filling = false;  // the target's fill runs
    };
    Flow* FlowFrom(const Water::Collections* from);
    bool InPourFrom(const Water::Collections* tube) const;
    // Layers of `flow` still to move.
    int LeftToMove(const Flow& flow) const;
    // The source is back on its slot: the pour is over, and the win check runs.
    void Landed(const Ref<Water::Collections>& source);

    std::vector<Flow> flows_;
    int pours_ = 0;
    // PourCount() when each snapshot of `histories` was taken, so an undo gives back the count
    // of the board it restores (snapshots stop while no free undo is left, so one undo can
    // take back several pours).
    std::vector<int> historyPours_;

    static inline Ref<Gameplay> instance;
};

}  // namespace Colvane::Gameplay
