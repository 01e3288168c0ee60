#ifndef VELMORA_MENU_EFFECT_H
#define VELMORA_MENU_EFFECT_H

// The full-screen transition between the title and the menus. Stand-in: it
// only keeps time (it runs for the transition's length and then stops); it
// has no capture texture and draws nothing.

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

enum
{
    MENU_EFFECT_WAVE = 0,
    MENU_EFFECT_ROTATE = 1
};

class MenuEffect
{
public:
    MenuEffect();
    ~MenuEffect();

    //! Selects the transition (the wave lasts 3000 ms, any other 1000 ms)
    //! and starts it.
    void SetType(int type);
    //! Advances the running transition; it stops when its time is over.
    void Update(long dt);
    void Render();

    irr::video::ITexture* m_pCaptureTexture; //!< where a captured frame goes; none here
    int m_transformTime; //!< length of the transition in ms
    int m_time;          //!< elapsed ms
    int m_type;
    bool m_isRunning;

private:
    MenuEffect(const MenuEffect&) = delete;
    MenuEffect& operator=(const MenuEffect&) = delete;
};

#endif
