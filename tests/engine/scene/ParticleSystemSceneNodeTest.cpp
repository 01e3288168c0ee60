/*
 * Takes a particle system node through the steps of a frame loop and checks its particle count,
 * bounding box, references, attributes and the squares it draws. A recording driver and scene
 * manager stand in for a real display, so a test can read back the vertices and world matrix of a
 * draw call. The usual path is to set an emitter, make a first update that only notes the time,
 * make further updates that emit, move and remove particles, and then render. Updates take
 * absolute milliseconds, and what counts is the difference from the update before.
 */
#include "CAttributes.h"
#include "CCameraSceneNode.h"
#include "CParticleSystemSceneNode.h"
#include "CRecordingVideoDriver.h"
#include "IParticleBoxEmitter.h"
#include "RecordingSceneManager.h"
#include "irrMemHint.h"
#include "os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::scene;
using irr::core::vector3df;
using irr::video::S3DVertex;
using irr::video::SColor;
using velmora::testing::RecordingSceneManager;

namespace
{

// A scene with a recording driver and a camera at (0,0,-10) looking along +Z,
// so squares face the viewer: half-width along X, half-height along Y.
class ParticleNodeTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so Driver has to stay declared
    // before Smgr, whose construction uses it.
    ParticleNodeTest()
        : Driver(new (MEMHINT_NONE) video::CRecordingVideoDriver()),
          Smgr(new (MEMHINT_NONE) RecordingSceneManager(Driver)),
          Camera(new (MEMHINT_NONE) CCameraSceneNode(-1, vector3df(0, 0, -10), vector3df(0, 0, 0))),
          Node(new (MEMHINT_NONE) CParticleSystemSceneNode(false, -1))
    {
        Smgr->addChild(Camera);
        Smgr->setActiveCamera(Camera);
        Camera->OnRegisterSceneNode();
        Smgr->addChild(Node);
    }
    // Each drop gives back the reference that came with new, in the reverse order of creation.
    ~ParticleNodeTest() override
    {
        Node->drop();
        Camera->drop();
        Smgr->drop();
        Driver->drop();
    }

    //! A point emitter at rate 1000 a second: one particle per update.
    void pointEmitter(const vector3df& dir, u32 life, SColor colour = SColor(0xFFFFFFFF))
    {
        // Minimum and maximum are equal and the angle is 0, so nothing is left to chance and tests
        // can work out births and deaths from the update times alone.
        IParticleEmitter* e = iface()->createPointEmitter(dir, 1000, 1000, colour, colour, life, life, 0);
        Node->setEmitter(e);
        // The node holds its own reference by now, so this leaves it the only owner.
        e->drop();
    }

    //! The factories with their default arguments, as the game calls them.
    IParticleSystemSceneNode* iface() { return Node; }

    // Gives the vertices of the latest draw call, or null and a count of 0 if there was none. The
    // pointer is the one recorded with the call, not a copy made here, so read it before the next
    // render and fetch it again afterwards.
    const S3DVertex* drawnVertices(u32& count)
    {
        std::vector<video::CRecordingVideoDriver::SCall> calls =
            Driver->callsOf(video::CRecordingVideoDriver::ECK_VERTEX_PRIMITIVE_LIST);
        if (calls.empty())
        {
            count = 0;
            return 0;
        }
        count = calls.back().VertexCount;
        return static_cast<const S3DVertex*>(calls.back().Vertices);
    }

    video::CRecordingVideoDriver* Driver;
    RecordingSceneManager* Smgr;
    CCameraSceneNode* Camera;
    CParticleSystemSceneNode* Node;
};

} // namespace

