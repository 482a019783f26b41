// The mirror wedge geometry and the angle morph between wedges.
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

// Fills every field of the wedge from the angle alone (degrees).
void buildWedge(MirrorWedge& wedge, float angle);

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
