// Box2D times every step, island and time-of-impact query for its profile, reading the wall
// clock about twenty times a step; nothing reads that profile, and the clock reads cost a sixth
// of the physics. The library calls its timer through its symbol table, so these definitions
// take the timer's place wherever the physics layer is linked (the link options of
// engine_physics pull this file in). The simulation never looks at a timer.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
