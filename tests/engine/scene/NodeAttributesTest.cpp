/*
 * Checks how scene nodes write their settings into an attribute store and read them back. Most
 * cases serialize a source node, or fill a store by hand, then deserialize into a node whose
 * starting values differ and compare the getters. The options passed along decide whether the
 * sorting settings take part. Light, billboard and camera add values of their own, some of which
 * are corrected or replaced while reading. Nodes and stores are reference counted, so each case
 * drops what it created.
 */
#include "CAttributes.h"
#include "CBillboardSceneNode.h"
#include "CCameraSceneNode.h"
#include "CEmptySceneNode.h"
#include "CLightSceneNode.h"
#include "CRecordingVideoDriver.h"
#include "RecordingSceneManager.h"
#include "SceneExpect.h"

#include <gtest/gtest.h>

#include <limits>

using namespace irr;
using namespace irr::scene;
using velmora::testing::expectVector;
using velmora::testing::RecordingSceneManager;

TEST(NodeAttributes, BaseSettingsRoundTrip)
{
    CEmptySceneNode* source = new CEmptySceneNode(12);
    source->setName("crate");
    source->setPosition(1, 2, 3);
    // The quaternion has unit length, 0.36 + 0.64 = 1, so normalizing it on the way would not
    // change it.
    source->setRotation(core::quaternion(0, 0.6f, 0, 0.8f));
    source->setScale(core::vector3df(2, 3, 4));
    source->setVisible(false);
    source->setAutomaticCulling(EAC_FRUSTUM_BOX);
    source->setDebugDataVisible(EDS_BBOX);
    source->setIsDebugObject(true);
    source->setCameraOffset(5.0f);
    source->setRenderingLayer(7);

    io::SAttributeReadWriteOptions options;
    // Camera offset and rendering layer are written and read only with this flag; without it the
    // last two getters below would show the defaults of the copy.
    options.Flags = io::EARWF_USE_RELATIVE_PATHS;
    io::CAttributes* store = new io::CAttributes();
    source->serializeAttributes(store, &options);
    EXPECT_STREQ(store->getAttributeAsEnumeration("AutomaticCulling"), "frustum_box");

    // The copy starts with id 0, so the 12 checked below has to come from the store.
    CEmptySceneNode* copy = new CEmptySceneNode(0);
    copy->deserializeAttributes(store, &options);
    EXPECT_STREQ(copy->getName(), "crate");
    EXPECT_EQ(copy->getID(), 12);
    expectVector(copy->getPosition(), 1, 2, 3);
    EXPECT_TRUE(copy->getRotation().equals(core::quaternion(0, 0.6f, 0, 0.8f)));
    expectVector(copy->getScale(), 2, 3, 4);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getAutomaticCulling(), EAC_FRUSTUM_BOX);
    EXPECT_EQ(copy->isDebugDataVisible(), EDS_BBOX);
    EXPECT_TRUE(copy->isDebugObject());
    EXPECT_EQ(copy->getCameraOffset(), 5.0f);
    EXPECT_EQ(copy->getRenderingLayer(), 7);
    // The absolute matrix follows at once.
    expectVector(copy->getAbsolutePosition(), 1, 2, 3);

    copy->drop();
    source->drop();
    store->drop();
}

TEST(NodeAttributes, SortingSettingsTravelOnlyWithTheirFlag)
{
    CEmptySceneNode* source = new CEmptySceneNode(1);
    source->setCameraOffset(5.0f);
    source->setRenderingLayer(7);
    io::CAttributes* store = new io::CAttributes();
    io::SAttributeReadWriteOptions editor;
    // Neither the editor flag nor null options let the sorting settings through, and the same
    // store is reused to show both.
    editor.Flags = io::EARWF_FOR_EDITOR;
    source->serializeAttributes(store, &editor);
    EXPECT_FALSE(store->existsAttribute("Camera Offset"));
    source->serializeAttributes(store, 0);
    EXPECT_FALSE(store->existsAttribute("Rendering Layer"));

    // A layer read back is truncated from a float.
    store->addFloat("Rendering Layer", 3.9f);
    // The node still holds 7 and 5 from its setters, so the 3 and 1.5 read below can only come
    // from these entries.
    store->addFloat("Camera Offset", 1.5f);
    io::SAttributeReadWriteOptions sorting;
    sorting.Flags = io::EARWF_USE_RELATIVE_PATHS;
    source->deserializeAttributes(store, &sorting);
    EXPECT_EQ(source->getRenderingLayer(), 3);
    EXPECT_EQ(source->getCameraOffset(), 1.5f);

    // Without a store nothing happens.
    source->serializeAttributes(0, &sorting);
    source->deserializeAttributes(0, &sorting);
    EXPECT_EQ(source->getRenderingLayer(), 3);
    source->drop();
    store->drop();
}

