#include <gtest/gtest.h>

#include <functional>

#include "AnimationTracks.h"
#include "BlobLoading.h"
#include "TrackFixture.h"

// The load pass's animation check on damaged records: each case writes one
// valid animation, damages the loaded record (sampler words still indices)
// and names the check that must refuse it.

using namespace irr;
using namespace irr::collada;
using namespace tracktest;

namespace
{

struct SDamage
{
    const char* name;
    bdae::AnimationSpec spec;
    std::function<void(SAnimation&, res::File&)> damage;
    const char* failed; // null: accepted
};

bdae::AnimationSpec position(std::vector<int32_t> times, size_t floats)
{
    return animationSpec(bdae::Channel::Position, std::move(times),
                         bdae::floatKeys(std::vector<float>(floats, 1.0f)));
}

const auto typed = animationSpec;

void nothing(SAnimation&, res::File&) {}

//! The key values moved to the last bytes of the block.
std::function<void(SAnimation&, res::File&)> valuesInLast(u32 bytes)
{
    return [bytes](SAnimation& a, res::File& blob) { a.sources[1].data.set(blob.data + blob.size - bytes); };
}

} // namespace

TEST(AnimationCheck, RefusesWhatATrackCouldNotReadSafely)
{
    const SDamage cases[] = {
        {"valid", position({0, 100, 200}, 9), nothing, nullptr},
        {"equal times", position({0, 100, 100}, 9), nothing, nullptr},
        {"light colour keys are 3 bytes", typed(19, {0, 1}, bdae::byteKeys({1, 2, 3, 4, 5, 6})), nothing, nullptr},
        {"type without class: values not read", typed(6, {0, 1}, {}), nothing, nullptr},
        {"no channel", position({0}, 3), [](SAnimation& a, res::File&) { a.channels.count = 0; }, "animation without channel"},
        {"channels past the block", position({0}, 3), [](SAnimation& a, res::File&) { a.channels.count = 100000; },
         "animation without channel"},
        {"target not a text", position({0}, 3), [](SAnimation& a, res::File&) { a.channels[0].target.setRaw(0); },
         "animation channel target is not a text"},
        {"no sampler", position({0}, 3), [](SAnimation& a, res::File&) { a.samplers.count = 0; }, "animation without sampler"},
        {"sources past the block", position({0}, 3), [](SAnimation& a, res::File&) { a.sources.count = 100000; },
         "animation sources outside the file"},
        {"key-time index out of range", position({0}, 3), [](SAnimation& a, res::File&) { a.samplers[0].keyTimes.setRaw(2); },
         "animation sampler source index out of range"},
        {"key-value index negative", position({0}, 3), [](SAnimation& a, res::File&) { a.samplers[0].keyValues.setRaw(-1); },
         "animation sampler source index out of range"},
        {"no keys", position({0}, 3), [](SAnimation& a, res::File&) { a.sources[0].count = 0; }, "animation without keys"},
        {"negative key count", position({0}, 3), [](SAnimation& a, res::File&) { a.sources[0].count = -4; },
         "animation without keys"},
        {"key times past the block", position({0}, 3), [](SAnimation& a, res::File&) { a.sources[0].count = 0x40000000; },
         "animation key times outside the file"},
        {"key times missing", position({0}, 3), [](SAnimation& a, res::File&) { a.sources[0].data.setRaw(0); },
         "animation key times outside the file"},
        {"times descending", position({0, 200, 100}, 9), nothing, "animation key times not ascending"},
        {"values up to the end", position({0, 100, 200}, 9), valuesInLast(36), nullptr},
        {"values short of the keys", position({0, 100, 200}, 9), valuesInLast(32),
         "animation key values outside the file"},
        {"light colour values up to the end", typed(19, {0, 1}, bdae::byteKeys({1, 2, 3, 4, 5, 6})),
         valuesInLast(6), nullptr},
        {"light colour values short", typed(19, {0, 1}, bdae::byteKeys({1, 2, 3, 4, 5, 6})), valuesInLast(5),
         "animation key values outside the file"},
        {"values missing", position({0}, 3), [](SAnimation& a, res::File&) { a.sources[1].data.setRaw(0); },
         "animation key values outside the file"},
    };
    for (const SDamage& c : cases)
    {
        SCOPED_TRACE(c.name);
        blobtest::InPlace file(animationFile({c.spec}));
        ASSERT_EQ(file.init(), 0);
        SAnimation& a = file.blob.getRoot<SCollada>()->animations[0];
        c.damage(a, file.blob);
        const char* failed = animation_track::checkAnimation(file.blob, a);
        if (c.failed)
        {
            ASSERT_NE(failed, nullptr);
            EXPECT_STREQ(failed, c.failed);
        }
        else
        {
            EXPECT_EQ(failed, nullptr) << failed;
        }
    }
}
