/*
 * Owns an array of CSfx objects, one per sound id, and turns requests by id into calls on them.
 * Init builds the array and Cleanup deletes it; in between, requests find their sound through
 * GetSound, whose null for a bad id turns the request into a no-op. Play and PlayMusic both end in
 * Start, where g_isSfxEnable decides whether the sound is heard. m_music holds the id of the one
 * current music, or -1, and has to be cleared whenever all sounds are stopped or deleted.
 */
#include "CSfxPlayer.h"

#include <cmath>

#include "CSfx.h"

// The position of a name is its sound id, so a name inserted in the middle shifts the ids after
// it, and FIRST_MUSIC, END_MUSIC and SOUND_COUNT have to follow. A row holds at most 39 characters
// plus the closing zero.
const char k_strMpcFiles[179][40] = {
    "sfx_nefestax_laugh",
    "sfx_pouff",
    "sfx_black_hole",
    "sfx_black_hole_jump_out",
    "sfx_book_open",
    "sfx_break_cookies",
    "sfx_break_ice_block",
    "sfx_cannon_shell",
    "sfx_cannon_shoot",
    "sfx_clouds_appear",
    "sfx_cloud_desappear",
    "sfx_falling_floor",
    "sfx_flag_LOOP",
    "sfx_jelly_spring",
    "sfx_magic_door_appear",
    "sfx_magic_door_enter",
    "sfx_penguin",
    "sfx_penguin_rotate",
    "sfx_plant_spring",
    "sfx_sea_LOOP",
    "sfx_seesaw_floor_Left",
    "sfx_seesaw_floor_Right",
    "sfx_separate_floor",
    "sfx_stone_moving_floor",
    "sfx_stone_statut_break",
    "sfx_torch_fire",
    "sfx_treadmill_LOOP",
    "sfx_UFO_moving_LOOP",
    "sfx_waterfall_LOOP",
    "sfx_woodbox_crushed",
    "sfx_woodbox_crushed_water",
    "sfx_woodbox_hit_mob",
    "sfx_woodbox_slide",
    "sfx_big_star_picked",
    "sfx_chest_shooted",
    "sfx_cube_star_hit",
    "sfx_diamond_pick_big",
    "sfx_diamond_pick_small",
    "sfx_extra_life",
    "sfx_hat_picked",
    "sfx_interogation_ball_picked",
    "sfx_strawberry_collect",
    "sfx_wood_arch_appear",
    "sfx_browse",
    "sfx_menu_back",
    "sfx_menu_cloud_appear",
    "sfx_select",
    "sfx_balloonfish_deflate",
    "sfx_balloonfish_inflate",
    "sfx_bee_fly_LOOP",
    "sfx_bee_hit",
    "sfx_electric_mobs",
    "sfx_flower_bomb",
    "sfx_gorilla_throw_snowball",
    "sfx_mob_armet_walk_A",
    "sfx_mob_armet_walk_B",
    "sfx_mob_canon_shot",
    "sfx_mob_hit_screen",
    "sfx_mob_kill_1",
    "sfx_mob_kill_2",
    "sfx_mob_kill_3",
    "sfx_mob_kill_hit_screen",
    "sfx_mob_kill_TRAMBLED_1",
    "sfx_mob_kill_TRAMBLED_2",
    "sfx_mob_kill_TRAMBLED_3",
    "sfx_mob_walk_A",
    "sfx_mob_walk_B",
    "sfx_seagull",
    "sfx_teeth_mob_clacking",
    "m_bgm_cake_1",
    "m_bgm_cake_2",
    "m_bgm_ice_1",
    "m_bgm_ice_2",
    "m_bgm_labyrinth_1",
    "m_bgm_labyrinth_2",
    "m_bgm_pirate_1",
    "m_bgm_pirate_2",
    "m_bgm_space_1",
    "m_bgm_space_2",
    "m_boss_battle_bee",
    "m_boss_battle_dragon",
    "m_boss_battle_flower",
    "m_boss_battle_octopus",
    "m_boss_battle_snowman",
    "m_boss_battle_UFO",
    "m_boss_battle_wizard",
    "m_boss_final_dragon",
    "m_boss_final_wizard",
    "m_cutscene_boss_intro",
    "m_cutscene_final_end",
    "m_cutscene_final_part1",
    "m_cutscene_magic_swirl",
    "m_cutscene_portal",
    "m_dialog_jenny",
    "m_dialog_jenny_final",
    "m_dialog_wizard",
    "m_level_clear",
    "m_lose",
    "m_score_screen_loop",
    "m_splash",
    "m_stage_choose",
    "m_underwater",
    "sfx_boy_brake",
    "sfx_boy_crush_down",
    "sfx_boy_frozen",
    "sfx_boy_hurt_1",
    "sfx_boy_hurt_2",
    "sfx_boy_in_honey",
    "sfx_boy_jump_1",
    "sfx_boy_jump_2",
    "sfx_boy_jump_double",
    "sfx_boy_kick_1",
    "sfx_boy_kick_2",
    "sfx_boy_magic_shoot",
    "sfx_boy_openhat",
    "sfx_boy_out_honey",
    "sfx_boy_swim",
    "sfx_boy_walk_cake_A",
    "sfx_boy_walk_cake_B",
    "sfx_boy_walk_INTRO",
    "sfx_boy_walk_LOOP",
    "sfx_boy_water_in",
    "sfx_boy_water_out",
    "sfx_electric_shock",
    "sfx_eskimo_hurt_wall",
    "sfx_eskimo_icepick_hang_1",
    "sfx_eskimo_icepick_hang_2",
    "sfx_eskimo_slide",
    "sfx_eskimo_slide_slope_down",
    "sfx_eskimo_slide_slope_up",
    "sfx_eskimo_walk_A",
    "sfx_eskimo_walk_B",
    "sfx_fatboy_jump",
    "sfx_honey",
    "sfx_magnet_boots",
    "sfx_robinhood_hit_target",
    "sfx_robinhood_shoot",
    "sfx_shoot_statut",
    "sfx_snowball_throw",
    "sfx_superpower_hit_target",
    "sfx_superpower_shoot",
    "sfx_swing_shovel",
    "sfx_swordfish_attack",
    "sfx_swordfish_swim",
    "sfx_transform_eskimo",
    "sfx_transform_fatboy",
    "sfx_transform_robinhood",
    "sfx_transform_superpower",
    "sfx_transform_swordfish",
    "sfx_transform_UFO",
    "sfx_UFO_laser",
    "sfx_boss_hurt_bigmamax",
    "sfx_stinger_attack",
    "sfx_utensil_throw",
    "sfx_boss_hurt_final",
    "sfx_fire_throw",
    "sfx_girl_appear",
    "sfx_glass_shot",
    "sfx_monster_laser_shot",
    "sfx_monster_walk",
    "sfx_angry_plantax",
    "sfx_boss_hurt_plantax",
    "sfx_plantax_fall_down",
    "sfx_tired",
    "sfx_boss_hurt_snowmax",
    "sfx_button_door_open",
    "sfx_fall_attack_floor_sequence",
    "sfx_snowman_melt",
    "sfx_big_laser",
    "sfx_bomb_destroy",
    "sfx_bomb_throw",
    "sfx_boss_hurt_spaceship",
    "sfx_laser_hurt_transform",
    "sfx_small_laser",
    "sfx_angry_tentaclax",
    "sfx_boss_hurt_tentaclax",
    "sfx_ink_shot",
    "sfx_ink_spread",
    "sfx_tentacle_blade_attack",
};