TEST_F(ParticleNodeTest, BuiltWithItsDefaults)
{
    EXPECT_EQ(ESNT_PARTICLE_SYSTEM, Node->getType());
    EXPECT_EQ(nullptr, Node->getEmitter());
    EXPECT_EQ(1u, Node->getMaterialCount());
    // The node has a single material, and an index beyond it gives that same one.
    EXPECT_EQ(&Node->getMaterial(0), &Node->getMaterial(7));

    // With true the node makes a box emitter for itself; with false, as in the fixture, it starts
    // without one.
    CParticleSystemSceneNode* withDefault = new (MEMHINT_NONE) CParticleSystemSceneNode(true, 3);
    IParticleBoxEmitter* box = dynamic_cast<IParticleBoxEmitter*>(withDefault->getEmitter());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(core::aabbox3df(-10, 0, -10, 5, 30, 10), box->getBox());
    EXPECT_EQ(5u, box->getMinParticlesPerSecond());
    EXPECT_EQ(10u, box->getMaxParticlesPerSecond());
    EXPECT_EQ(4000u, box->getMaxLifeTime());
    withDefault->drop();

    // The kinds the game never uses are not made.
    EXPECT_EQ(nullptr, iface()->createRingEmitter(vector3df(), 1, 1));
    EXPECT_EQ(nullptr, iface()->createMeshEmitter(nullptr));
    EXPECT_EQ(nullptr, iface()->createAnimatedMeshSceneNodeEmitter(nullptr));
}

TEST_F(ParticleNodeTest, WithoutEmitterNothingHappens)
{
    for (u32 now = 1000; now < 2000; now += 30)
        Node->doParticleSystem(now);
    EXPECT_EQ(0u, Node->getNumberOfParticles());
    Node->OnRegisterSceneNode();
    // A system without particles has nothing to draw and does not enter the render list.
    EXPECT_EQ(0, Smgr->registrationsOf(Node, ESNRP_AUTOMATIC));
}

TEST_F(ParticleNodeTest, FirstUpdateOnlyRecordsTheTime)
{
    pointEmitter(vector3df(), 5000);
    // There is no earlier update to measure from. Counting the 1000 ms from zero would already
    // make a particle here.
    Node->doParticleSystem(1000);
    EXPECT_EQ(0u, Node->getNumberOfParticles());
    Node->doParticleSystem(1010);
    EXPECT_EQ(1u, Node->getNumberOfParticles());
    Node->OnRegisterSceneNode();
    EXPECT_EQ(1, Smgr->registrationsOf(Node, ESNRP_AUTOMATIC));
    // Hidden: neither emits nor registers.
    Node->setVisible(false);
    // If the node were visible, these 10 ms would make a second particle, just as the 10 ms before
    // made the first.
    Node->doParticleSystem(1020);
    EXPECT_EQ(1u, Node->getNumberOfParticles());
}

TEST_F(ParticleNodeTest, RateZeroEmitsNothingWhileLiveParticlesAgeAndDie)
{
    pointEmitter(vector3df(0, 0.01f, 0), 100);
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010); // born at 1010, ends at 1110
    Node->doParticleSystem(1020); // a second one, ends at 1120
    ASSERT_EQ(2u, Node->getNumberOfParticles());
    // With both limits at 0 there are no more births, so from here on the count changes only
    // through deaths.
    Node->getEmitter()->setMaxParticlesPerSecond(0);
    Node->getEmitter()->setMinParticlesPerSecond(0);

    Node->doParticleSystem(1110); // the first ends now: it survives this update
    // The half particle of 2.5 in the sum below comes from the default particle size of 5, which
    // this test leaves alone.
    EXPECT_EQ(2u, Node->getNumberOfParticles());
    // Still moving at 0.01 units per ms; a new particle moves in its first
    // update too, so the first has gone 100 ms; the box adds half a particle.
    EXPECT_NEAR(1.0f + 0.1f + 2.5f, Node->getBoundingBox().MaxEdge.Y, 1e-4f);
    // A particle goes only when the time is past its end: 1111 is beyond 1110, while the second
    // one lasts until 1120.
    Node->doParticleSystem(1111);
    EXPECT_EQ(1u, Node->getNumberOfParticles());
    Node->doParticleSystem(1200);
    EXPECT_EQ(0u, Node->getNumberOfParticles());
}