// A layer read back from a float saturates at the integer range; NaN gives 0.
TEST(NodeAttributes, RenderingLayerSaturates)
{
    // 2147483648 is 2 to the power of 31, one more than the largest s32, and is exactly
    // representable as a float. The value -2.9 gives -2 because the conversion truncates toward
    // zero instead of rounding down. The smallest s32 is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const struct
    {
        f32 stored;
        s32 layer;
    } cases[] = {
        {3e10f, 2147483647}, {2147483648.0f, 2147483647}, {-3e10f, -2147483647 - 1},
        {-2.9f, -2}, {std::numeric_limits<f32>::quiet_NaN(), 0}, {std::numeric_limits<f32>::infinity(), 2147483647},
    };
    io::SAttributeReadWriteOptions sorting;
    sorting.Flags = io::EARWF_USE_RELATIVE_PATHS;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        io::CAttributes* store = new io::CAttributes();
        store->addFloat("Rendering Layer", c.stored);
        CEmptySceneNode* node = new CEmptySceneNode(1);
        // A layer of 5 beforehand separates a NaN that is read as 0 from an entry that is ignored,
        // which would leave the 5.
        node->setRenderingLayer(5);
        node->deserializeAttributes(store, &sorting);
        EXPECT_EQ(node->getRenderingLayer(), c.layer);
        node->drop();
        store->drop();
    }
}

TEST(NodeAttributes, RotationMayBeGivenAsEulerDegrees)
{
    io::CAttributes* store = new io::CAttributes();
    // The rotation is stored as a vector here, not as a quaternion; the node has to recognize that
    // form and convert the degrees itself.
    store->addVector3d("Rotation", core::vector3df(0, 90, 0));
    store->addVector3d("Scale", core::vector3df(1, 1, 1));
    CEmptySceneNode* node = new CEmptySceneNode(1);
    node->deserializeAttributes(store, 0);
    core::quaternion expected;
    // The factor is pi / 180. A turn of 90 degrees about Y gives a quaternion Y of sin(45
    // degrees), the 0.70710677 checked below.
    expected.set(0.0f, 90.0f * 0.017453294f, 0.0f);
    EXPECT_TRUE(node->getRotation().equals(expected));
    EXPECT_NEAR(node->getRotation().Y, 0.70710677f, 1e-6f);
    node->drop();
    store->drop();
}

TEST(NodeAttributes, LightRoundTripWithoutRecompute)
{
    CLightSceneNode* source = new CLightSceneNode(1, core::vector3df(0, 0, 0), video::SColorf(0.25f, 0.5f, 1, 1), 3);
    source->getLightData().Type = video::ELT_SPOT;
    // Set after construction, so the store carries a falloff of 4 that differs from the
    // constructor's 2, which the copy shows until the full store is read.
    source->getLightData().Falloff = 4.0f;
    io::CAttributes* store = new io::CAttributes();
    source->serializeAttributes(store, 0);
    EXPECT_STREQ(store->getAttributeAsEnumeration("LightType"), "Spot");

    CLightSceneNode* copy = new CLightSceneNode(2, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100);
    // Changed from the constructor's value so that a recompute during reading, which would
    // overwrite it, becomes visible.
    copy->getLightData().InnerCone = 11.0f;
    io::CAttributes* partial = new io::CAttributes();
    partial->addColorf("DiffuseColor", video::SColorf(0.25f, 0.5f, 1, 1));
    partial->addFloat("Radius", 3.0f);
    partial->addEnum("LightType", "Spot", video::LightTypeNames);
    copy->deserializeAttributes(partial, 0);
    // A reference to the live light data of the copy, not a snapshot.
    const video::SLight& data = copy->getLightData();
    EXPECT_EQ(data.Type, video::ELT_SPOT);
    EXPECT_EQ(data.Radius, 3.0f);
    EXPECT_EQ(data.DiffuseColor.b, 1.0f);
    EXPECT_EQ(data.InnerCone, 11.0f); // absent keys keep their values
    EXPECT_EQ(data.Falloff, 2.0f);
    // The box still has the constructor's radius: no recompute.
    EXPECT_EQ(copy->getBoundingBox().MaxEdge.X, 5000.0f);

    // The full store has the falloff that the partial one lacked. The specular red of 0.475 is set
    // nowhere in this test: the source derived it from its own colour, and it travels as a stored
    // value.
    copy->deserializeAttributes(store, 0);
    EXPECT_EQ(copy->getLightData().Falloff, 4.0f);
    EXPECT_NEAR(copy->getLightData().SpecularColor.r, 0.475f, 1e-6f);

    copy->drop();
    source->drop();
    store->drop();
    partial->drop();
}

