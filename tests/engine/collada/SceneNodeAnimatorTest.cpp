/*
 * Tests how a file's animation tracks reach a scene: each track becomes a binding of an animator,
 * binding points it at a field of a node, material, light, morph or image, and a pass evaluates
 * the bound tracks at the time its timeline controller gives. The smaller tests build an animator
 * by hand over a file held in memory; the fixture tests save a file and load it through the
 * database, up to whole frames run by the scene manager on a fake clock. The first time handed to
 * a timeline only latches it, so the tests send one such call before they expect any advance.
 * Tracks, animators and nodes are reference counted, and a test drops what it created once the
 * animator or the scene graph holds its own reference.
 */
#include "AnimatedSceneFile.h"
#include "SceneFileFixture.h"
#include "TrackFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "AnimationTracks.h"
#include "CColladaDatabase.h"
#include "CColladaImage.h"
#include "CColladaLightSceneNode.h"
#include "CEventsManager.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "CTimelineController.h"
#include "IColladaMesh.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "os.h"

// The database animator: the span of its tracks, its timeline, evaluation,
// binding of every channel type under a scene root, and the event pass.

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

//! A position track that records how the animator evaluates it.
class RecordingTrack : public animation_track::CPosition
{
public:
    explicit RecordingTrack(const SAnimation& a) : CPosition(a) {}
    using CPosition::getValue;

    // One evaluation. The hint is kept by address, because the tests ask whether two tracks were
    // handed the same int, not what it held.
    struct Call
    {
        int time;
        int* hint;
        // Tells which overload was called; the one without a weight records 0 as its weight.
        bool weighted;
        float weight;
        bool interpolate;
    };
    // Logs first, then calls the base by its qualified name, so the real value still lands in out
    // and tests can check the result as well as the call. An unqualified call would recurse.
    void getValue(int timeMs, void* out, int& hint, bool interpolate) const override
    {
        Calls.push_back({timeMs, &hint, false, 0.0f, interpolate});
        CPosition::getValue(timeMs, out, hint, interpolate);
    }
    void getValue(int timeMs, void* out, int& hint, float weight, bool interpolate) const override
    {
        Calls.push_back({timeMs, &hint, true, weight, interpolate});
        CPosition::getValue(timeMs, out, hint, weight, interpolate);
    }
    // Mutable because both getValue overrides are const and still have to append.
    mutable std::vector<Call> Calls;
};

//! A morphing mesh as the animator sees it: an id and weights.
class FakeMorph : public scene::IColladaMesh
{
public:
    // The id has to be set, since morph weight channels find their mesh by it once the mesh stands
    // in the root's Morphs list.
    explicit FakeMorph(const CColladaDatabase& db) : IColladaMesh(db) { setId("morph"); }
    u32 getMeshBufferCount() const override { return 0; }
    scene::IMeshBuffer* getMeshBuffer(u32) const override { return 0; }
    scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    scene::E_COLLADA_MESH_TYPE getType() const override { return scene::ECMT_MORPHING; }
    f32* getMorphWeights() override { return Weights; }
    s32 getMorphTargetCount() const override { return 2; }

    // One slot more than the two targets: the AT_W1 channel binds to the last slot, Weights[2],
    // and AT_W2 then falls past the end and gets null.
    f32 Weights[3] = {1.0f, 0.25f, 0.5f};
    core::aabbox3df Box;
};

//! Records the events it hears.
struct Heard
{
    // Pairs of (elapsed, value) in firing order, so a comparison checks the order as well as the
    // content.
    std::vector<std::pair<s32, u32>> events;
    // Static, so that it fits a plain function pointer; self is the user data registered with it
    // and must point to a Heard that outlives the passes.
    static void handler(const STriggeredEvent& e, void* self)
    {
        static_cast<Heard*>(self)->events.push_back({e.elapsed, e.value});
    }
};

typedef std::vector<std::pair<s32, u32>> Events;

// Counts how often the animator stands in the node's list instead of only looking for it, so a
// second binding pass that listed it twice would show as 2.
int bindedCount(scene::ISceneNode* node, scene::ISceneNodeAnimator* animator)
{
    int n = 0;
    for (scene::ISceneNodeAnimator* a : node->getBindedAnimators())
        n += a == animator;
    return n;
}

// Finds a material by its exact, case-sensitive id. The std::string makes the comparison one of
// characters, not of pointers. Gives null when nothing matches, so callers assert first.
CMaterial* materialOf(IRootSceneNode& root, const char* id)
{
    for (CMaterial* m : root.Materials)
        if (std::string(m->getId()) == id)
            return m;
    return nullptr;
}

// Same search over the images. The null result is also used as an answer: it shows that "spare" is
// not listed before binding.
CImage* imageOf(IRootSceneNode& root, const char* id)
{
    for (CImage* im : root.Images)
        if (std::string(im->getId()) == id)
            return im;
    return nullptr;
}

// Null both when the animator has no controller and when it has one of another class. The pointer
// is borrowed: no reference is taken for the caller.
CTimelineController* timelineOf(scene::ISceneNodeAnimator* a)
{
    return dynamic_cast<CTimelineController*>(a->getTimelineCtrl());
}

