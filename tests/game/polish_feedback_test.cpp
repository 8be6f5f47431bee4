/*
 * Checks the sounds, particles and mute switches that accompany play: sending and crashing a car,
 * finishing a level, a train's siren and the music during an ad. Sounds are counted through voice
 * ids instead of being listened to, and particle effects through their live counts. Feedback
 * builds on the vehicle fixture and calls collision and stop handlers directly, Siren assembles a
 * horn with two lamps by hand, and Music sends ad events through the dispatcher. Many checks
 * depend on clearing or sampling just before the action, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "framework/events/EventDispatcher.h"
#include "framework/persistence/Settings.h"
#include "game/ui/GameMusic.h"
#include "game/ui/GameSounds.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/vehicles/TrainSiren.h"
#include "tests/game/vehicles_fixture.h"

using namespace vehiclestest;

namespace {

engine::AudioSystem& Audio() { return *engine::AudioSystem::Current(); }

/// How many voices started since `Mark` was taken: voice ids count up by one per sound.
class VoiceCounter {
public:
    VoiceCounter() : mark(Probe()) {}
    // Both probes use up an id, hence the extra 1. If the mark is 7 and one sound takes 8, the new
    // probe gets 9, and 9 - 7 - 1 = 1. Calling this twice on one counter would count the first
    // call's probe as a sound, so use a new counter for a second reading.
    int Started() const { return static_cast<int>(Probe() - mark) - 1; }

private:
    // Starts a voice to learn the next id and stops it at once, so the probe leaves nothing
    // playing.
    static engine::VoiceId Probe()
    {
        engine::AudioSystem& audio = Audio();
        const engine::VoiceId id = audio.Play(audio.Clip("tap"), 0.0f, engine::AudioBus::Effects, false);
        audio.Stop(id);
        return id;
    }
    engine::VoiceId mark;
};

engine::ParticleSystem* Particles(engine::GameObject* parent, const std::string& name, int max)
{
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    // The system is stopped so that it does not stream by itself: particles seen later come from
    // the code under test. The maximum then doubles as the size of a full burst.
    system->Stop();
    system->SetMaxParticles(max);
    return system;
}

class Feedback : public VehiclesTest {
protected:
    Feedback()
    {
        AddPiece(30.0f, 10.0f, 14.0f, 5.0f);
        car = AddCar(1.0f, true);
        behind = AddCar();
        particles = car->GetComponentInChildren<CarParticles>();
        // The spark and smoke systems are attached before StartCars, so the cars start with their
        // effects in place.
        particles->crashSparks = Particles(particles->GetGameObject(), "Sparks", 24);
        particles->crashSmoke = Particles(particles->GetGameObject(), "CrashSmoke", 30);
        StartCars();
        enemy = AddEnemy({50.0f, 0.0f, 0.0f});
        engine::GameObject* roadObject = engine::GameObject::Create("Crossing");
        enemy->OnSpawned(roadObject->AddComponent<EnemyRoadCar>());
    }

    // Builds by hand the contact that physics would report, so a crash happens at a chosen moment
    // without steering two bodies into each other. The enemy's collider, object and body are all
    // filled in, whichever of them the handler uses to recognise traffic.
    engine::Collision Hit() const
    {
        engine::Collision collision;
        collision.collider = enemy->col;
        collision.gameObject = enemy->col->GetGameObject();
        collision.rigidbody = enemy->rb;
        collision.contacts.push_back({car->GetTransform()->Position(), engine::Vector3(-1.0f, 0.0f, 0.0f), 0.0f});
        collision.impulse = {-1.0f, 0.0f, 0.0f};
        return collision;
    }

    Car* car = nullptr;
    Car* behind = nullptr;
    CarParticles* particles = nullptr;
    EnemyCar* enemy = nullptr;
};

TEST_F(Feedback, SendingACarRevsAndAHitSoundsWithSparksAndSmoke)
{
    Seconds(3.0);
    // The send below needs a car waiting at its stop, so the test ends here if the drive took
    // longer than three seconds.
    ASSERT_TRUE(car->isAtStop);
    {
        VoiceCounter voices;
        car->MoveNextStop();
        EXPECT_EQ(voices.Started(), 1) << "the send";
    }
    // The clip must exist and hold samples; counting voices alone would not show that the send can
    // be heard.
    ASSERT_NE(Audio().Clip("send"), nullptr);
    EXPECT_FALSE(Audio().Clip("send")->Samples().empty());

    Steps(5);
    // Taken after the steps, so a sound made while driving off does not count towards the crash.
    VoiceCounter voices;
    car->OnCollisionEnter(Hit());
    ASSERT_TRUE(car->isCrashed);
    EXPECT_EQ(voices.Started(), 1) << "the crash";
    EXPECT_EQ(particles->crashSparks->AliveCount(), 24) << "one full burst";
    EXPECT_FALSE(particles->crashSparks->Emitting()) << "a burst, not a stream";
    EXPECT_TRUE(particles->crashSmoke->Emitting());

    // A second contact of the same crash neither sounds nor bursts again.
    VoiceCounter again;
    car->OnCollisionEnter(Hit());
    EXPECT_EQ(again.Started(), 0);

    particles->ClearAll();
    EXPECT_EQ(particles->crashSparks->AliveCount(), 0);
}

TEST_F(Feedback, TheSoundSwitchesMuteTheirBus)
{
    struct Case {
        bool music;
        bool effects;
    };
    // All four combinations are run, so a switch wired to the wrong bus, or one that mutes both,
    // fails in at least one of the mixed cases.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        Tandem::Settings::SetMusicEnabled(c.music);
        Tandem::Settings::SetSfxEnabled(c.effects);
        GameSounds::ApplySettings();
        EXPECT_EQ(Audio().Muted(engine::AudioBus::Music), !c.music) << c.music << c.effects;
        EXPECT_EQ(Audio().Muted(engine::AudioBus::Effects), !c.effects) << c.music << c.effects;
    }
}

// The last car clearing the last stop fires the finish line's cannons; nothing else does.
TEST_F(Feedback, ConfettiGoesOffOnceTheRearCarClearsTheLastStop)
{
    engine::GameObject* line = engine::GameObject::Create("FinishLine");
    line->GetTransform()->SetParent(root->GetTransform(), false);
    std::vector<engine::ParticleSystem*> cannons = {Particles(line, "Left", 30), Particles(line, "Right", 20)};
    root->finishLine = line;

    struct Case {
        const char* what;
        Car* passing;
        int stopIndex;
        bool fires;
    };
    // Two conditions must hold together: the car is the rear one and the stop is the last. The
    // first two rows each break one of them, and the third meets both.
    const Case cases[] = {
        {"the front car through the last stop", car, 1, false},
        {"the rear car through an earlier stop", behind, 0, false},
        {"the rear car through the last stop", behind, 1, true},
    };
    for (const Case& c : cases) {
        // Particles live on after a burst, so leftovers are removed before each pass and the count
        // reflects this call alone.
        for (auto* cannon : cannons) cannon->Clear();
        c.passing->stopIndex = c.stopIndex;
        root->OnCarPassStopEnd(c.passing);
        for (auto* cannon : cannons) {
            // The cannons have different limits, 30 and 20, so each must fill to its own maximum.
            EXPECT_EQ(cannon->AliveCount(), c.fires ? cannon->MaxParticles() : 0) << c.what;
            EXPECT_FALSE(cannon->Emitting()) << c.what;
        }
    }

    // A player who asked for less flashing gets the win without the burst.
    Tandem::Settings::SetReduceFlashing(true);
    for (auto* cannon : cannons) cannon->Clear();
    // The rear car still has stop index 1 from the last row, which fired. The setting is the only
    // thing that has changed, so it alone accounts for the empty cannons.
    root->OnCarPassStopEnd(behind);
    for (auto* cannon : cannons) EXPECT_EQ(cannon->AliveCount(), 0);
}

class Siren : public testsupport::EngineTest {
protected:
    Siren()
    {
        engine::GameObject* object = engine::GameObject::Create("Siren");
        siren = object->AddComponent<TrainSiren>();
        horn = object->AddComponent<engine::AudioSource>();
        horn->SetClip(Audio().Clip("siren"));
        horn->SetLoop(true);
        for (const char* name : {"LampL", "LampR"}) {
            engine::ParticleSystem* lamp = Particles(object, name, 4);
            engine::GameObject* glow = engine::GameObject::Create("Glow");
            // The glow is the lamp's first child, which GlowShown relies on when it asks for child
            // 0.
            glow->GetTransform()->SetParent(lamp->GetTransform(), false);
            siren->lights.push_back(lamp);
        }
    }

    bool GlowShown(int lamp) const
    {
        // Reads the glow's own flag, which says nothing about whether the lamp above it is active;
        // LampObjectOn answers that separately.
        return siren->lights[static_cast<std::size_t>(lamp)]
            ->GetTransform()
            ->GetChild(0)
            ->GetGameObject()
            ->ActiveSelf();
    }
    bool LampObjectOn(int lamp) const
    {
        return siren->lights[static_cast<std::size_t>(lamp)]->GetGameObject()->ActiveSelf();
    }

    TrainSiren* siren = nullptr;
    engine::AudioSource* horn = nullptr;
};

TEST_F(Siren, WailsAndFlashesItsLampsInTurnWhileOn)
{
    siren->Activate(false);
    EXPECT_FALSE(horn->IsPlaying());
    EXPECT_FALSE(LampObjectOn(0) || LampObjectOn(1));

    siren->Activate(true);
    EXPECT_TRUE(horn->IsPlaying());
    ASSERT_TRUE(LampObjectOn(0) && LampObjectOn(1)) << "both lamps are on while the siren is";
    // Sampled mid-period over three periods: the lit lamp changes every period, and exactly one
    // glows.
    std::vector<bool> leftLit;
    // Half a period of offset puts the samples at 0.5, 1.5 and 2.5 periods, well away from the
    // moments when the lamps swap, so frame rounding cannot tip a sample into the neighbouring
    // period. The left lamp is lit in the first and third.
    Seconds(siren->flashPeriod / 2.0f);
    for (int period = 0; period < 3; ++period) {
        EXPECT_NE(GlowShown(0), GlowShown(1)) << "period " << period;
        EXPECT_EQ(GlowShown(0), siren->LampLit(0));
        leftLit.push_back(GlowShown(0));
        Seconds(siren->flashPeriod);
    }
    EXPECT_EQ(leftLit, (std::vector<bool>{true, false, true}));
    EXPECT_GT(siren->lights[0]->AliveCount() + siren->lights[1]->AliveCount(), 0) << "a halo per flash";

    // Switched on again while on, the wail goes on; off, it stops.
    siren->Activate(true);
    EXPECT_TRUE(horn->IsPlaying());
    siren->Activate(false);
    EXPECT_FALSE(horn->IsPlaying());
    EXPECT_FALSE(siren->LampLit(0) || siren->LampLit(1));
}

TEST_F(Siren, WithFlashingReducedBothLampsBurnSteadily)
{
    // Set before the siren is switched on, so the steady mode applies from its first frame.
    Tandem::Settings::SetReduceFlashing(true);
    siren->Activate(true);
    EXPECT_TRUE(horn->IsPlaying()) << "the warning is still heard";
    for (int period = 0; period < 3; ++period) {
        EXPECT_TRUE(GlowShown(0) && GlowShown(1)) << "period " << period;
        Seconds(siren->flashPeriod);
    }
    // Checked after three full periods, in which the flashing mode would have emitted halos at its
    // swaps.
    EXPECT_EQ(siren->lights[0]->AliveCount() + siren->lights[1]->AliveCount(), 0) << "no halo flashes";
    siren->Activate(false);
    EXPECT_FALSE(LampObjectOn(0) || LampObjectOn(1));
}

class Music : public testsupport::EngineTest {};

TEST_F(Music, PlaysWhileEnabledAndFallsSilentDuringAnAdsSound)
{
    engine::GameObject* object = engine::GameObject::Create("Music");
    // The object stays inactive while it is assembled, so GameMusic wakes with the clip, loop and
    // bus already set on the source beside it.
    object->SetActive(false);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(Audio().Clip("music"));
    source->SetLoop(true);
    source->SetBus(engine::AudioBus::Music);
    object->AddComponent<GameMusic>();
    object->SetActive(true);
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());

    EventDispatcher::Instance().Dispatch(Tandem::EventType::AdsAudioStart);
    // An ad silences the master output and not just the music bus, so effects are muted along with
    // the tune.
    EXPECT_TRUE(Audio().MasterMuted());
    EventDispatcher::Instance().Dispatch(Tandem::EventType::AdsAudioFinihs);
    EXPECT_FALSE(Audio().MasterMuted());

    // Switched off in the middle of an ad, it leaves the game audible and stops listening.
    EventDispatcher::Instance().Dispatch(Tandem::EventType::AdsAudioStart);
    // The object goes away before the ad's end event, which it will no longer hear. It therefore
    // has to lift the mute itself, or the game would stay silent.
    object->SetActive(false);
    EXPECT_FALSE(Audio().MasterMuted());
    EXPECT_FALSE(source->IsPlaying());
    // A second ad start after deactivation must have no effect; a handler still registered would
    // mute the game again with nothing left to unmute it.
    EventDispatcher::Instance().Dispatch(Tandem::EventType::AdsAudioStart);
    EXPECT_FALSE(Audio().MasterMuted());

    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying()) << "the tune picks up again";
}

} // namespace
