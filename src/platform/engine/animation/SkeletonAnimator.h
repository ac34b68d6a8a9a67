// SkeletonAnimator: plays named keyframed animations of a skeleton on tracks and poses the child
// objects named after its bones, reporting starts, timed events and completions to listeners.
//
// Skeleton JSON (one object; every number optional unless said otherwise):
//   { "bones": [ {"name": "body", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1}, ...],
//     "animations": {
//       "Run": { "duration": 0.5,                                   (required, >= 0)
//                "bones": { "body": [ {"time": 0, "y": 0}, {"time": 0.25, "y": 0.1}, ...] },
//                "events": [ {"name": "step", "time": 0.25} ] } } }
// A bone's values are its setup pose. A key gives a bone's local x, y, rotation (degrees about
// z) and scale at `time`; values a key leaves out are the setup values. Between keys values
// are interpolated linearly, before the first key and after the last they hold.
//
// Timing: a track's time starts at 0 when its animation is set and advances by the engine's
// scaled frame time in Update. An event fires in the frame whose advance passes its time (an
// event at 0 in the first advance). A looping animation completes at the end of every pass, a
// non-looping one once, when its time reaches the duration; it then holds its last pose. Each
// frame the pose is the bones' setup pose overlaid by the keyed bones of every playing track,
// lower tracks first, applied to the local position (x, y), rotation and scale (x, y) of the
// nearest descendant object named after each bone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Action.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

struct SkeletonEvent {
    std::string name;
    float time = 0.0f;
};

// A bone's local values: the setup pose, a key, or a sampled pose.
struct BonePose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct BoneKey {
    float time = 0.0f;
    BonePose pose;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0.0f;
    std::map<int, std::vector<BoneKey>> bones;  // bone index -> keys by time
    std::vector<SkeletonEvent> events;          // by time
};

struct SkeletonData {
    std::vector<std::string> boneNames;
    std::vector<BonePose> setupPose;  // one per bone
    std::vector<SkeletonAnimation> animations;

    const SkeletonAnimation* FindAnimation(std::string_view name) const;

    // Reads the JSON format above. On bad input returns false, leaves `out` unchanged and sets
    // `error` to what is wrong and where (the path inside the text). Never throws on input.
    static bool Parse(std::string_view text, SkeletonData& out, std::string& error);
};

// One animation playing on a track. Shared, so a caller may keep it after the track moves on.
class TrackEntry {
  public:
    int trackIndex() const { return trackIndex_; }
    const std::string& animationName() const { return animation_->name; }
    bool loop() const { return loop_; }
    float duration() const { return animation_->duration; }
    // Seconds since the animation was set on its track.
    float trackTime() const { return static_cast<float>(trackTime_); }
    // Where in the animation the track is: wraps for loops, holds at the end otherwise.
    float animationTime() const;
    // Completions reported so far (passes for a loop; 0 or 1 otherwise).
    int completedCount() const { return completed_; }

  private:
    friend class SkeletonAnimator;
    std::shared_ptr<const SkeletonData> data_;  // keeps animation_ alive
    const SkeletonAnimation* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    bool advanced_ = false;
    double trackTime_ = 0.0;
    int completed_ = 0;
};

class SkeletonAnimator : public Component {
  public:
    using EntryPtr = std::shared_ptr<TrackEntry>;

    // Replaces the skeleton and clears every track.
    void skeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    // Parses and installs a skeleton; on bad input logs one error line naming `source`, keeps
    // the current skeleton and returns false.
    bool LoadSkeletonJson(std::string_view text, std::string_view source);

    // Starts `animationName` on `trackIndex` (0 or more, else std::out_of_range), replacing what
    // the track played, poses the bones at once and tells the start listeners. A name the
    // skeleton does not have (or no skeleton) logs one error line, changes nothing and returns
    // nullptr.
    EntryPtr SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    // The entry playing on a track, or nullptr.
    EntryPtr GetCurrent(int trackIndex) const;
    // Stops a track; its bones fall back to the setup pose, or to lower tracks.
    void ClearTrack(int trackIndex);

    void AddStartListener(const Action<EntryPtr>& handler) { start_.Add(handler); }
    void RemoveStartListener(const Action<EntryPtr>& handler) { start_.Remove(handler); }
    void AddCompleteListener(const Action<EntryPtr>& handler) { complete_.Add(handler); }
    void RemoveCompleteListener(const Action<EntryPtr>& handler) { complete_.Remove(handler); }
    void AddEventListener(const Action<EntryPtr, const SkeletonEvent&>& handler) {
        event_.Add(handler);
    }
    void RemoveEventListener(const Action<EntryPtr, const SkeletonEvent&>& handler) {
        event_.Remove(handler);
    }

    // Multiplies the frame time for every track.
    float timeScale = 1.0f;

    void Update() override;

  private:
    void Advance(double dt);
    void AdvanceEntry(const EntryPtr& entry, double dt);
    void ApplyPose();
    Transform* BoneTransform(std::size_t bone);

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, EntryPtr> tracks_;
    std::vector<Ref<Transform>> boneTransforms_;  // found lazily, per bone
    Event<EntryPtr> start_;
    Event<EntryPtr> complete_;
    Event<EntryPtr, const SkeletonEvent&> event_;
};
