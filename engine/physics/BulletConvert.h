#pragma once
// Conversions between engine math and Bullet's, and small helpers on Bullet bodies. Both use the same quaternion and
// cross-product formulas, so components map one to one whatever the handedness of the coordinates.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::bullet {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

/// Cuts the body's angular speed back to `max` radians per second.
inline void ClampAngularSpeed(btRigidBody* body, float max)
{
    btVector3 w = body->getAngularVelocity();
    btScalar speed = w.length();
    if (speed > max && speed > 0.0f) body->setAngularVelocity(w * (max / speed));
}

} // namespace engine::bullet
