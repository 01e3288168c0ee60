#ifndef VELMORA_GAME_UTILS_H
#define VELMORA_GAME_UTILS_H

// Free helpers shared by the whole game: the game clock, the shared random
// generator, clamping, box and vector helpers of the actors' collision code,
// and a few small helpers the game carries without calling them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "aabbox3d.h"
#include "vector3d.h"

//! The face of a box from which a contact comes.
enum CUBE_FACE
{
    CUBE_FACE_NONE = 0,
    CUBE_FACE_POS_X = 1,
    CUBE_FACE_NEG_X = -2,
    CUBE_FACE_POS_Y = 2,
    CUBE_FACE_NEG_Y = -3,
    CUBE_FACE_TOP = 4,
    CUBE_FACE_BOTTOM = -5
};

// ---- Time -----------------------------------------------------------------

//! The game's clock: milliseconds since SDL started (wraps after ~49.7 days).
unsigned int GetCurrentTimeMiliseconds();
//! The game clock times 1000 (millisecond resolution, 32-bit arithmetic).
unsigned int GetCurrentTimeMicroseconds();

//! Where the game clock reads its time; null restores SDL's ticks. Tests
//! drive every game timer through this.
typedef unsigned int (*GameClockSource)();
void SetGameClockSource(GameClockSource source);

// ---- Random numbers ---------------------------------------------------------

//! Seed of the shared linear congruential generator; 0 at program start.
extern unsigned int g_nRandomSeed;

//! Next value, 0-65535.
int getRand();
//! Next value in a..b. With b < a the answer is a (the seed still advances).
int getRand(int a, int b);
//! Next value in [a, b].
float getRand(float a, float b);
void setRand(unsigned int seed);

// ---- Small maths ------------------------------------------------------------

float Clamp(float v, float lo, float hi);
//! Approximate 1/sqrt(x): the bit trick and one Newton step.
float InvSqrt(float x);
//! Distance in the horizontal plane; z is ignored.
float GetHorizontalDistance(irr::core::vector3df p, irr::core::vector3df q);
//! Angle in radians between two unit vectors.
float GetVectorRadius(const irr::core::vector3df& u, const irr::core::vector3df& v);
//! Index of the first largest (smallest) value; 0 for n of 1 or less.
int MaxIndexInArray(float* values, int n);
int MinIndexInArray(float* values, int n);
//! Reads n little-endian bytes at the cursor, advancing it by n; the low
//! 16 bits of the value, 0 for n of 0 or less.
int readIdx(unsigned char*& cursor, int n);

// ---- Boxes and faces --------------------------------------------------------

//! The unit vector of a face; the zero vector for anything that is no face.
irr::core::vector3df GetBoxFaceNormal(CUBE_FACE face);
//! The face of a through which b overlaps it least, or 0 when they do not
//! overlap by at least the tolerance (a negative tolerance accepts near misses).
int BoxesApproximateIntersects(const irr::core::aabbox3df& a, const irr::core::aabbox3df& b,
                               float tolerance);
//! Moves a out of b along the axis of least penetration (less the tolerance).
void AdjustIntersectsBoxes(irr::core::aabbox3df& a, irr::core::aabbox3df& b, float tolerance);
//! Moves b, keeping its size, so that it rests against the given face of a.
void AdjustIntersectsBoxes(irr::core::aabbox3df& a, irr::core::aabbox3df& b, CUBE_FACE face,
                           float tolerance);

// ---- Helpers without a caller ---------------------------------------------

//! Debug printing; does nothing.
void S_Print(const char* format, ...);
void FS_Print(const char* format, ...);

//! Counting allocators: the count grows only while g_bMemInited is set.
extern bool g_bMemInited;
extern size_t g_memAlloced;
void* myMalloc(size_t size, const char* file, int line);
void* myMemalign(size_t size, size_t alignment, const char* file, int line);
void* myRealloc(void* p, size_t size, const char* file, int line);
void myFree(void* p, const char* file, int line);
size_t getTotalMem();

//! Standard CRC-32 (reflected 0xEDB88320, initial value and final inversion
//! 0xFFFFFFFF); 0 for n of 0 or less.
extern const std::array<unsigned int, 256> g_nCRCTable;
unsigned int ComputeCRC(unsigned char* data, int n);

//! Whether (x, y) lies in the triangle (edges included).
bool IsPointInside(int x, int y, int x1, int y1, int x2, int y2, int x3, int y3);
//! Always true.
bool IsPointInside2(int x, int y, int x1, int y1, int x2, int y2, int x3, int y3);

//! One second-order low-pass section.
class vnFilter
{
public:
    void init(float rate, float cutoff, int stage);
    float filter(float x);

private:
    float m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
    int m_count = 0;
};

#endif
