// One frame of the scene manager (update, then drawAll) over a tree of 1,000
// mesh nodes, mixed solid and transparent, half of them behind the camera,
// drawn through the recording driver (a null driver: no GL work).

#include "../tests/support/CRecordingVideoDriver.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "irrMemHint.h"

#include <benchmark/benchmark.h>

using namespace irr;

namespace
{

//! A node with one material and a unit box that draws one mesh buffer.
class CBenchMeshNode : public scene::ISceneNode
{
public:
    CBenchMeshNode(const core::vector3df& position, video::E_MATERIAL_TYPE type)
        : scene::ISceneNode(-1, position, core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
          Box(-1, -1, -1, 1, 1, 1)
    {
        Material.MaterialType = type;
    }

    void OnRegisterSceneNode() override
    {
        if (isVisible())
            getSceneManager()->registerNodeForRendering(this, scene::ESNRP_AUTOMATIC);
        scene::ISceneNode::OnRegisterSceneNode();
    }

    void render() override
    {
        video::IVideoDriver* driver = getSceneManager()->getVideoDriver();
        driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
        driver->setMaterial(Material);
        driver->drawMeshBuffer(0);
    }

    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    u32 getMaterialCount() const override { return 1; }
    video::SMaterial& getMaterial(u32) override { return Material; }

private:
    core::aabbox3d<f32> Box;
    video::SMaterial Material;
};

//! The recording driver without its records, so memory stays flat.
class CBenchDriver : public video::CRecordingVideoDriver
{
public:
    void drawMeshBuffer(const scene::IMeshBuffer*) override {}
    void setMaterial(const video::SMaterial& material) override { Material = material; }
    void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
    {
        if ((u32)state < video::ETS_COUNT)
            Transforms[state] = mat;
    }
};

void BM_SceneUpdateAndDrawAll(benchmark::State& state)
{
    CBenchDriver* driver = new (MEMHINT_NONE) CBenchDriver();
    scene::CSceneManager* smgr = new (MEMHINT_NONE) scene::CSceneManager(driver, 0, 0, 0, 0);
    smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);

    // Ten groups of 100; even nodes in front of the camera, odd ones behind.
    for (int g = 0; g < 10; ++g)
    {
        scene::ISceneNode* group = smgr->addEmptySceneNode(0, g);
        for (int i = 0; i < 100; ++i)
        {
            const f32 z = (i % 2 ? -1.f : 1.f) * (10.f + (f32)i);
            const video::E_MATERIAL_TYPE type =
                (i / 2) % 2 ? video::EMT_TRANSPARENT_ALPHA_CHANNEL : video::E_MATERIAL_TYPE(i % 4);
            CBenchMeshNode* node =
                new (MEMHINT_NONE) CBenchMeshNode(core::vector3df((f32)(g - 5) * 3.f, (f32)(i % 7), z), type);
            group->addChild(node);
            node->drop();
        }
    }

    for (auto _ : state)
    {
        smgr->update(16.f, false);
        smgr->drawAll();
    }
    state.counters["drawn"] = smgr->getParameters()->getAttributeAsInt("drawn");
    state.counters["culled"] = smgr->getParameters()->getAttributeAsInt("culled");
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);

    smgr->drop();
    driver->drop();
}
BENCHMARK(BM_SceneUpdateAndDrawAll)->Unit(benchmark::kMicrosecond);

} // namespace
