// The sound player is real; the calls the state machine makes to it are
// recorded on their way (the linker routes them here, see tests/CMakeLists.txt).
#include "CSfxPlayer.h"
#include "FakeLog.h"

extern "C" {
void __real__ZN10CSfxPlayer8PauseAllEv(CSfxPlayer* self);
void __real__ZN10CSfxPlayer10UnpauseAllEv(CSfxPlayer* self);
void __real__ZN10CSfxPlayer7StopAllEv(CSfxPlayer* self);
void __real__ZN10CSfxPlayer11EmptyBufferEv(CSfxPlayer* self);
int __real__ZN10CSfxPlayer9PlayMusicEii(CSfxPlayer* self, int id, int loops);

void __wrap__ZN10CSfxPlayer8PauseAllEv(CSfxPlayer* self)
{
    fakes::record("CSfxPlayer::PauseAll");
    __real__ZN10CSfxPlayer8PauseAllEv(self);
}

void __wrap__ZN10CSfxPlayer10UnpauseAllEv(CSfxPlayer* self)
{
    fakes::record("CSfxPlayer::UnpauseAll");
    __real__ZN10CSfxPlayer10UnpauseAllEv(self);
}

void __wrap__ZN10CSfxPlayer7StopAllEv(CSfxPlayer* self)
{
    fakes::record("CSfxPlayer::StopAll");
    __real__ZN10CSfxPlayer7StopAllEv(self);
}

void __wrap__ZN10CSfxPlayer11EmptyBufferEv(CSfxPlayer* self)
{
    fakes::record("CSfxPlayer::EmptyBuffer");
    __real__ZN10CSfxPlayer11EmptyBufferEv(self);
}

int __wrap__ZN10CSfxPlayer9PlayMusicEii(CSfxPlayer* self, int id, int loops)
{
    fakes::record("CSfxPlayer::PlayMusic(" + std::to_string(id) + "," + std::to_string(loops) + ")");
    return __real__ZN10CSfxPlayer9PlayMusicEii(self, id, loops);
}
}
