// Wobble amplitude from frame-to-frame motion. The gain of a frame is its movement times its
// duration while the decay is linear in time, as the shader's tuning expects.
#include "common/MotionDetect.h"

#include <cmath>

#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"

void MotionDetect::Start() {
    lastPos = transform()->position();
    lastRot = transform()->rotation();
    amp = 0.0f;
}

void MotionDetect::Update() {
    const Quaternion rot = transform()->rotation();
    const Vector3 pos = transform()->position();
    rotVec = Quaternion(lastRot.x - rot.x, lastRot.y - rot.y, lastRot.z - rot.z, lastRot.w - rot.w);
    speedVec = lastPos - pos;
    movementDelta = speedVec.magnitude() +
                    (std::fabs(rotVec.x) + std::fabs(rotVec.y) + std::fabs(rotVec.z)) * 0.25f;
    const float dt = Time::deltaTime();
    amp += sensitivity * (dt * movementDelta);
    amp -= decayRate * decayRate * dt;
    amp = Mathf::Clamp(amp, 0.0f, maxAmplitude);
    if (targetMat) targetMat->SetFloat("_Amp", amp);
    lastPos = pos;
    lastRot = rot;
}
