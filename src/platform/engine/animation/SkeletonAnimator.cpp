// SkeletonAnimator: parsing the skeleton format, advancing tracks with their events and
// completions, and posing the bone objects.
#include "platform/engine/animation/SkeletonAnimator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"

namespace {

// Below this a looping animation counts as having no length: it completes once per frame
// instead of spinning through millions of passes.
constexpr double kMinLoopDuration = 1e-6;

// Trims the six decimals of std::to_string for messages: 1.500000 becomes 1.5, and 2.000000 loses
// its zeros and then the dot to become 2.
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Reads an optional finite number member into `out`; false (with `error`) on another kind.
bool ReadNumber(const Json& obj, const char* key, const std::string& where, float& out,
                std::string& error) {
    // A missing member succeeds and leaves `out` alone, so callers preload a default, or -1 where
    // the member is required.
    if (!obj.Contains(key)) return true;
    const Json v = obj.Get(key);
    if (!v.IsNumber() || !std::isfinite(v.ToDouble())) {
        error = where + "." + key + ": not a finite number";
        return false;
    }
    out = static_cast<float>(v.ToDouble());
    return true;
}

bool ReadPose(const Json& obj, const std::string& where, BonePose& pose, std::string& error) {
    return ReadNumber(obj, "x", where, pose.x, error) &&
           ReadNumber(obj, "y", where, pose.y, error) &&
           ReadNumber(obj, "rotation", where, pose.rotation, error) &&
           ReadNumber(obj, "scaleX", where, pose.scaleX, error) &&
           ReadNumber(obj, "scaleY", where, pose.scaleY, error);
}

// Needs at least one key and times that never fall, which Parse ensures. Outside the keyed range
// the nearest end pose holds.
BonePose Sample(const std::vector<BoneKey>& keys, double time) {
    if (time <= keys.front().time) return keys.front().pose;
    if (time >= keys.back().time) return keys.back().pose;
    // The ends are handled above, so `next` has a key before it. Keys at 0 and 2 sampled at 0.5
    // give f = 0.25, and an x going from 10 to 20 comes out as 12.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const BoneKey& k) { return t < k.time; });
    const BoneKey& b = *next;
    const BoneKey& a = *(next - 1);
    const double span = static_cast<double>(b.time) - a.time;
    const float f = span > 0.0 ? static_cast<float>((time - a.time) / span) : 1.0f;
    auto lerp = [f](float p, float q) { return p + (q - p) * f; };
    return {lerp(a.pose.x, b.pose.x), lerp(a.pose.y, b.pose.y),
            lerp(a.pose.rotation, b.pose.rotation), lerp(a.pose.scaleX, b.pose.scaleX),
            lerp(a.pose.scaleY, b.pose.scaleY)};
}

// Tests all direct children before descending, so a direct child wins over a deeper object of the
// same name. The root itself is not tested.
Transform* FindDescendant(Transform* root, const std::string& name) {
    for (Transform* child : root->children()) {
        if (child->gameObject()->name() == name) return child;
    }
    for (Transform* child : root->children()) {
        if (Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// Builds a local SkeletonData and moves it to `out` only at the end, so a failure leaves `out` as
// it was. Bones are read first because animation keys refer to them by index and start from their
// setup pose.
bool SkeletonData::Parse(std::string_view text, SkeletonData& out, std::string& error) {
    Json root;
    std::string parseError;
    if (!Json::Parse(text, root, parseError)) {
        error = "not JSON: " + parseError;
        return false;
    }
    if (!root.IsObject()) {
        error = "the skeleton is not a JSON object";
        return false;
    }
    SkeletonData data;
    const Json bones = root.Get("bones");
    if (!bones.IsArray() || bones.Size() == 0) {
        error = "bones: missing or not a non-empty array";
        return false;
    }
    for (std::size_t i = 0; i < bones.Size(); ++i) {
        const std::string where = "bones[" + std::to_string(i) + "]";
        const Json bone = bones.At(i);
        if (!bone.IsObject() || !bone.Get("name").IsString() ||
            bone.Get("name").ToString().empty()) {
            error = where + ": not an object with a non-empty \"name\"";
            return false;
        }
        const std::string name = bone.Get("name").ToString();
        if (std::find(data.boneNames.begin(), data.boneNames.end(), name) != data.boneNames.end()) {
            error = where + ": bone \"" + name + "\" is named twice";
            return false;
        }
        BonePose pose;
        if (!ReadPose(bone, where, pose, error)) return false;
        data.boneNames.push_back(name);
        data.setupPose.push_back(pose);
    }
    const Json animations = root.Get("animations");
    if (!animations.IsObject()) {
        error = "animations: missing or not an object";
        return false;
    }
    for (const auto& [name, anim] : animations.Members()) {
        const std::string where = "animations." + name;
        if (!anim.IsObject()) {
            error = where + ": not an object";
            return false;
        }
        SkeletonAnimation a;
        a.name = name;
        // -1 stands for a duration not given, so one test refuses both a missing and a negative
        // one. Zero is allowed.
        a.duration = -1.0f;
        if (!ReadNumber(anim, "duration", where, a.duration, error)) return false;
        if (a.duration < 0.0f) {
            error = where + ".duration: missing or negative";
            return false;
        }
        const Json keyed = anim.Get("bones");
        if (!keyed.IsNull() && !keyed.IsObject()) {
            error = where + ".bones: not an object";
            return false;
        }
        for (const auto& [boneName, keys] : keyed.Members()) {
            const std::string keysWhere = where + ".bones." + boneName;
            auto it = std::find(data.boneNames.begin(), data.boneNames.end(), boneName);
            if (it == data.boneNames.end()) {
                error = keysWhere + ": no such bone";
                return false;
            }
            const int bone = static_cast<int>(it - data.boneNames.begin());
            if (!keys.IsArray() || keys.Size() == 0) {
                error = keysWhere + ": not a non-empty array of keys";
                return false;
            }
            std::vector<BoneKey> list;
            for (std::size_t k = 0; k < keys.Size(); ++k) {
                const std::string keyWhere = keysWhere + "[" + std::to_string(k) + "]";
                const Json key = keys.At(k);
                if (!key.IsObject()) {
                    error = keyWhere + ": not an object";
                    return false;
                }
                BoneKey bk;
                bk.time = -1.0f;
                // Members that a key omits take the bone's setup value, not the value of the key
                // before.
                bk.pose = data.setupPose[static_cast<std::size_t>(bone)];
                if (!ReadNumber(key, "time", keyWhere, bk.time, error) ||
                    !ReadPose(key, keyWhere, bk.pose, error)) {
                    return false;
                }
                if (bk.time < 0.0f || bk.time > a.duration) {
                    error = keyWhere + ".time: missing or outside 0.." + Number(a.duration);
                    return false;
                }
                // The binary search in Sample relies on this order. Equal times are allowed and
                // make the pose jump.
                if (!list.empty() && bk.time < list.back().time) {
                    error = keyWhere + ".time: earlier than the key before it";
                    return false;
                }
                list.push_back(bk);
            }
            a.bones[bone] = std::move(list);
        }
        const Json events = anim.Get("events");
        if (!events.IsNull() && !events.IsArray()) {
            error = where + ".events: not an array";
            return false;
        }
        for (std::size_t e = 0; e < events.Size(); ++e) {
            const std::string eventWhere = where + ".events[" + std::to_string(e) + "]";
            const Json ev = events.At(e);
            if (!ev.IsObject() || !ev.Get("name").IsString()) {
                error = eventWhere + ": not an object with a \"name\"";
                return false;
            }
            SkeletonEvent se{ev.Get("name").ToString(), -1.0f};
            if (!ReadNumber(ev, "time", eventWhere, se.time, error)) return false;
            if (se.time < 0.0f || se.time > a.duration) {
                error = eventWhere + ".time: missing or outside 0.." + Number(a.duration);
                return false;
            }
            a.events.push_back(std::move(se));
        }
        // AdvanceEntry fires events in list order, so they must be sorted by time; the stable sort
        // keeps file order for equal times.
        std::stable_sort(
            a.events.begin(), a.events.end(),
            [](const SkeletonEvent& p, const SkeletonEvent& q) { return p.time < q.time; });
        data.animations.push_back(std::move(a));
    }
    out = std::move(data);
    return true;
}

// Maps the growing track time into the animation: with duration 2 and track time 5, a loop gives 1
// and a single play stays at 2.
float TrackEntry::animationTime() const {
    const double d = animation_->duration;
    if (!loop_) return static_cast<float>(std::min(trackTime_, d));
    if (d < kMinLoopDuration) return 0.0f;
    return static_cast<float>(std::fmod(trackTime_, d));
}

// Tracks and cached bone objects belong to the old skeleton's animations and bone indexes, so both
// are reset. Null data leaves no bones.
void SkeletonAnimator::skeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    tracks_.clear();
    boneTransforms_.assign(data_ ? data_->boneNames.size() : 0, Ref<Transform>());
}

// A text that fails to parse is logged and leaves the present skeleton and its tracks in place.
bool SkeletonAnimator::LoadSkeletonJson(std::string_view text, std::string_view source) {
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    if (!SkeletonData::Parse(text, *data, error)) {
        Debug::LogError("SkeletonAnimator: skeleton " + std::string(source) + ": " + error);
        return false;
    }
    skeletonData(std::move(data));
    return true;
}

// Puts a new entry on the track in place of any present one, poses the bones, then tells the start
// listeners, who thus find the entry already current. A negative track throws; an unknown name is
// logged and returns null, with the track left as it was.
SkeletonAnimator::EntryPtr SkeletonAnimator::SetAnimation(int trackIndex,
                                                          const std::string& animationName,
                                                          bool loop) {
    if (trackIndex < 0) throw std::out_of_range("SkeletonAnimator::SetAnimation: negative track");
    const SkeletonAnimation* animation = data_ ? data_->FindAnimation(animationName) : nullptr;
    if (!animation) {
        Debug::LogError("SkeletonAnimator: no animation \"" + animationName + "\" on '" +
                        gameObject()->name() + "'" + (data_ ? "" : " (no skeleton)"));
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    // `animation_` points into this skeleton's data, so the entry stores the data along with it.
    entry->data_ = data_;
    entry->animation_ = animation;
    entry->trackIndex_ = trackIndex;
    entry->loop_ = loop;
    tracks_[trackIndex] = entry;
    ApplyPose();
    start_.Invoke(entry);
    return entry;
}

SkeletonAnimator::EntryPtr SkeletonAnimator::GetCurrent(int trackIndex) const {
    auto it = tracks_.find(trackIndex);
    return it == tracks_.end() ? nullptr : it->second;
}

void SkeletonAnimator::ClearTrack(int trackIndex) {
    // Bones keyed only by the removed track return to the setup pose if another track remains.
    // With none left, ApplyPose returns at once and the last pose stays.
    if (tracks_.erase(trackIndex) > 0) ApplyPose();
}

void SkeletonAnimator::Update() {
    Advance(static_cast<double>(Time::deltaTime()) * timeScale);
}

void SkeletonAnimator::Advance(double dt) {
    if (tracks_.empty()) return;
    // Listeners may replace or clear tracks, so walk a copy and skip entries no longer playing.
    std::vector<EntryPtr> entries;
    for (const auto& [index, entry] : tracks_) entries.push_back(entry);
    for (const EntryPtr& entry : entries) {
        // A listener called earlier in this walk may have changed this track. An entry it put
        // there is not in the copy and first advances on the next call.
        if (GetCurrent(entry->trackIndex_) == entry) AdvanceEntry(entry, dt);
    }
    ApplyPose();
}

// Moves the entry's time on and fires the events and completions that fall in the step. The new
// time is stored before any listener runs, and playing() is tested before each call, since a
// listener may take the entry off its track.
void SkeletonAnimator::AdvanceEntry(const EntryPtr& entry, double dt) {
    const double from = entry->trackTime_;
    const double to = from + dt;
    const bool first = !entry->advanced_;
    entry->advanced_ = true;
    entry->trackTime_ = to;
    const double d = entry->animation_->duration;
    const auto& events = entry->animation_->events;
    auto playing = [&] { return GetCurrent(entry->trackIndex_) == entry; };
    // Times within Time::kEpsilon after a frame's end count as reached in it, so float durations
    // land on the frame they name at a fixed step.
    // Each time belongs to the one frame whose (from, to] holds it, both ends shifted by the
    // tolerance; the first frame also takes its start.
    auto passed = [&](double t) {
        // With steps of 0.5, an event at 1.0 fires in the frame from 0.5 to 1.0 and not again in
        // the one from 1.0 to 1.5. An event at 0 fires only through the first frame's >= test.
        return (first ? t >= from : t > from + Time::kEpsilon) && t <= to + Time::kEpsilon;
    };

    if (!entry->loop_ || d < kMinLoopDuration) {
        if (entry->loop_) {  // no length: every frame is a whole pass
            for (const auto& e : events) {
                if (!playing()) return;
                event_.Invoke(entry, e);
            }
            if (!playing()) return;
            ++entry->completed_;
            complete_.Invoke(entry);
            return;
        }
        for (const auto& e : events) {
            if (!passed(e.time)) continue;
            if (!playing()) return;
            event_.Invoke(entry, e);
        }
        // `completed_` keeps a single play from completing again while its track time runs on.
        if (entry->completed_ == 0 && passed(d) && playing()) {
            entry->completed_ = 1;
            complete_.Invoke(entry);
        }
        return;
    }

    // One step may span several passes: with d = 2, from 1 to 5 walks passes 0, 1 and 2 and
    // completes those ending at 2 and 4.
    const auto firstPass = static_cast<long long>(std::floor(from / d));
    // Uses the same tolerance as passed(). A frame ending just short of a pass boundary must visit
    // the next pass too, or that pass's events at time 0 would be lost, as the next frame counts
    // them as already reached.
    const auto lastPass = static_cast<long long>(std::floor((to + Time::kEpsilon) / d));
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * d;
        for (const auto& e : events) {
            if (!passed(base + e.time)) continue;
            if (!playing()) return;
            event_.Invoke(entry, e);
        }
        // The completion comes after the pass's own events and before those of the next pass.
        const double end = base + d;
        if (passed(end)) {
            if (!playing()) return;
            ++entry->completed_;
            complete_.Invoke(entry);
        }
    }
}

// Searches by name on first use and again whenever the cached reference is empty, so a recreated
// object is found. Null when no descendant has the bone's name.
Transform* SkeletonAnimator::BoneTransform(std::size_t bone) {
    Ref<Transform>& cached = boneTransforms_[bone];
    if (!cached) cached = FindDescendant(transform(), data_->boneNames[bone]);
    return cached.Get();
}

// Starts each time from the setup pose, so bones without keys return to it. A track visited later
// replaces a bone's whole pose, with no blending between tracks.
void SkeletonAnimator::ApplyPose() {
    if (!data_ || tracks_.empty()) return;
    std::vector<BonePose> pose = data_->setupPose;
    for (const auto& [index, entry] : tracks_) {
        const double t = entry->animationTime();
        for (const auto& [bone, keys] : entry->animation_->bones) {
            pose[static_cast<std::size_t>(bone)] = Sample(keys, t);
        }
    }
    for (std::size_t b = 0; b < pose.size(); ++b) {
        Transform* t = BoneTransform(b);
        if (!t) continue;
        const BonePose& p = pose[b];
        // The pose is flat: z of position and scale is kept, while rotation about x and y is set
        // to 0.
        const Vector3 pos = t->localPosition();
        t->localPosition({p.x, p.y, pos.z});
        t->localEulerAngles({0.0f, 0.0f, p.rotation});
        const Vector3 scale = t->localScale();
        t->localScale({p.scaleX, p.scaleY, scale.z});
    }
}
