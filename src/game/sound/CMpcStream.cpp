/*
 * Decodes a Musepack file piece by piece into 16-bit samples. Load opens the file and hands
 * libmpcdec a set of callbacks that read through Data. Decode then pulls one Musepack frame at a
 * time into the shared sample buffer, converts it with MPCToPCM and keeps what the caller had no
 * room for in Tail, which the next call delivers first. GoTo drops that rest, and Unload returns
 * the object to its state before Load.
 */
#include "CMpcStream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "DataFiles.h"

// Load's channel limit rests on this size: Decode reads up to MPC_FRAME_LENGTH values for each
// channel from it.
MPC_SAMPLE_FORMAT CMpcStream::sample_buffer[MPC_FRAME_LENGTH * CMpcStream::MAX_CHANNELS];

CMpcStream::CMpcStream()
    : Data{nullptr, 0, false}, Demux(nullptr), Position(0), Rate(0), Bits(0), File(nullptr),
      TailStart(0), TailFrames(0), AtEnd(false), Failed(false)
{
    std::memset(&Reader, 0, sizeof(Reader));
    std::memset(&Info, 0, sizeof(Info));
}

CMpcStream::~CMpcStream()
{
    Unload();
}

mpc_int32_t CMpcStream::read_impl(mpc_reader* r, void* buffer, mpc_int32_t size)
{
    // A negative size would turn into a huge count in the cast below.
    if (size <= 0)
        return 0;
    ReaderData* d = static_cast<ReaderData*>(r->data);
    return static_cast<mpc_int32_t>(std::fread(buffer, 1, static_cast<size_t>(size), d->file));
}

mpc_bool_t CMpcStream::seek_impl(mpc_reader* r, mpc_int32_t offset)
{
    ReaderData* d = static_cast<ReaderData*>(r->data);
    if (!d->seekable)
        return MPC_FALSE;
    return std::fseek(d->file, offset, SEEK_SET) == 0 ? MPC_TRUE : MPC_FALSE;
}

mpc_int32_t CMpcStream::tell_impl(mpc_reader* r)
{
    ReaderData* d = static_cast<ReaderData*>(r->data);
    return static_cast<mpc_int32_t>(std::ftell(d->file));
}

// Answers from the size measured by Load, so the file position is left alone.
mpc_int32_t CMpcStream::get_size_impl(mpc_reader* r)
{
    return static_cast<ReaderData*>(r->data)->size;
}

mpc_bool_t CMpcStream::canseek_impl(mpc_reader* r)
{
    return static_cast<ReaderData*>(r->data)->seekable ? MPC_TRUE : MPC_FALSE;
}

// When this returns false after opening the file, the file and perhaps the demuxer stay until
// Unload, the next Load or the destructor; the caller should drop the stream, as CSfx::OpenStream
// does.
bool CMpcStream::Load(const char* path, int rate, int bits)
{
    Unload();
    if (!path)
        return false;
    File = std::fopen(path, "rb");
    if (!File)
        return false;
    Path = path;

    // The library's reader counts bytes in 32 bits: a larger file cannot be read.
    long size = -1;
    if (std::fseek(File, 0, SEEK_END) == 0)
        size = std::ftell(File);
    // Back to the start, since the demuxer reads the header from the current position.
    std::fseek(File, 0, SEEK_SET);
    Data.file = File;
    Data.seekable = true;
    Data.size = size >= 0 && size <= INT32_MAX ? static_cast<irr::s32>(size) : 0;
    Position = 0;
    Reader.read = read_impl;
    Reader.seek = seek_impl;
    Reader.tell = tell_impl;
    Reader.get_size = get_size_impl;
    Reader.canseek = canseek_impl;
    Reader.data = &Data;

    // The size is tested first, so the demuxer is not set up for a file the 32-bit reader cannot
    // describe.
    if (size < 0 || size > INT32_MAX || !(Demux = mpc_demux_init(&Reader)))
    {
        std::printf("Not a valid musepack file: \"%s\"\n", path);
        return false;
    }
    mpc_demux_get_info(Demux, &Info);
    // An SV7 frame takes at least its 20-bit length field: a header claiming
    // more frames than the file holds is damaged (a seek would walk them all).
    if (Info.stream_version == 7 &&
        mpc_streaminfo_get_length_samples(&Info) / MPC_FRAME_LENGTH > static_cast<irr::s64>(size) * 8 / 20 + 1)
    {
        // For example, 1000 bytes are 8000 bits, which allows 400 + 1 frames; a header claiming
        // 402 is refused.
        std::printf("Not a valid musepack file: \"%s\"\n", path);
        return false;
    }
    // Zero channels would make callers divide by zero when they work out how many frames fit a
    // buffer; more than MAX_CHANNELS would not fit sample_buffer.
    if (Info.channels < 1 || Info.channels > static_cast<mpc_uint32_t>(MAX_CHANNELS))
    {
        std::printf("Error initializing decoder.\n");
        return false;
    }
    Rate = rate == -1 ? static_cast<irr::s32>(Info.sample_freq) : rate;
    Bits = bits;
    // Room for one whole Musepack frame. The rest kept by Decode is less than that, so Tail is
    // never resized while decoding.
    Tail.assign(static_cast<size_t>(MPC_FRAME_LENGTH) * Info.channels, 0);
    TailStart = TailFrames = 0;
    AtEnd = false;
    return true;
}

