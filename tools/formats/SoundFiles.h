#ifndef VELMORA_FORMATS_SOUND_FILES_H
#define VELMORA_FORMATS_SOUND_FILES_H

// Sound fixtures: PCM tones, WAV files, Musepack files. Debian's encoder
// (mpcenc, musepack-tools) writes SV8 and takes 32, 37.8, 44.1 and 48 kHz
// only; the game's own files are SV7, which no Debian tool writes, so a
// silent SV7 file is put together here bit by bit.

#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

//! Interleaved 16-bit samples of a sine tone: `frames` frames of `channels`
//! channels at `rate` Hz; channel c has amplitude amplitudes[c] (full scale
//! 1.0; missing entries are silent), value = trunc(32767 x a x sin(...)).
std::vector<int16_t> sineTone(int rate, int channels, long frames, double frequency,
                              const std::vector<double>& amplitudes);

//! A RIFF WAV file of 16-bit PCM samples (interleaved).
Bytes writeWav(int channels, int rate, const std::vector<int16_t>& samples);

//! Encodes a WAV file into a Musepack SV8 file with Debian's mpcenc.
//! False when the encoder is missing or fails.
bool encodeMusepack(const std::string& wavPath, const std::string& mpcPath);

//! Writes samples as a WAV file next to mpcPath, encodes it and removes the WAV.
bool writeMusepack(const std::string& mpcPath, int channels, int rate,
                   const std::vector<int16_t>& samples);

//! A silent Musepack SV7 stereo file of `frames` frames (1152 samples each;
//! the decoder's delay drops 481 of them). rateIndex: 0 44100, 1 48000,
//! 2 37800, 3 32000 Hz.
Bytes writeSilentSv7(uint32_t frames, unsigned rateIndex = 0);

} // namespace formats
} // namespace velmora

#endif
