// The sound page: knobs from the saved gains, grabbing and dragging the
// knobs, the switch, back storing the gains and saving, the in-level
// rectangle ids, and the sliders on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CSfxPlayer.h"
#include "MenuPage_Sound.h"
#include "OptionPagesFixture.h"

using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

const int SFX_Y = 95; // through the effects slider's rectangle
const int BGM_Y = 155;

class SoundPageTest : public velmora::testing::OptionPageTest
{
protected:
    MenuPage_Sound* sound() const { return static_cast<MenuPage_Sound*>(page(MENU_PAGE_SOUND)); }
    //! The page over the options page, with the record's gains and switch.
    void showWith(float sfxGain, float bgmGain, bool on)
    {
        Game->m_userData.sfxGain = sfxGain;
        Game->m_userData.bgmGain = bgmGain;
        Game->m_userData.soundOn = on ? 1 : 0;
        CSfxPlayer::m_instance.SetIsSFXEnalbe(on);
        CSfxPlayer::m_instance.SetIsMusicEnalbe(on);
        sound()->Init();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_OPTIONS));
        Menus->PushPage(sound());
        frame();
        SoundRecorder::clear();
    }
};

TEST_F(SoundPageTest, KnobsComeFromTheSavedGainsKeptWithinTheirRange)
{
    frontEnd();
    struct Case
    {
        float gain;
        int knob;
    };
    const Case cases[] = {{100.0f, 189}, {50.0f, 94}, {0.0f, 0}, {99.9f, 188},
                          // Damaged values: never a knob off the slider.
                          {150.0f, 189}, {-20.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
    {
        Game->m_userData.sfxGain = c.gain;
        Game->m_userData.bgmGain = 100.0f - (std::isnan(c.gain) ? 0.0f : c.gain);
        sound()->Init();
        EXPECT_EQ(sound()->m_sfxKnob, c.knob) << c.gain;
    }
    Game->m_userData.bgmGain = 50.0f;
    sound()->Init();
    EXPECT_EQ(sound()->m_bgmKnob, 94);
}

TEST_F(SoundPageTest, OnlyAPressOnTheKnobGrabsItAndADragStaysOnTheSlider)
{
    frontEnd();
    showWith(50.0f, 50.0f, true);
    ASSERT_EQ(sound()->m_sfxKnob, 94);
    // The knob is grabbed from knob + 166 to knob + 214.
    struct Case
    {
        int x;
        bool grabs;
    };
    for (const Case& c : {Case{94 + 165, false}, Case{94 + 166, true}, Case{94 + 214, true}, Case{94 + 215, false}})
    {
        Touch->press(c.x, SFX_Y);
        EXPECT_EQ(sound()->m_sfxGrabbed, c.grabs) << c.x;
        EXPECT_FALSE(sound()->m_bgmGrabbed);
        Touch->release(c.x, SFX_Y);
        EXPECT_FALSE(sound()->m_sfxGrabbed);
        frame();
    }

    // Not grabbed: a drag moves nothing.
    CSfxPlayer::m_instance.SetSFXGlobalVolumeGain(70.0f);
    Touch->press(200, SFX_Y);
    Touch->drag(300, SFX_Y);
    EXPECT_EQ(sound()->m_sfxKnob, 94);
    EXPECT_EQ(CSfxPlayer::m_instance.GetSFXGlobalVolumeGain(), 70.0f);
    Touch->release(300, SFX_Y);
    frame();

    // Grabbed: the knob follows within 0-189 and the gain applies at once.
    Touch->press(94 + 190, SFX_Y);
    Touch->drag(190 + 150, SFX_Y);
    EXPECT_EQ(sound()->m_sfxKnob, 150);
    EXPECT_EQ(CSfxPlayer::m_instance.GetSFXGlobalVolumeGain(), 78.0f); // 79.37, even
    Touch->drag(190, SFX_Y);
    EXPECT_EQ(sound()->m_sfxKnob, 0);
    EXPECT_EQ(CSfxPlayer::m_instance.GetSFXGlobalVolumeGain(), 0.0f);
    Touch->drag(380, SFX_Y); // p = 190: beyond the end
    EXPECT_EQ(sound()->m_sfxKnob, 0);
    EXPECT_EQ(CSfxPlayer::m_instance.GetSFXGlobalVolumeGain(), 0.0f);
    EXPECT_EQ(sound()->m_bgmKnob, 94);
    SoundRecorder::clear();
    Touch->release(380, SFX_Y);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_FALSE(sound()->m_sfxGrabbed);
}

TEST_F(SoundPageTest, BackStoresTheKnobsAsGainsSavesOnceAndPops)
{
    frontEnd();
    showWith(50.0f, 100.0f, true);
    Touch->tap(448, 297);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{44});
    EXPECT_EQ(saves(), 0);
    frame();
    EXPECT_NEAR(Game->m_userData.sfxGain, 49.7354f, 1e-4);
    EXPECT_NEAR(Game->m_userData.bgmGain, 100.0f, 1e-4);
    EXPECT_EQ(saves(), 1);
    const auto file = saved();
    ASSERT_TRUE(file.has_value());
    EXPECT_NEAR(file->sfxGain, 49.7354f, 1e-4);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_OPTIONS));
    // Its rectangles went with it.
    for (int i : {6, 7, 8, 9, 10})
        EXPECT_FALSE(velmora::testing::currentRect(i)->enabled) << i;
}

