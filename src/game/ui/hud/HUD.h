#ifndef VELMORA_HUD_H
#define VELMORA_HUD_H

// The head-up display of a running level. Stand-in: it is never shown nor
// blocking, and every operation does nothing.

class HUD
{
public:
    HUD();
    ~HUD();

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

private:
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;
};

#endif
