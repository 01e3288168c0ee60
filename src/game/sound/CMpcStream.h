#ifndef VELMORA_GAME_SOUND_CMPCSTREAM_H
#define VELMORA_GAME_SOUND_CMPCSTREAM_H

// A Musepack sound file (SV7 or SV8) decoded on demand into interleaved
// signed 16-bit PCM, over libmpcdec's demuxer.

#include <cstdio>
#include <string>
#include <vector>

#include <mpc/mpcdec.h>

#include "irrTypes.h"

class CMpcStream
{
public:
    //! Highest channel count a Musepack header can state (SV8: four bits + 1).
    static const int MAX_CHANNELS = 16;

    CMpcStream();
    ~CMpcStream();
    CMpcStream(const CMpcStream&) = delete;
    CMpcStream& operator=(const CMpcStream&) = delete;

    //! Opens path and prepares the decoder. rate -1 keeps the file's rate as
    //! the reported rate, any other value is reported as given (nothing is
    //! resampled). bits: bits per output sample (16).
    bool Load(const char* path, int rate, int bits);
    //! Decodes up to `frames` frames into out (channels x frames values) and
    //! returns the frames written: fewer near the end or at a decoding
    //! error, 0 past the end. A decoding error ends the stream: it prints
    //! "Error decoding file." (once for each file in a run) and every later
    //! call answers 0, also after GoTo.
    int Decode(irr::s16* out, int frames);
    //! Whether decoding met an error since Load.
    bool HasFailed() const { return Failed; }
    //! Seeks to a sample frame; the unused rest of the last decoded frame is dropped.
    bool GoTo(irr::s64 sample);
    //! Length of the file in frames.
    irr::s64 GetPCMSize();
    //! Length in milliseconds at the reported rate.
    int GetLength();
    //! Frames delivered by Decode since Load.
    int GetPos();
    //! Converts count decoded samples to PCM of the stream's bit depth.
    void MPCToPCM(const MPC_SAMPLE_FORMAT* in, irr::s16* out, int count);
    void Unload();

    int GetChannels() const { return Info.channels; }
    int GetRate() const { return Rate; }

    //! Where each Musepack frame is decoded before conversion; shared by
    //! every stream, so streams never decode at the same time.
    static MPC_SAMPLE_FORMAT sample_buffer[MPC_FRAME_LENGTH * MAX_CHANNELS];

private:
    struct ReaderData
    {
        FILE* file;
        irr::s32 size;
        bool seekable;
    };

    static mpc_int32_t read_impl(mpc_reader* r, void* buffer, mpc_int32_t size);
    static mpc_bool_t seek_impl(mpc_reader* r, mpc_int32_t offset);
    static mpc_int32_t tell_impl(mpc_reader* r);
    static mpc_int32_t get_size_impl(mpc_reader* r);
    static mpc_bool_t canseek_impl(mpc_reader* r);

    ReaderData Data;
    mpc_demux* Demux;
    mpc_reader Reader;
    mpc_streaminfo Info;
    irr::s32 Position;
    irr::s32 Rate;
    irr::s32 Bits;
    FILE* File;

    // The frames of the last Musepack frame that the caller did not take
    // yet, already converted: frames vary in length (the first is shortened
    // by the decoder's delay), so requests rarely end on a frame boundary.
    std::vector<irr::s16> Tail;
    int TailStart;
    int TailFrames;
    bool AtEnd;
    bool Failed;
    std::string Path;
};

#endif