TEST_F(SoundPageTest, TheSwitchPlaysOnlyWhenSoundComesOnAndReachesTheFileOnlyThroughBack)
{
    frontEnd();
    showWith(70.0f, 70.0f, true);
    EXPECT_TRUE(sound()->m_items[0].m_isSelected);
    EXPECT_FALSE(sound()->m_items[1].m_isSelected);

    // On while on: no sound.
    tapAndFrame(205, 240);
    EXPECT_TRUE(SoundRecorder::played().empty());
    EXPECT_TRUE(CSfxPlayer::m_instance.GetIsSFXEnalbe());

    // Off: no sound; both switches off, the music paused in the front end.
    SoundRecorder::clear();
    tapAndFrame(355, 240);
    EXPECT_TRUE(SoundRecorder::played().empty());
    EXPECT_EQ(SoundRecorder::count(SoundCall::PauseMusic, -1), 1);
    EXPECT_FALSE(CSfxPlayer::m_instance.GetIsSFXEnalbe());
    EXPECT_FALSE(CSfxPlayer::m_instance.GetIsMusicEnalbe());
    EXPECT_EQ(Game->m_userData.soundOn, 0);
    EXPECT_FALSE(sound()->m_items[0].m_isSelected);
    EXPECT_TRUE(sound()->m_items[1].m_isSelected);

    // On from off: both switches on at the release, so the select sound is heard.
    SoundRecorder::clear();
    Touch->tap(205, 240);
    EXPECT_TRUE(CSfxPlayer::m_instance.GetIsSFXEnalbe());
    EXPECT_TRUE(CSfxPlayer::m_instance.GetIsMusicEnalbe());
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    frame();
    EXPECT_EQ(SoundRecorder::count(SoundCall::ResumeMusic, -1), 1);
    EXPECT_EQ(Game->m_userData.soundOn, 1);
    EXPECT_TRUE(sound()->m_items[0].m_isSelected);

    // Nothing was saved; back writes the switch with the gains.
    Game->m_userData.soundOn = 0;
    tapAndFrame(355, 240);
    EXPECT_EQ(saves(), 0);
    tapAndFrame(448, 297);
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(saved()->soundOn, 0);
}