namespace
{
// Music is one half-open range, 69 up to but not including 102. Effects lie on both sides of it,
// which is why their gain is applied in two pieces.
const int FIRST_MUSIC = 69;
const int END_MUSIC = 102;

// Gains are 0-100 and even: odd and fractional values round down.
irr::f32 adjustGain(irr::f32 gain)
{
    if (!(gain >= 0.0f)) // below 0, or not a number
        return 0.0f;
    if (gain > 100.0f)
        return 100.0f;
    // Halving, cutting the fraction and doubling leaves an even whole number: 71.9 becomes 35.95,
    // then 35, then 70. The casts to int in the setters therefore lose nothing.
    return 2.0f * std::trunc(gain * 0.5f);
}
} // namespace

CSfxPlayer CSfxPlayer::m_instance;
irr::f32 CSfxPlayer::g_sfxVolumeGain = 70.0f;
irr::f32 CSfxPlayer::g_bgmVolumeGain = 70.0f;
bool CSfxPlayer::g_isSfxEnable = false;
bool CSfxPlayer::g_isMusicEnable = false;

CSfxPlayer::CSfxPlayer() : m_sounds(nullptr), m_count(0), m_music(-1)
{
}

CSfxPlayer::~CSfxPlayer()
{
    delete[] m_sounds;
}

// m_music is passed in here as well: its -1 gives null, so the music methods need no test of their
// own.
CSfx* CSfxPlayer::GetSound(int id)
{
    return m_sounds && id >= 0 && id < m_count ? &m_sounds[id] : nullptr;
}

// Replaces an earlier set of sounds. A count of 0 or less returns before the cleanup and leaves
// the present sounds alone.
int CSfxPlayer::Init(int n)
{
    if (n <= 0)
        return 0;
    if (m_sounds)
        Cleanup();
    m_count = n;
    m_sounds = new CSfx[n];
    for (int i = 0; i < n; ++i)
        m_sounds[i].Init(i, false);
    return 0;
}

void CSfxPlayer::Cleanup()
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].Stop();
    // Without this reset, PlayMusic after a new Init would take the same id for the current music
    // and start nothing.
    m_music = -1;
    delete[] m_sounds;
    m_sounds = nullptr;
    m_count = 0;
}

void CSfxPlayer::Update(irr::u32 time)
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].Update(time);
}

void CSfxPlayer::Start(CSfx& sound, int loops, int volume)
{
    // PlayMusic comes through here too, so this switch also governs music; g_isMusicEnable is not
    // asked.
    if (g_isSfxEnable)
    {
        sound.Play(loops);
        sound.SetVolume(volume);
    }
    else if (loops != 1)
    {
        // Volume 0 covers the moment between Play and Pause. The wanted volume is set last, so
        // that a later Unpause finds it in place.
        sound.SetVolume(0);
        sound.Play(loops);
        sound.Pause();
        sound.SetVolume(volume);
    }
}

