// Where the scene plays its sounds: a completed tube pops and chimes, a win plays one of the two
// jingles, a button ticks; the sound switch silences what the game checks it for.
#include "content/ProceduralSounds.h"
#include "core/PlayFixture.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace {

using Brimly::Content::ProceduralSounds;

class SceneSoundsTest : public PlayFixture {
  protected:
    AudioSource& Click() { return *GameObject::Find("Canvas")->GetComponent<AudioSource>(); }
    AudioSource& WinSpeaker() { return *ui().audios.at(0); }
};

TEST_F(SceneSoundsTest, AWinPopsTheCorkAndPlaysAJingle) {
    Play({{{2, 2, 2}, {2}}});
    EXPECT_EQ(tube(0).completedAudio->clip(), ProceduralSounds::Completed());
    const auto jingles = ProceduralSounds::WinJingles();
    EXPECT_EQ(ui().clips, jingles);
    Pour(1, 0);
    ASSERT_TRUE(host->StepUntil([this] { return WinSpeaker().isPlaying(); }, 600));
    EXPECT_TRUE(WinSpeaker().clip() == jingles[0] || WinSpeaker().clip() == jingles[1]);
}

TEST_F(SceneSoundsTest, AButtonTicksOnlyWithSoundOn) {
    Play({{{2, 2, 2}, {2}}});
    for (bool on : {true, false}) {
        DataManager::Instance()->TurnSound(on);
        Click().Stop();
        ui().btnAddCollection->Press();
        EXPECT_EQ(Click().isPlaying(), on) << on;
        EXPECT_EQ(Click().clip(), ProceduralSounds::Click());
    }
}

}  // namespace
