#include "SGS_Game.h"

SGS_Game::SGS_Game(CLevel* level) : m_pLevel(level) {}

// Stand-in: the level neither updates nor draws yet.
void SGS_Game::Init() {}

void SGS_Game::Update(unsigned int) {}

void SGS_Game::Render() {}
