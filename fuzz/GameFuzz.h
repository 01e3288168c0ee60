#ifndef VELMORA_GAME_FUZZ_H
#define VELMORA_GAME_FUZZ_H

// What the targets of the game's own files share: the input saved in the
// private working folder (the game opens its files by bare name), as is or
// packed as a ".bar" file, and the game singleton's driver set to a
// recording driver so that painting runs to the driver calls.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ByteOutput.h"
#include "CMainGame.h"
#include "CRecordingVideoDriver.h"
#include "FuzzInput.h"
#include "PackedFile.h"

namespace fuzz
{

//! The bytes saved as the named file in the private folder.
inline void saveAs(const char* name, const uint8_t* data, size_t size)
{
    enterPrivateFolder();
    velmora::formats::saveBytes(name, velmora::formats::Bytes(data, data + size));
}

//! The bytes packed as the unpacked content of a ".bar" file.
inline void savePacked(const char* name, const uint8_t* data, size_t size)
{
    enterPrivateFolder();
    velmora::formats::writePackedFile(name, velmora::formats::Bytes(data, data + size));
}

//! A recording driver in the game singleton for the process's life.
inline irr::video::CRecordingVideoDriver* recordingDriver()
{
    static irr::video::CRecordingVideoDriver* driver = [] {
        irr::video::CRecordingVideoDriver* d = new irr::video::CRecordingVideoDriver();
        getGame()->m_pDriver = d;
        return d;
    }();
    driver->clearRecords();
    return driver;
}

//! A texture for banks to paint with (the painters draw nothing without one).
inline irr::video::ITexture* texture()
{
    static irr::video::CTestTexture* t =
        new irr::video::CTestTexture("fuzz.tga", irr::core::dimension2d<irr::s32>(256, 128));
    return t;
}

} // namespace fuzz

#endif
