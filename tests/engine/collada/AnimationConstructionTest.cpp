#include "SceneFileFixture.h"

#include <typeinfo>

#include "AnimationTracks.h"
#include "BdaeAnimation.h"
#include "CColladaDatabase.h"
#include "CResFile.h"
#include "ITexture.h"
#include "SMaterial.h"
#include "matrix4.h"

// Tracks built by the database from a file loaded through the cache (its
// validation and fix-ups), against the shared evaluators over the same
// records.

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
};

void expectSame(STarget& a, STarget& b)
{
    EXPECT_EQ(a.material.Diffuse.color, b.material.Diffuse.color);
    EXPECT_EQ(a.matrix, b.matrix);
    EXPECT_EQ(a.matrix.getDefinitelyIdentityMatrix(), b.matrix.getDefinitelyIdentityMatrix());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.raw[i], b.raw[i]) << i;
}

} // namespace

TEST_F(AnimationConstruction, TracksOfALoadedFileMatchTheSharedEvaluators)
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
        const s32 type = types[i];
        SCOPED_TRACE(type);
        SAnimation* a = db.getAnimation(static_cast<int>(i));
        CAnimationTrack* track = db.constructAnimation(static_cast<int>(i));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(&track->getAnimation(), a);
        EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(a), animation_track::getEvaluator(*a));
        // The track's own evaluator, and the table's where it has one (the
        // scale vector evaluator gives the position's values).
        for (IAnimationTrackEx* ex : {track->getAnimationTrackEx(), animation_track::getEvaluator(*a)})
        {
            if (!ex)
                continue;
            int hint = 0, exHint = 0;
            for (int t : {-10, 0, 50, 100, 130, 260, 300, 1000, 120})
            {
                SCOPED_TRACE(t);
                STarget byTrack, byEvaluator;
                track->getValue(t, byTrack.of(type), hint, true);
                ex->getValue(*a, t, byEvaluator.of(type), exHint, true);
                expectSame(byTrack, byEvaluator);
                EXPECT_EQ(hint, exHint);
                track->getValue(t, byTrack.of(type), true);
                ex->getValue(*a, t, byEvaluator.of(type), true);
                expectSame(byTrack, byEvaluator);
            }
        }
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

    // A position key written by the track: the values of key 1 and 2 lerped.
    CAnimationTrack* position = db.constructAnimation(0);
    core::vector3df p;
    position->getValue(150, &p, false);
    EXPECT_EQ(p, core::vector3df(0.25f, 0.35f, 0.45f));
    position->getValue(150, &p, true);
    EXPECT_FLOAT_EQ(p.X, 0.375f);
    position->drop();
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
