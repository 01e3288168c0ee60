#ifndef VELMORA_FORMATS_SAVE_FILE_H
#define VELMORA_FORMATS_SAVE_FILE_H

// The save file "velmora.sav": a u32 save counter and the 408-byte record,
// 412 bytes, little-endian, floats IEEE single. Laid out here field by
// field, apart from the game's own record, so that each checks the other.
// Any value goes, padding included; files can be cut short or lengthened.

#include <cstdint>
#include <optional>
#include <string>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

//! Every field of the file; the defaults are those of a new record.
struct SaveFile
{
    static const size_t SIZE = 412;

    uint32_t counter = 1;
    int32_t version = 9;
    uint8_t firstRun = 1;
    uint8_t constantOne = 1;
    uint8_t gameCompleted = 0;
    uint8_t pad7 = 0;
    int32_t language = -1;
    float sfxGain = 100.0f;
    float bgmGain = 100.0f;
    uint8_t soundOn = 1;
    uint8_t pad21[3] = {};
    int32_t lives = 3;
    int32_t diamonds = 10;
    uint8_t virtualPadOption = 0;
    uint8_t pad33[3] = {};
    int32_t worldStates[6] = {1, 0, 0, 0, 0, 0};
    int32_t levelStates[26] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0};
    int32_t specialItems[26] = {};
    int32_t bestScores[26] = {};
    int32_t continueLevel = -1;
    int32_t checkPointLevel = -1;
    float checkPointPos[3] = {};
    uint8_t magnetic = 0;
    uint8_t pad393[3] = {};
    int32_t pathIndex = -1;
    int32_t cameraMode = 0;
    int32_t bossStage = 0;
};

struct SaveFileOptions
{
    std::optional<size_t> fileSize; //!< the file cut to this many bytes
    Bytes trailing;                 //!< bytes after the record
};

Bytes buildSaveFile(const SaveFile& save, const SaveFileOptions& options = {});
//! Writes buildSaveFile(save, options) to path; false when it cannot.
bool writeSaveFile(const std::string& path, const SaveFile& save, const SaveFileOptions& options = {});

//! The fields of the first 412 bytes; nothing when there are fewer.
std::optional<SaveFile> parseSaveFile(const Bytes& bytes);
//! parseSaveFile of the file at path; nothing when it cannot be read.
std::optional<SaveFile> readSaveFile(const std::string& path);

} // namespace formats
} // namespace velmora

#endif
