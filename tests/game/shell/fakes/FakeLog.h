#ifndef VELMORA_TESTS_FAKE_LOG_H
#define VELMORA_TESTS_FAKE_LOG_H

// What the recording fakes of the level, actor, effects and menu classes
// were asked, in order, and the few answers a test can choose.

#include <string>
#include <vector>

#include "SpecialFXManager.h"

namespace fakes
{
//! One entry per call, e.g. "CLevel::DoLoad" or "MenuManager::PushPage(18)".
std::vector<std::string>& log();
void record(const std::string& call);
//! The log since the last take, and emptied.
std::vector<std::string> take();

//! Answers and state of the fakes; reset() restores the defaults.
struct Control
{
    int doLoadResult = 1;      //!< what CLevel::DoLoad answers
    bool load3dMenuDone = true; //!< what MenuManager::Load3dMenu answers
    //! The effects pools the fake manager hands out (index = slot).
    SFX_PARTICLE particles[128] = {};
    SFX_BILLBOARD billboards[16] = {};
    SFX_SPRITE3D sprites[16] = {};
};
Control& control();
void reset();
} // namespace fakes

#endif
