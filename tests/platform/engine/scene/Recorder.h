// A component that appends every life-cycle call it gets to a shared log, for order tests.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene/GameObject.h"

// Turns life-cycle callbacks into text of the form label.Call, such as a0.Awake, so that tests can
// compare their order and number. CallLog keeps the entries in call order, and several Recorders
// can share one log.
struct CallLog {
    std::vector<std::string> entries;
    void Add(const std::string& who, const char* what) { entries.push_back(who + "." + what); }
    // Index of the first entry equal to `e`, or -1.
    int IndexOf(const std::string& e) const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == e) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& e) const {
        int n = 0;
        // The comparison gives true or false, which is added as 1 or 0.
        for (const auto& x : entries) n += x == e;
        return n;
    }
};

class Recorder : public Component {
  public:
    // Keeps a borrowed pointer: the log must outlive the component, which still writes during its
    // teardown.
    Recorder(CallLog* log, std::string label) : log_(log), label_(std::move(label)) {}
    void Awake() override { log_->Add(label_, "Awake"); }
    void OnEnable() override { log_->Add(label_, "OnEnable"); }
    void Start() override { log_->Add(label_, "Start"); }
    void Update() override { log_->Add(label_, "Update"); }
    void LateUpdate() override { log_->Add(label_, "LateUpdate"); }
    void OnDisable() override { log_->Add(label_, "OnDisable"); }
    void OnDestroy() override { log_->Add(label_, "OnDestroy"); }
    // One callback with two possible entries, told apart by the flag.
    void OnApplicationPause(bool p) override { log_->Add(label_, p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { log_->Add(label_, "Quit"); }

  private:
    CallLog* log_;
    std::string label_;
};