TEST_F(ParticleNodeTest, ThePopulationIsCapped)
{
    // At a million a second, one update of 1000 ms already has far more due than the cap allows.
    // The update at 3000 then meets a full system and must add nothing.
    IParticleEmitter* e = iface()->createBoxEmitter(core::aabbox3df(-1, -1, -1, 1, 1, 1), vector3df(), 1000000,
                                                 1000000, SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), 100000, 100000);
    Node->setEmitter(e);
    e->drop();
    Node->doParticleSystem(1000);
    Node->doParticleSystem(2000);
    Node->doParticleSystem(3000);
    EXPECT_EQ(16250u, Node->getNumberOfParticles());

    // 16250 squares stay within the 16-bit index range.
    Node->render();
    const u16* indices = Node->getBuffer().Indices.const_pointer();
    EXPECT_EQ(16250u * 6, Node->getBuffer().Indices.size());
    // The last square starts at vertex 16249 * 4 = 64996. The fifth of its six indices names its
    // fourth vertex, 64996 + 3 = 64999, the highest in use and below the 16-bit limit of 65535.
    EXPECT_EQ(64999u, indices[16250 * 6 - 2]);
}

TEST_F(ParticleNodeTest, BufferHoldsTextureCoordinatesAndIndicesPerSquareAndNeverShrinks)
{
    // With a life of 20 ms, the particle born at 1010 ends at 1030 and the one born at 1020 ends
    // at 1040, so both are alive for the first render.
    pointEmitter(vector3df(), 20);
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010);
    Node->doParticleSystem(1020);
    ASSERT_EQ(2u, Node->getNumberOfParticles());
    Node->render();
    // A reference, not a copy, so the size check after the second render sees the buffer as it is
    // then.
    const SMeshBuffer& b = Node->getBuffer();
    ASSERT_EQ(8u, b.Vertices.size());
    ASSERT_EQ(12u, b.Indices.size());
    const f32 tc[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (u32 v = 0; v < 8; ++v)
    {
        EXPECT_EQ(tc[v % 4][0], b.Vertices[v].TCoords.X) << v;
        EXPECT_EQ(tc[v % 4][1], b.Vertices[v].TCoords.Y) << v;
    }
    // Each square is two triangles, 0 2 1 and 0 3 2, with 4 added for each square before it.
    const u16 expected[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], b.Indices[i]) << i;
    u32 count = 0;
    drawnVertices(count);
    EXPECT_EQ(8u, count);
    EXPECT_EQ(4u, Driver->callsOf(video::CRecordingVideoDriver::ECK_VERTEX_PRIMITIVE_LIST).back().PrimitiveCount);

    // The first dies: one square drawn, the buffer keeps its size.
    Node->getEmitter()->setMaxParticlesPerSecond(0);
    // A maximum of 0 is enough to stop births. At 1031 the first particle is past its end at 1030,
    // and the second has until 1040.
    Node->doParticleSystem(1031);
    ASSERT_EQ(1u, Node->getNumberOfParticles());
    Node->render();
    // The buffer still holds two squares, so the count to draw has to come from the living
    // particles and not from the buffer's size.
    EXPECT_EQ(8u, b.Vertices.size());
    drawnVertices(count);
    EXPECT_EQ(4u, count);
}

