/*
 * Holds small free functions around two pieces of shared state: a replaceable clock source and one
 * random seed. The time functions go through that source, and each getRand call advances the same
 * seed, so results depend on the order of calls across the whole program. The box functions take
 * their overlaps from box_faces in the header and move a box in place. The rest is arithmetic,
 * allocation counting, a checksum and a filter that keeps its own history.
 */
#include "GameUtils.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL/SDL.h>

using irr::core::aabbox3df;
using irr::core::vector3df;

// ---- Time -----------------------------------------------------------------

namespace
{
GameClockSource s_clockSource = nullptr;
}

unsigned int GetCurrentTimeMiliseconds()
{
    return s_clockSource ? s_clockSource() : static_cast<unsigned int>(SDL_GetTicks());
}

unsigned int GetCurrentTimeMicroseconds()
{
    // The 32-bit product wraps after about 71.6 minutes, far sooner than the millisecond clock.
    return GetCurrentTimeMiliseconds() * 1000u;
}

void SetGameClockSource(GameClockSource source)
{
    s_clockSource = source;
}

// ---- Random numbers ---------------------------------------------------------

unsigned int g_nRandomSeed = 0;

namespace
{
unsigned int nextRandom()
{
    g_nRandomSeed = g_nRandomSeed * 1664525u + 1013904223u;
    // The upper half is returned because the low bits of such a generator repeat with short
    // periods. From seed 0 the first value is 1013904223 >> 16 = 15470.
    return g_nRandomSeed >> 16;
}
} // namespace

int getRand()
{
    return static_cast<int>(nextRandom());
}

int getRand(int a, int b)
{
    const unsigned int v = nextRandom();
    // Computed in 64 bits so that extreme bounds cannot overflow. For a = 1, b = 6 the span is 6,
    // and a draw of 15470 gives 1 + 15470 % 6 = 3.
    const long long span = static_cast<long long>(b) - a + 1;
    if (span <= 0)
        return a;
    return static_cast<int>(a + static_cast<long long>(v) % span);
}

float getRand(float a, float b)
{
    const unsigned int v = nextRandom();
    // The factor is 1/65535, so the largest draw maps to b, up to rounding.
    return a + (b - a) * (static_cast<float>(v) * 1.5259022e-05f);
}

void setRand(unsigned int seed)
{
    g_nRandomSeed = seed;
}

// ---- Small maths ------------------------------------------------------------

