// What the start and logo layers share: one full-screen picture that stays 1.5 s, fades out over
// 0.5 s, and a switch to the next scene 2 s after the layer's init().
#pragma once

#include <string>

#include "engine/core/Sprite.h"
#include "framework/CLayerBase.h"

class CSplashLayer : public CLayerBase {
public:
    CSplashLayer(const std::string& name, const std::string& pictureFile);

    bool init() override;
    // Waits `delay` seconds, then fades the picture out over `duration` seconds.
    void actionFadeOut(float delay, float duration);
    // Calls nextScene() after `delay` seconds.
    void actionDelayNextScene(float delay);
    virtual void nextScene() = 0;

protected:
    std::string m_strPictureFile;
    lf::Sprite* m_pBackground = nullptr;  // child; null when the picture is missing
};