// Over generations (the oldest dying every update, the block reused) the
// squares stay in birth order: oldest first, each one update (0.1 units)
// higher than the next.
TEST_F(ParticleNodeTest, SquaresStayInBirthOrderAcrossGenerations)
{
    pointEmitter(vector3df(0, 0.01f, 0), 400);
    Node->doParticleSystem(1000);
    // 200 updates with one birth each, five times as long as a particle lives, so particles are
    // removed and their places reused many times over.
    for (u32 now = 1010; now <= 3000; now += 10)
        Node->doParticleSystem(now);
    const u32 live = Node->getNumberOfParticles();
    ASSERT_EQ(41u, live); // born at 2600 to 3000, each alive until 400 ms past its birth
    Node->render();
    u32 count = 0;
    const S3DVertex* v = drawnVertices(count);
    ASSERT_EQ(live * 4, count);
    // Filling the gap of a dead particle with the last one would be quick but would break this
    // order.
    for (u32 i = 0; i < live; ++i)
    {
        const f32 centreY = (v[i * 4].Position.Y + v[i * 4 + 1].Position.Y + v[i * 4 + 2].Position.Y +
                             v[i * 4 + 3].Position.Y) / 4;
        // A particle moves 0.1 in each update, that of its birth included. The oldest, born at
        // 2600, has had 41 updates and stands at 4.1; the newest has had one and stands at 0.1.
        EXPECT_NEAR(0.1f * (f32)(live - i), centreY, 1e-3f) << i;
    }
}

TEST_F(ParticleNodeTest, GlobalParticlesStayWhereEmittedLocalOnesFollowTheNode)
{
    for (bool global : {true, false})
    {
        // The second pass has to start later than the first one ended, at 201000, because the node
        // is the same and its clock must not run backwards.
        const u32 t0 = global ? 1000 : 300000;
        Node->setParticlesAreGlobal(global);
        Node->setPosition(vector3df(5, 0, 0));
        Node->updateAbsolutePosition(false);
        // Noted while there is no emitter, so the long gap before the second pass does not count
        // as time to emit, and the next update spans just 10 ms.
        Node->doParticleSystem(t0);
        pointEmitter(vector3df(), 100000);
        Node->doParticleSystem(t0 + 10);
        Node->getEmitter()->setMaxParticlesPerSecond(0);
        // The node moves after the birth at X = 5; only this tells a particle fixed in the world
        // from one that follows the node.
        Node->setPosition(vector3df(20, 0, 0));
        Node->updateAbsolutePosition(false);
        Node->doParticleSystem(t0 + 20);
        Driver->clearRecords();
        Node->render();

        u32 count = 0;
        const S3DVertex* v = drawnVertices(count);
        ASSERT_EQ(4u, count);
        const core::matrix4 world = Driver->callsOf(video::CRecordingVideoDriver::ECK_VERTEX_PRIMITIVE_LIST)[0].World;
        // Vertices 0 and 2 are opposite corners, so their midpoint is the centre. Taking it
        // through the recorded world matrix makes both kinds comparable in world space, whichever
        // space the vertices are in.
        vector3df centre = (v[0].Position + v[2].Position) * 0.5f;
        world.transformVect(centre);
        EXPECT_NEAR(global ? 5.0f : 20.0f, centre.X, 1e-4f) << global;
        // The box is in the node's own space either way; a global one starts
        // at the node's position and reaches back to the particle.
        const core::aabbox3df& box = Node->getBoundingBox();
        // For the global case the particle at 5 lies at 5 - 20 = -15 as seen from the node, and
        // half a particle more gives -17.5. The local particle sits at 0, which gives -2.5.
        EXPECT_NEAR(global ? -17.5f : -2.5f, box.MinEdge.X, 1e-4f) << global;
        EXPECT_NEAR(2.5f, box.MaxEdge.X, 1e-4f) << global;

        Node->setEmitter(nullptr);
        // Particles still age without an emitter. This jump goes beyond the life of 100000 ms and
        // leaves the node empty for the next pass.
        Node->doParticleSystem(t0 + 200000);
        ASSERT_EQ(0u, Node->getNumberOfParticles());
    }
}

