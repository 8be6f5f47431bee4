#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class AudioTest : public testsupport::EngineTest {
protected:
    /// A fresh engine started as a windowed run starts one: its audio system opens the device.
    AudioSystem* WindowedEngine()
    {
        // The old engine has to be gone before the new one is built. The headless flag is off just
        // while the engine starts and is set again at once, because it is a process-wide setting
        // that later tests rely on.
        engine.reset();
        Application::SetHeadless(false);
        engine = std::make_unique<Engine>();
        Application::SetHeadless(true);
        return AudioSystem::Current();
    }

    // Asks the current audio system for the clip, so in the device tests it must be called after
    // WindowedEngine; a source made earlier would have gone with the old engine.
    AudioSource* MakeSource(const std::string& clipName, bool loop = false)
    {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioSystem::Current()->Clip(clipName));
        source->SetLoop(loop);
        return source;
    }
};

/// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        // Copied into a string, since the pointer getenv returns may no longer be valid after the
        // setenv below.
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // Tells a variable that was unset from one that was set but empty: the first is removed
        // again, the second gets its empty value back.
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST_F(AudioTest, TheGamesSoundsAreThereByName)
{
    AudioSystem* audio = AudioSystem::Current();
    for (const char* name : {"tap", "click", "coin", "pass", "nearmiss", "chain1", "chain8", "tick", "crash", "siren",
                             "win", "lose", "music"}) {
        SCOPED_TRACE(name);
        auto clip = audio->Clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.02);
        EXPECT_LT(clip->Length(), 10.0);
        // Audible, and below full scale so that sounds can be mixed.
        int peak = 0;
        for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
    }
    EXPECT_EQ(audio->Clip("nope"), nullptr);
    EXPECT_TRUE(LogSink().Contains("no clip named \"nope\""));
}

TEST_F(AudioTest, ASoundIsSynthesisedOnlyWhenItsSamplesAreNeeded)
{
    // Headless: no device, so a loop sounds in silence until stopped and never needs its samples;
    // a one-shot needs its length.
    AudioSystem* audio = AudioSystem::Current();
    const auto siren = audio->Clip("siren");
    const auto coin = audio->Clip("coin");
    ASSERT_TRUE(siren && coin);
    EXPECT_FALSE(siren->Made());
    EXPECT_FALSE(coin->Made());
    AudioSource* looped = MakeSource("siren", true);
    looped->Play();
    Seconds(1.0);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_FALSE(siren->Made());
    MakeSource("coin")->Play();
    EXPECT_TRUE(coin->Made());

    // Made on demand or at once, a clip is the same sound.
    const AudioClip made("made", [] { return std::vector<std::int16_t>{3, -4}; });
    EXPECT_FALSE(made.Made());
    EXPECT_DOUBLE_EQ(made.Length(), 2.0 / AudioClip::SampleRate);
    EXPECT_EQ(made.ToWav(), AudioClip("made", {3, -4}).ToWav());
    // An empty clip plays nothing, looped or not, once it is known to be empty.
    const auto empty = std::make_shared<AudioClip>("empty", [] { return std::vector<std::int16_t>{}; });
    EXPECT_EQ(audio->Play(empty, 1.0f, AudioBus::Effects, false), 0u);
    EXPECT_EQ(audio->Play(empty, 1.0f, AudioBus::Effects, true), 0u);
}

TEST_F(AudioTest, ClipsBecomeWavImagesTheMixerCanRead)
{
    const AudioClip clip("two", {1, -2});
    const std::vector<std::uint8_t> wav = clip.ToWav();
    // A 44-byte header and two 16-bit samples: 44 + 2 * 2 = 48.
    ASSERT_EQ(wav.size(), 48u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    // The rate is stored low byte first; its three lower bytes are put together here.
    EXPECT_EQ(wav[24] | wav[25] << 8 | wav[26] << 16, AudioClip::SampleRate);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(wav[40], 4); // bytes of samples
    // Samples are little-endian two's complement: 1 becomes 01 00, and -2 is 0xFFFE, so fe ff.
    EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 44, wav.end()), (std::vector<std::uint8_t>{1, 0, 0xfe, 0xff}));
}

