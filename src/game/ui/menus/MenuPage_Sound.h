#ifndef VELMORA_MENU_PAGE_SOUND_H
#define VELMORA_MENU_PAGE_SOUND_H

// The sound page: one switch for effects and music (on and off buttons,
// the current one highlighted), a slider for each gain and a back button.
// Changes reach the sound player at once; the gains go into the record,
// which is saved, only when the page is left through back. In a level the
// state's rectangle ids are one lower: the page raises them by one, so 6 is
// back, 7 on, 8 off, 9 the effects slider and 10 the music slider in both.

#include <cstdint>

#include "zqMenu.h"

class MenuPage_Sound : public zqMenu
{
public:
    MenuPage_Sound();
    ~MenuPage_Sound() override;

    //! The title, the three buttons and the knobs from the record's gains.
    void Init() override;
    void Reset() override;
    //! A due choice: back stores the gains, saves and pops; on and off set
    //! the switch.
    void Update(unsigned int dt) override;
    //! Title, buttons, the two sliders and the captions.
    void Render() override;

    //! Back highlights; a press on a slider's knob grabs it.
    void OnMouseEnter(int x, int y, int id, bool inside) override;
    //! A slider let go plays the select sound as a sample.
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    //! A grabbed knob follows the finger within the slider; its gain applies at once.
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! Rectangles on, the switch's button highlighted, nothing grabbed.
    void OnPageEnter() override;
    //! Rectangles off; nothing is saved.
    void OnPageExit() override;

    bool m_sfxGrabbed; //!< a touch holds the effects slider's knob
    bool m_bgmGrabbed; //!< a touch holds the music slider's knob
    int32_t m_sfxKnob; //!< 0-189 pixels from the slider's left end
    int32_t m_bgmKnob;

private:
    //! Slider let go (by a leave or a release): in a level both gains are
    //! applied again around the sample sound.
    void ReleaseMusicSlider();
    static void SwitchRects(bool on);
};

#endif