// A transform that cannot be inverted (scale 0) leaves a global system's box
// in world space, around the particle, instead of filling it with garbage.
TEST_F(ParticleNodeTest, GlobalBoxUnderANonInvertibleTransformStaysInWorldSpace)
{
    Node->setParticlesAreGlobal(true);
    Node->setPosition(vector3df(5, 1, 0));
    Node->setScale(vector3df(0, 0, 0));
    // The node works from its absolute transformation, so this has to follow the changes of
    // position and scale.
    Node->updateAbsolutePosition(false);
    Node->doParticleSystem(1000);
    pointEmitter(vector3df(), 100000);
    Node->doParticleSystem(1010);
    ASSERT_EQ(1u, Node->getNumberOfParticles());
    const core::aabbox3df& box = Node->getBoundingBox();
    // The particle is born at (5, 1, 0), and half the default size of 5 is added on each side: X
    // from 2.5 to 7.5, Y from -1.5 to 3.5.
    EXPECT_NEAR(2.5f, box.MinEdge.X, 1e-5f);
    EXPECT_NEAR(-1.5f, box.MinEdge.Y, 1e-5f);
    EXPECT_NEAR(-2.5f, box.MinEdge.Z, 1e-5f);
    EXPECT_NEAR(7.5f, box.MaxEdge.X, 1e-5f);
    EXPECT_NEAR(3.5f, box.MaxEdge.Y, 1e-5f);
    EXPECT_NEAR(2.5f, box.MaxEdge.Z, 1e-5f);
}

TEST_F(ParticleNodeTest, HalfTransparencyWithFadeColourZeroHalvesEveryChannelEachFrame)
{
    pointEmitter(vector3df(), 100000, SColor(0xFF804020));
    IParticleAffector* fade = iface()->createFadeOutParticleAffector(SColor(0), 1000);
    Node->addAffector(fade);
    fade->drop();
    Node->setTransparency(0.5f);
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010);
    Node->getEmitter()->setMaxParticlesPerSecond(0);

    // Each channel is halved and rounded down: alpha goes 255, 127, 63, 31 and red 128, 64, 32,
    // 16.
    const u32 expected[] = {0x7F402010u, 0x3F201008u, 0x1F100804u};
    for (u32 frame = 0; frame < 3; ++frame)
    {
        // No update runs between the frames, so it is render that changes the colour, and each
        // frame starts from the result of the one before rather than from the start colour.
        Node->render();
        u32 count = 0;
        const S3DVertex* v = drawnVertices(count);
        ASSERT_EQ(4u, count);
        for (u32 k = 0; k < 4; ++k)
            EXPECT_EQ(expected[frame], v[k].Color.color) << frame;
    }
}

TEST_F(ParticleNodeTest, SizeAffectorGivesEachSquareItsParticlesSize)
{
    Node->setParticleSize(core::dimension2d<f32>(5, 5));
    pointEmitter(vector3df(), 100000);
    // The side grows from 0 to 10 within 1000 ms, so at an age of 250 ms it is 10 * 250 / 1000 =
    // 2.5.
    IParticleAffector* size = iface()->createSizeAffector(10.0f, 0.0f, 1000, 0);
    Node->addAffector(size);
    size->drop();
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010);
    Node->getEmitter()->setMaxParticlesPerSecond(0);
    Node->doParticleSystem(1260); // the particle is 250 ms old: side 2.5
    Node->render();

    u32 count = 0;
    const S3DVertex* v = drawnVertices(count);
    ASSERT_EQ(4u, count);
    EXPECT_NEAR(2.5f, (v[3].Position - v[0].Position).getLength(), 1e-4f);
    EXPECT_NEAR(2.5f, (v[0].Position - v[1].Position).getLength(), 1e-4f);
    // The particle has no velocity and stays at the origin, so each corner is half a side, 1.25,
    // away along both axes.
    EXPECT_NEAR(1.25f, std::fabs(v[0].Position.X), 1e-4f);
    EXPECT_NEAR(1.25f, std::fabs(v[0].Position.Y), 1e-4f);
    // ParticleSize still widens the bounding box.
    EXPECT_NEAR(2.5f, Node->getBoundingBox().MaxEdge.X, 1e-4f);

    // A particle size of 0 gives squares of no extent, not NaN.
    Node->setParticleSize(core::dimension2d<f32>(0, 0));
    // The particle still carries its side of 2.5 from the last update, but a node size of 0 has to
    // win over it.
    Node->render();
    v = drawnVertices(count);
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(vector3df(0, 0, 0), v[k].Position);
}

