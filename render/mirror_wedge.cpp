// Mirror wedge geometry, the wedge table, the random wedge choice and the angle morph.
#include "render/mirror_wedge.h"

#include <cmath>

#include "platform/random_draws.h"

void Vector3::set(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

Vector3 Vector3::operator-(const Vector3& other) const
{
    Vector3 difference;
    difference.set(static_cast<float>(double{x} - double{other.x}),
                   static_cast<float>(double{y} - double{other.y}),
                   static_cast<float>(double{z} - double{other.z}));
    return difference;
}

double Vector3::length() const
{
    const double dx = x;
    const double dy = y;
    const double dz = z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void buildWedge(MirrorWedge& wedge, float angle)
{
    const double radius = wedgeRadius;
    const double toRadians = degreesToRadians;
    wedge.angle = angle;
    // The quotient is rounded to single precision before it is rounded up: this is what
    // makes the slightly short float angles of 360/14 and 360/22 give 14 and 22 slots.
    const float slots = static_cast<float>(360.0 / double{angle});
    wedge.segmentCount = static_cast<std::int32_t>(std::ceil(slots));
    wedge.apex.set(0.0f, 0.0f, 0.0f);

    const double first = firstEdgeRadians;
    wedge.edgeStart.set(static_cast<float>(radius * std::cos(first)),
                        static_cast<float>(radius * std::sin(first)), 0.0f);
    const double theta = (double{angle} + 270.0) * toRadians;
    wedge.edgeEnd.set(static_cast<float>(radius * std::cos(theta)),
                      static_cast<float>(radius * std::sin(theta)), 0.0f);
    wedge.spanLength = static_cast<float>((wedge.edgeStart - wedge.edgeEnd).length());

    // Plane A keeps x >= 0, the side of the first edge the wedge lies on; plane B passes
    // through the apex along the second edge, its normal pointing back into the wedge.
    wedge.clipPlaneA[0] = 1.0;
    wedge.clipPlaneA[1] = 0.0;
    wedge.clipPlaneA[2] = 0.0;
    wedge.clipPlaneA[3] = 0.0;
    const double phi = ((double{angle} + 270.0) - 90.0) * toRadians;
    wedge.clipPlaneB[0] = std::cos(phi);
    wedge.clipPlaneB[1] = std::sin(phi);
    wedge.clipPlaneB[2] = 0.0;
    wedge.clipPlaneB[3] = 0.0;
}

void buildWedgeTable(MirrorWedge (&wedges)[wedgeCount])
{
    for (int n = 10; n < 24; n += 2)
        buildWedge(wedges[(n - 10) / 2], static_cast<float>(360.0 / n));
}

int randomWedgeIndex() { return randomChoice(wedgeCount); }

double smoothstep(double d) { return d * d * (3.0 - 2.0 * d); }

namespace {

// The angle a morph shows at fraction d of its duration.
float morphAngleAt(double d)
{
    const double from = angleMorph.fromAngle;
    const double to = angleMorph.toAngle;
    return static_cast<float>(from + smoothstep(d) * (to - from));
}

double morphFraction(float now)
{
    return (double{now} - double{angleMorph.startTime}) / double{angleMorph.duration};
}

}  // namespace

void startAngleMorph(float previousAngle, float targetAngle, float now)
{
    if (angleMorph.active) {
        double d = morphFraction(now);
        if (d > 1.0)
            d = 1.0;
        angleMorph.fromAngle = morphAngleAt(d);
    } else {
        angleMorph.active = true;
        angleMorph.fromAngle = previousAngle;
    }
    angleMorph.duration = morphDuration;
    angleMorph.startTime = now;
    angleMorph.toAngle = targetAngle;
}

const MirrorWedge& stepAngleMorph(float now, const MirrorWedge& current)
{
    if (!angleMorph.active)
        return current;
    double d = morphFraction(now);
    if (d >= 1.0) {
        d = 1.0;
        angleMorph.active = false;
    }
    buildWedge(morphWedge, morphAngleAt(d));
    return morphWedge;
}
