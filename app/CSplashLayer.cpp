// The timed splash picture of the start and logo layers.
#include "app/CSplashLayer.h"

#include "engine/core/Actions.h"

CSplashLayer::CSplashLayer(const std::string& name, const std::string& pictureFile)
    : CLayerBase(name), m_strPictureFile(pictureFile) {}

bool CSplashLayer::init() {
    if (!CLayerBase::init()) return false;
    // A missing picture is logged by the sprite; the timing and the switch still run.
    m_pBackground = lf::Sprite::create(m_strPictureFile);
    if (m_pBackground != nullptr) {
        addChild(m_pBackground);
        m_pBackground->setAnchorPoint(lf::Vec2(0, 0));
        m_pBackground->setPosition(0, 0);
    }
    actionFadeOut(1.5f, 0.5f);
    actionDelayNextScene(2);
    return true;
}

void CSplashLayer::actionFadeOut(float delay, float duration) {
    if (m_pBackground == nullptr) return;
    m_pBackground->runAction(
        lf::Sequence::create(lf::DelayTime::create(delay), lf::FadeOut::create(duration)));
}

void CSplashLayer::actionDelayNextScene(float delay) {
    runAction(
        lf::Sequence::create(lf::DelayTime::create(delay), lf::CallFunc::create([this] { nextScene(); })));
}