int CSfxPlayer::Play(int id, int loops, int volume)
{
    if (CSfx* s = GetSound(id))
        Start(*s, loops, volume);
    return 0;
}

// An id without a sound returns 0 and leaves the current music alone; the current id returns 1 and
// is not restarted. m_music stays set when a track ends by itself or is ended with Stop(id), so
// StopMusic or StopAll must come before the same music can be started again.
int CSfxPlayer::PlayMusic(int id, int loops)
{
    CSfx* s = GetSound(id);
    if (!s)
        return 0;
    if (id == m_music)
        return 1;
    // No range check is needed: m_music is set only after GetSound accepted the id, and Cleanup
    // clears it when the array goes.
    if (m_music >= 0)
        m_sounds[m_music].Stop();
    m_music = id;
    Start(*s, loops, 100);
    return 0;
}

void CSfxPlayer::StopMusic()
{
    if (CSfx* s = GetSound(m_music))
        s->Stop();
    m_music = -1;
}

void CSfxPlayer::PauseMusic()
{
    if (CSfx* s = GetSound(m_music))
        s->Pause();
}

void CSfxPlayer::ResumeMusic()
{
    if (CSfx* s = GetSound(m_music))
        s->Unpause();
}

void CSfxPlayer::Stop(int id)
{
    if (CSfx* s = GetSound(id))
        s->Stop();
}

void CSfxPlayer::StopAll()
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].Stop();
    m_music = -1;
}

void CSfxPlayer::PauseAll()
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].Pause();
}

// With g_isMusicEnable off this returns at once, for effects as well as music. ResumeMusic does
// not ask the switch.
void CSfxPlayer::UnpauseAll()
{
    if (!g_isMusicEnable)
        return;
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].Unpause();
}

bool CSfxPlayer::IsSfxPlaying(int id)
{
    CSfx* s = GetSound(id);
    return s && s->GetStatus() == 1;
}

// A negative id asks about whatever music is current. With 70 current, id 69 gives false, while 70
// and -1 both give the status of sound 70.
bool CSfxPlayer::IsMusicPlaying(int id)
{
    if (id >= 0 && id != m_music)
        return false;
    CSfx* s = GetSound(m_music);
    return s && s->GetStatus() == 1;
}

// A sound that is static already is skipped, so it is not decoded a second time. The result is 0
// in either case.
int CSfxPlayer::ReadWholeBuffer(int id)
{
    CSfx* s = GetSound(id);
    if (s && !s->IsStatic())
        s->ReadWholeBuffer();
    return 0;
}

void CSfxPlayer::EmptyBuffer()
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].EmptyBuffer();
}

// The range is also cut at m_count: with 50 sounds, the music range 69 to 102 touches none.
void CSfxPlayer::ApplyGain(int first, int last, int gain)
{
    for (int i = first; m_sounds && i < last && i < m_count; ++i)
        m_sounds[i].SetVolumeGain(gain);
}

// The rounded value is what gets stored, so the getter can return less than was set: 55 is kept as
// 54. With 179 sounds, ids 0-68 and 102-178 receive it; before Init only the stored value changes.
void CSfxPlayer::SetSFXGlobalVolumeGain(irr::f32 gain)
{
    g_sfxVolumeGain = adjustGain(gain);
    const int g = static_cast<int>(g_sfxVolumeGain);
    ApplyGain(0, FIRST_MUSIC, g);
    ApplyGain(END_MUSIC, m_count, g);
}

void CSfxPlayer::SetBGMGlobalVolumeGain(irr::f32 gain)
{
    g_bgmVolumeGain = adjustGain(gain);
    ApplyGain(FIRST_MUSIC, END_MUSIC, static_cast<int>(g_bgmVolumeGain));
}

irr::f32 CSfxPlayer::GetSFXGlobalVolumeGain()
{
    return g_sfxVolumeGain;
}

irr::f32 CSfxPlayer::GetBGMGlobalVolumeGain()
{
    return g_bgmVolumeGain;
}

// This call touches no sound; Start reads the flag at the next request.
void CSfxPlayer::SetIsSFXEnalbe(bool enable)
{
    g_isSfxEnable = enable;
}

bool CSfxPlayer::GetIsSFXEnalbe()
{
    return g_isSfxEnable;
}

// Within this class only UnpauseAll acts on the flag, so switching it on does not resume anything
// by itself.
void CSfxPlayer::SetIsMusicEnalbe(bool enable)
{
    g_isMusicEnable = enable;
}

bool CSfxPlayer::GetIsMusicEnalbe()
{
    return g_isMusicEnable;
}

void CSfxPlayer::DeviceSuspend()
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].DeviceSuspend();
}

void CSfxPlayer::DeviceResume()
{
    for (int i = 0; m_sounds && i < m_count; ++i)
        m_sounds[i].DeviceResume();
}
