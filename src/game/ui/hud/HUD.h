#ifndef VELMORA_HUD_H
#define VELMORA_HUD_H

// The head-up display of a running level. Stand-in: it is never shown nor
// blocking and draws nothing; it keeps the state, the result flag and the
// enter-door button that the level and the actors set.

//! The button layout by the player's form or situation.
enum HUD_STATE
{
    HUD_STATE_NORMAL = 0,
    HUD_STATE_FIRE = 1,
    HUD_STATE_SHOOT = 2,
    HUD_STATE_FAT = 3,
    HUD_STATE_FISH = 4,
    HUD_STATE_SWIM = 5,
    HUD_STATE_CANNON = 6,
    HUD_STATE_SNOWBALL = 7,
    HUD_STATE_COOKIE = 8
};

class HUD
{
public:
    HUD();
    ~HUD();

    //! The button layout of a state; the state before becomes m_prevState.
    void SetState(HUD_STATE state);
    //! Offers the enter-door button (this frame).
    void EnableEnterDoorButton(bool on);
    //! Shows the level result screen.
    void SetShowResult(bool show);

    void Init();
    void Update(unsigned int dt);
    void Render();
    //! Returns the HUD to its state at level start.
    void Reset();
    //! Releases every virtual-pad button and its key.
    void ResetAllButton();
    //! Enables the in-level state's touch rectangles that match the HUD state.
    void UpdateTouchRect();

    bool m_isShown;  //!< the play-screen HUD is active
    bool m_isFrozen; //!< a full-screen HUD dialog blocks the level update
    HUD_STATE m_prevState = HUD_STATE_NORMAL;
    HUD_STATE m_state = HUD_STATE_NORMAL;
    bool m_showResult = false;     //!< the level result screen is shown
    bool m_isDoorButtonOn = false; //!< the door button is offered

private:
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;
};

#endif
