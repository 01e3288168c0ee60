// Drawing a 20,000-triangle mesh per frame on the headless GL ES context:
// from component arrays with quantised positions (drawn as stored under a
// pushed matrix), from component arrays with float positions, and from
// packed S3DVertex records (colours converted on the CPU). Reports
// triangles per second.
#include <benchmark/benchmark.h>

#include "COGLES1Driver.h"
#include "GLESContext.h"
#include "S3DVertex.h"
#include "S3DVertexComponentArrays.h"

#include <cmath>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
const u32 Cells = 100; // 100 x 100 quads, two triangles each
// 101 x 101 grid points give 10,201 vertices, so each index fits in 16 bits. More than 255 cells a
// side would overflow them.
const u32 Side = Cells + 1;
const u32 Triangles = Cells * Cells * 2;

// Holds the context, the driver and one grid in three vertex forms that share an index list. The
// array descriptors point into the vectors here, so those must not grow, and the object must not
// be copied, once it is built. Driver stays null if the context could not be created, and the
// vectors are then empty.
struct Scene
{
    velmora::platform::GLESContext Context;
    COpenGLESDriver* Driver = 0;
    std::vector<S3DVertex> Packed;
    std::vector<s16> Positions; // x, y, z, padding
    std::vector<u8> Colours;
    S3DVertexComponentArrays Arrays;
    S3DVertexComponentArrays FloatArrays;
    std::vector<u16> Indices;

    Scene()
    {
        if (!Context.create(256, 256, false, velmora::platform::GLESSurfaceKind::Headless))
            return;
        Driver = static_cast<COpenGLESDriver*>(
            createOpenGLDriver(core::dimension2d<s32>(256, 256), 0, 32, false, 0, false, false));
        SMaterial m;
        m.Lighting = false;
        Driver->setMaterial(m);

        // One stored step is 1/16384. The grid's edge at 0.9 becomes 14,746 after rounding, well
        // inside the range of s16.
        const f32 scale = 1.f / 16384.f;
        for (u32 y = 0; y < Side; ++y)
            for (u32 x = 0; x < Side; ++x)
            {
                const f32 px = -0.9f + 1.8f * x / Cells, py = -0.9f + 1.8f * y / Cells;
                // Integer arithmetic: column 50 gets 50 * 255 / 100 = 127 for red.
                const SColor c(255, x * 255 / Cells, y * 255 / Cells, 128);
                Packed.push_back(S3DVertex(px, py, 0.f, 0.f, 0.f, 1.f, c, 0.f, 0.f));
                Positions.push_back((s16)std::lround(px / scale));
                Positions.push_back((s16)std::lround(py / scale));
                Positions.push_back(0);
                Positions.push_back(0);
                Colours.push_back((u8)c.getRed());
                Colours.push_back((u8)c.getGreen());
                Colours.push_back((u8)c.getBlue());
                Colours.push_back((u8)c.getAlpha());
            }
        for (u32 y = 0; y < Cells; ++y)
            for (u32 x = 0; x < Cells; ++x)
            {
                // Cell (0, 0) gives 0, 1, 102 and 0, 102, 101. The last cell starts at 10,098 and
                // reaches 10,200, the last vertex.
                const u16 i = (u16)(y * Side + x);
                const u16 quad[6] = {i, (u16)(i + 1), (u16)(i + Side + 1), i, (u16)(i + Side + 1), (u16)(i + Side)};
                Indices.insert(Indices.end(), quad, quad + 6);
            }
        Arrays.Position.Type = S3DVertexComponentArrays::ECT_SHORT;
        Arrays.Position.Data = Positions.data();
        // Three shorts and the padding one make 8 bytes a vertex.
        Arrays.Position.Stride = 8;
        Arrays.PositionScale.set(scale, scale, scale);
        Arrays.Color0.Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
        Arrays.Color0.Data = Colours.data();
        Arrays.Color0.Stride = 4;
        // The same mesh with float positions, read from the packed records.
        FloatArrays = Arrays;
        FloatArrays.Position.Type = S3DVertexComponentArrays::ECT_FLOAT;
        // Taken once Packed is full, since a later push_back could move the records and leave this
        // pointer dangling.
        FloatArrays.Position.Data = &Packed[0].Position;
        FloatArrays.Position.Stride = sizeof(S3DVertex);
    }

    ~Scene()
    {
        // The driver is released here, before the Context member is destroyed after this body, so
        // it still has its GL context.
        if (Driver)
            Driver->drop();
    }
};

Scene& scene()
{
    // Built on the first call and shared by all three benchmarks, so its set-up is paid once and
    // outside the timed loops.
    static Scene s;
    return s;
}

// The type says what vertices points to: a descriptor for EVT_COMPONENT_ARRAYS, the records
// themselves for EVT_STANDARD. The two must match, as the void pointer hides a mistake from the
// compiler.
void drawFrames(benchmark::State& state, const void* vertices, E_VERTEX_TYPE type)
{
    Scene& s = scene();
    if (!s.Driver)
    {
        state.SkipWithError("no headless GL ES context");
        return;
    }
    // One untimed frame, so that GL's first-use set-up is not measured.
    s.Driver->drawVertexPrimitiveList(vertices, Side * Side, s.Indices.data(), Triangles, type, scene::EPT_TRIANGLES,
                                      EIT_16BIT);
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.Driver->drawVertexPrimitiveList(vertices, Side * Side, s.Indices.data(), Triangles, type,
                                          scene::EPT_TRIANGLES, EIT_16BIT);
        // Without this wait a frame's work could run on into the next one or past the end of the
        // timing.
        glFinish();
    }
    state.counters["triangles_per_second"] =
        benchmark::Counter((double)Triangles * (double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_DrawComponentArraysQuantised(benchmark::State& state) { drawFrames(state, &scene().Arrays, EVT_COMPONENT_ARRAYS); }
// Wall time is used because GL may do its work outside this thread, where the thread's CPU time
// would miss it.
BENCHMARK(BM_DrawComponentArraysQuantised)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawComponentArraysFloat(benchmark::State& state) { drawFrames(state, &scene().FloatArrays, EVT_COMPONENT_ARRAYS); }
BENCHMARK(BM_DrawComponentArraysFloat)->Unit(benchmark::kMillisecond)->UseRealTime();

// On a failed set-up Packed is empty, but drawFrames returns before it uses the pointer.
void BM_DrawPackedVertices(benchmark::State& state) { drawFrames(state, scene().Packed.data(), EVT_STANDARD); }
BENCHMARK(BM_DrawPackedVertices)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