// For example, a request for 1500 frames from Musepack frames of 1152 takes 1152 and then 348, and
// leaves 804 in Tail for the next call.
int CMpcStream::Decode(irr::s16* out, int frames)
{
    if (!File || !Demux || !out || frames <= 0 || Failed)
        return 0;
    const int channels = static_cast<int>(Info.channels);
    int done = 0;

    if (TailFrames > 0)
    {
        const int take = std::min(TailFrames, frames);
        std::memcpy(out, &Tail[static_cast<size_t>(TailStart) * channels],
                    static_cast<size_t>(take) * channels * sizeof(irr::s16));
        TailStart += take;
        TailFrames -= take;
        done = take;
        Position += take;
    }

    while (done < frames && !AtEnd)
    {
        mpc_frame_info frame;
        std::memset(&frame, 0, sizeof(frame));
        frame.buffer = sample_buffer;
        if (mpc_demux_decode(Demux, &frame) != MPC_STATUS_OK)
        {
            // A damaged file fails again at every replay: told once.
            if (FirstReportOf(Path))
                std::printf("Error decoding file.\n");
            Failed = true;
            // What was decoded before the error is still handed out; the caller learns of the
            // error from HasFailed.
            return done;
        }
        // libmpcdec marks the end of the stream with bits = -1. AtEnd then keeps later calls from
        // asking the demuxer again until GoTo clears it.
        if (frame.bits == -1)
        {
            AtEnd = true;
            break;
        }
        // Frames without samples (the decoder filling its delay) are passed over.
        const int n = static_cast<int>(std::min<mpc_uint32_t>(frame.samples, MPC_FRAME_LENGTH));
        const int take = std::min(n, frames - done);
        MPCToPCM(sample_buffer, out + static_cast<size_t>(done) * channels, take * channels);
        // Tail can be overwritten here: the loop runs only once the old rest is used up, and a
        // frame with samples left over fills the request and ends the loop.
        if (n > take)
        {
            MPCToPCM(sample_buffer + static_cast<size_t>(take) * channels, Tail.data(),
                     (n - take) * channels);
            TailStart = 0;
            TailFrames = n - take;
        }
        done += take;
        Position += take;
    }
    return done;
}

// Position is not moved, as it counts delivered frames and not the place in the file. The sample
// may equal the length, which is the end.
bool CMpcStream::GoTo(irr::s64 sample)
{
    if (!Demux || sample < 0 || sample > GetPCMSize())
        return false;
    // Otherwise the next Decode would first deliver samples from the old place.
    TailStart = TailFrames = 0;
    AtEnd = false;
    return mpc_demux_seek_sample(Demux, static_cast<mpc_uint64_t>(sample)) == MPC_STATUS_OK;
}

irr::s64 CMpcStream::GetPCMSize()
{
    if (!Demux)
        return 0;
    return mpc_streaminfo_get_length_samples(&Info);
}

int CMpcStream::GetLength()
{
    if (!Demux)
        return 0;
    // Playing at another rate stretches the time: a 10 second file at 44100 reported as 22050 has
    // ratio 2 and gives 20000 ms.
    const irr::f32 ratio = static_cast<irr::f32>(Info.sample_freq) / static_cast<irr::f32>(Rate);
    const double ms = mpc_streaminfo_get_length(&Info) * 1000.0 * ratio;
    // A rate of 0 or a damaged header gives no length rather than an undefined conversion.
    if (!(ms >= 0.0 && ms <= static_cast<double>(INT_MAX)))
        return 0;
    return static_cast<int>(ms);
}

int CMpcStream::GetPos()
{
    return Position;
}

// The count is in single values, so callers pass frames x channels. At 16 bits the scale is 32768:
// 0.5 becomes 16384, 1.0 is clamped to 32767 and -1.0 gives -32768.
void CMpcStream::MPCToPCM(const MPC_SAMPLE_FORMAT* in, irr::s16* out, int count)
{
    // Full scale is 1.0; scale to the bit depth, round down, clamp. Depths
    // outside 1..32 are taken as 16.
    const int bits = Bits >= 1 && Bits <= 32 ? Bits : 16;
    const double scale = std::ldexp(1.0, bits - 1);
    for (int i = 0; i < count; ++i)
    {
        double v = std::floor(static_cast<double>(in[i]) * scale);
        // Only NaN differs from itself; it becomes silence because converting it to an integer is
        // undefined.
        if (v != v)
            v = 0.0;
        else if (v > scale - 1.0)
            v = scale - 1.0;
        else if (v < -scale)
            v = -scale;
        // Deeper than 16 bits keeps the low 16 bits, as a plain store would.
        out[i] = static_cast<irr::s16>(static_cast<irr::s64>(v));
    }
}

void CMpcStream::Unload()
{
    if (Demux)
    {
        // The demuxer reads through File, so it goes before the file is closed.
        mpc_demux_exit(Demux);
        Demux = nullptr;
    }
    if (File)
    {
        std::fclose(File);
        File = nullptr;
    }
    std::memset(&Info, 0, sizeof(Info));
    Rate = Bits = Position = 0;
    TailStart = TailFrames = 0;
    AtEnd = false;
    Failed = false;
    Path.clear();
}