TEST_F(ParticleNodeTest, SpinTurnsTheSquareAboutTheViewAxis)
{
    Node->setParticleSize(core::dimension2d<f32>(2, 2));
    pointEmitter(vector3df(), 100000);
    // One full turn takes 1000 ms, so the 250 ms from the birth at 1010 to 1260 turn the square by
    // 90 degrees.
    IParticleAffector* spin = iface()->createSpinAffector(1000, 0.0f);
    Node->addAffector(spin);
    spin->drop();
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010);
    Node->getEmitter()->setMaxParticlesPerSecond(0);
    Node->doParticleSystem(1260); // a quarter turn
    Node->render();
    u32 count = 0;
    const S3DVertex* v = drawnVertices(count);
    ASSERT_EQ(4u, count);
    // Unturned, vertex 0 is at (-1, 1); a quarter turn about the view axis
    // moves it to a neighbouring corner.
    EXPECT_NEAR(1.0f, std::fabs(v[0].Position.X), 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(v[0].Position.Y), 1e-4f);
    // A quarter turn maps the corners onto each other, so the two checks above would also pass for
    // an unturned square; this one rules that out.
    EXPECT_FALSE(std::fabs(v[0].Position.X + 1.0f) < 1e-3f && std::fabs(v[0].Position.Y - 1.0f) < 1e-3f);
}

TEST_F(ParticleNodeTest, WithoutCameraOrDriverNothingIsDrawn)
{
    pointEmitter(vector3df(), 100000);
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010);
    // One particle is alive at this point, so the missing camera alone keeps the node from
    // drawing. The squares are laid out from the camera's view and have no directions without it.
    Smgr->setActiveCamera(nullptr);
    Node->render();
    EXPECT_TRUE(Driver->callsOf(video::CRecordingVideoDriver::ECK_VERTEX_PRIMITIVE_LIST).empty());
}

TEST_F(ParticleNodeTest, EmitterAndAffectorsAreReferenced)
{
    IParticleEmitter* e = iface()->createPointEmitter();
    Node->setEmitter(e);
    Node->setEmitter(e); // the same emitter again stays alive
    // One reference is the test's and one the node's; setting the same emitter twice must not add
    // a third.
    EXPECT_EQ(2, e->getReferenceCount());
    IParticleAffector* a = iface()->createGravityAffector();
    Node->addAffector(a);
    EXPECT_EQ(2, a->getReferenceCount());

    ISceneNode* copy = Node->clone();
    ASSERT_NE(nullptr, copy);
    CParticleSystemSceneNode* c = static_cast<CParticleSystemSceneNode*>(copy);
    ASSERT_NE(nullptr, c->getEmitter());
    // The copy gets an emitter of its own of the same kind, since an emitter gathers time between
    // calls and two nodes would disturb each other's rate.
    EXPECT_NE(e, c->getEmitter());
    EXPECT_EQ(EPET_POINT, c->getEmitter()->getType());
    EXPECT_EQ(3, a->getReferenceCount()); // shared with the copy
    // This destroys the copy, which gives back its reference to the affector; otherwise one would
    // remain after removeAllAffectors below.
    copy->drop();

    Node->removeAllAffectors();
    EXPECT_EQ(1, a->getReferenceCount());
    Node->setEmitter(nullptr);
    EXPECT_EQ(1, e->getReferenceCount());
    a->drop();
    e->drop();
}

