#ifndef VELMORA_TUTORIAL_H
#define VELMORA_TUTORIAL_H

// The tutorial book: one entry at a time drawn over the screen as a book
// with a page, an animated hint picture and a small 3-D demonstration in
// which the player's models and a few world objects act out the move. The
// help page owns one (in the menu), the HUD of a level another, driven by
// the book actor through m_curTutorial and SetState.

#include <cstdint>

namespace irr
{
namespace scene
{
class ISceneNode;
class ITimelineController;
} // namespace scene
} // namespace irr

class ASprite;

//! The book that shows an entry, as the book actor and the tutorial see it.
enum DYNAMIC_BOOK_STATE
{
    DYNAMIC_BOOK_INIT = 0,
    DYNAMIC_BOOK_CLOSED = 1,
    DYNAMIC_BOOK_OPENING = 2,
    DYNAMIC_BOOK_OPEN = 3,
    DYNAMIC_BOOK_CLOSING = 4
};

//! Demonstration models and entries.
const int TUTORIAL_MODEL_COUNT = 23;
const int TUTORIAL_ENTRY_COUNT = 19;
//! Entries of the help shown in the pause menu (0-8).
const int TUTORIAL_IN_GAME_ENTRY_COUNT = 9;

//! Actor type ids of the demonstration models (3-D models below 4096,
//! sprite actors from 4096 on).
extern const int k_tutorialModelTypes[TUTORIAL_MODEL_COUNT];

class Tutorial
{
public:
    //! Loads nothing; draws nothing until Init and an entry are set.
    explicit Tutorial(bool inMenu);
    //! Deletes the loaded models, whether or not the scene still exists.
    ~Tutorial();

    //! Loads the models and sprites this instance shows, then as Reset.
    void Init();
    //! No entry, book in its initial state, no clip queue.
    void Reset();
    //! Advances the clocks of the turning checkpoint and of the slope.
    void Update(unsigned int dt);
    //! Draws the book and the current entry; queues its models for the
    //! interface pass.
    void Render();
    //! Starts the demonstration of the current entry.
    void Set3DAnim();
    //! The next or previous entry, wrapping around, and its demonstration.
    void SetNextTutorial(bool next);
    //! Opening restarts the demonstration first.
    void SetState(DYNAMIC_BOOK_STATE state);
    //! The hero's clip has ended or wrapped since the last look.
    bool AnimCurClipEnd();

    bool m_inMenu;
    int32_t m_curTutorial;  //!< entry 0-18; -1 none
    int32_t m_bookState;    //!< a DYNAMIC_BOOK_STATE
    irr::scene::ISceneNode* m_nodes[TUTORIAL_MODEL_COUNT];              //!< whole model (its root) per model; owned
    irr::scene::ITimelineController* m_timelines[TUTORIAL_MODEL_COUNT]; //!< clock per model
    bool m_isNeeded[TUTORIAL_MODEL_COUNT];
    int32_t m_lastClipTime; //!< last time seen on the watched timeline
    int32_t m_clipQueue[3];
    int32_t m_clipQueuePos;
    int32_t m_clipQueueLength;
    int64_t m_startTime;    //!< start of a timed demonstration (game ms)
    int32_t m_turnAngle;    //!< the checkpoint's turn, whole degrees 0-359
    int32_t m_phaseStart;   //!< start of the swordfish's current phase (game ms)
    int32_t m_phase;        //!< the swordfish's hint frame, or the bees' toggle
    int32_t m_slopeTimer;   //!< signed slope timer (ms)

private:
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    //! Entries the menu manager's category offers.
    int EntryCount() const;
    //! The current entry is one this instance shows.
    bool ValidEntry() const;
    //! 20 in the in-game category, else 0.
    int Offset() const;
    void ReleaseModels();
    //! The clip-pass test on a timeline.
    bool ClipPassed(irr::scene::ITimelineController* timeline);
    void StartOn(int model);
    void Play(int model, const char* clip, bool loop);
    void Turn(int model, float radians);
    //! Places model at the screen point and queues it for the interface pass.
    void Show(int model, int x, int y, float depth = 17.0f);
    //! Advances the hero's clip queue and restarts the watch.
    void NextQueuedClip();
    void RenderBook(ASprite* hint, int entry, bool wide, int off);
    void RenderDemonstration(int entry, int hintFrame, bool restarted, int off);
    void RenderSlope(ASprite* hint, int off);
};

#endif
