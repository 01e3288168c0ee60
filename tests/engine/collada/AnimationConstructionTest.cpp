#include "SceneFileFixture.h"

#include <cstring>
#include <typeinfo>

#include "AnimationTracks.h"
#include "BdaeAnimation.h"
#include "CColladaDatabase.h"
#include "CResFile.h"
#include "ITexture.h"
#include "SMaterial.h"
#include "matrix4.h"

// Tracks built by the database from a file loaded through the cache (its
// validation and fix-ups), and their shared evaluators over the same
// records, against values worked out from the keys.

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

class AnimationConstruction : public SceneFileTest
{
};

//! Four keys of a channel type: floats 0.25 k + 0.1 c, rotations about Y,
//! colours of distinct bytes.
bdae::AnimationSpec fourKeys(int32_t type)
{
    bdae::AnimationSpec s;
    s.type = type;
    s.times = {0, 100, 200, 300};
    s.target = "n";
    const s32 stride = animation_track::getKeyStride(type);
    if (type == 19 || type == 24 || type == 46)
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 4 * stride; ++i)
            bytes.push_back(static_cast<uint8_t>(17 * i + 3));
        s.values = bdae::byteKeys(bytes);
    }
    else if (type == 5)
    {
        s.values = bdae::floatKeys({0, 0, 0, 1, 0, 0.38268343f, 0, 0.92387953f, 0, 0.70710678f, 0, 0.70710678f,
                                    0, 1, 0, 0});
    }
    else
    {
        std::vector<float> floats;
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < stride / 4; ++c)
                floats.push_back(0.25f * k + 0.1f * c);
        s.values = bdae::floatKeys(floats);
    }
    return s;
}

//! A target of any type: the material and the matrix types get objects.
struct STarget
{
    video::SMaterial material;
    core::matrix4 matrix;
    f32 raw[16] = {0, 0, 0, 1};

    void* of(s32 type)
    {
        return type == 25 ? static_cast<void*>(&material)
                          : (type == 15 || type == 16) ? static_cast<void*>(&matrix) : static_cast<void*>(raw);
    }

    //! What a track of the type wrote, as floats: the vector, the
    //! quaternion, the float, the texture matrix's U offset, or a colour's
    //! four channels (alpha, red, green, blue).
    std::vector<f32> written(s32 type) const
    {
        switch (type)
        {
        case 1:
        case 3:
            return {raw[0], raw[1], raw[2]};
        case 5:
            return {raw[0], raw[1], raw[2], raw[3]};
        case 15:
            return {matrix[8]};
        case 24:
        {
            u32 word;
            std::memcpy(&word, raw, 4);
            const video::SColor c(word);
            return {f32(c.getAlpha()), f32(c.getRed()), f32(c.getGreen()), f32(c.getBlue())};
        }
        default:
            return {raw[0]};
        }
    }
};

} // namespace

// Every channel type with a class builds its track from the loaded file, and
// the load pass stored the type's shared evaluator in the animation.
TEST_F(AnimationConstruction, TracksOfALoadedFileAndTheirEvaluators)
{
    const std::vector<int32_t> types = {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 15, 16, 17, 19, 23, 24, 25, 27, 32, 46};
    std::vector<bdae::AnimationSpec> specs;
    for (int32_t t : types)
        specs.push_back(fourKeys(t));
    specs.push_back(fourKeys(6));  // no class
    specs.push_back(fourKeys(14)); // no class
    formats::BdaeWriter w;
    bdae::writeAnimations(w, specs);
    save("tracks.bdae", w);

    CColladaDatabase db("tracks.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(db.getResFile(), nullptr);
    for (size_t i = 0; i < types.size(); ++i)
    {
        SCOPED_TRACE(types[i]);
        SAnimation* a = db.getAnimation(static_cast<int>(i));
        CAnimationTrack* track = db.constructAnimation(static_cast<int>(i));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(&track->getAnimation(), a);
        EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(a), animation_track::getEvaluator(*a));
        track->drop();
    }
    EXPECT_EQ(db.constructAnimation(static_cast<int>(types.size())), nullptr);
    EXPECT_EQ(db.constructAnimation(static_cast<int>(types.size()) + 1), nullptr);
    EXPECT_EQ(db.constructAnimation(static_cast<SAnimation*>(nullptr)), nullptr);
    EXPECT_EQ(db.constructAnimation("nothing"), nullptr);
    CAnimationTrack* byId = db.constructAnimation("anim6"); // type 10
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(typeid(*byId), typeid(animation_track::CPosition));
    byId->drop();
}