float Clamp(float v, float lo, float hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

float InvSqrt(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Halving and negating the exponent through the bits gives a first guess, which the Newton
    // step refines; x must be positive. For x = 4 the guess is about 0.483 and the result about
    // 0.499.
    bits = 0x5f375a86u - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}

float GetHorizontalDistance(vector3df p, vector3df q)
{
    const float dx = p.X - q.X;
    const float dy = p.Y - q.Y;
    return std::sqrt(dx * dx + dy * dy);
}

float GetVectorRadius(const vector3df& u, const vector3df& v)
{
    // The clamp keeps rounding errors out of the square root and acos. For unit vectors sqrt(2(d +
    // 1)) is the length of u + v, and half of it is the cosine of half the angle: d = 0 gives
    // 0.707, then pi/4, doubled to pi/2.
    const float d = Clamp(u.dotProduct(v), -1.0f, 1.0f);
    return 2.0f * std::acos(std::sqrt(2.0f * (d + 1.0f)) / 2.0f);
}

int MaxIndexInArray(float* values, int n)
{
    if (n <= 1)
        return 0;
    // A NaN in the first place fails the comparison and leaves -1e7, so it cannot block later
    // numbers.
    float best = values[0] > -1e7f ? values[0] : -1e7f;
    int index = 0;
    for (int i = 0; i < n; ++i)
        if (values[i] > best)
        {
            best = values[i];
            index = i;
        }
    return index;
}

int MinIndexInArray(float* values, int n)
{
    if (n <= 1)
        return 0;
    float best = values[0] < 1e7f ? values[0] : 1e7f;
    int index = 0;
    for (int i = 0; i < n; ++i)
        if (values[i] < best)
        {
            best = values[i];
            index = i;
        }
    return index;
}

int readIdx(unsigned char*& cursor, int n)
{
    unsigned int value = 0;
    for (int i = 0; i < n; ++i)
    {
        // Bytes past the second are skipped unread, though the cursor still passes them. Bytes 34
        // 12 (hex) give 0x1234.
        if (i < 2)
            value |= static_cast<unsigned int>(cursor[i]) << (8 * i);
    }
    if (n > 0)
        cursor += n;
    return static_cast<int>(value & 0xFFFF);
}

// ---- Boxes and faces --------------------------------------------------------

namespace
{
float& axis(vector3df& v, int i)
{
    return i == 0 ? v.X : (i == 1 ? v.Y : v.Z);
}
} // namespace

using namespace box_faces;

void AdjustIntersectsBoxes(aabbox3df& a, aabbox3df& b, float tolerance)
{
    const Overlaps o = overlapsOf(a, b, tolerance);
    if (!allAtLeast(o, 0.0f))
        return;
    const int k = leastAxis(o);
    const float m = o.least[k];
    // If a's maximum edge is the nearer way out, a moves down the axis, otherwise up. With a at
    // 0..10, b at 8..20 and tolerance 0, toMax is 2 and toMin 20, so a goes to -2..8.
    const float move = o.toMax[k] == m ? -m : m;
    axis(a.MinEdge, k) += move;
    axis(a.MaxEdge, k) += move;
}

void AdjustIntersectsBoxes(aabbox3df& a, aabbox3df& b, CUBE_FACE face, float tolerance)
{
    int k;
    float target;
    bool minEdge;
    switch (face)
    {
    case CUBE_FACE_POS_X: k = 0; minEdge = true; break;
    case CUBE_FACE_NEG_X: k = 0; minEdge = false; break;
    case CUBE_FACE_POS_Y: k = 1; minEdge = true; break;
    case CUBE_FACE_NEG_Y: k = 1; minEdge = false; break;
    case CUBE_FACE_TOP: k = 2; minEdge = true; break;
    case CUBE_FACE_BOTTOM: k = 2; minEdge = false; break;
    default: return;
    }
    // b's minimum edge goes to a's maximum edge less the tolerance, or b's
    // maximum edge to a's minimum edge plus the tolerance.
    target = minEdge ? axis(a.MaxEdge, k) - tolerance : axis(a.MinEdge, k) + tolerance;
    // For CUBE_FACE_POS_X with a at 0..10, b at 8..20 and tolerance 1, the target is 9 and b moves
    // by 1 to 9..21.
    const float move = target - (minEdge ? axis(b.MinEdge, k) : axis(b.MaxEdge, k));
    // Both edges are tested before either is written, so a NaN leaves b untouched.
    if (std::isnan(move) || std::isnan(axis(b.MinEdge, k)) || std::isnan(axis(b.MaxEdge, k)))
        return;
    axis(b.MinEdge, k) += move;
    axis(b.MaxEdge, k) += move;
}

// ---- Helpers without a caller ---------------------------------------------

void S_Print(const char*, ...) {}
void FS_Print(const char*, ...) {}

bool g_bMemInited = false;
size_t g_memAlloced = 0;

void* myMalloc(size_t size, const char*, int)
{
    // Counts requested bytes; myFree and myRealloc leave the count alone, so it is a running sum
    // and not the memory in use.
    if (g_bMemInited)
        g_memAlloced += size;
    return std::malloc(size);
}

void* myMemalign(size_t size, size_t, const char* file, int line)
{
    return myMalloc(size, file, line);
}

void* myRealloc(void* p, size_t size, const char*, int)
{
    return std::realloc(p, size);
}

void myFree(void* p, const char*, int)
{
    std::free(p);
}

size_t getTotalMem()
{
    return g_memAlloced;
}

namespace
{
constexpr std::array<unsigned int, 256> makeCrcTable()
{
    std::array<unsigned int, 256> table{};
    for (unsigned int i = 0; i < 256; ++i)
    {
        // Eight shift steps work out the effect of one byte in advance, so ComputeCRC needs one
        // lookup per byte.
        unsigned int c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
} // namespace

const std::array<unsigned int, 256> g_nCRCTable = makeCrcTable();

unsigned int ComputeCRC(unsigned char* data, int n)
{
    if (n <= 0)
        return 0;
    unsigned int crc = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i)
        crc = g_nCRCTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool IsPointInside(int x, int y, int x1, int y1, int x2, int y2, int x3, int y3)
{
    if ((x < x1 && x < x2 && x < x3) || (x > x1 && x > x2 && x > x3) || (y < y1 && y < y2 && y < y3) ||
        (y > y1 && y > y2 && y > y3))
        return false;
    auto cross = [](long long ax, long long ay, long long bx, long long by, long long px, long long py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const long long d1 = cross(x1, y1, x2, y2, x, y);
    const long long d2 = cross(x2, y2, x3, y3, x, y);
    const long long d3 = cross(x3, y3, x1, y1, x, y);
    // Each cross product tells on which side of an edge the point lies. Mixed signs mean outside,
    // whichever way the corners wind, and zero means on the edge's line. For corners (0,0), (4,0),
    // (0,4) and point (3,3) the values are 12, -8, 12: outside.
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool IsPointInside2(int, int, int, int, int, int, int, int)
{
    return true;
}

void vnFilter::init(float rate, float cutoff, int stage)
{
    const float pi = 3.14159265358979f;
    const float K = std::tan(pi / (rate / cutoff));
    // Stages 0 and 1 give the two damping terms of a fourth-order Butterworth filter, so running
    // both sections in series forms one.
    const float c = 2.0f * std::cos(pi * (2 * stage + 1) / 8.0f);
    const float D = 1.0f + c * K + K * K;
    m_b0 = m_b2 = K * K / D;
    m_b1 = 2.0f * K * K / D;
    m_a1 = 2.0f * (K * K - 1.0f) / D;
    m_a2 = (1.0f - c * K + K * K) / D;
    m_count = 0;
}

float vnFilter::filter(float x)
{
    float y = x;
    // The first two samples after init pass unchanged and fill the history, so values from before
    // init never enter the formula.
    if (m_count < 2)
        ++m_count;
    else
        y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}
