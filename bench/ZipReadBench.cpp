// Reading ZIP entries.
//
// BM_ZipOpenAndReadAll: a 20 MB archive of mixed stored and deflated entries
// opened and read whole through the file system.
//
// BM_ZipReadDeflated against BM_ZlibInflateRaw: the reader opening deflated
// entries (inflated and checked against their CRC-32 as they pass) next to
// raw zlib inflating the same streams into a ready buffer with no check. The
// closing line gives the reader's time over zlib's: at most 1.11x keeps the
// reader at or above 0.9 of raw zlib's throughput.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "CFileSystem.h"
#include "CMemoryReadFile.h"
#include "CZipReader.h"
#include "IReadFile.h"
#include "ZipWriter.h"

using velmora::formats::ZipEntry;
using velmora::formats::ZipWriter;

namespace
{
const int kEntries = 40;
const size_t kEntrySize = 512 * 1024; // 40 x 512 KB = 20 MB of content

std::string entryName(int i) { return "data/entry" + std::to_string(i) + ".bin"; }

// Content that deflates to about half, like textures and scene data.
std::vector<unsigned char> content(unsigned seed)
{
    std::vector<unsigned char> b(kEntrySize);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i % 2 ? rng() & 15 : i / 64);
    return b;
}

void BM_ZipOpenAndReadAll(benchmark::State& state)
{
    char folder[] = "/tmp/velmora-zipbench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    ZipWriter w;
    for (int i = 0; i < kEntries; ++i)
        w.add(entryName(i), content(i), i % 2 ? ZipEntry::Deflated : ZipEntry::Stored);
    const std::string archive = std::string(folder) + "/data.bar";
    w.writeFile(archive, false);

    std::vector<unsigned char> buffer(kEntrySize);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        irr::io::CFileSystem* fs = new irr::io::CFileSystem();
        fs->changeWorkingDirectoryTo(folder);
        if (!fs->addZipFileArchive("data.bar", true, true))
        {
            state.SkipWithError("archive not mounted");
            fs->drop();
            break;
        }
        for (int i = 0; i < kEntries; ++i)
        {
            irr::io::IReadFile* f = fs->createAndOpenFile(entryName(i).c_str());
            if (!f)
            {
                state.SkipWithError("entry not opened");
                break;
            }
            bytes += f->read(buffer.data(), static_cast<unsigned>(buffer.size()));
            f->drop();
        }
        fs->drop();
    }
    state.SetBytesProcessed(bytes);
    std::remove(archive.c_str());
    rmdir(folder);
}
BENCHMARK(BM_ZipOpenAndReadAll)->Unit(benchmark::kMillisecond);

// The deflated entries: their contents, raw deflate streams and archive.
struct Deflated
{
    std::vector<std::vector<unsigned char>> streams;
    std::vector<unsigned char> archive;

    Deflated()
    {
        ZipWriter w;
        for (int i = 0; i < kEntries; ++i)
        {
            const std::vector<unsigned char> c = content(i);
            streams.push_back(ZipWriter::deflateRaw(c));
            w.add(entryName(i), c, ZipEntry::Deflated);
        }
        archive = w.build(false);
    }
};

const Deflated& deflated()
{
    static const Deflated d;
    return d;
}

void BM_ZipReadDeflated(benchmark::State& state)
{
    std::vector<unsigned char> archive = deflated().archive;
    irr::io::IReadFile* file = irr::io::createMemoryReadFile(archive.data(), static_cast<long>(archive.size()),
                                                             "data.bar", false);
    irr::io::CZipReader* zip = new irr::io::CZipReader(file, true, true);
    file->drop();
    std::vector<unsigned char> buffer(kEntrySize);
    int64_t bytes = 0;
    for (auto _ : state)
        for (irr::u32 i = 0; i < zip->getFileCount(); ++i)
        {
            irr::io::IReadFile* f = zip->openFile(static_cast<int>(i));
            if (!f)
            {
                state.SkipWithError("entry not opened");
                break;
            }
            bytes += f->read(buffer.data(), static_cast<unsigned>(buffer.size()));
            f->drop();
        }
    zip->drop();
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ZipReadDeflated)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateRaw(benchmark::State& state)
{
    const Deflated& d = deflated();
    std::vector<unsigned char> out(kEntrySize);
    int64_t bytes = 0;
    for (auto _ : state)
        for (const std::vector<unsigned char>& s : d.streams)
        {
            z_stream stream = z_stream();
            stream.next_in = const_cast<Bytef*>(s.data());
            stream.avail_in = static_cast<uInt>(s.size());
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            const bool started = inflateInit2(&stream, -15) == Z_OK;
            const int rc = started ? inflate(&stream, Z_FINISH) : Z_STREAM_ERROR;
            if (started)
                inflateEnd(&stream);
            if (rc != Z_STREAM_END)
            {
                state.SkipWithError("stream not inflated");
                break;
            }
            bytes += static_cast<int64_t>(stream.total_out);
            benchmark::DoNotOptimize(out.data());
        }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ZlibInflateRaw)->Unit(benchmark::kMillisecond);
} // namespace

static const bool comparedWithZlib = velmora::bench::compareWithBaseline("BM_ZipReadDeflated", "BM_ZlibInflateRaw");
VELMORA_BENCH_MAIN_WITH_BASELINES()