// The values of tracks of a loaded file, through the track and through its
// evaluator, with and without a hint, against values worked out by hand
// from the keys at 0, 100, 200 and 300 ms: before the first key (key 0),
// on a key (that key), half-way between keys 1 and 2, after the last key
// (key 3), and a step sampler (held keys).
TEST_F(AnimationConstruction, LoadedTracksGiveTheirKeysAndTheSpansBetween)
{
    const int times[] = {-10, 100, 150, 1000};
    const f32 s45 = 0.38268343f, c45 = 0.92387953f;
    struct Case
    {
        const char* name;
        int32_t type;
        bool step;
        std::vector<f32> want[4]; // at the times above
    } cases[] = {
        {"position", 1, false, {{0, 0.1f, 0.2f}, {0.25f, 0.35f, 0.45f}, {0.375f, 0.475f, 0.575f}, {0.75f, 0.85f, 0.95f}}},
        {"position, step", 1, true, {{0, 0.1f, 0.2f}, {0.25f, 0.35f, 0.45f}, {0.25f, 0.35f, 0.45f}, {0.75f, 0.85f, 0.95f}}},
        // Y alone: X and Z stay 0.
        {"position Y", 3, false, {{0, 0, 0}, {0, 0.25f, 0}, {0, 0.375f, 0}, {0, 0.75f, 0}}},
        // Turns of 0, 45, 90 and 180 degrees about Y; half-way between 45 and
        // 90: 67.5 degrees.
        {"rotation", 5, false, {{0, 0, 0, 1}, {0, s45, 0, c45}, {0, 0.55557023f, 0, 0.83146961f}, {0, 1, 0, 0}}},
        {"rotation, step", 5, true, {{0, 0, 0, 1}, {0, s45, 0, c45}, {0, s45, 0, c45}, {0, 1, 0, 0}}},
        {"morph weight", 17, false, {{0}, {0.25f}, {0.375f}, {0.75f}}},
        {"texture offset U", 15, false, {{0}, {0.25f}, {0.375f}, {0.75f}}},
        // Bytes 17 i + 3 (red, green, blue, alpha per key), held between keys.
        {"material colour", 24, false, {{54, 3, 20, 37}, {122, 71, 88, 105}, {122, 71, 88, 105}, {2, 207, 224, 241}}},
    };
    std::vector<bdae::AnimationSpec> specs;
    for (const Case& c : cases)
    {
        specs.push_back(fourKeys(c.type));
        specs.back().interpolation = c.step ? 0 : 1;
    }
    formats::BdaeWriter w;
    bdae::writeAnimations(w, specs);
    save("values.bdae", w);

    CColladaDatabase db("values.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(db.getResFile(), nullptr);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        SAnimation* a = db.getAnimation(static_cast<int>(i));
        CAnimationTrack* track = db.constructAnimation(static_cast<int>(i));
        ASSERT_NE(track, nullptr);
        for (IAnimationTrackEx* ex : {track->getAnimationTrackEx(), animation_track::getEvaluator(*a)})
        {
            ASSERT_NE(ex, nullptr);
            for (int k = 0; k < 4; ++k)
            {
                SCOPED_TRACE(times[k]);
                // A hint of 0 walks to a key time from the span before it
                // (ratio 1, or key 0 held): the key alone by the full search.
                const bool onKey = times[k] == 100;
                int hint = 0, exHint = 0;
                STarget results[4];
                track->getValue(times[k], results[0].of(c.type), true);
                ex->getValue(*a, times[k], results[1].of(c.type), true);
                if (!onKey)
                {
                    track->getValue(times[k], results[2].of(c.type), hint, true);
                    ex->getValue(*a, times[k], results[3].of(c.type), exHint, true);
                }
                for (int form = 0; form < (onKey ? 2 : 4); ++form)
                {
                    const std::vector<f32> got = results[form].written(c.type);
                    ASSERT_EQ(got.size(), c.want[k].size());
                    for (size_t j = 0; j < got.size(); ++j)
                        EXPECT_NEAR(got[j], c.want[k][j], 1e-5f) << j;
                }
            }
        }
        track->drop();
    }
}

TEST_F(AnimationConstruction, ImageListTrackReadsTheFramesTheCacheFilled)
{
    saveTga("a.tga", 200, 0, 10);
    saveTga("b.tga", 10, 0, 200);
    formats::BdaeWriter w;
    const Rec images = w.library(bdae::Root::Images, 1);
    bdae::writeImageList(w, images[0], "list", {0, 100, 200}, {"a.tga", "b.tga", "a.tga"});
    save("list.bdae", w);

    CColladaDatabase db("list.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(db.getResFile(), nullptr);
    SAnimation& a = db.getImage(0)->imageList->animation;
    CAnimationTrack* track = db.constructAnimation(&a);
    animation_track::CImageFileList* list = dynamic_cast<animation_track::CImageFileList*>(track);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getPeriod(), 200);
    u32 handle = 0;
    list->getValue(250, &handle); // 50 within the period: frame 0
    video::ITexture* first = db.getResFile()->getTexture(handle);
    ASSERT_NE(first, nullptr);
    list->getValue(150, &handle);
    video::ITexture* second = db.getResFile()->getTexture(handle);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    list->getValue(250, &handle, true); // the standard value: the last frame
    EXPECT_EQ(db.getResFile()->getTexture(handle), first);
    track->drop();
}