TEST_F(AudioTest, SourcePlaysForItsClipsLengthLoopsUntilStoppedAndStopsWhenDisabled)
{
    AudioSource* once = MakeSource("coin");
    AudioSource* looped = MakeSource("siren", true);
    EXPECT_FALSE(once->IsPlaying());
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->IsPlaying());
    // The extra 0.05 s takes the clock past the clip's end whatever the rounding of the frames.
    Seconds(once->Clip()->Length() + 0.05);
    EXPECT_FALSE(once->IsPlaying());
    // Still playing after five more seconds without another Play: a looped source ends only when
    // told to.
    Seconds(5.0);
    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());

    looped->Play();
    // Disabling the object stops the sound as Stop does, and the Play that follows must not bring
    // it back.
    looped->GetGameObject()->SetActive(false);
    EXPECT_FALSE(looped->IsPlaying());
    looped->Play(); // a disabled source plays nothing
    EXPECT_FALSE(looped->IsPlaying());
    EXPECT_TRUE(LogSink().Contains("is disabled and can't play"));
}

TEST_F(AudioTest, OneShotsPlayOverTheMainSoundAndStopWithIt)
{
    AudioSystem* audio = AudioSystem::Current();
    AudioSource* source = MakeSource("music", true);
    source->SetBus(AudioBus::Music);
    source->Play();
    // Started while the looped music plays, so it must neither replace the main clip nor end it.
    source->PlayOneShot(audio->Clip("crash"));
    // The main sound plays on; the one-shot is not the main sound.
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // Bus settings are clamped and kept apart.
    audio->SetVolume(AudioBus::Music, 1.5f);
    audio->SetVolume(AudioBus::Effects, -1.0f);
    // Muting is a flag beside the volume and belongs to one bus: the music bus stays unmuted.
    audio->SetMuted(AudioBus::Effects, true);
    EXPECT_FLOAT_EQ(audio->Volume(AudioBus::Music), 1.0f);
    EXPECT_FLOAT_EQ(audio->Volume(AudioBus::Effects), 0.0f);
    EXPECT_FALSE(audio->Muted(AudioBus::Music));
    EXPECT_TRUE(audio->Muted(AudioBus::Effects));
}

TEST_F(AudioTest, WithADeviceClipsPlayThroughTheMixer)
{
    // The dummy driver takes the sound and plays it nowhere: the whole device path, no speakers.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem* audio = WindowedEngine();
    audio->AwaitDevice();
    if (!audio->DeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    AudioSource* source = MakeSource("crash");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    audio->SetMasterMuted(true);
    source->SetVolume(0.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(LogSink().Contains("Audio:"));
}

TEST_F(AudioTest, WithoutADeviceTheGamePlaysOnInSilenceAfterOneWarning)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioSystem* audio = WindowedEngine();
    audio->AwaitDevice();
    EXPECT_FALSE(audio->DeviceOpen());
    AudioSource* source = MakeSource("tap");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(audio->Clip("coin"));
    Frames(60);
    EXPECT_FALSE(source->IsPlaying());
    const auto entries = LogSink().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.level == LogLevel::Warning; }),
              1);
}

TEST_F(AudioTest, TheDeviceOpensWhileTheGameStartsAndLoopsStartedMeanwhileGoOnAloud)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem* audio = WindowedEngine();
    // No frame has run: whatever the opening thread has done, the engine has not waited for it.
    EXPECT_FALSE(audio->DeviceOpen());
    AudioSource* music = MakeSource("music", true);
    music->SetBus(AudioBus::Music);
    music->Play();
    MakeSource("coin")->Play();
    EXPECT_TRUE(music->IsPlaying()) << "in silence until the device is there";
    audio->AwaitDevice();
    if (!audio->DeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the loop, not the one-shot that began in silence";
    music->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(LogSink().Contains("Audio:"));
}

} // namespace
