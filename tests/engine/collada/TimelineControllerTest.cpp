#include <gtest/gtest.h>

#include <vector>

#include "BdaeWriter.h"
#include "BlobLoading.h"
#include "CTimelineController.h"
#include "SColladaRecords.h"

// The timeline clock: latch, loop and stop at the end with the end callback,
// clips of a loaded file by index and name, explicit ranges.

using namespace irr;
using namespace irr::collada;

namespace
{

//! A relocated file holding only a clip library.
struct ClipFile
{
    explicit ClipFile(const std::vector<velmora::formats::BdaeWriter::Clip>& clips) : Blob(bytesOf(clips))
    {
        EXPECT_EQ(Blob.init(), 0);
    }
    static std::vector<uint8_t> bytesOf(const std::vector<velmora::formats::BdaeWriter::Clip>& clips)
    {
        velmora::formats::BdaeWriter w;
        w.clips(clips);
        return w.bytes();
    }
    SLibraryAnimationClips* clips() { return &Blob.blob.getRoot<SCollada>()->clips; }

    blobtest::InPlace Blob;
};

//! Counts the end callbacks and can run an action inside them.
struct Calls
{
    int count = 0;
    std::vector<s32> seen; // CurrentTime when called
    void (*action)(scene::ITimelineController*) = nullptr;

    static void callback(scene::ITimelineController* c, void* self)
    {
        Calls* calls = static_cast<Calls*>(self);
        ++calls->count;
        calls->seen.push_back(c->CurrentTime);
        if (calls->action)
            calls->action(c);
    }
    void attach(scene::ITimelineController& c)
    {
        c.Callback = &Calls::callback;
        c.CallbackUserData = this;
    }
};

} // namespace

TEST(TimelineController, StartsEmptyAndTheFirstUpdateOnlyLatches)
{
    CTimelineController t;
    EXPECT_EQ(t.CurrentTime, 0);
    EXPECT_EQ(t.Callback, nullptr);
    EXPECT_EQ(t.CallbackUserData, nullptr);
    EXPECT_FALSE(t.getLoop());
    EXPECT_EQ(t.getScale(), 1.0f);
    EXPECT_EQ(t.getClipCount(), 0);
    EXPECT_EQ(t.getClipIndex("any"), -1);
    EXPECT_EQ(t.getCurrentClipIndex(), 0);

    t.setRange(0, 10000);
    t.setScale(4.0f);
    t.update(5000); // latches, whatever the scale
    EXPECT_EQ(t.CurrentTime, 0);
    t.update(5250);
    EXPECT_EQ(t.CurrentTime, 1000);
    t.setScale(0.5f);
    t.update(5500);
    EXPECT_EQ(t.CurrentTime, 1125);

    // jumpTo sets the time and the next update latches again.
    t.jumpTo(3000);
    EXPECT_EQ(t.CurrentTime, 3000);
    t.update(9000);
    EXPECT_EQ(t.CurrentTime, 3000);
    t.update(9250);
    EXPECT_EQ(t.CurrentTime, 3125);

    // Without a library the current clip is the range.
    EXPECT_EQ(t.getCurrentClipStart(), 0);
    EXPECT_EQ(t.getCurrentClipEnd(), 10000);
    EXPECT_EQ(t.getCurrentClipLength(), 10000);
}

TEST(TimelineController, EndOfRangeLoopsOrStops)
{
    struct Case
    {
        bool loop;
        s32 step;
        s32 expected;
    } cases[] = {
        {true, 1500, 500},  // wraps once by the remainder
        {true, 3250, 250},  // passed the end three times: one wrap, one call
        {false, 1500, 1000}, // stops at the end
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        CTimelineController t;
        Calls calls;
        calls.attach(t);
        t.setRange(0, 1000);
        t.setLoop(c.loop);
        t.update(2000);
        t.update(2000 + c.step);
        EXPECT_EQ(t.CurrentTime, c.expected);
        EXPECT_EQ(calls.count, 1);
    }
}

TEST(TimelineController, StoppedTimelineCallsBackOnceUntilRearmed)
{
    CTimelineController t;
    Calls calls;
    calls.attach(t);
    t.setRange(0, 1000);
    t.update(0);
    t.update(1500);
    EXPECT_EQ(t.CurrentTime, 1000);
    EXPECT_EQ(calls.count, 1);
    t.update(2500);
    t.update(4000);
    EXPECT_EQ(t.CurrentTime, 1000);
    EXPECT_EQ(calls.count, 1);

    // jumpTo re-arms: latch, then the end is passed again.
    t.jumpTo(0);
    t.update(5000);
    EXPECT_EQ(t.CurrentTime, 0);
    EXPECT_EQ(calls.count, 1);
    t.update(6250);
    EXPECT_EQ(t.CurrentTime, 1000);
    EXPECT_EQ(calls.count, 2);

    // Turning the loop on makes the next update wrap.
    t.setLoop(true);
    t.update(6500);
    EXPECT_EQ(t.CurrentTime, 250);
    EXPECT_EQ(calls.count, 3);
}

TEST(TimelineController, ZeroLengthLoopGoesBackToTheStartEveryTime)
{
    CTimelineController t;
    Calls calls;
    calls.attach(t);
    t.setRange(500, 500);
    t.setLoop(true);
    t.update(0);
    for (int i = 1; i <= 3; ++i)
    {
        t.update(250 * i);
        EXPECT_EQ(t.CurrentTime, 500);
        EXPECT_EQ(calls.count, i);
    }
}

