// Drives a material's wobble amplitude ("_Amp") from how fast its object moves and turns, so
// liquid can slosh after a tube is moved.
#pragma once

#include <memory>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Component.h"

class MotionDetect : public Component {
  public:
    std::shared_ptr<Material> targetMat;  // may be empty
    float sensitivity = 1.0f;
    float decayRate = 0.2f;
    float maxAmplitude = 10.0f;

    // The amplitude after the last frame.
    float amplitude() const { return amp; }

  protected:
    void Start() override;
    void Update() override;

  private:
    Vector3 lastPos;
    Vector3 speedVec;
    Quaternion lastRot;
    Quaternion rotVec;
    float amp = 0.0f;
    float movementDelta = 0.0f;
};
