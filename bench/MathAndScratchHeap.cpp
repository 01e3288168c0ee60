/*
 * Times single operations on boxes, matrices, quaternions and the scratch heap. The matrix cases
 * share one fixed rotated and translated transform, so their inputs never vary between runs.
 * Transforming a box is timed twice from the same input, by the matrix's own routine and corner by
 * corner, so the two times can be compared.
 */
#include <benchmark/benchmark.h>

#include "aabbox3d.h"
#include "irrProcessBufferHeap.h"
#include "matrix4.h"
#include "quaternion.h"

using namespace irr;
using namespace irr::core;

namespace
{
matrix4 sample()
{
    matrix4 m;
    m.setRotationDegrees(vector3df(30, -45, 120));
    m.setTranslation(vector3df(5, -2, 7));
    return m;
}

void BM_TransformBoxEx(benchmark::State& state)
{
    const matrix4 m = sample();
    for (auto _ : state)
    {
        // Built afresh each pass because transformBoxEx overwrites its argument; a box kept
        // outside the loop would be transformed again and again.
        aabbox3df box(-1, -2, -3, 4, 5, 6);
        m.transformBoxEx(box);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_TransformBoxEx);

void BM_TransformBoxByCorners(benchmark::State& state)
{
    const matrix4 m = sample();
    for (auto _ : state)
    {
        const aabbox3df box(-1, -2, -3, 4, 5, 6);
        vector3df c[8];
        box.getEdges(c);
        m.transformVect(c[0]);
        // Starts from the first transformed corner, so the result encloses the eight corners and
        // nothing else; the loop then adds corners 1 to 7.
        aabbox3df out(c[0]);
        for (int i = 1; i < 8; ++i)
        {
            m.transformVect(c[i]);
            out.addInternalPoint(c[i]);
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_TransformBoxByCorners);

void BM_MatrixProduct(benchmark::State& state)
{
    const matrix4 a = sample();
    const matrix4 b = state.range(0) ? IdentityMatrix : sample();
    for (auto _ : state)
    {
        matrix4 r = a * b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixProduct)->Arg(0)->Arg(1); // 1: flagged identity operand

void BM_QuaternionSlerp(benchmark::State& state)
{
    const quaternion a(0.3f, -0.2f, 1.1f);
    const quaternion b(-0.9f, 0.4f, 0.25f);
    quaternion r;
    for (auto _ : state)
    {
        r.slerp(a, b, 0.3f);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_ScratchHeapAllocRelease(benchmark::State& state)
{
    for (auto _ : state)
    {
        void* a = allocProcessBuffer(1024);
        void* b = allocProcessBuffer(4096);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        // Both buffers go back within the pass, the later one first, so allocations don't pile up
        // across iterations.
        releaseProcessBuffer(b);
        releaseProcessBuffer(a);
    }
}
BENCHMARK(BM_ScratchHeapAllocRelease);
} // namespace
