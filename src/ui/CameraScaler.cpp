// The orthographic size looked up by the main camera's exact pixel size.
#include "ui/CameraScaler.h"

#include "platform/engine/render/Camera.h"
#include "ui/SupportScreenSize.h"

// Only x and y of each listed size are used; z is dropped.
std::vector<CameraScaler::CamScaler> CameraScaler::DefaultScalers() {
    std::vector<CamScaler> table;
    for (const Vector3& s : Framework::UI::SupportScreenSize::ScreenSizes)
        table.emplace_back(Vector2(s.x, s.y), 25.0f);
    return table;
}

void CameraScaler::UpdateOrthographicSize() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const auto width = static_cast<float>(camera->pixelWidth());
    const auto height = static_cast<float>(camera->pixelHeight());
    for (const CamScaler& entry : camScalers) {
        // Exact float comparison works because both sides are expected to hold whole pixel counts.
        // Orientation counts: an entry of 1080 by 1920 does not match a 1920 by 1080 camera. The
        // first matching entry wins.
        if (entry.ScreenSizes.x == width && entry.ScreenSizes.y == height) {
            camera->orthographicSize(entry.orthographicSize);
            return;
        }
    }
}