TEST_F(ParticleNodeTest, UnknownEmitterNameLeavesNoEmitter)
{
    io::CAttributes in;
    in.addBool("GlobalParticles", false);
    in.addFloat("ParticleWidth", 2.0f);
    in.addFloat("ParticleHeight", 3.0f);
    in.addEnum("Emitter", "Ring", ParticleEmitterTypeNames);
    // The node starts with an emitter, so the null afterwards shows that reading removed the old
    // one and did not just fail to make a new one.
    pointEmitter(vector3df(), 1000);
    Node->deserializeAttributes(&in);
    EXPECT_EQ(nullptr, Node->getEmitter());

    // A point emitter without attributes of its own keeps the defaults.
    in.setAttribute("Emitter", "Point", ParticleEmitterTypeNames);
    Node->deserializeAttributes(&in);
    ASSERT_NE(nullptr, Node->getEmitter());
    EXPECT_EQ(EPET_POINT, Node->getEmitter()->getType());
    // 5 and 10 are not the 1000 of the emitter set earlier, so this is a new one with default
    // settings.
    EXPECT_EQ(5u, Node->getEmitter()->getMinParticlesPerSecond());
    EXPECT_EQ(10u, Node->getEmitter()->getMaxParticlesPerSecond());
}

// A node written to attributes and read into another node keeps its
// emitter's settings and every affector (two of one kind among them), in
// order: written again, the copy gives the same attributes.
TEST_F(ParticleNodeTest, AttributesRoundTripKeepEmitterAndAffectors)
{
    IParticleEmitter* e = iface()->createPointEmitter(vector3df(0, 0.5f, -0.25f), 40, 50, SColor(0xFF102030),
                                                      SColor(0xFF405060), 700, 900, 15);
    Node->setEmitter(e);
    e->drop();
    IParticleAffector* affectors[] = {
        iface()->createFadeOutParticleAffector(SColor(0x11223344), 1500),
        iface()->createGravityAffector(vector3df(1, -2, 3), 600),
        iface()->createSizeAffector(2.5f, 0.25f, 300, 400),
        iface()->createSpinAffector(250, 0.5f),
        iface()->createGravityAffector(vector3df(0, -9, 0), 100),
    };
    for (IParticleAffector* a : affectors)
    {
        Node->addAffector(a);
        // Each factory hands over one reference; once the node has its own, this one can go.
        a->drop();
    }
    io::CAttributes first;
    Node->serializeAttributes(&first);

    // Built without an emitter, so whatever it has after reading came from the attributes.
    CParticleSystemSceneNode* copy = new (MEMHINT_NONE) CParticleSystemSceneNode(false, -1);
    copy->deserializeAttributes(&first);
    IParticleEmitter* got = copy->getEmitter();
    ASSERT_NE(nullptr, got);
    EXPECT_EQ(EPET_POINT, got->getType());
    EXPECT_EQ(40u, got->getMinParticlesPerSecond());
    EXPECT_EQ(50u, got->getMaxParticlesPerSecond());
    EXPECT_EQ(vector3df(0, 0.5f, -0.25f), got->getDirection());
    EXPECT_EQ(0xFF102030u, got->getMinStartColor().color);
    EXPECT_EQ(0xFF405060u, got->getMaxStartColor().color);
    EXPECT_EQ(700u, got->getMinLifeTime());
    EXPECT_EQ(900u, got->getMaxLifeTime());
    EXPECT_EQ(15, got->getMaxAngleDegrees());

    io::CAttributes second;
    copy->serializeAttributes(&second);
    copy->drop();
    ASSERT_EQ(first.getAttributeCount(), second.getAttributeCount());
    std::vector<std::string> kinds;
    for (s32 i = 0; i < (s32)second.getAttributeCount(); ++i)
    {
        // Comparing index by index checks the order as well as the content, which matters because
        // affectors are read back in the order they stand.
        EXPECT_STREQ(first.getAttributeName(i), second.getAttributeName(i)) << i;
        EXPECT_EQ(first.getAttributeType(i), second.getAttributeType(i)) << i;
        EXPECT_EQ(std::string(first.getAttributeAsString(i).c_str()),
                  std::string(second.getAttributeAsString(i).c_str()))
            << i << " " << first.getAttributeName(i);
        // Each affector adds an entry of this same name. Looking it up by name would find just the
        // first, so the loop goes by index.
        if (std::string(second.getAttributeName(i)) == "Affector")
            kinds.push_back(second.getAttributeAsEnumeration(i));
    }
    EXPECT_EQ((std::vector<std::string>{"FadeOut", "Gravity", "Size", "Spin", "Gravity"}), kinds);
    // The second gravity affector's own values follow its entry.
    const s32 last = (s32)second.getAttributeCount() - 2;
    // The last affector's two values are the final two entries. Asking for "Gravity" by name would
    // give those of the first gravity affector, (1, -2, 3).
    EXPECT_STREQ("Gravity", second.getAttributeName(last));
    EXPECT_EQ(vector3df(0, -9, 0), second.getAttributeAsVector3d(last));
    EXPECT_EQ(100, second.getAttributeAsInt(last + 1));
}

