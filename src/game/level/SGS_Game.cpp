#include "SGS_Game.h"

namespace
{
struct RectSpec
{
    int x, y, w, h;
};

// Rectangle i has id i: 0-5 the in-game menu, 6-9 the sound page, 10-15 the
// language page, 16-21 the HUD's buttons, pause button and pad area, 22-23
// the top corners, 24-32 the test page, 33-34 the yes and no buttons.
const RectSpec k_gameRects[SGS_GAME_RECT_COUNT] = {
    {100, 80, 280, 45},  {100, 145, 280, 45}, {100, 210, 280, 45}, {100, 23, 280, 45},  {100, 267, 280, 45},
    {423, 277, 50, 40},  {110, 215, 110, 50}, {260, 215, 110, 50}, {160, 75, 249, 40},  {160, 135, 249, 40},
    {63, 105, 115, 50},  {183, 105, 115, 50}, {303, 105, 115, 50}, {63, 165, 115, 50},  {183, 165, 115, 50},
    {303, 165, 115, 50}, {390, 185, 80, 80},  {310, 230, 80, 80},  {350, 200, 90, 90},  {390, 100, 80, 80},
    {215, 277, 50, 50},  {3, 0, 280, 317},    {0, 0, 80, 80},      {400, 0, 80, 80},    {125, 65, 50, 50},
    {215, 65, 50, 50},   {305, 65, 50, 50},   {125, 135, 50, 50},  {215, 135, 50, 50},  {305, 135, 50, 50},
    {125, 205, 50, 50},  {215, 205, 50, 50},  {305, 205, 50, 50},  {110, 195, 118, 50}, {253, 195, 118, 50}};

bool enabledAtFirst(int id)
{
    return id == 16 || id == 17 || id == 20 || id == 21;
}
} // namespace

SGS_Game::SGS_Game(CLevel* level) : m_pLevel(level)
{
    CreateRects(SGS_GAME_RECT_COUNT);
    for (int i = 0; i < SGS_GAME_RECT_COUNT; ++i)
    {
        const RectSpec& r = k_gameRects[i];
        AddRectangle(i, r.x, r.y, r.w, r.h);
        RectAt(i)->enabled = enabledAtFirst(i);
    }
}

// Stand-in: the level neither updates nor draws yet.
void SGS_Game::Init() {}

void SGS_Game::Update(unsigned int) {}

void SGS_Game::Render() {}
