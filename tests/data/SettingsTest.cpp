// The settings life cycle on the recording audio backend: "Config.dat" applied to the sound and
// vibration managers, effects muted by volume (still played), music muted by volume, the switches
// mirrored into the script layer, and saved back.
#include "app/DeviceConfig.h"
#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"

using SettingsTest = DataTest;

TEST_F(SettingsTest, AMissingSettingsFileTurnsEverythingOn) {
    CConfigurationManager* config = CConfigurationManager::getInstance();
    EXPECT_TRUE(config->SoundManager()->isEnableBGM());
    EXPECT_TRUE(config->SoundManager()->isEnableSound());
    EXPECT_TRUE(config->VibrationManager()->isEnableVibration());
    EXPECT_EQ(engine_->audio().effectsVolume(), 1.0f);
    EXPECT_EQ(config->SoundManager(), CSoundManager::getInstance());
}

TEST_F(SettingsTest, EffectsOffMeansVolumeZeroWhileEffectsStillPlay) {
    PutStored("Config.dat", std::string("\x01\x00\x01", 3));
    lf::LogCapture log;
    CSoundManager* sound = CConfigurationManager::getInstance()->SoundManager();
    // Applied in order: music, effects, vibration.
    const auto& lines = log.lines();
    const auto at = [&](const char* text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    EXPECT_LT(at("SoundManager enableBGM 1"), at("SoundManager enableEffect 0"));
    EXPECT_FALSE(sound->isEnableSound());
    EXPECT_EQ(engine_->audio().effectsVolume(), 0.0f);

    const unsigned id = sound->playEffectSoundReturnID("fxs_click.wav", false);
    sound->playEffectSound("fxs_loop.wav", true);
    ASSERT_EQ(engine_->audio().effects().size(), 2u);
    EXPECT_EQ(engine_->audio().effects().at(id).file, "fxs_click.wav");
    EXPECT_TRUE(engine_->audio().effects().rbegin()->second.loop);
    sound->stopEffectSound(id);
    EXPECT_EQ(engine_->audio().stoppedIds(), std::vector<unsigned>{id});
    sound->stopEffectSound();
    EXPECT_TRUE(engine_->audio().playingEffects().empty());
}

TEST_F(SettingsTest, MusicSwitchedOffIsSavedAndStartsSilentOnTheNextEntry) {
    CConfigurationManager* config = CConfigurationManager::getInstance();
    CSoundManager* sound = config->SoundManager();
    // The options screen: music off, then closed.
    sound->enableBGM(false);
    sound->playOffBGM();
    config->saveConfigFile();
    EXPECT_EQ(StoredBytes("Config.dat"), std::string("\x00\x01\x01", 3));

    // The next main menu entry reads it again and starts the title music at volume 0.
    sound->enableBGM(true);
    config->loadConfigFile();
    EXPECT_FALSE(sound->isEnableBGM());
    sound->playBGM("bgm_title.ogg", true);
    sound->isEnableBGM() ? sound->playOnBGM() : sound->playOffBGM();
    EXPECT_EQ(engine_->audio().music(), "bgm_title.ogg");
    EXPECT_TRUE(engine_->audio().musicLoops());
    EXPECT_EQ(engine_->audio().musicVolume(), 0.0f);
    sound->stopBGM();
    EXPECT_FALSE(engine_->audio().isMusicPlaying());
}

TEST_F(SettingsTest, SwitchesReachTheScriptLayerWhenThereIsOne) {
    CSoundManager* sound = CSoundManager::getInstance();
    {
        lf::LogCapture log;
        sound->playOnBGM();  // outside play
        EXPECT_EQ(log.count("NULL"), 1);
        EXPECT_EQ(engine_->audio().musicVolume(), 1.0f);
    }
    StartScript();
    sound->playOffBGM();
    EXPECT_FALSE(g_bSound);
    EXPECT_EQ(engine_->audio().musicVolume(), 0.0f);
    sound->enableBGM(false);
    sound->enableEffect(false);
    EXPECT_FALSE(g_bEffect);
    sound->enableEffect(true);  // music stays off, effects come back
    EXPECT_TRUE(g_bEffect);
    EXPECT_FALSE(g_bSound);
    sound->resumeBGM();
    EXPECT_TRUE(g_bSound);
    sound->pauseBGM();
    EXPECT_FALSE(g_bSound);

    g_strBackGoundMusicFile = "bgm_hall.ogg";
    EXPECT_EQ(sound->getPlayBackgroundMusicFile(), "bgm_hall.ogg");
}

TEST_F(SettingsTest, VibrationIsPostedToTheHostOnlyWhileSwitchedOn) {
    CVibrationManager* vibration = CVibrationManager::getInstance();
    DeviceConfig::SetStatus(0);
    vibration->playVibration(501);  // off at creation
    EXPECT_EQ(DeviceConfig::GetStatus(), 0);
    vibration->enableVibration(true);
    vibration->playVibration(602);
    EXPECT_EQ(DeviceConfig::GetStatus(), 602);
    vibration->enableVibration(false);
    vibration->playVibration(503);
    EXPECT_EQ(DeviceConfig::GetStatus(), 602);
}
