/*
 * Pins the save file to 412 bytes: a 4-byte counter followed by the record. A default record is
 * checked first, then one with distinctive values in fields and padding, so that a shifted field
 * shows up at once. The same bytes then go through the parser and back, and serve as the reference
 * for a cut and a lengthened file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SaveFile.h"

using formats::Bytes;
using formats::SaveFile;

namespace
{
uint32_t le32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t bits(float f)
{
    // Copying the bytes gives the float's bit pattern without breaking the aliasing rules.
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}
} // namespace

// A new record, byte by byte at the offsets of the file.
TEST(SaveFileWriter, NewRecordLayout)
{
    const Bytes b = formats::buildSaveFile(SaveFile());
    ASSERT_EQ(b.size(), 412u);
    EXPECT_EQ(le32(b, 0), 1u);        // counter
    EXPECT_EQ(le32(b, 4), 9u);        // version
    EXPECT_EQ(b[8], 1);               // first run
    EXPECT_EQ(b[9], 1);               // constant
    EXPECT_EQ(b[10], 0);              // game completed
    EXPECT_EQ(le32(b, 12), 0xFFFFFFFFu); // language -1
    EXPECT_EQ(le32(b, 16), 0x42C80000u); // 100.0f
    EXPECT_EQ(le32(b, 20), 0x42C80000u);
    EXPECT_EQ(b[24], 1); // sound switch
    EXPECT_EQ(le32(b, 28), 3u);
    EXPECT_EQ(le32(b, 32), 10u);
    EXPECT_EQ(le32(b, 40), 1u); // world 0 open
    EXPECT_EQ(le32(b, 44), 0u);
    // Levels 0 and 20 to 24 start at 1, the others, 25 included, at 0. The 26 values fill bytes 64
    // to 167.
    for (int level = 0; level < 26; ++level)
        EXPECT_EQ(le32(b, 64 + 4 * level), (level == 0 || (level >= 20 && level <= 24)) ? 1u : 0u) << level;
    EXPECT_EQ(le32(b, 376), 0xFFFFFFFFu); // continue level
    EXPECT_EQ(le32(b, 380), 0xFFFFFFFFu); // check-point level
    EXPECT_EQ(le32(b, 400), 0xFFFFFFFFu); // path index
    EXPECT_EQ(le32(b, 404), 0u);
    EXPECT_EQ(le32(b, 408), 0u);
}

// Every field lands at its own offset and parses back; padding is written
// as given; cut and lengthened files.
TEST(SaveFileWriter, FieldsPaddingCutAndTrailing)
{
    SaveFile s;
    s.counter = 0x01020304;
    s.version = 7;
    // The number in a padding name is its offset in the record, so the counter's 4 bytes are
    // added: pad21[2] lands at 4 + 21 + 2 = 27.
    s.pad7 = 0x77;
    s.pad21[2] = 0x21;
    s.pad33[0] = 0x33;
    s.pad393[1] = 0x93;
    s.sfxGain = 12.5f;
    s.specialItems[25] = 5;
    s.bestScores[0] = 612;
    s.checkPointPos[2] = -3.25f;
    s.magnetic = 1;
    s.bossStage = 0x0A0B0C0D;
    const Bytes b = formats::buildSaveFile(s);
    EXPECT_EQ(le32(b, 0), 0x01020304u);
    EXPECT_EQ(le32(b, 4), 7u);
    EXPECT_EQ(b[11], 0x77);
    EXPECT_EQ(b[27], 0x21);
    EXPECT_EQ(b[37], 0x33);
    EXPECT_EQ(b[398], 0x93);
    EXPECT_EQ(le32(b, 16), bits(12.5f));
    // 4 + 164 is 168, right behind the 26 level values; item 25 is therefore at 268.
    EXPECT_EQ(le32(b, 4 + 164 + 4 * 25), 5u);
    EXPECT_EQ(le32(b, 4 + 268), 612u);
    EXPECT_EQ(le32(b, 4 + 388), bits(-3.25f));
    EXPECT_EQ(b[4 + 392], 1);
    EXPECT_EQ(le32(b, 408), 0x0A0B0C0Du);

    const std::optional<SaveFile> back = formats::parseSaveFile(b);
    ASSERT_TRUE(back);
    // Comparing rebuilt bytes rather than fields also proves that the parser keeps the padding.
    EXPECT_EQ(formats::buildSaveFile(*back), b);

    formats::SaveFileOptions o;
    o.fileSize = 100;
    const Bytes cut = formats::buildSaveFile(s, o);
    EXPECT_EQ(cut, Bytes(b.begin(), b.begin() + 100));
    // A file shorter than the record gives no result, whereas extra bytes behind it, as below, are
    // accepted.
    EXPECT_FALSE(formats::parseSaveFile(cut));

    formats::SaveFileOptions longer;
    longer.trailing = {1, 2, 3};
    const Bytes l = formats::buildSaveFile(s, longer);
    ASSERT_EQ(l.size(), 415u);
    EXPECT_EQ(l[414], 3);
    ASSERT_TRUE(formats::parseSaveFile(l));
    EXPECT_EQ(formats::parseSaveFile(l)->bossStage, 0x0A0B0C0D);
}
