/*
 * Runs tables of cases through validate(), which loads a file in place, applies the case's damage
 * and returns the name of the check that failed, or null when the file is accepted. The library
 * animation cases mostly damage the records after loading, through small functions that first()
 * and valuesInLast() build. The image list cases put their faults in with the writer and pass
 * nothing() as the damage. expectResult() then compares the outcome with the text the table
 * expects, so rewording a check's message means changing the tables too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BlobLoading.h"
#include "SceneFileValidation.h"
#include "TrackFixture.h"

// The load pass refuses animations whose tracks could not be read safely.
// Each case writes a valid file, damages the relocated records (sampler
// words still indices) and names the check that must refuse it.

using namespace irr;
using namespace irr::collada;
using namespace tracktest;

namespace
{

// Gets the root for the records and the file for the block's bounds, which valuesInLast() needs to
// find the end.
typedef std::function<void(SCollada&, res::File&)> Damage;

struct SDamage
{
    const char* name;
    bdae::AnimationSpec spec;
    Damage damage;
    const char* failed; // null: accepted
};

// A position key takes three floats, so the caller passes three times as many floats as times: {0,
// 100, 200} goes with 9.
bdae::AnimationSpec position(std::vector<int32_t> times, size_t floats)
{
    return animationSpec(bdae::ChannelType::Position, std::move(times),
                         bdae::floatKeys(std::vector<float>(floats, 1.0f)));
}

const auto typed = animationSpec;

//! Damage to the first animation.
Damage first(std::function<void(SAnimation&)> damage)
{
    // The inner function is captured by value, because the result is kept in the case table after
    // the argument is gone.
    return [damage](SCollada& root, res::File&) { damage(root.animations[0]); };
}

void nothing(SCollada&, res::File&) {}

//! The key values moved to the last bytes of the block.
Damage valuesInLast(u32 bytes)
{
    return [bytes](SCollada& root, res::File& blob) {
        // Source 1 holds the key values and source 0 the key times. Only the pointer moves, no
        // bytes are copied: three position keys need 3 * 3 * 4 = 36 bytes, so 36 just fits and 32
        // is one float short.
        root.animations[0].sources[1].data.set(blob.data + blob.size - bytes);
    };
}

//! A file of one animation, and 64 bytes that nothing refers to at its end.
std::vector<uint8_t> paddedFile(const bdae::AnimationSpec& spec)
{
    velmora::formats::BdaeWriter w;
    bdae::writeAnimations(w, {spec});
    // Room for valuesInLast(), whose largest case takes 36 bytes: the moved values land in this
    // padding and not on words that the load pass fixes up, which would fail a different check.
    w.add(64);
    return w.bytes();
}

const char* validate(const std::vector<uint8_t>& bytes, const Damage& damage)
{
    blobtest::InPlace file(bytes);
    // Has to come before the damage, which follows pointers that exist only once the block is
    // relocated. EXPECT is used because ASSERT cannot return from a function with a result.
    EXPECT_EQ(file.init(), 0);
    damage(*file.blob.getRoot<SCollada>(), file.blob);
    // The block is gone when the caller reads the result, so the name must not point into it.
    return validateSceneFile(file.blob, false);
}

void expectResult(const char* failed, const char* expected)
{
    if (expected)
    {
        // Leaves only this function on failure, so the caller's loop goes on to the remaining
        // cases.
        ASSERT_NE(failed, nullptr);
        EXPECT_STREQ(failed, expected);
    }
    else
    {
        // The name is streamed only when the expectation fails, and then it is not null.
        EXPECT_EQ(failed, nullptr) << failed;
    }
}

} // namespace

TEST(AnimationCheck, LibraryAnimations)
{
    // The sources are numbered 0 and 1, so key-time index 2 is the first one out of range. At four
    // bytes each, 0x40000000 key times make 2^32 bytes, which is 0 in 32-bit arithmetic: a size
    // that wrapped would pass for an empty range.
    const SDamage cases[] = {
        {"valid", position({0, 100, 200}, 9), nothing, nullptr},
        {"equal times", position({0, 100, 100}, 9), nothing, nullptr},
        {"light colour keys are 3 bytes", typed(19, {0, 1}, bdae::byteKeys({1, 2, 3, 4, 5, 6})), nothing, nullptr},
        {"type without class: values not read", typed(6, {0, 1}, {}), nothing, nullptr},
        {"no channel", position({0}, 3), first([](SAnimation& a) { a.channels.count = 0; }),
         "animation without channel"},
        {"target not a text", position({0}, 3), first([](SAnimation& a) { a.channels[0].target.setRaw(0); }),
         "channel target text"},
        {"no sampler", position({0}, 3), first([](SAnimation& a) { a.samplers.count = 0; }),
         "animation without sampler"},
        {"key-time index out of range", position({0}, 3),
         first([](SAnimation& a) { a.samplers[0].keyTimes.setRaw(2); }), "animation source index out of range"},
        {"no keys", position({0}, 3), first([](SAnimation& a) { a.sources[0].count = 0; }),
         "animation without keys"},
        {"negative key count", position({0}, 3), first([](SAnimation& a) { a.sources[0].count = -4; }),
         "animation without keys"},
        {"key times past the block", position({0}, 3),
         first([](SAnimation& a) { a.sources[0].count = 0x40000000; }), "animation key times outside the block"},
        {"key times missing", position({0}, 3), first([](SAnimation& a) { a.sources[0].data.setRaw(0); }),
         "animation key times outside the block"},
        {"times descending", position({0, 200, 100}, 9), nothing, "animation key times not ascending"},
        {"values up to the end", position({0, 100, 200}, 9), valuesInLast(36), nullptr},
        {"values short of the keys", position({0, 100, 200}, 9), valuesInLast(32),
         "animation key values outside the block"},
        {"light colour values up to the end", typed(19, {0, 1}, bdae::byteKeys({1, 2, 3, 4, 5, 6})),
         valuesInLast(6), nullptr},
        {"light colour values short", typed(19, {0, 1}, bdae::byteKeys({1, 2, 3, 4, 5, 6})), valuesInLast(5),
         "animation key values outside the block"},
        {"values missing", position({0}, 3), first([](SAnimation& a) { a.sources[1].data.setRaw(0); }),
         "animation key values outside the block"},
        // A fix-up word inside the key data would change a key: the evaluator
        // word of the animation itself made its key values.
        {"key values over a fixed-up word", position({0}, 3), first([](SAnimation& a) {
             a.sources[1].data.set(&a.evaluator);
         }),
         "a fixed-up word is shared or converted twice"},
    };
    for (const SDamage& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectResult(validate(paddedFile(c.spec), c.damage), c.failed);
    }
}

TEST(AnimationCheck, ImageListsWithAChannelNeedKeys)
{
    struct
    {
        const char* name;
        std::function<void(velmora::formats::BdaeWriter&, const velmora::formats::BdaeWriter::Record&)> write;
        const char* failed;
    } cases[] = {
        {"list with channel",
         [](velmora::formats::BdaeWriter& w, const velmora::formats::BdaeWriter::Record& im) {
             bdae::writeImageList(w, im, "list", {0, 100}, {"a.tga", "b.tga"});
         },
         nullptr},
        {"no frames, no channel: no track",
         [](velmora::formats::BdaeWriter& w, const velmora::formats::BdaeWriter::Record& im) {
             w.imageList(im, "list", {}, {});
         },
         nullptr},
        {"no frames with a channel",
         [](velmora::formats::BdaeWriter& w, const velmora::formats::BdaeWriter::Record& im) {
             bdae::writeImageList(w, im, "list", {}, {});
         },
         "animation without keys"},
        {"frames out of order",
         [](velmora::formats::BdaeWriter& w, const velmora::formats::BdaeWriter::Record& im) {
             bdae::writeImageList(w, im, "list", {100, 0}, {"a.tga", "b.tga"});
         },
         "animation key times not ascending"},
        {"channel without sampler",
         [](velmora::formats::BdaeWriter& w, const velmora::formats::BdaeWriter::Record& im) {
             // The chained call overwrites a word of the animation record that writeImageList()
             // returns, while the file is still being written.
             bdae::writeImageList(w, im, "list", {0}, {"a.tga"}).s32(bdae::Animation::Samplers, 0);
         },
         "animation without sampler"},
        {"channels outside the block",
         [](velmora::formats::BdaeWriter& w, const velmora::formats::BdaeWriter::Record& im) {
             bdae::writeImageList(w, im, "list", {0}, {"a.tga"}).s32(bdae::Animation::Channels, 100000);
         },
         "image list outside the block"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        velmora::formats::BdaeWriter w;
        c.write(w, w.root().vec(bdae::Root::Images, 1, bdae::Size::Image));
        // No padding is needed here, since no case moves its key values.
        expectResult(validate(w.bytes(), nothing), c.failed);
    }
}
