#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/BuiltInSounds.h"
#include "game/ui/GameSounds.h"
#include "tests/support/TestSupport.h"

namespace {

struct Heard {
    std::string clip;
    double seconds = 0.0;
    double peakDb = 0.0;
    /// The loudest 50 ms of the clip (RMS), what the ear takes for its loudness.
    double loudDb = 0.0;
};

double Db(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

class SoundMix : public testsupport::EngineTest {
protected:
    SoundMix()
    {
        GameSounds::Play("send"); // the game's own clip joins on first use
    }

    /// A clip as the player hears it: its samples at its volume in the mix (or `volume`, for the
    /// looping sounds the scenes play through their own sources).
    Heard Measure(const std::string& name, float volume = -1.0f) const
    {
        auto clip = engine::AudioSystem::Current()->Clip(name);
        EXPECT_NE(clip, nullptr) << name;
        Heard h{name};
        if (!clip) return h;
        const float v = volume >= 0.0f ? volume : GameSounds::MixVolume(name);
        const std::vector<std::int16_t>& s = clip->Samples();
        int peak = 0;
        for (std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
        const std::size_t window = engine::AudioClip::SampleRate / 20;
        double loudest = 0.0;
        for (std::size_t at = 0; at + window <= s.size() || at == 0; at += window / 4) {
            double sum = 0.0;
            const std::size_t end = std::min(s.size(), at + window);
            for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
            loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
            if (end == s.size()) break;
        }
        h.seconds = clip->Length();
        h.peakDb = Db(peak / 32767.0 * v);
        h.loudDb = Db(loudest / 32767.0 * v);
        return h;
    }

    /// Upward zero crossings per second between 40 and 120 ms: the pitch of a tone.
    double Pitch(const std::string& name) const
    {
        auto clip = engine::AudioSystem::Current()->Clip(name);
        const std::vector<std::int16_t>& s = clip->Samples();
        const std::size_t from = engine::AudioClip::SampleRate * 40 / 1000,
                          to = engine::AudioClip::SampleRate * 120 / 1000;
        int crossings = 0;
        for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
            if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
        return crossings / 0.08;
    }
};

// The mix the player hears: a near miss and every step of a chain are the loudest sounds of play,
// the crash under them, the sends and lone passes lower, coins, ticks and buttons lowest. The table
// goes to the test's output (docs/decisions/feel.md carries it).
TEST_F(SoundMix, NearMissesAndChainsRingOutOverEverythingElseInPlay)
{
    std::vector<std::string> exciting = {"nearmiss"};
    for (int step = 1; step <= engine::ChainSteps; ++step) exciting.push_back("chain" + std::to_string(step));
    const std::vector<std::string> ordinary = {"crash", "pass", "send", "coin", "tick", "click"};

    std::printf("| clip | length s | peak dBFS | loudest 50 ms dBFS |\n|---|---|---|---|\n");
    std::vector<Heard> all;
    for (const auto& list : {exciting, ordinary})
        for (const std::string& name : list) all.push_back(Measure(name));
    all.push_back(Measure("win"));
    all.push_back(Measure("lose"));
    all.push_back(Measure("siren", 0.55f)); // the crossings' sources
    all.push_back(Measure("music", 0.35f)); // the game scene's source
    for (const Heard& h : all)
        std::printf("| %s | %.2f | %.1f | %.1f |\n", h.clip.c_str(), h.seconds, h.peakDb, h.loudDb);

    double quietestExciting = 0.0;
    for (const std::string& name : exciting) quietestExciting = std::min(quietestExciting, Measure(name).loudDb);
    for (const std::string& name : ordinary) {
        const Heard h = Measure(name);
        EXPECT_LT(h.loudDb, quietestExciting) << name << " is as loud as a near miss or a chain";
    }
    EXPECT_LT(Measure("siren", 0.55f).loudDb, quietestExciting);
    EXPECT_LT(Measure("coin").loudDb, Measure("send").loudDb) << "a coin is a small reward, not the loudest sound";
    for (const Heard& h : all) EXPECT_LT(h.peakDb, -1.0) << h.clip << " leaves no headroom";
}

TEST_F(SoundMix, AChainClimbsAStepInPitchWithEveryCar)
{
    EXPECT_EQ(GameSounds::PassClip(0), "pass");
    EXPECT_EQ(GameSounds::PassClip(1), "chain1");
    EXPECT_EQ(GameSounds::PassClip(engine::ChainSteps + 5), "chain" + std::to_string(engine::ChainSteps))
        << "a chain longer than the scale stays on its top step";
    double previous = 0.0;
    for (int step = 1; step <= engine::ChainSteps; ++step) {
        const double pitch = Pitch(GameSounds::PassClip(step));
        EXPECT_GT(pitch, previous * 1.08) << "step " << step << " is not a clear step above the last";
        previous = pitch;
    }
}

} // namespace