// Has a name of its own beside the plain SceneNodeAnimator suite because GoogleTest does not allow
// TEST and TEST_F to share a suite name.
class SceneNodeAnimatorTest : public SceneFileTest
{
};

} // namespace

// ------------------------------------------------------------ tracks, time

TEST(SceneNodeAnimator, SpanOfTheTracksIsTheTimelineRange)
{
    tracktest::Loaded file(tracktest::animationFile({
        tracktest::animationSpec(1, {0, 700, 2000}, bdae::floatKeys({0, 0, 0, 1, 1, 1, 2, 2, 2})),
        tracktest::animationSpec(1, {500, 1000}, bdae::floatKeys({0, 0, 0, 1, 1, 1})),
    }));
    CSceneNodeAnimator a(file.root().clips, false);
    CTimelineController* t = timelineOf(&a);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(a.getType(), 10u);
    // The animator is the sole holder of its controller; asking for it adds no reference.
    EXPECT_EQ(t->getReferenceCount(), 1);
    // Before any track the range is 0 to 0.
    EXPECT_EQ(t->getRangeStart(), 0);
    EXPECT_EQ(t->getRangeEnd(), 0);
    EXPECT_EQ(a.getLength(), 0);

    for (int i = 0; i < 2; ++i)
    {
        CAnimationTrack* track = animation_track::createTrack(file[i]);
        a.addAnimationTrack(track);
        // The animator took its own reference when the track was added, so this gives up only the
        // one from createTrack.
        track->drop();
    }
    // The tracks run 0 to 2000 and 500 to 1000. The start is the smaller first key, min(0, 500) =
    // 0, and the end min(2000, 1000) = 1000, while the length is max(2000, 500) = 2000. So the
    // length is not end minus start here.
    EXPECT_EQ(a.getStart(), 0);
    EXPECT_EQ(a.getEnd(), 1000); // the smallest last key
    EXPECT_EQ(a.getLength(), 2000); // the longest span
    EXPECT_EQ(t->getRangeStart(), 0);
    EXPECT_EQ(t->getRangeEnd(), 1000);
    EXPECT_EQ(a.getTargetCount(), 2);
    // A position is three floats, 12 bytes; the total is the sum over both tracks.
    EXPECT_EQ(a.getTargetSize(0), 12);
    EXPECT_EQ(a.getTargetsSize(), 24);
}

// With a clip library the timeline's range comes from the current clip, and adding a track changes
// the animator's length but not that range.
TEST(SceneNodeAnimator, ClipLibraryStartsOnClipZeroAndTracksOnlyRewind)
{
    velmora::formats::BdaeWriter w;
    bdae::writeAnimations(w, {tracktest::animationSpec(1, {0, 5000}, bdae::floatKeys({0, 0, 0, 1, 1, 1}))});
    w.clips({{"first", 300, 700}, {"second", 1000, 2000}});
    tracktest::Loaded file(w.bytes());

    CSceneNodeAnimator a(file.root().clips, true);
    CTimelineController* t = timelineOf(&a);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getClipCount(), 2);
    EXPECT_EQ(t->getCurrentClipIndex(), 0);
    // The time stands at the first clip's start before any update has run.
    EXPECT_EQ(t->CurrentTime, 300);
    // The lookup ignores case: the file's name is "second".
    EXPECT_EQ(a.getAnimationClipIndex("SECOND"), 1);

    // The first update only latches 0 as the reference; the second advances by 250, from 300 to
    // 550.
    t->update(0);
    t->update(250);
    EXPECT_EQ(t->CurrentTime, 550);
    CAnimationTrack* track = animation_track::createTrack(file[0]);
    a.addAnimationTrack(track);
    track->drop();
    // Adding the track put the time back from 550 to the clip's start. The range stays 300 to 700
    // although the track spans 0 to 5000.
    EXPECT_EQ(t->CurrentTime, 300);
    EXPECT_EQ(t->getRangeStart(), 300);
    EXPECT_EQ(t->getRangeEnd(), 700);
    EXPECT_EQ(a.getLength(), 5000);

    a.setAnimationClip("second");
    EXPECT_EQ(t->CurrentTime, 1000);
}

