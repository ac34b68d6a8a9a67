// Checks and copies of the PCM data of a clip.
#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The clips whose samples are still to be made (frame thread only).
std::vector<AudioClip*>& Pending() {
    // Raw pointers that own nothing: a clip must leave the list before it is destroyed.
    static std::vector<AudioClip*> pending;
    return pending;
}

void Forget(const AudioClip* clip) {
    // Keeps the order of the remaining clips, and does nothing for a clip that is not listed.
    auto& p = Pending();
    p.erase(std::remove(p.begin(), p.end(), clip), p.end());
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : name_(std::move(name)), samples_(lengthSamples), channels_(channels), frequency_(frequency) {
    // Checked before the buffer is sized, since a negative length cast to size_t would become a
    // huge count.
    if (lengthSamples < 0 || channels < 1 || frequency <= 0)
        throw std::invalid_argument("AudioClip \"" + name_ + "\": length " +
                                    std::to_string(lengthSamples) + ", channels " +
                                    std::to_string(channels) + ", frequency " +
                                    std::to_string(frequency) + " make no clip");
    data_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels),
                 0.0f);
}

AudioClip::~AudioClip() {
    Forget(this);
}

bool AudioClip::AnyPending() {
    return !Pending().empty();
}

bool AudioClip::MakeOnePending() {
    if (Pending().empty()) return false;
    // Realise takes the clip off the list before it runs the fill, so the list shrinks even when
    // the fill throws.
    Pending().front()->Realise();
    return true;
}

void AudioClip::FillLater(std::function<std::vector<float>()> fill) {
    // A second call replaces the first fill, and the clip moves to the back of the queue instead
    // of being listed twice.
    Forget(this);
    if (fill) Pending().push_back(this);
    fill_ = std::move(fill);
    // Nothing is held until it is made.
    std::vector<float>().swap(data_);
}

void AudioClip::Realise() const {
    Forget(this);
    // Taken out of the member before it runs, so the fill is used at most once and a read of this
    // clip from inside it does not start it again.
    auto fill = std::move(fill_);
    fill_ = nullptr;
    if (!fill) return;
    std::vector<float> s = fill();
    const std::size_t want =
        static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_);
    if (s.size() != want) {
        // Leaves silence of the right size before throwing; with the fill gone, later reads get
        // that silence.
        data_.assign(want, 0.0f);
        throw std::logic_error("AudioClip \"" + name_ + "\": made " + std::to_string(s.size()) +
                               " samples for " + std::to_string(want));
    }
    data_ = std::move(s);
}

void AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    // Made first, because a later Realise would replace the whole buffer and lose what is written
    // here.
    if (fill_) Realise();
    std::size_t start =
        static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    // Offsets count frames, sizes count samples: in a stereo clip of 10 frames (20 samples), frame
    // 8 starts at 16, so 4 samples fit and 5 throw.
    if (offsetSamples < 0 || start + data.size() > data_.size())
        throw std::out_of_range("AudioClip \"" + name_ + "\": " + std::to_string(data.size()) +
                                " samples at frame " + std::to_string(offsetSamples) +
                                " do not fit " + std::to_string(data_.size()));
    std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
}

void AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (fill_) Realise();
    // A clip of zero frames refuses every offset, so it does not reach the modulo by its size.
    if (offsetSamples < 0 || offsetSamples >= samples_)
        throw std::out_of_range("AudioClip \"" + name_ + "\": frame " +
                                std::to_string(offsetSamples) + " outside " +
                                std::to_string(samples_));
    std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    for (float& s : data) {
        s = data_[at];
        // With 3 stereo frames and offset 2, five reads take indices 4, 5, 0, 1, 2.
        at = (at + 1) % data_.size();
    }
}
