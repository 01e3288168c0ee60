#ifndef VELMORA_TESTS_CAMERA_CALL_LOG_H
#define VELMORA_TESTS_CAMERA_CALL_LOG_H

// Header only: it needs the level's camera controller, which only the game's
// test programs link.
//
// While a CameraCallLog lives, every operation called on a camera controller
// (Update and Apply aside) is appended to its calls, in order. Made before
// the level, it sees the calls of the level's set-up too. One at a time; it
// puts back the observer it found.
//
//   CameraCallLog camera;
//   level.Restart(false);
//   EXPECT_EQ(camera.calls.back().name, "SetControl");

#include <initializer_list>
#include <string>
#include <vector>

#include "CCameraControl.h"

namespace velmora
{
namespace testing
{

//! One operation as it was called: its name and its arguments.
struct CameraCall
{
    std::string name;
    std::vector<float> args;
};

class CameraCallLog : public ICameraCallObserver
{
public:
    CameraCallLog() : m_previous(g_pCameraCallObserver) { g_pCameraCallObserver = this; }
    ~CameraCallLog() override { g_pCameraCallObserver = m_previous; }
    CameraCallLog(const CameraCallLog&) = delete;
    CameraCallLog& operator=(const CameraCallLog&) = delete;

    void OnCameraCall(const CCameraControl&, const char* name, std::initializer_list<float> args) override
    {
        calls.push_back({name, std::vector<float>(args)});
    }

    std::vector<CameraCall> calls;

private:
    ICameraCallObserver* m_previous;
};

} // namespace testing
} // namespace velmora

#endif