// Binding indices are positions, not handles: after a removal, each later track is found one lower
// together with its target.
TEST(SceneNodeAnimator, RemovingATrackMovesTheLaterOnesDown)
{
    tracktest::Loaded file(tracktest::animationFile({
        tracktest::animationSpec(1, {0, 100}, bdae::floatKeys({0, 0, 0, 1, 1, 1})),
        tracktest::animationSpec(1, {0, 200}, bdae::floatKeys({0, 0, 0, 1, 1, 1})),
        tracktest::animationSpec(1, {0, 300}, bdae::floatKeys({0, 0, 0, 1, 1, 1})),
    }));
    CSceneNodeAnimator a(file.root().clips, false);
    CAnimationTrack* tracks[3];
    for (int i = 0; i < 3; ++i)
    {
        tracks[i] = animation_track::createTrack(file[i]);
        a.addAnimationTrack(tracks[i]);
        // One reference belongs to the test, from createTrack, and one to the animator.
        EXPECT_EQ(tracks[i]->getReferenceCount(), 2);
    }
    // Only the addresses matter; no pass runs here, so nothing is written through them.
    int targets[3];
    for (int i = 0; i < 3; ++i)
        a.setTarget(i, &targets[i]);

    a.removeAnimationTrack(tracks[1]);
    EXPECT_EQ(a.getTargetCount(), 2);
    EXPECT_EQ(tracks[1]->getReferenceCount(), 1);
    EXPECT_EQ(a.getBinding(0).track, tracks[0]);
    EXPECT_EQ(a.getBinding(1).track, tracks[2]);
    EXPECT_EQ(a.getBinding(1).target, &targets[2]);
    // Compared by address: the animator hands out the channel inside the loaded file, not a copy.
    // The file must therefore outlive this use.
    EXPECT_EQ(&a.getAnimationTrack(1), &file[2].channels[0]);

    a.removeAnimationTrack(tracks[1]); // no longer held: nothing
    EXPECT_EQ(a.getTargetCount(), 2);
    a.removeAnimationTracks();
    EXPECT_EQ(a.getTargetCount(), 0);
    for (CAnimationTrack* t : tracks)
    {
        // Only the test's reference is left, for the track removed alone as for those removed
        // together, so the drop below frees each one.
        EXPECT_EQ(t->getReferenceCount(), 1);
        t->drop();
    }
}