TEST_F(ParticleNodeTest, HorizontalSquaresLieAcrossTheCamerasUpVector)
{
    // Width and height differ so that a mix-up of the two would show in the lengths below.
    Node->setParticleSize(core::dimension2d<f32>(2, 4));
    Node->setBillboardType(EPBT_HORIZONTAL);
    pointEmitter(vector3df(), 100000);
    Node->doParticleSystem(1000);
    Node->doParticleSystem(1010);
    Node->render();
    u32 count = 0;
    const S3DVertex* v = drawnVertices(count);
    ASSERT_EQ(4u, count);
    for (u32 k = 0; k < 4; ++k)
    {
        // The camera's up vector is Y, so a square lying across it at the origin has Y = 0
        // everywhere, and its normals point up.
        EXPECT_NEAR(0.0f, v[k].Position.Y, 1e-5f) << k;
        EXPECT_EQ(vector3df(0, 1, 0), v[k].Normal);
    }
    // Width across the view, height along it.
    EXPECT_NEAR(2.0f, (v[3].Position - v[0].Position).getLength(), 1e-4f);
    EXPECT_NEAR(4.0f, (v[0].Position - v[1].Position).getLength(), 1e-4f);
    EXPECT_NEAR(4.0f, std::fabs(v[0].Position.Z - v[1].Position.Z), 1e-4f);
}

namespace
{
u32 FakeNow = 0;
u32 fakeNow()
{
    return FakeNow;
}
} // namespace

TEST_F(ParticleNodeTest, AnimationRunsOnTheEngineClockAndNotWhileItIsStopped)
{
    // The order counts: the real clock is replaced and read once by tick before setTime puts the
    // engine clock at 1000. The two then differ, so using the wrong one would not go unnoticed.
    os::Timer::setRealTimeSource(fakeNow);
    FakeNow = 5000;
    os::Timer::tick();
    os::Timer::setTime(1000);
    pointEmitter(vector3df(), 100000);
    Node->OnAnimate(77); // the time given is not the one used
    FakeNow += 10;
    os::Timer::tick();
    // If the node went by the 77 it is given, no time would have passed since the first call and
    // no particle would be born.
    Node->OnAnimate(77);
    EXPECT_EQ(1u, Node->getNumberOfParticles());

    // Real time goes on by 10 ms, but the engine clock stands still, so the update sees no time
    // pass and emits nothing.
    os::Timer::stopTimer();
    FakeNow += 10;
    os::Timer::tick();
    Node->OnAnimate(77);
    EXPECT_EQ(1u, Node->getNumberOfParticles());
    os::Timer::startTimer();
    FakeNow += 10;
    os::Timer::tick();
    Node->OnAnimate(77);
    // The engine clock goes on from where it stopped, and the 10 ms after the restart are enough
    // for the second particle.
    EXPECT_EQ(2u, Node->getNumberOfParticles());
    // The timer is shared by the whole process, so the fake source has to be taken out again
    // before other tests run.
    os::Timer::setRealTimeSource(0);
}
