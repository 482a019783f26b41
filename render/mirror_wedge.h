// The mirror wedge geometry, the seven-wedge table and the angle morph between wedges.
#pragma once

#include <cstdint>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void set(float newX, float newY, float newZ);
    Vector3 operator-(const Vector3& other) const;  // stored in single precision
    double length() const;                          // computed in double precision
};

struct MirrorWedge {
    float angle = 0.0f;  // degrees
    std::int32_t segmentCount = 0;
    Vector3 apex;
    Vector3 edgeStart;
    Vector3 edgeEnd;
    float spanLength = 0.0f;
    double clipPlaneA[4] = {0, 0, 0, 0};
    double clipPlaneB[4] = {0, 0, 0, 0};
};

constexpr int wedgeCount = 7;
constexpr float wedgeRadius = 4.0f;
constexpr float firstEdgeRadians = 4.712385f;
constexpr float degreesToRadians = 0.01745328f;
constexpr float morphDuration = 2.0f;

// Fills every field of the wedge from the angle alone (degrees).
void buildWedge(MirrorWedge& wedge, float angle);

// The wedge table: entry (n - 10) / 2 opens 360/n degrees, for n = 10, 12, ..., 22.
void buildWedgeTable(MirrorWedge (&wedges)[wedgeCount]);

// One draw of the random generator: the index of a table wedge, 0 to 6.
int randomWedgeIndex();

// s(d) = d·d·(3 − 2d), in double precision.
double smoothstep(double d);

struct AngleMorph {
    bool active = false;
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    float startTime = 0.0f;
    float duration = 0.0f;
};

// One of each per process.
extern AngleMorph angleMorph;
extern MirrorWedge morphWedge;

// Starts, or restarts, the morph towards targetAngle at time now. An idle morph starts from
// previousAngle; a running one continues from the angle it shows at that moment.
void startAngleMorph(float previousAngle, float targetAngle, float now);

// The morph step of a frame: while a morph runs, rebuilds morphWedge at the angle for time
// now and returns it (ending the morph once its duration is reached); otherwise returns
// current.
const MirrorWedge& stepAngleMorph(float now, const MirrorWedge& current);