// Checks which getValue overload a pass picks, with what time, and whether the tracks share one
// search hint.
TEST(SceneNodeAnimator, EvaluationByBlendWeightHintAndTime)
{
    tracktest::Loaded file(tracktest::animationFile({
        tracktest::animationSpec(1, {0, 1000}, bdae::floatKeys({0, 0, 0, 10, 20, 30})),
        tracktest::animationSpec(1, {0, 1000}, bdae::floatKeys({0, 0, 0, 10, 20, 30})),
    }));
    struct Case
    {
        // Passed as the animator's second constructor argument: true gives one hint for all
        // tracks, false one for each.
        bool shared;
        f32 weight;
        // Mode 1 turns interpolation off; mode 0 leaves it on.
        s32 mode;
    } cases[] = {{false, 1.0f, 0}, {true, 1.0f, 0}, {false, 0.5f, 0}, {true, 0.25f, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        CSceneNodeAnimator a(file.root().clips, c.shared);
        RecordingTrack* tracks[2] = {new RecordingTrack(file[0]), new RecordingTrack(file[1])};
        core::vector3df out[2];
        for (int i = 0; i < 2; ++i)
        {
            a.addAnimationTrack(tracks[i]);
            a.setTarget(i, &out[i]);
        }
        a.setBlendWeight(c.weight);
        a.setInterpolationMode(c.mode);
        a.getTimelineCtrl()->setLoop(true);
        a.animateNode(nullptr, 4000); // latches at 0
        // The loop range is 0 to 1000, so 4500 - 4000 gives time 500.
        a.animateNode(nullptr, 4500);
        for (RecordingTrack* t : tracks)
        {
            // Fatal on a mismatch, because the lines below index the second call.
            ASSERT_EQ(t->Calls.size(), 2u);
            EXPECT_EQ(t->Calls[1].time, 500);
            // A weight of exactly 1 takes the overload without a weight.
            EXPECT_EQ(t->Calls[1].weighted, c.weight != 1.0f);
            EXPECT_EQ(t->Calls[1].interpolate, c.mode != 1);
            if (c.weight != 1.0f)
            {
                EXPECT_EQ(t->Calls[1].weight, c.weight);
            }
        }
        // One hint for all, or one each.
        EXPECT_EQ(tracks[0]->Calls[1].hint == tracks[1]->Calls[1].hint, c.shared);
        // Halfway between the keys (0, 0, 0) and (10, 20, 30) is (5, 10, 15). This holds only at
        // full weight and with interpolation, hence the condition.
        if (c.weight == 1.0f && c.mode == 0)
        {
            EXPECT_EQ(out[1], core::vector3df(5, 10, 15));
        }

        // Without a controller: the time modulo the length.
        a.setTimelineCtrl(nullptr);
        // 2250 modulo the length 1000 is 250; no latching is involved without a controller.
        a.animateNode(nullptr, 2250);
        EXPECT_EQ(tracks[0]->Calls.back().time, 250);
        for (RecordingTrack* t : tracks)
            t->drop();
    }

    // Unbound bindings are skipped; no controller and length 0 give time 0.
    tracktest::Loaded flat(tracktest::animationFile(
        {tracktest::animationSpec(1, {700}, bdae::floatKeys({1, 2, 3}))}));
    // A single key at 700 spans 700 - 700 = 0, and a modulo by that length would divide by zero,
    // so this case needs its own answer.
    CSceneNodeAnimator a(flat.root().clips, false);
    RecordingTrack* track = new RecordingTrack(flat[0]);
    a.addAnimationTrack(track);
    a.setTimelineCtrl(nullptr);
    a.animateNode(nullptr, 12345);
    EXPECT_TRUE(track->Calls.empty());
    core::vector3df out;
    a.setTarget(0, &out);
    a.animateNode(nullptr, 12345);
    ASSERT_EQ(track->Calls.size(), 1u);
    EXPECT_EQ(track->Calls[0].time, 0);
    // Time 0 lies before the only key, at 700, and still yields that key's value.
    EXPECT_EQ(out, core::vector3df(1, 2, 3));
    track->drop();
}

// ------------------------------------------------------------------ binding

TEST_F(SceneNodeAnimatorTest, EveryChannelTypeBindsToItsTarget)
{
    saveTga("red.tga", 200, 0, 50);
    saveTga("blue.tga", 0, 40, 220);
    formats::BdaeWriter w;
    writeAnimatedScene(w);
    save("anim.bdae", w);
    CColladaDatabase db("anim.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(db.getResFile(), nullptr);
    CRootSceneNode* root = db.constructScene(false);
    ASSERT_NE(root, nullptr);
    IRootSceneNode& lists = *root;
    FakeMorph* morph = new FakeMorph(db);
    lists.Morphs.push_back(morph); // the root's list keeps the reference

    scene::ISceneNode* hero = root->getSceneNodeFromUID("hero");
    scene::ISceneNode* arm = root->getSceneNodeFromUID("arm");
    CMaterial* mat = materialOf(lists, "mat");
    CMaterial* matTex = materialOf(lists, "mat_tex");
    CImage* flip = imageOf(lists, "flip");
    ASSERT_TRUE(hero && arm && mat && matTex && flip);
    ASSERT_EQ(lists.Lights.size(), 1u);
    CLightSceneNode* lamp = *lists.Lights.begin();
    // Recorded before binding, so that the matrix found later is known to come from the binding.
    EXPECT_FALSE(mat->getMaterial().TextureLayer[0].hasTextureMatrix());
    EXPECT_EQ(imageOf(lists, "spare"), nullptr);
    const u32 images = lists.Images.size();

    // The image list moved on before binding: the material shows its first
    // frame until a colour binding refreshes it.
    const u32* frames = db.getImage(0)->imageList->animation.sources[1].as<u32>();
    *flip->getTextureWord() = frames[1];
    ASSERT_NE(flip->getTexture(), nullptr);
    EXPECT_EQ(matTex->getMaterial().getTexture(0), db.getResFile()->getTexture(frames[0]));

    CSceneNodeAnimator* a = new CSceneNodeAnimator(*db.getAnimationClipLibrary(), false);
    // Tracks are added in channel order, so each AT_ constant is also the index of its binding.
    // AT_T14 is added by hand at its own index, which keeps this true, and the flip track follows
    // it.
    for (int i = 0; i < AT_T14; ++i)
    {
        CAnimationTrack* t = db.constructAnimation(i);
        ASSERT_NE(t, nullptr) << i;
        a->addAnimationTrack(t);
        t->drop();
    }
    EXPECT_EQ(db.constructAnimation(AT_T14), nullptr); // no class
    // Since the database makes no track for this channel, a position track wraps it, just to give
    // it a binding slot.
    CAnimationTrack* t14 = new animation_track::CPosition(*db.getAnimation(AT_T14));
    a->addAnimationTrack(t14);
    t14->drop();
    CAnimationTrack* flipTrack = db.constructAnimation(&db.getImage(0)->imageList->animation);
    a->addAnimationTrack(flipTrack);
    flipTrack->drop();
    const s32 flipBinding = AT_T14 + 1;
    // Its address is set as a target before binding, to show that a pass leaves the binding of
    // this channel type as it was.
    int untouched = 0;
    a->setTarget(AT_T14, &untouched);

    root->addAnimator(a); // binds under the root
    EXPECT_EQ(a->getBoundNode(), root);

    // Reads the binding anew on each call, so it stays right after every rebinding below.
    auto target = [&](int i) { return a->getBinding(i).target; };
    EXPECT_EQ(target(AT_POS), &hero->getPositionRef()); // "HERO" finds "hero"
    EXPECT_EQ(target(AT_ROT), &hero->getRotationRef());
    EXPECT_EQ(target(AT_SCL), &arm->getScaleRef());
    EXPECT_EQ(target(AT_VIS), &arm->getVisibility());
    EXPECT_TRUE(hero->isAnimated(scene::ESNAF_POSITION));
    EXPECT_TRUE(hero->isAnimated(scene::ESNAF_ROTATION));
    EXPECT_FALSE(hero->isAnimated(scene::ESNAF_SCALE));
    EXPECT_TRUE(arm->isAnimated(scene::ESNAF_SCALE));
    EXPECT_FALSE(arm->isAnimated(scene::ESNAF_POSITION));
    EXPECT_EQ(target(AT_GHOST), nullptr);

    // Both offsets write one texture matrix, made once for the layer.
    EXPECT_TRUE(mat->getMaterial().TextureLayer[0].hasTextureMatrix());
    EXPECT_EQ(target(AT_OFFU), &mat->getMaterial().getTextureMatrix(0));
    EXPECT_EQ(target(AT_OFFV), target(AT_OFFU));
    EXPECT_EQ(target(AT_DIFF), &mat->getMaterial().Diffuse);
    EXPECT_EQ(target(AT_AMB), &mat->getMaterial().Ambient);
    // The alpha channel is bound to the whole material, not to one of its colours as the two
    // channels above are.
    EXPECT_EQ(target(AT_ALPHA), &matTex->getMaterial());
    EXPECT_EQ(matTex->getMaterial().getTexture(0), flip->getTexture()); // refreshed

    EXPECT_EQ(target(AT_LAMP), &lamp->getLightData().DiffuseColor);
    // The light also lists the animator among its bound ones, as the nodes do; the count has to
    // stay 1 however often binding runs.
    EXPECT_EQ(bindedCount(lamp, a), 1);
    EXPECT_EQ(target(AT_W1), &morph->Weights[2]);
    EXPECT_EQ(target(AT_W2), nullptr); // beyond the morph's targets
    EXPECT_EQ(target(AT_FLT), nullptr);
    EXPECT_EQ(target(AT_T14), &untouched);

    // An image list not yet in the root's list is built and listed.
    CImage* spare = imageOf(lists, "spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(lists.Images.size(), images + 1);
    EXPECT_EQ(target(AT_SPAREIMG), spare->getTextureWord());
    EXPECT_EQ(target(flipBinding), flip->getTextureWord());

    // A second binding pass finds the same and lists nothing twice.
    EXPECT_EQ(bindedCount(hero, a), 1);
    EXPECT_EQ(bindedCount(arm, a), 1);
    a->forceBind();
    EXPECT_EQ(bindedCount(hero, a), 1);
    EXPECT_EQ(bindedCount(arm, a), 1);
    EXPECT_EQ(bindedCount(lamp, a), 1);
    EXPECT_EQ(lists.Images.size(), images + 1);
    EXPECT_EQ(target(AT_POS), &hero->getPositionRef());

    // Bound under a node that is no root: only node fields are found.
    a->onUnbind(root);
    EXPECT_EQ(a->getBoundNode(), nullptr);
    a->onBind(hero);
    // Hero and arm are found again, but the material and light channels end up null instead of
    // keeping their earlier pointers. The target set by hand survives once more.
    EXPECT_EQ(target(AT_POS), &hero->getPositionRef());
    EXPECT_EQ(target(AT_SCL), &arm->getScaleRef());
    EXPECT_EQ(target(AT_DIFF), nullptr);
    EXPECT_EQ(target(AT_LAMP), nullptr);
    EXPECT_EQ(target(AT_T14), &untouched);

    // Compatible targets: by id and type (a morph weight: by sub-index).
    EXPECT_TRUE(a->hasCompatibleTarget(a->getAnimationTrack(AT_POS)));
    // Compatible although its own target is null: the question is whether a binding matches the
    // channel, not whether it found something to write to.
    EXPECT_TRUE(a->hasCompatibleTarget(a->getAnimationTrack(AT_W2)));
    core::vector3df elsewhere;
    // Finds the binding by the channel's description rather than by an index, and replaces the
    // target that binding had.
    EXPECT_TRUE(a->setCompatibleTarget(db.getAnimation(AT_SCL)->channels[0], &elsewhere));
    EXPECT_EQ(target(AT_SCL), &elsewhere);
    a->setTarget("hero", &elsewhere); // byte-exact: "rot" is the first "hero"
    EXPECT_EQ(target(AT_ROT), &elsewhere);
    // The position channel names "HERO", so this call by exact name passes over it, although
    // binding matched it to "hero".
    EXPECT_EQ(target(AT_POS), &hero->getPositionRef());

    // The root still holds a reference to the animator from addAnimator, so the animator lives
    // until the root goes.
    a->drop();
    root->drop();
}

// A binding is a raw pointer into a node or light, so removing the owner has to clear it before
// the next frame writes.
TEST_F(SceneNodeAnimatorTest, DeletedNodeAndRemovedLightAreNeverWrittenAgain)
{
    formats::BdaeWriter w;
    writeAnimatedScene(w);
    save("anim.bdae", w);
    CRootSceneNode* root = CColladaDatabase::constructScene("anim.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getAnimators().size(), 1u);
    CSceneNodeAnimator* a = dynamic_cast<CSceneNodeAnimator*>(*root->getAnimators().begin());
    ASSERT_NE(a, nullptr);
    // Keeps the animator alive past the root's end, so that its count can be read there: 1 then
    // proves that the root let go of it.
    a->grab();
    a->getTimelineCtrl()->setLoop(true);

    scene::ISceneNode* hero = root->getSceneNodeFromUID("hero");
    ASSERT_NE(hero, nullptr);
    // Checked before the removal; otherwise a channel that had never been bound would pass the
    // null checks below.
    ASSERT_EQ(a->getBinding(AT_POS).target, &hero->getPositionRef());
    CLightSceneNode* lamp = *static_cast<IRootSceneNode*>(root)->Lights.begin();
    ASSERT_EQ(a->getBinding(AT_LAMP).target, &lamp->getLightData().DiffuseColor);

    // The channel names "HERO": deleting "hero" unbinds it all the same.
    hero->remove();
    EXPECT_EQ(a->getBinding(AT_POS).target, nullptr);
    EXPECT_EQ(a->getBinding(AT_ROT).target, nullptr);
    lamp->remove();
    EXPECT_EQ(a->getBinding(AT_LAMP).target, nullptr);
    // Only the bindings of what was removed are cleared; the material's stays and is still written
    // in the frames below.
    EXPECT_NE(a->getBinding(AT_DIFF).target, nullptr);

    // Later frames write only what is left (the sanitizer build sees any
    // write into the deleted nodes).
    for (u32 t = 0; t <= 2000; t += 125)
        root->OnAnimate(t);
    root->drop();
    EXPECT_EQ(a->getReferenceCount(), 1);
    a->drop();
}

// ------------------------------------------------------------------- events

TEST(SceneNodeAnimatorEvents, PassesFireTheEventsBetweenTheTimes)
{
    velmora::formats::BdaeWriter w;
    w.root();
    w.triggeredEvents({100, 500, 900}, {1, 5, 9});
    tracktest::Loaded file(w.bytes());
    Heard heard;
    CEventsManager events(file.root().triggeredEvents.get(), &Heard::handler, &heard);

    // A forward pass fires the events in (prev, cur] with elapsed = cur - time: from 400 to 600,
    // the event at 500 gives 100. When cur is below prev the pass wraps: events from prev on fire
    // first, with elapsed counted across the end of the range, then those up to cur. From 900 to
    // 150 in 0 to 1000, the event at 900 gives 150 + 1000 - 900 = 250 and the one at 100 gives 50.
    struct Case
    {
        s32 prev, cur;
        Events expected;
    } cases[] = {
        {400, 600, {{100, 5}}},
        {0, 100, {{0, 1}}},                 // the end is included
        {100, 499, {}},                     // the start is not
        {600, 600, {}},
        {950, 150, {{50, 1}}},              // wrapped: nothing in 950-1000
        {900, 150, {{250, 9}, {50, 1}}},    // the previous time fires again
        {500, 500 - 1, {{499 + 1000 - 500, 5}, {499 + 1000 - 900, 9}, {399, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.prev) + " -> " + std::to_string(c.cur));
        // The list is shared by the cases, so it must start empty for each.
        heard.events.clear();
        events.fire(c.prev, c.cur, 0, 1000);
        EXPECT_EQ(heard.events, c.expected);
    }
}

// The two times lie 4e9 ms apart, more than an s32 can hold, so the elapsed time needs wider
// arithmetic and a limit.
TEST(SceneNodeAnimatorEvents, ElapsedTimesOfFarEventsDoNotOverflow)
{
    velmora::formats::BdaeWriter w;
    w.root();
    w.triggeredEvents({-2000000000, 2000000000}, {1, 2});
    tracktest::Loaded file(w.bytes());
    Heard heard;
    CEventsManager events(file.root().triggeredEvents.get(), &Heard::handler, &heard);
    // Wraps from the last instant of the range to its first: the event at 2000000000 fires as the
    // previous time, the other as the new one, both with elapsed 0.
    events.fire(2000000000, -2000000000, -2000000000, 2000000000);
    EXPECT_EQ(heard.events, (Events{{0, 2}, {0, 1}}));
    heard.events.clear();
    // The smallest s32 is written as a difference because 2147483648 does not fit an int literal.
    // This pass runs forward, so the empty range 0 to 0 plays no part.
    events.fire(-2147483647 - 1, 2000000000, 0, 0);
    EXPECT_EQ(heard.events, (Events{{2147483647, 1}, {0, 2}})); // 4e9 ms saturated
}

// With no tracks in the file, the looping range has to come from the clip, 0 to 1000.
TEST_F(SceneNodeAnimatorTest, EventsOnlyFileGivesAnAnimatorThatFiresOnItsClip)
{
    formats::BdaeWriter w;
    w.clips({{"loop", 0, 1000}});
    w.triggeredEvents({100, 500, 900}, {1, 5, 9});
    save("events.bdae", w);

    // The manager copies the animator's handler when it is installed.
    struct Factory : CColladaFactory
    {
        CSceneNodeAnimator* createAnimator(CColladaDatabase& db, SLibraryAnimationClips* clips) override
        {
            // The handler is set between creating the animator and returning it, which is early
            // enough for the events manager installed later to pick it up.
            CSceneNodeAnimator* a = CColladaFactory::createAnimator(db, clips);
            a->setEventsCallback(&Heard::handler, Data);
            return a;
        }
        Heard* Data = nullptr;
    } factory;
    Heard heard;
    // Must happen before constructAnimator, which calls createAnimator and so reads Data.
    factory.Data = &heard;
    scene::ISceneNodeAnimator* made = CColladaDatabase::constructAnimator("events.bdae", &factory);
    ASSERT_NE(made, nullptr);
    CSceneNodeAnimator* a = dynamic_cast<CSceneNodeAnimator*>(made);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTargetCount(), 0);
    ASSERT_NE(a->getEventsManager(), nullptr);
    EXPECT_EQ(a->getEventsManager()->getHandler(), &Heard::handler);
    EXPECT_EQ(a->getEventsManager()->getUserData(), &heard);
    a->setEventsCallback(FxEchoNotHandledEvents, nullptr); // reaches the manager no more

    a->getTimelineCtrl()->setLoop(true);
    a->animateNode(nullptr, 10000); // latch
    a->animateNode(nullptr, 10500);
    // The time went from 0 to 500: the event at 100 is 400 ms old, and the one at 500 is fired
    // with 0 because the end of a pass is included.
    EXPECT_EQ(heard.events, (Events{{400, 1}, {0, 5}}));
    heard.events.clear();
    // 625 ms after 10500 the time is 500 + 625 = 1125, which wraps to 125. The elapsed times
    // follow: 125 + 1000 - 500 = 625, 125 + 1000 - 900 = 225 and 125 - 100 = 25. updateTime fires
    // events by itself, without animateNode.
    a->updateTime(11125); // wraps to 125
    EXPECT_EQ(a->getTimelineCtrl()->CurrentTime, 125);
    // 500, where the previous pass stopped, fires again after the wrap.
    EXPECT_EQ(heard.events, (Events{{625, 5}, {225, 9}, {25, 1}}));
    a->drop();

    // With the default factory the handler is the one that does nothing.
    scene::ISceneNodeAnimator* plain = CColladaDatabase::constructAnimator("events.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(plain, nullptr);
    CEventsManager* events = dynamic_cast<CSceneNodeAnimator*>(plain)->getEventsManager();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->getHandler(), &FxEchoNotHandledEvents);
    EXPECT_EQ(events->getUserData(), nullptr);
    plain->drop();
}

// Each entry writes one broken file and names the check that has to refuse it.
TEST_F(SceneNodeAnimatorTest, ClipsAndEventsOutsideTheRulesAreRefused)
{
    struct Damage
    {
        const char* name;
        const char* check;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(formats::BdaeWriter&);
    } damages[] = {
        {"clip without name", "clip name text",
         [](formats::BdaeWriter& w) { w.library(bdae::Root::Clips, 1).s32(bdae::AnimationClip::End, 100); }},
        {"events unsorted", "triggered event times not ascending",
         [](formats::BdaeWriter& w) { w.triggeredEvents({100, 500, 400}, {1, 2, 3}); }},
        // The values are the last bytes of the file: three do not fit.
        {"event values short", "triggered event values outside the block",
         [](formats::BdaeWriter& w) { w.triggeredEvents({100, 200, 300}, {1}); }},
        {"event times missing", "triggered event times outside the block",
         [](formats::BdaeWriter& w) {
             // Writes two values but no times, then raises the count to 2, so the missing part is
             // the times.
             w.triggeredEvents({}, {1, 2}).s32(bdae::TriggeredEvents::Count, 2);
         }},
        {"event count negative", "triggered event count",
         [](formats::BdaeWriter& w) { w.triggeredEvents({}, {}).s32(bdae::TriggeredEvents::Count, -1); }},
        {"event table past the block", "triggered events outside the block",
         [](formats::BdaeWriter& w) {
             w.root();
             // Eight bytes are too few for the table of triggered events, so reading it would run
             // past the block.
             Rec t = w.add(8);
             w.root().ptr(bdae::Root::TriggeredEvents, t);
         }},
    };
    for (const Damage& d : damages)
    {
        // A fresh writer for each case, so that a file carries one fault only.
        formats::BdaeWriter w;
        d.damage(w);
        expectRefused(w, std::string(d.name) + ".bdae", d.check, [](const char* name) {
            return CColladaDatabase::constructAnimator(name, &CColladaDatabase::DefaultFactory) != nullptr;
        });
    }

    // Sorted events with equal times, and an empty table, pass.
    formats::BdaeWriter w;
    w.clips({{"c", 0, 100}});
    w.triggeredEvents({100, 100, 300}, {1, 2, 3});
    save("fine.bdae", w);
    scene::ISceneNodeAnimator* a = CColladaDatabase::constructAnimator("fine.bdae", &CColladaDatabase::DefaultFactory);
    // Two events at 100 are accepted: times must not descend, but they may repeat.
    ASSERT_NE(a, nullptr);
    a->drop();
}

// ------------------------------------------------------------- end to end

namespace
{
// The time in milliseconds that the timer reads during the test below. It is a global because the
// timer takes a plain function without user data.
u32 FakeClock = 0;
u32 fakeClock() { return FakeClock; }

// Counts the timeline's callbacks; the address of an Ends is the user data.
struct Ends
{
    int calls = 0;
    static void callback(scene::ITimelineController*, void* self) { ++static_cast<Ends*>(self)->calls; }
};
} // namespace

// Runs the whole chain: timer, scene manager, animator, timeline, bound targets and events, in
// steps of 125 ms.
TEST_F(SceneNodeAnimatorTest, LoadedSceneAnimatesThroughTheSceneManager)
{
    formats::BdaeWriter w;
    writeAnimatedScene(w);
    w.clips({{"all", 0, 1000}, {"half", 0, 500}});
    w.triggeredEvents({250, 750}, {7, 9});
    save("anim.bdae", w);
    CRootSceneNode* root = CColladaDatabase::constructScene("anim.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    scene::ISceneManager* smgr = Device->getSceneManager();
    // The scene graph takes its own reference, so after the drop below it is the owner; root stays
    // valid while it is attached.
    smgr->getRootSceneNode()->addChild(root);
    root->drop();

    // The game's way in: the root's first animator and its timeline.
    ASSERT_EQ(root->getAnimators().size(), 1u);
    scene::ISceneNodeAnimator* animator = *root->getAnimators().begin();
    EXPECT_EQ(animator->getType(), 10u);
    EXPECT_EQ(animator->getLength(), 1000);
    scene::ITimelineController* timeline = animator->getTimelineCtrl();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getClipCount(), 2);
    EXPECT_STREQ(timeline->getClipName(timeline->getCurrentClipIndex()), "all");
    Ends ends;
    timeline->Callback = &Ends::callback;
    timeline->CallbackUserData = &ends;
    timeline->setLoop(true);
    Heard heard;
    // Set on the manager itself, since a callback given to the animator now would no longer reach
    // it.
    dynamic_cast<ISceneNodeAnimator*>(animator)->getEventsManager()->setHandler(&Heard::handler, &heard);

    scene::ISceneNode* hero = root->getSceneNodeFromUID("hero");
    CMaterial* mat = materialOf(*root, "mat");
    ASSERT_TRUE(hero && mat);
    // The colour from the file, before any frame. That it turns red on the first frame shows the
    // animation writing it.
    EXPECT_EQ(mat->getMaterial().Diffuse, video::SColor(255, 10, 20, 30));

    os::Timer::setRealTimeSource(&fakeClock);
    FakeClock = 5000;
    // Comes after the clock is in place, so that scene time 0 corresponds to the fake clock's
    // 5000.
    os::Timer::setTime(0);
    // Reads the clock, runs the frame, then moves the clock on for the next one, so the nth frame
    // after the reset sees (n - 1) * 125 ms. The times checked below follow this clock, not the
    // odd number passed to update.
    auto frame = [&]() {
        os::Timer::tick();
        smgr->update(-123456.0f);
        FakeClock += 125;
    };
    frame(); // scene time 0: the timeline latches
    EXPECT_EQ(hero->getPosition(), core::vector3df(0, 0, 0));
    EXPECT_EQ(mat->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));
    for (int i = 0; i < 4; ++i)
        frame();
    // Four frames after the latch, 4 * 125 = 500, halfway to the key (100, 200, 300) at 1000.
    EXPECT_EQ(timeline->CurrentTime, 500);
    EXPECT_EQ(hero->getPosition(), core::vector3df(50, 100, 150));
    EXPECT_EQ(hero->getAbsolutePosition(), core::vector3df(50, 100, 150));
    // A frame falls exactly on 250, so the event there is reported with elapsed 0.
    EXPECT_EQ(heard.events, (Events{{0, 7}}));
    frame();
    frame();
    EXPECT_EQ(timeline->CurrentTime, 750);
    EXPECT_EQ(mat->getMaterial().Diffuse, video::SColor(255, 0, 0, 255)); // the key at 500
    frame();
    frame();
    EXPECT_EQ(timeline->CurrentTime, 1000);
    EXPECT_EQ(hero->getAbsolutePosition(), core::vector3df(100, 200, 300));
    // Standing on the end, 1000, is not yet a wrap: the last key is shown and no callback has
    // come.
    EXPECT_EQ(ends.calls, 0);
    frame(); // 1125 wraps to 125
    EXPECT_EQ(timeline->CurrentTime, 125);
    EXPECT_EQ(ends.calls, 1);
    // 125 of 1000 ms is an eighth of (100, 200, 300).
    EXPECT_EQ(hero->getAbsolutePosition(), core::vector3df(12.5f, 25, 37.5f));
    frame();
    EXPECT_EQ(heard.events, (Events{{0, 7}, {0, 9}, {0, 7}}));

    // The game picks a clip by name; a stopped clip calls back once.
    EXPECT_EQ(animator->setAnimationClip("HALF"), 1);
    // Without the loop, the time has to stop at the clip's end instead of wrapping.
    timeline->setLoop(false);
    // Six frames cover more than the clip's 500 ms. The time holds at 500, and the count rises
    // from 1 to 2 only, so frames spent at the end do not call back again.
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(timeline->CurrentTime, 500);
    EXPECT_EQ(ends.calls, 2);
    EXPECT_EQ(hero->getAbsolutePosition(), core::vector3df(50, 100, 150));
    // The time source is shared by the whole process; left in place, the fake clock would stand
    // still for whatever runs next.
    os::Timer::setRealTimeSource(nullptr);
}
