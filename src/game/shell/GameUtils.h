#ifndef VELMORA_GAME_UTILS_H
#define VELMORA_GAME_UTILS_H

// Free helpers shared by the whole game: the game clock, the shared random
// generator, clamping, box and vector helpers of the actors' collision code,
// and a few small helpers the game carries without calling them.

#include <array>
#include <cmath>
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

// In the header: the actors' sweep asks for a face for each box it meets.
namespace box_faces
{
//! Penetration of b into a along each axis: the overlap over a's maximum
//! edge (first) and over its minimum edge (second), less the tolerance.
struct Overlaps
{
    float toMax[3];
    float toMin[3];
    float least[3];
};

inline Overlaps overlapsOf(const irr::core::aabbox3df& a, const irr::core::aabbox3df& b, float tolerance)
{
    // Axis by axis, each edge read on its own: the boxes are often copies
    // just written, which wider reads across them would wait for.
    Overlaps o;
    o.toMax[0] = a.MaxEdge.X - b.MinEdge.X - tolerance;
    o.toMin[0] = b.MaxEdge.X - a.MinEdge.X - tolerance;
    o.toMax[1] = a.MaxEdge.Y - b.MinEdge.Y - tolerance;
    o.toMin[1] = b.MaxEdge.Y - a.MinEdge.Y - tolerance;
    o.toMax[2] = a.MaxEdge.Z - b.MinEdge.Z - tolerance;
    o.toMin[2] = b.MaxEdge.Z - a.MinEdge.Z - tolerance;
    for (int i = 0; i < 3; ++i)
        o.least[i] = o.toMax[i] < o.toMin[i] ? o.toMax[i] : o.toMin[i];
    return o;
}

//! Whether every overlap is a number and at least the limit.
inline bool allAtLeast(const Overlaps& o, float limit)
{
    for (int i = 0; i < 3; ++i)
        if (std::isnan(o.toMax[i]) || std::isnan(o.toMin[i]) || !(o.least[i] >= limit))
            return false;
    return true;
}

//! The axis of the least overlap; ties go to x, then y, then z. Only for
//! overlaps allAtLeast passed, which are numbers.
inline int leastAxis(const Overlaps& o)
{
    const float xy = o.least[1] < o.least[0] ? o.least[1] : o.least[0];
    const float m = o.least[2] < xy ? o.least[2] : xy;
    return o.least[0] == m ? 0 : (o.least[1] == m ? 1 : 2);
}
} // namespace box_faces

//! The unit vector of a face; the zero vector for anything that is no face.
inline irr::core::vector3df GetBoxFaceNormal(CUBE_FACE face)
{
    switch (face)
    {
    case CUBE_FACE_POS_X: return irr::core::vector3df(1, 0, 0);
    case CUBE_FACE_NEG_X: return irr::core::vector3df(-1, 0, 0);
    case CUBE_FACE_POS_Y: return irr::core::vector3df(0, 1, 0);
    case CUBE_FACE_NEG_Y: return irr::core::vector3df(0, -1, 0);
    case CUBE_FACE_TOP: return irr::core::vector3df(0, 0, 1);
    case CUBE_FACE_BOTTOM: return irr::core::vector3df(0, 0, -1);
    default: return irr::core::vector3df(0, 0, 0);
    }
}

//! The face of a through which b overlaps it least, or 0 when they do not
//! overlap by at least the tolerance (a negative tolerance accepts near misses).
inline int BoxesApproximateIntersects(const irr::core::aabbox3df& a, const irr::core::aabbox3df& b, float tolerance)
{
    const box_faces::Overlaps o = box_faces::overlapsOf(a, b, 0.0f);
    if (!box_faces::allAtLeast(o, tolerance))
        return CUBE_FACE_NONE;
    const int k = box_faces::leastAxis(o);
    if (o.toMax[k] == o.least[k])
        return k == 0 ? CUBE_FACE_POS_X : (k == 1 ? CUBE_FACE_POS_Y : CUBE_FACE_TOP);
    return k == 0 ? CUBE_FACE_NEG_X : (k == 1 ? CUBE_FACE_NEG_Y : CUBE_FACE_BOTTOM);
}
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
