// Loading a large level entry of "scripts.bar": 2,000 way points with seven
// parameters, two links and an extra point each, and 300 scripts of five
// actions; from the packed file by entry number (open, index, load, close)
// and from a file kept open (the entry sought again before each load).

#include "CGameResource.h"
#include "LZMAFile.h"
#include "LevelResource.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

formats::LevelEntry largeEntry()
{
    formats::LevelEntry e;
    for (int i = 0; i < 2000; ++i)
        e.waypoint((int16_t)i, {(float)i, (float)(i % 50), 1.5f})
            .kindIs((int16_t)(3 + i % 50))
            .withParams({1, 2, 3, 4, 5, 6, 7})
            .link((int16_t)((i + 1) % 2000))
            .link((int16_t)((i + 7) % 2000))
            .extra(1, {0, 0, 2});
    for (int s = 0; s < 300; ++s)
    {
        formats::LevelScript& script = e.script((int16_t)s);
        for (int a = 0; a < 5; ++a)
            script.action((int16_t)a, {(int16_t)s, 1, 2});
    }
    return e;
}

//! A temporary folder holding "scripts.bar" with the large entry as entries
//! 0 to 27; the working folder while it lives.
struct Fixture
{
    Fixture()
    {
        char pattern[] = "/tmp/velmora-bench-XXXXXX";
        Dir = mkdtemp(pattern) ? pattern : "";
        Entry = largeEntry().bytes();
        formats::writeScriptsBar(Dir + "/scripts.bar", {Entry}, std::vector<size_t>(28, 0));
        char* cwd = getcwd(nullptr, 0);
        Saved = cwd ? cwd : ".";
        std::free(cwd);
        if (chdir(Dir.c_str()) != 0)
            Dir.clear();
    }
    ~Fixture()
    {
        if (chdir(Saved.c_str()) != 0)
            return;
        std::remove((Dir + "/scripts.bar").c_str());
        rmdir(Dir.c_str());
    }
    std::string Dir, Saved;
    formats::Bytes Entry;
};

void BM_LoadFromPackedFile(benchmark::State& state)
{
    Fixture f;
    CGameResource r;
    for (auto _ : state)
        if (r.Load(5) != 0)
            state.SkipWithError("load failed");
    state.SetBytesProcessed(state.iterations() * (int64_t)f.Entry.size());
}
BENCHMARK(BM_LoadFromPackedFile)->Unit(benchmark::kMillisecond);

void BM_LoadFromOpenFile(benchmark::State& state)
{
    Fixture f;
    LZMAFile* file = LZMAFile::Open("scripts.bar");
    CGameResource r;
    for (auto _ : state)
        if (!file || !file->findEntry(5) || r.Load(file) != 0)
            state.SkipWithError("load failed");
    if (file)
        LZMAFile::Close(file);
    state.SetBytesProcessed(state.iterations() * (int64_t)f.Entry.size());
}
BENCHMARK(BM_LoadFromOpenFile)->Unit(benchmark::kMillisecond);

} // namespace