TEST(TimelineController, ClipsByIndexAndName)
{
    ClipFile file({{"idle", 0, 1000}, {"run", 2000, 3000}, {"Jump", 4000, 4500}, {"runs", 5000, 6000}});
    CTimelineController t;
    t.setClipLibrary(file.clips());
    ASSERT_EQ(t.getClipCount(), 4);
    EXPECT_STREQ(t.getClipName(2), "Jump");
    EXPECT_EQ(t.getClipStart(1), 2000);
    EXPECT_EQ(t.getClipEnd(1), 3000);
    EXPECT_EQ(t.getClipLength(2), 500);

    struct Lookup
    {
        const char* name;
        s32 index;
    } lookups[] = {
        {"run", 1}, {"RUN", 1}, {"rUn", 1}, {"jump", 2}, {"JUMP", 2}, {"runs", 3},
        {"ru", -1}, {"runss", -1}, {"idl", -1}, {"idle ", -1}, {"", -1}, {nullptr, -1},
    };
    for (const Lookup& l : lookups)
    {
        SCOPED_TRACE(l.name ? l.name : "(null)");
        EXPECT_EQ(t.getClipIndex(l.name), l.index);
    }

    EXPECT_EQ(t.setClip("RUN"), 1);
    EXPECT_EQ(t.getCurrentClipIndex(), 1);
    EXPECT_EQ(t.CurrentTime, 2000);
    EXPECT_EQ(t.getCurrentClipStart(), 2000);
    EXPECT_EQ(t.getCurrentClipEnd(), 3000);
    EXPECT_EQ(t.getCurrentClipLength(), 1000);

    // An unknown name changes nothing.
    t.update(100);
    t.update(350);
    EXPECT_EQ(t.CurrentTime, 2250);
    EXPECT_EQ(t.setClip("walk"), -1);
    EXPECT_EQ(t.getCurrentClipIndex(), 1);
    EXPECT_EQ(t.CurrentTime, 2250);
}

TEST(TimelineController, SetClipMidRunContinuesWithoutALatch)
{
    ClipFile file({{"a", 0, 1000}, {"b", 2000, 3000}});
    CTimelineController t;
    t.setClipLibrary(file.clips());
    t.setClip(0);
    t.update(10000);
    t.update(10250);
    EXPECT_EQ(t.CurrentTime, 250);
    t.setClip(1);
    EXPECT_EQ(t.CurrentTime, 2000);
    t.update(10500);
    EXPECT_EQ(t.CurrentTime, 2250);

    // setClip also re-arms the end callback of a stopped timeline.
    Calls calls;
    calls.attach(t);
    t.update(12000);
    EXPECT_EQ(t.CurrentTime, 3000);
    t.update(13000);
    EXPECT_EQ(calls.count, 1);
    t.setClip(1);
    t.update(14500);
    EXPECT_EQ(t.CurrentTime, 3000);
    EXPECT_EQ(calls.count, 2);
}

TEST(TimelineController, SetRangeWithClipsOnlyRewinds)
{
    ClipFile file({{"a", 0, 1000}, {"b", 2000, 3000}});
    CTimelineController t;
    t.setClipLibrary(file.clips());
    t.setClip(1);
    t.update(0);
    t.update(500);
    EXPECT_EQ(t.CurrentTime, 2500);

    t.setRange(100, 99999);
    EXPECT_EQ(t.CurrentTime, 2000);
    EXPECT_EQ(t.getRangeStart(), 2000);
    EXPECT_EQ(t.getRangeEnd(), 3000);
    t.update(5000); // latched by the rewind
    EXPECT_EQ(t.CurrentTime, 2000);
    t.update(6500); // the end is still the clip's
    EXPECT_EQ(t.CurrentTime, 3000);
}

TEST(TimelineController, CallbackThatSetsAClipDecidesTheResult)
{
    // The second clip starts at 251 ms, which reads back 1 ms low.
    ClipFile file({{"a", 0, 1000}, {"b", 251, 900}});
    CTimelineController t;
    t.setClipLibrary(file.clips());
    t.setClip(0);
    t.setLoop(true);
    Calls calls;
    calls.attach(t);
    calls.action = [](scene::ITimelineController* c) { c->setClip(1); };
    t.update(0);
    t.update(1500);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.seen[0], 0); // called before CurrentTime is stored
    EXPECT_EQ(t.getCurrentClipIndex(), 1);
    EXPECT_EQ(t.CurrentTime, 250);
}

TEST(TimelineController, IndicesOutsideTheLibraryAndHugeTimesAreHarmless)
{
    ClipFile file({{"wide", -2000000000, 2000000000}});
    CTimelineController t;
    EXPECT_EQ(t.getClipName(0), nullptr); // no library
    t.setClipLibrary(file.clips());
    EXPECT_EQ(t.getClipLength(0), 2147483647); // saturated, not wrapped
    for (s32 i : {-1, 1, 1000})
    {
        EXPECT_EQ(t.getClipStart(i), 0);
        EXPECT_EQ(t.getClipEnd(i), 0);
        EXPECT_EQ(t.getClipName(i), nullptr);
    }
    t.setClip(0);
    t.setClip(5);
    EXPECT_EQ(t.getCurrentClipIndex(), 0);
    EXPECT_EQ(t.CurrentTime, -2000000000);

    // A position beyond the 32-bit range of ms saturates.
    CTimelineController r;
    r.setRange(0, 2147483647);
    r.update(0);
    r.setScale(1e9f);
    r.update(1000);
    EXPECT_EQ(r.CurrentTime, 2147483647);
}