TEST_F(SoundPageTest, InALevelTheRectanglesOneLowerReachTheSameControls)
{
    inLevel();
    showWith(50.0f, 50.0f, true);
    // Rectangles 5-9 of the level's state, 6 and up one lower than the front end's.
    for (int i : {5, 6, 7, 8, 9})
        EXPECT_TRUE(velmora::testing::currentRect(i)->enabled) << i;
    EXPECT_FALSE(velmora::testing::currentRect(10)->enabled);

    // Rectangle 8: the effects slider.
    Touch->press(94 + 190, SFX_Y);
    Touch->drag(190 + 20, SFX_Y);
    EXPECT_EQ(sound()->m_sfxKnob, 20);
    EXPECT_EQ(sound()->m_bgmKnob, 94);
    Touch->release(190 + 20, SFX_Y);
    frame();
    // Rectangle 9: the music slider; its release applies both gains again
    // around the sample sound.
    Touch->press(94 + 190, BGM_Y);
    Touch->drag(190 + 100, BGM_Y);
    EXPECT_EQ(sound()->m_bgmKnob, 100);
    CSfxPlayer::m_instance.SetSFXGlobalVolumeGain(0.0f);
    CSfxPlayer::m_instance.SetBGMGlobalVolumeGain(0.0f);
    SoundRecorder::clear();
    Touch->release(190 + 100, BGM_Y);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_EQ(CSfxPlayer::m_instance.GetBGMGlobalVolumeGain(), 52.0f); // 52.9
    EXPECT_EQ(CSfxPlayer::m_instance.GetSFXGlobalVolumeGain(), 10.0f); // 10.6
    frame();

    // Rectangle 7: off (no pause here: the pause menu holds the music).
    SoundRecorder::clear();
    tapAndFrame(315, 240);
    EXPECT_EQ(Game->m_userData.soundOn, 0);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PauseMusic, -1), 0);
    // Rectangle 6: on.
    tapAndFrame(165, 240);
    EXPECT_EQ(Game->m_userData.soundOn, 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::ResumeMusic, -1), 0);
    // Rectangle 5: back.
    tapAndFrame(448, 297);
    EXPECT_EQ(saves(), 1);
    EXPECT_NEAR(Game->m_userData.sfxGain, 20 * 100 / 189.0f, 1e-4);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_OPTIONS));
}

//! Bank 61 with the slider's frames: a 189 x 10 track, fill and knob.
class SliderPictureTest : public SoundPageTest
{
protected:
    static constexpr uint32_t TRACK = 0xFF3050C8;
    static constexpr uint32_t FILL = 0xFFC85030;
    static constexpr uint32_t KNOB = 0xFF10A010;
    void addFiles(velmora::testing::GameFiles& files) override
    {
        formats::SolidColourBank frames;
        frames.moduleWidth = 189;
        frames.moduleHeight = 10;
        frames.colours.assign(24, 0xFF808080);
        frames.colours[21] = TRACK;
        frames.colours[22] = FILL;
        frames.colours[23] = KNOB;
        files.bank(61, formats::buildSolidColourBank(frames));
    }
};

TEST_F(SliderPictureTest, TheFillEndsAtTheKnob)
{
    frontEnd();
    showWith(50.0f, 100.0f, true);
    ASSERT_EQ(sound()->m_sfxKnob, 94);
    const irr::video::SColor background(0xFF000000);
    beginFrame(background);
    sound()->Render();
    const velmora::testing::RGBAPixels px = endFrame();
    auto colour = [&](int x, int y) {
        const auto p = at(px, x, y);
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    };
    // Effects: fill from 190 to 283 (width 189 - 95), then the track to 378.
    EXPECT_EQ(colour(189, 88), 0xFF000000u);
    EXPECT_EQ(colour(190, 88), FILL);
    EXPECT_EQ(colour(283, 88), FILL);
    EXPECT_EQ(colour(284, 88), TRACK);
    EXPECT_EQ(colour(378, 88), TRACK);
    EXPECT_EQ(colour(379, 88), 0xFF000000u);
    // Its knob below, from x 284.
    EXPECT_EQ(colour(283, 98), 0xFF000000u);
    EXPECT_EQ(colour(284, 98), KNOB);
    // Music at 189: all fill.
    EXPECT_EQ(colour(378, 148), FILL);
    EXPECT_EQ(colour(379, 158), KNOB);
}

} // namespace
