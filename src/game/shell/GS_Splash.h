#ifndef VELMORA_GS_SPLASH_H
#define VELMORA_GS_SPLASH_H

// The title state: two title pictures stretched to the render target, a
// blinking prompt, and the way to the main menu on the first touch.

#include <cstdint>

#include "zqGameState.h"

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

class GS_Splash : public zqGameState
{
public:
    //! Takes "splash1.tga" and "splash2.tga" from the video driver and loads
    //! sprite bank 59.
    GS_Splash();
    //! Removes both textures from the video driver.
    ~GS_Splash() override;

    //! A touch seen earlier requests the main menu; the frame counter runs 0-60.
    void Update(unsigned int dt) override;
    void Render() override;
    //! Any action asks for a capture of the next frame and notes the first touch.
    void OnMouseAction(int x, int y, int id, bool inside) override;

    int m_nFrameCounter;
    irr::video::ITexture* m_pTexture1;
    irr::video::ITexture* m_pTexture2;
    int64_t m_nTouchTime; //!< game clock of the first touch; -1 none

private:
    //! The prompt is shown while the frame counter is above this.
    static const int PROMPT_FROM = 20;
    static const int COUNTER_WRAP = 60;
};

#endif