TEST(NodeAttributes, BillboardShadesReachOnlyTwoCorners)
{
    CBillboardSceneNode* bb = new CBillboardSceneNode(1, core::vector3df(0, 0, 0), core::dimension2d<f32>(2, 2),
                                                      video::SColor(0xFF111111), video::SColor(0xFF222222));
    io::CAttributes* store = new io::CAttributes();
    bb->serializeAttributes(store, 0);
    EXPECT_EQ(store->getAttributeAsColor("Shade_Top").color, 0xFF111111u);
    EXPECT_EQ(store->getAttributeAsColor("Shade_Down").color, 0xFF222222u);
    EXPECT_EQ(store->getAttributeAsFloat("Width"), 2.0f);

    store->setAttribute("Shade_Top", video::SColor(0xFFAAAAAA));
    store->setAttribute("Shade_Down", video::SColor(0xFFBBBBBB));
    // A width of 0 is not kept: the node uses 1 instead, so the billboard never collapses to a
    // line here.
    store->setAttribute("Width", 0.0f);
    store->setAttribute("Height", 6.0f);
    bb->deserializeAttributes(store, 0);
    // Reading writes the top shade to corner 1 and the bottom shade to corner 0. Corners 2 and 3
    // keep the constructor's colours, so after a read the two sides of the billboard can differ.
    EXPECT_EQ(bb->getVertices()[1].Color.color, 0xFFAAAAAAu);
    EXPECT_EQ(bb->getVertices()[0].Color.color, 0xFFBBBBBBu);
    EXPECT_EQ(bb->getVertices()[2].Color.color, 0xFF111111u);
    EXPECT_EQ(bb->getVertices()[3].Color.color, 0xFF222222u);
    EXPECT_EQ(bb->getSize().Width, 1.0f);
    EXPECT_EQ(bb->getBoundingBox().MaxEdge.X, 1.0f);
    bb->drop();
    store->drop();
}

TEST(NodeAttributes, CameraTakesItsAspectFromTheRenderTarget)
{
    video::CRecordingVideoDriver* driver = new video::CRecordingVideoDriver();
    driver->setRenderTargetSize(core::dimension2d<s32>(300, 200));
    RecordingSceneManager* smgr = new RecordingSceneManager(driver);
    CCameraSceneNode* camera = new CCameraSceneNode(1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
    smgr->addChild(camera);
    // The scene manager holds the camera from here on, so the pointer stays valid until the
    // manager is dropped.
    camera->drop();

    io::CAttributes* store = new io::CAttributes();
    store->addVector3d("Scale", core::vector3df(1, 1, 1));
    store->addVector3d("Target", core::vector3df(0, 0, 50));
    store->addVector3d("UpVector", core::vector3df(0, 1, 0));
    store->addFloat("Fovy", 1.0f);
    // The stored 9 is a decoy: the camera computes its aspect from the render target, 300 / 200 =
    // 1.5, and ignores the entry.
    store->addFloat("Aspect", 9.0f);
    store->addFloat("ZNear", 2.0f);
    store->addFloat("ZFar", 200.0f);
    camera->deserializeAttributes(store, 0);
    EXPECT_EQ(camera->getAspectRatio(), 1.5f);
    EXPECT_EQ(camera->getNearValue(), 2.0f);
    EXPECT_EQ(camera->getFarValue(), 200.0f);
    expectVector(camera->getTarget(), 0, 0, 50);
    // The depth scale of the projection is far / (far - near) = 200 / (200 - 2), which shows that
    // the matrix was rebuilt from the values just read.
    EXPECT_NEAR(camera->getProjectionMatrix()[10], 200.0f / 198.0f, 1e-6f);

    io::CAttributes* out = new io::CAttributes();
    camera->serializeAttributes(out, 0);
    // Writing uses the computed aspect, so the stored 9 does not survive a read followed by a
    // write.
    EXPECT_EQ(out->getAttributeAsFloat("Aspect"), 1.5f);
    EXPECT_EQ(out->getAttributeAsFloat("Fovy"), 1.0f);
    out->drop();
    store->drop();
    // The manager goes before the driver it was built on, and takes the camera with it.
    smgr->drop();
    driver->drop();
}
